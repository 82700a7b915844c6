// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

// Places a top-level window so that the whole of it, the window manager's frame
// included, sits in the middle of its screen's work area. A window manager tells
// a window's frame, and where it really put the window, only once it has framed
// it: until then the frame it gave the program's last window stands in, and the
// window is put back in the middle as soon as the manager has had its say.
void PlaceMidScreen(QWidget &window);
