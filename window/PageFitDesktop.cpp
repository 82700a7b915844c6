// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PageFit.h"

// A desktop's screen holds the window at its own size, and the player moves it.
void FitToPage(QMainWindow &) { }
