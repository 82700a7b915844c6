// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

// A label of the window, whose size takes in its letters as well as their advance:
// an italic letter may lean out past its advance, and would be cut at the edge.
class FormLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override;
};
