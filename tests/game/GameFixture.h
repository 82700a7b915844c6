// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FakeGameWindow.h"
#include "game/Partita.h"
#include "game/RandomSource.h"

#include <QTemporaryDir>
#include <QtTest>

#include <deque>

// A random source that hands out the values a test queues, then seeded draws.
class ScriptedRandom : public RandomSource {
public:
    std::deque<float> queued;

    float NextRandom() override
    {
        if (queued.empty())
            return RandomSource::NextRandom();
        const float r = queued.front();
        queued.pop_front();
        return r;
    }
    void ReseedFromClock() override { Seed(1); }
};

// r values that make a batch with the given step and limit.
inline std::deque<float> BatchDraws(int step, int limit)
{
    return {(limit - 30 + 0.5f) / 100.0f, (step - 1 + 0.5f) / 7.0f};
}

// A game on the fake window, with its record files in a private data folder.
struct GameFixture {
    GameFixture()
    {
        QVERIFY(dataHome.isValid());
        qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    }

    QString RecordDir() const { return dataHome.path() + QStringLiteral("/smistanumi/"); }

    // Starts up with the name given and a batch of every kind of number (step 1),
    // then clears the log of the start-up's calls.
    void StartWithName(const QString &name)
    {
        window.typedName = name;
        random.queued = BatchDraws(1, 129);
        partita.StartUp();
        window.log.clear();
    }

    QTemporaryDir dataHome;
    FakeGameWindow window;
    ScriptedRandom random;
    Partita partita {window, window, random};
};
