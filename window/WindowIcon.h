// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>

// The penguin, as the game's windows show it on their title bars and task bars,
// at each size that window managers ask for.
QIcon WindowIcon();
