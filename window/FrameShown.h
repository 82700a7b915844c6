// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

class QWidget;

// Runs an action once the frame that a widget's window has just painted is on the
// screen: at once where the window system shows a frame as it is flushed, as a
// desktop's does; in a browser, whose page draws it at its next animation frame,
// once the page has shown it.
void AfterFrameShown(QWidget &widget, std::function<void()> action);
