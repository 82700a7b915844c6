// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screenreader/ScreenReaderText.h"

#include <QtTest>

// A screen reader says the clock in Italian words, the way a child hears the
// time told, and the score with what it counts.
class tst_ScreenReaderText : public QObject {
    Q_OBJECT

private slots:
    void timeLeft_data();
    void timeLeft();
    void score();
};

// Each row pairs a clock text with the whole sentence expected, so wording, plurals and separators
// are all checked together.
void tst_ScreenReaderText::timeLeft_data()
{
    QTest::addColumn<QString>("clock");
    QTest::addColumn<QString>("spoken");

    QTest::newRow("at the start") << "00:05:00"
                                  << "Tempo restante: 5 minuti";
    // Numbers lose their leading zeros: "04" is said as 4.
    QTest::newRow("minutes and seconds") << "00:04:32"
                                         << "Tempo restante: 4 minuti e 32 secondi";
    // Parts that are zero are left out, and a 1 takes the singular, "minuto" and not "minuti".
    QTest::newRow("one minute") << "00:01:00"
                                << "Tempo restante: 1 minuto";
    QTest::newRow("one of each") << "00:01:01"
                                 << "Tempo restante: 1 minuto e 1 secondo";
    QTest::newRow("seconds only") << "00:00:59"
                                  << "Tempo restante: 59 secondi";
    // With every part zero, the seconds are still said, so the sentence never ends without a time.
    QTest::newRow("the end") << "00:00:00"
                             << "Tempo restante: 0 secondi";
    QTest::newRow("one hour") << "01:00:00"
                              << "Tempo restante: 1 ora";
    // A comma parts the first two and "e" comes before the last, where two parts alone are joined
    // by "e".
    QTest::newRow("all three") << "02:01:03"
                               << "Tempo restante: 2 ore, 1 minuto e 3 secondi";
    // Text without three parts is passed on unchanged after the prefix; the next row asks the same
    // of three parts that are not numbers.
    QTest::newRow("not a clock") << "1:00"
                                 << "Tempo restante: 1:00";
    QTest::newRow("not numbers") << "aa:bb:cc"
                                 << "Tempo restante: aa:bb:cc";
}

void tst_ScreenReaderText::timeLeft()
{
    QFETCH(QString, clock);
    QFETCH(QString, spoken);

    QCOMPARE(SpokenTimeLeft(clock), spoken);
}

// The score goes in and comes out as text, and a negative one keeps its minus sign.
void tst_ScreenReaderText::score()
{
    QCOMPARE(SpokenScore(QStringLiteral("5")), QStringLiteral("Punti realizzati: 5"));
    QCOMPARE(SpokenScore(QStringLiteral("-9")), QStringLiteral("Punti realizzati: -9"));
}

QTEST_MAIN(tst_ScreenReaderText)
#include "tst_screenreadertext.moc"
