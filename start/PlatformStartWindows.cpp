// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// The start on Windows, where Qt's own platform needs no step of the game's.

#include "PlatformStart.h"

void PlatformStart::BeforeApplication() { }

void PlatformStart::AfterApplication() { }
