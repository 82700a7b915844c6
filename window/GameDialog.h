// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PlaceMidScreen.h"

#include <QEvent>

class QShowEvent;
class QWidget;

// Widens a window, where it must, so that a title bar has room for its whole
// title beside the window's icon and buttons.
void FitTitle(QWidget &window);

// A dialog of the game: wide enough for its title, and opened in the middle of
// the screen, also while the window it belongs to is not shown yet.
template<typename Dialog> class GameDialog : public Dialog {
public:
    using Dialog::Dialog;

protected:
    // Here the dialog has its final size (a message box fixes it only now) and is
    // not on screen yet.
    void showEvent(QShowEvent *event) override
    {
        Dialog::showEvent(event);
        FitTitle(*this);
        PlaceMidScreen(*this);
    }

    // A message box fixes its size again whenever its layout asks, with room for
    // only a short title.
    bool event(QEvent *event) override
    {
        const bool handled = Dialog::event(event);
        if (event->type() == QEvent::LayoutRequest)
            FitTitle(*this);
        return handled;
    }
};
