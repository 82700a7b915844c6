// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Reply.h"

#include <QString>

#include <optional>

// The labels whose text the game logic sets.
enum class GameLabel { Lblpunteggio, lblpunti, lblnome, lblnome1, tempo };

// The label's name on the window, as in `Lblpunteggio`.
inline QString GameLabelName(GameLabel label)
{
    switch (label) {
    case GameLabel::Lblpunteggio:
        return QStringLiteral("Lblpunteggio");
    case GameLabel::lblpunti:
        return QStringLiteral("lblpunti");
    case GameLabel::lblnome:
        return QStringLiteral("lblnome");
    case GameLabel::lblnome1:
        return QStringLiteral("lblnome1");
    case GameLabel::tempo:
        return QStringLiteral("tempo");
    }
    return {};
}

enum MessageStyle { MsgPlain = 0, MsgCritical = 16 };

// A colour as 0xRRGGBB.
using RgbColor = quint32;

inline const QString ProgramTitle = QStringLiteral("Smistanumi");

// Everything the game logic asks of the main window. The logic never touches a
// widget itself, so a test can hand in a recording double instead.
class GameWindow {
public:
    virtual ~GameWindow() = default;

    // Opens a modal text input with OK and Cancel; the reply is the text, empty on Cancel.
    virtual Reply<QString> AskText(const QString &prompt) = 0;
    // Opens a modal message box; the reply comes once the player has dismissed it.
    virtual Reply<> ShowMessage(const QString &prompt, MessageStyle style, const QString &title)
        = 0;
    virtual void SetLabelText(GameLabel label, const QString &text) = 0;

    // The number list `numeri`, kept in text order; every entry carries tag 0.
    virtual void AddNumber(const QString &text) = 0;
    // Leaves no entry selected.
    virtual void RemoveNumberAt(int index) = 0;
    virtual int NumberCount() const = 0;
    // -1 when no entry is selected.
    virtual int SelectedNumberIndex() const = 0;
    // Empty when no entry is selected.
    virtual QString SelectedNumberText() const = 0;
    // Fails (nullopt) when no entry is selected.
    virtual std::optional<qint32> SelectedNumberTag() const = 0;

    // The even bin `lstpari` keeps arrival order, the odd bin `lstdispari` text order.
    virtual void AddToEven(const QString &text) = 0;
    virtual void AddToOdd(const QString &text) = 0;

    virtual void SetPictureVisible(int index, bool visible) = 0;
    virtual void SetPictureBackColor(int index, RgbColor color) = 0;
    // Starts dragging the selected entry of `numeri` with that picture box's
    // image; fails when there is no such picture box.
    virtual bool StartDrag(int pictureIndex) = 0;

    virtual void SetNewNumbersVisible(bool visible) = 0;
    virtual void SetTickEnabled(bool enabled) = 0;
    // Panels are numbered from 1.
    virtual void SetStatusPanelText(int panel, const QString &text) = 0;
    virtual void CenterOnScreen() = 0;
    virtual RgbColor WindowBackColor() const = 0;
    // The folder holding the program's sound files, without a trailing separator.
    virtual QString ProgramFolder() const = 0;
    // Ends the program at once, saving nothing.
    virtual void EndProgram() = 0;
};
