// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/ClockText.h"

#include <QtTest>

// The clock shows hours, minutes and seconds as two-digit fields joined by ":".
class TestClockText : public QObject {
    Q_OBJECT

private slots:
    void formatsFields_data()
    {
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<float>("seconds");
        QTest::addColumn<QString>("expected");

        // The time left is written with each field padded by zeros, so 0, 5 and 0 give 00:05:00.
        QTest::newRow("start") << 0 << 5 << 0.0f << "00:05:00";
        QTest::newRow("time up") << 0 << 0 << 0.0f << "00:00:00";
        QTest::newRow("one tick in") << 0 << 4 << 59.0f << "00:04:59";
        QTest::newRow("two-digit fields") << 12 << 34 << 56.0f << "12:34:56";
        // Two digits are the least width of a field, not a limit: 100 hours stay 100 and are not
        // cut to 00.
        QTest::newRow("three-digit hours") << 100 << 0 << 1.0f << "100:00:01";
    }
    void formatsFields()
    {
        QFETCH(int, hours);
        QFETCH(int, minutes);
        QFETCH(float, seconds);
        QFETCH(QString, expected);
        // Hours and minutes go in as 16-bit integers and seconds as a float, yet no decimals may
        // show: 59.0 becomes 59.
        QCOMPARE(ClockText(qint16(hours), qint16(minutes), seconds), expected);
    }
};

QTEST_GUILESS_MAIN(TestClockText)
#include "tst_clocktext.moc"
