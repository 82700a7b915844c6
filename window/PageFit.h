// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QMainWindow;

// Where the program's screen is a page of a web browser, its windows are drawn at
// the scale at which the main window, its frame included, fills the page (up to
// twice its size), in the middle, and fitted again whenever the page changes size.
// On a desktop the windows keep their own size.
void FitToPage(QMainWindow &mainWindow);
