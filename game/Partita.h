// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Steps.h"

#include <QString>

#include <functional>

class GameWindow;
class RandomSource;
class SoundPlayer;

// The game in progress, from the window's load to the program's end, and one
// operation for each thing that happens to it. The fields are the game's record;
// what the player sees is changed only through GameWindow. An operation that asks
// the player something waits for the answer without holding up the program: it
// goes on when the window has it.
class Partita {
public:
    Partita(GameWindow &window, SoundPlayer &sounds, RandomSource &random);

    // The window's load, before it is first shown; whenStarted is called once the
    // player has been greeted.
    void StartUp(std::function<void()> whenStarted = {});
    // The new-numbers button.
    void NewNumbers();
    // Any mouse press over `numeri`.
    void BeginNumberDrag();
    // A drag from `numeri` released over `lstpari` or `lstdispari`.
    void DropOnEven();
    void DropOnOdd();
    // The exit button; the game never goes on after it.
    void ExitGame();
    // Every 999 ms while the tick is enabled.
    void Tick();

    bool HasEnded() const { return m_ended; }

    qint16 score = 0;
    qint16 hours = 0;
    qint16 minutes = 0;
    float seconds = 0;
    qint16 ticksLeft = 0;
    QString systemDir;
    qint16 batchLimit = 0;
    qint16 batchStep = 0;
    qint16 dragTag = 0;
    QString playerName;
    QString recordPoints;
    QString recordName;

private:
    enum class Bin { Even, Odd };

    bool IsIdle() const;
    template<typename... Args> void Run(Steps<> (Partita::*steps)(Args...), Args... args);

    Steps<> StartUpSteps(std::function<void()> whenStarted);
    Steps<> JudgeDrop(Bin bin);
    Steps<> TickSteps();
    Steps<> EndGame();
    Steps<bool> SaveRecord();

    void AddBatch();
    void StartCountdown();
    void LoadRecord();
    void GrabNumber();
    void PlayCue(const QString &fileName);
    void ChangeScore(int points);
    void StepClock();
    bool IsRecordBeaten() const;

    GameWindow &m_window;
    SoundPlayer &m_sounds;
    RandomSource &m_random;
    // The operation waiting for the player, if any.
    Steps<> m_running;
    bool m_ended = false;
};

// Whether the leading decimal number of an entry's text is odd; an empty text reads as 0.
bool IsOddNumberText(const QString &text);
