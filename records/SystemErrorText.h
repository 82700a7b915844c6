// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Why a file call failed, in Italian like the rest of the game: the system's
// own messages follow the desktop's language, which need not be Italian.
// Takes an errno value, or a negative number for an error that has none.
QString SystemErrorText(int error);
