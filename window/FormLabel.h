// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

// A label of the window, which fits itself to its text: one that sizes to its text
// takes its width, and every one places its lines where all their letters show.
class FormLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    // A label that sizes to its text keeps it on one line; the others wrap it at spaces.
    void SetAutoSize(bool autoSize);

    // Shows a text of the game, less the line break that ends a record, under the
    // same name for a screen reader, and fits the label to it.
    void ShowText(const QString &text);

    // Takes the text's width, if the label sizes to its text, keeping the height of
    // its line in the layout; then places the lines anew.
    void FitToText();

    // The size takes in the letters as well as their advance: an italic letter may
    // lean out past its advance, and would be cut at the edge.
    QSize sizeHint() const override;

private:
    void PlaceLines();

    bool m_autoSize = false;
};
