// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// The start on Linux, where the display server is X11 or Wayland.

#include "PlatformStart.h"

#include "DisplayServer.h"

void PlatformStart::BeforeApplication()
{
    PreferX11();
}

void PlatformStart::AfterApplication()
{
    KeepWindowsUnmaximised();
}
