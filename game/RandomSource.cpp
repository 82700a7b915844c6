// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RandomSource.h"

#include <QTime>

#include <cmath>

float RandomSource::NextRandom()
{
    // 24 random bits fill a float's mantissa exactly, so the value never rounds up to 1.
    return float(m_engine() >> 8) * 0x1p-24f;
}

void RandomSource::ReseedFromClock()
{
    Seed(quint32(QTime::currentTime().msecsSinceStartOfDay()));
}

void RandomSource::Stir(quint32 value)
{
    // Seeding from fresh draws as well as the value keeps the sequence going:
    // the same value stirred in twice does not bring back the same draws.
    std::seed_seq mix {quint32(m_engine()), quint32(m_engine()), value};
    m_engine.seed(mix);
}

void RandomSource::Seed(quint32 seed)
{
    m_engine.seed(seed);
}

qint16 RandomSource::Draw(float k, float c)
{
    return qint16(std::floor(k * NextRandom() + c));
}
