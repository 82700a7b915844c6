// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "game/Reply.h"
#include "game/Steps.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// What a modal dialog showed when it was answered.
struct ShownDialog {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    // Where it stood, its frame included, and the room its screen offers.
    QRect frame;
    QRect screenArea;
};

// Answers the modal dialogs that the code under test opens, in the order they
// come, while the test waits, and keeps what each one showed.
class DialogAnswers {
public:
    using Answer = std::function<void(QWidget *dialog)>;

    DialogAnswers()
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { AnswerShownDialog(); });
    }

    static Answer Type(const QString &text)
    {
        return [text](QWidget *dialog) {
            auto *input = qobject_cast<QInputDialog *>(dialog);
            input->setTextValue(text);
            input->accept();
        };
    }
    // Clicks the message box's OK button, as the player would.
    static Answer ClickOk(std::function<void()> whileShown = {})
    {
        return [whileShown](QWidget *dialog) {
            if (whileShown)
                whileShown();
            qobject_cast<QMessageBox *>(dialog)->button(QMessageBox::Ok)->click();
        };
    }

    void Expect(Answer answer)
    {
        m_answers.push_back(std::move(answer));
        m_poll.start();
    }

    // Waits, as a player takes time, for the dialogs still expected to come and be answered.
    bool AllAnswered() const
    {
        return QTest::qWaitFor([this] { return m_answers.empty(); });
    }

    std::vector<ShownDialog> shown;

private:
    void AnswerShownDialog()
    {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || m_answers.empty())
            return;
        ShownDialog seen {dialog->windowTitle()};
        seen.frame = dialog->frameGeometry();
        seen.screenArea = dialog->screen()->availableGeometry();
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            seen.text = box->text();
            seen.icon = box->icon();
            for (QAbstractButton *button : box->buttons())
                seen.buttons << button->text();
        } else if (auto *input = qobject_cast<QInputDialog *>(dialog)) {
            seen.text = input->labelText();
        }
        shown.push_back(seen);
        const Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        if (m_answers.empty())
            m_poll.stop();
        answer(dialog);
    }

    std::deque<Answer> m_answers;
    QTimer m_poll;
};

// What the player answered to a dialog of the window, waited for as a game's steps wait.
template<typename T> T AnswerTo(Reply<T> reply)
{
    std::optional<T> answer;
    auto keep
        = [](Reply<T> reply, std::optional<T> &answer) -> Steps<> { answer = co_await reply; };
    Steps<> waiting = keep(std::move(reply), answer);
    waiting.Start({});
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }))
        qWarning("The dialog was never answered");
    return answer.value_or(T());
}
