// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

#include <random>

// The game's one random generator. Every draw has the form floor(k * r + c),
// in single precision, held in 16 bits.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    // A uniform value r with 0 <= r < 1.
    virtual float NextRandom();
    virtual void ReseedFromClock();
    // Mixes the value into the state; the sequence goes on rather than restarting.
    virtual void Stir(quint32 value);

    void Seed(quint32 seed);
    qint16 Draw(float k, float c);

private:
    std::mt19937 m_engine;
};
