// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "game/GameWindow.h"

#include <QObject>
#include <QStringList>

class QLabel;
class QListWidget;

// What a player who cannot see the window hears besides the controls
// themselves, all from `numeri`, where the keys are: every new score, the time
// left when asked and once when one minute is left, and, whenever the list takes
// the focus again, its current number. The number that the keys mark is the
// list's own current entry, which the screen reader reads by itself, on a desktop
// and in a browser alike. The key help that the list describes is heard when the
// window first takes the focus, not again after every box.
// Nothing reaches Qt's accessibility when no assistive technology listens.
class ScreenReaderVoice : public QObject {
    Q_OBJECT

public:
    ScreenReaderVoice(QListWidget *numeri, const QLabel *tempo);

    // A label of the game was given a new text.
    void LabelChanged(GameLabel label, const QString &text);

    // The player asked for the time left, with the list's key.
    void SayTimeLeft();

signals:
    // A text given to the screen reader, if one listens.
    void said(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Say(const QString &text);
    void SayNow(const QString &text);
    void SayAfterFocus();

    QListWidget *m_numeri;
    const QLabel *m_tempo;
    // Said once the list holds the focus again, after a box.
    QStringList m_pending;
    bool m_focusArriving = false;
    bool m_keysHeard = false;
};
