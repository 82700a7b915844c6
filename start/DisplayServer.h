// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>

class QWindow;

// What the game does differently on X11 and on Wayland, and under the desktops that
// run them, decided here alone.

// Before the application exists, on Linux: where the session offers an X server
// and the player has chosen no platform, X11 is tried first and, where the session
// also names a Wayland compositor, Wayland after it. A Wayland window cannot ask
// for its place and, under GNOME, draws a title bar of its own with buttons the
// game has no use for; through X the desktop centres the windows and frames them
// itself. A -platform argument still wins. Not on Windows or macOS, which have a
// platform of their own and may still see a DISPLAY: Wine passes it on, and
// XQuartz sets it.
void PreferX11();

// After the application exists: on Wayland every top-level window is let take
// any size the compositor gives it, and is put back to its own at once. Qt draws
// a maximise button on every window there, and xdg-shell holds a maximised window
// to the size the compositor gives it: a window that keeps a fixed size breaks the
// protocol, and a strict compositor such as weston then cuts the program off,
// game and all.
void KeepWindowsUnmaximised();

// How a window system reads a cursor's hot spot: in the picture's logical pixels,
// as QCursor keeps it, or in its device pixels.
enum class HotSpotPixels { Logical, Device };

// Qt's X11 platform hands the server the hot spot unscaled, so there it counts in
// device pixels.
HotSpotPixels PlatformHotSpotPixels();

// Wayland grabs the pointer only for pop-up menus; there a held button keeps it
// on the window anyway, which is all a drag needs.
bool PlatformGrabsPointer();

// The frame the window manager has put around a shown window, or none while that
// is not known yet.
QMargins WindowFrame(const QWindow &window);
