// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class GameWindow;
class RandomSource;
class SoundPlayer;

// The game in progress, from the window's load to the program's end, and one
// operation for each thing that happens to it. The fields are the game's record;
// what the player sees is changed only through GameWindow.
class Partita {
public:
    Partita(GameWindow &window, SoundPlayer &sounds, RandomSource &random);

    // The window's load, before it is first shown.
    void StartUp();
    // The new-numbers button.
    void NewNumbers();
    // Any mouse press over `numeri`.
    void BeginNumberDrag();
    // A drag from `numeri` released over `lstpari` or `lstdispari`.
    void DropOnEven();
    void DropOnOdd();
    // The exit button; never returns to the game.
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
    template<typename Steps> void RunOperation(Steps steps);

    void AddBatch();
    void StartCountdown();
    void LoadRecord();
    enum class Bin { Even, Odd };
    void JudgeDrop(Bin bin);
    void PlayCue(const QString &fileName);
    void ChangeScore(int points);
    void StepClock();
    void EndGame();
    bool SaveRecord();
    bool IsRecordBeaten() const;

    GameWindow &m_window;
    SoundPlayer &m_sounds;
    RandomSource &m_random;
    bool m_busy = false;
    bool m_ended = false;
};

// Whether the leading decimal number of an entry's text is odd; an empty text reads as 0.
bool IsOddNumberText(const QString &text);
