// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ScreenReaderVoice.h"

#include "ScreenReaderAnnouncement.h"
#include "ScreenReaderText.h"

#include <QAccessible>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include <utility>

namespace {

const QString OneMinuteLeft = QStringLiteral("00:01:00");

} // namespace

ScreenReaderVoice::ScreenReaderVoice(QListWidget *numeri, const QLabel *tempo)
    : QObject(numeri), m_numeri(numeri), m_tempo(tempo)
{
    numeri->installEventFilter(this);
}

void ScreenReaderVoice::LabelChanged(GameLabel label, const QString &text)
{
    // The start-up shows the first score before the window: nothing has changed yet.
    if (!m_numeri->isVisible())
        return;
    if (label == GameLabel::Lblpunteggio)
        Say(SpokenScore(text));
    else if (label == GameLabel::tempo && text == OneMinuteLeft)
        Say(SpokenTimeLeft(text));
}

void ScreenReaderVoice::SayTimeLeft()
{
    Say(SpokenTimeLeft(m_tempo->text()));
}

void ScreenReaderVoice::Say(const QString &text)
{
    // What follows a box waits until the list has the focus again and Orca has
    // come back to it, so as to be heard after it.
    if (m_numeri->isActiveWindow() && !m_focusArriving)
        SayNow(text);
    else
        m_pending << text;
}

void ScreenReaderVoice::SayNow(const QString &text)
{
    emit said(text);
    Announce(m_numeri, text);
}

bool ScreenReaderVoice::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // The player has heard the keys by now.
        m_numeri->setAccessibleDescription(QString());
        m_keysHeard = true;
    } else if (event->type() == QEvent::FocusIn) {
        // After the list's own news of the focus, which Qt raises once this event is handled.
        m_focusArriving = true;
        QTimer::singleShot(0, this, &ScreenReaderVoice::SayAfterFocus);
    }
    return QObject::eventFilter(watched, event);
}

void ScreenReaderVoice::SayAfterFocus()
{
    m_focusArriving = false;
    if (!m_numeri->hasFocus())
        return;
    // Once the keys are known, the number they move is what matters, not the list
    // as a whole, where Orca would stay.
    const QModelIndex current = m_numeri->currentIndex();
    if (m_keysHeard && current.isValid() && QAccessible::isActive()) {
        QAccessibleEvent focus(m_numeri, QAccessible::Focus);
        focus.setChild(current.row());
        QAccessible::updateAccessibility(&focus);
    }
    for (const QString &text : std::exchange(m_pending, {}))
        SayNow(text);
}
