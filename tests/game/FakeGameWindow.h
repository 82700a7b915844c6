// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "game/GameWindow.h"
#include "game/SoundPlayer.h"

#include <QMap>
#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

// A window that keeps what the game shows in plain containers and writes every
// call that the player would see or hear into one log, so a test can check
// both the outcome and the order of dialogs, sounds and labels.
class FakeGameWindow : public GameWindow, public SoundPlayer {
public:
    QStringList log;
    QString typedName;
    // Runs while a message box is "up", as the event loop of a real dialog would.
    std::function<void()> duringMessage;
    // When set, message boxes stay up until the test dismisses them, as a player
    // takes time to, and the game's steps wait meanwhile.
    bool boxesWait = false;

    QStringList numeri;
    QStringList lstpari;
    QStringList lstdispari;
    int selected = -1;
    QMap<GameLabel, QString> labels;
    std::array<bool, 11> pictureVisible {true, true, true, true, true, true,
                                         true, true, true, true, true};
    std::array<RgbColor, 11> pictureColor {};
    bool newNumbersVisible = true;
    bool tickEnabled = false;
    int dragPicture = -1;
    bool ended = false;

    static constexpr RgbColor BackColor = 0x80FFFF;
    static constexpr int PictureCount = 11;

    void Select(const QString &text) { selected = int(numeri.indexOf(text)); }

    // The player answers every dialog at once.
    Reply<QString> AskText(const QString &prompt) override
    {
        log << QStringLiteral("AskText(%1)").arg(prompt);
        Reply<QString> reply;
        reply.Give(typedName);
        return reply;
    }
    Reply<> ShowMessage(const QString &prompt, MessageStyle style, const QString &title) override
    {
        log << QStringLiteral("ShowMessage(%1|%2|%3)").arg(prompt).arg(int(style)).arg(title);
        Reply<> reply;
        if (boxesWait) {
            m_boxesUp.push_back(reply);
            return reply;
        }
        if (duringMessage)
            duringMessage();
        log << QStringLiteral("MessageDismissed");
        reply.Give();
        return reply;
    }
    int BoxesUp() const { return int(m_boxesUp.size()); }
    // The player dismisses the box on top.
    void DismissBox()
    {
        const Reply<> reply = m_boxesUp.back();
        m_boxesUp.pop_back();
        log << QStringLiteral("MessageDismissed");
        reply.Give();
    }
    void SetLabelText(GameLabel label, const QString &text) override
    {
        labels[label] = text;
        log << QStringLiteral("SetLabelText(%1|%2)").arg(GameLabelName(label), text);
    }
    void AddNumber(const QString &text) override { InsertInTextOrder(numeri, text); }
    void RemoveNumberAt(int index) override
    {
        numeri.removeAt(index);
        selected = -1;
    }
    int NumberCount() const override { return int(numeri.size()); }
    int SelectedNumberIndex() const override { return selected; }
    QString SelectedNumberText() const override
    {
        return selected < 0 ? QString() : numeri.at(selected);
    }
    std::optional<qint32> SelectedNumberTag() const override
    {
        return selected < 0 ? std::nullopt : std::optional<qint32>(0);
    }
    void AddToEven(const QString &text) override { lstpari << text; }
    void AddToOdd(const QString &text) override { InsertInTextOrder(lstdispari, text); }
    void SetPictureVisible(int index, bool visible) override { pictureVisible.at(index) = visible; }
    void SetPictureBackColor(int index, RgbColor color) override
    {
        pictureColor.at(index) = color;
        log << QStringLiteral("SetPictureBackColor(%1|%2)")
                   .arg(index)
                   .arg(color, 6, 16, QLatin1Char('0'));
    }
    bool StartDrag(int pictureIndex) override
    {
        if (pictureIndex < 0 || pictureIndex >= PictureCount)
            return false;
        dragPicture = pictureIndex;
        log << QStringLiteral("StartDrag(%1)").arg(pictureIndex);
        return true;
    }
    void SetNewNumbersVisible(bool visible) override { newNumbersVisible = visible; }
    void SetTickEnabled(bool enabled) override
    {
        tickEnabled = enabled;
        log << QStringLiteral("SetTickEnabled(%1)").arg(enabled);
    }
    void SetStatusPanelText(int panel, const QString &text) override
    {
        log << QStringLiteral("SetStatusPanelText(%1|%2)").arg(panel).arg(text);
    }
    void CenterOnScreen() override { log << QStringLiteral("CenterOnScreen"); }
    RgbColor WindowBackColor() const override { return BackColor; }
    QString ProgramFolder() const override { return QStringLiteral("/opt/game"); }
    void EndProgram() override
    {
        ended = true;
        log << QStringLiteral("EndProgram");
    }

    void PlaySoundFile(const QString &path) override
    {
        log << QStringLiteral("PlaySoundFile(%1)").arg(path);
    }

    // The log without the label updates, for tests about dialogs and sounds.
    QStringList DialogsAndSounds() const
    {
        QStringList calls;
        std::copy_if(log.cbegin(), log.cend(), std::back_inserter(calls),
                     [](const QString &call) { return !call.startsWith(u"SetLabelText"); });
        return calls;
    }

private:
    std::vector<Reply<>> m_boxesUp;

    static void InsertInTextOrder(QStringList &list, const QString &text)
    {
        list.insert(std::upper_bound(list.begin(), list.end(), text), text);
    }
};
