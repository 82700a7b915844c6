// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameFixture.h"

// Each tick counts the clock down by one second, offers new numbers on an empty
// list, flashes a picture now and then, and ends the game once time is up.
class TestCountdown : public QObject {
    Q_OBJECT

private slots:
    void stepsTheClock_data()
    {
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<float>("seconds");
        QTest::addColumn<QString>("shown");

        QTest::newRow("from the start") << 0 << 5 << 0.0f << "00:04:59";
        QTest::newRow("within a minute") << 0 << 4 << 59.0f << "00:04:58";
        // Seconds at 0 take 60 from the minutes, so 1 minute and 0 seconds become 0 minutes and 59
        // seconds.
        QTest::newRow("borrowing a minute") << 0 << 1 << 0.0f << "00:00:59";
        // The borrow runs through two fields: the hour gives 60 minutes, one of which gives 60
        // seconds, leaving 59 and 59.
        QTest::newRow("borrowing an hour") << 1 << 0 << 0.0f << "00:59:59";
        // Reaching zero does not end the game on that tick, since the test below expects it to be
        // still running. The next tick ends it.
        QTest::newRow("last second") << 0 << 0 << 1.0f << "00:00:00";
    }
    void stepsTheClock()
    {
        QFETCH(int, hours);
        QFETCH(int, minutes);
        QFETCH(float, seconds);
        QFETCH(QString, shown);

        GameFixture game;
        game.StartWithName("Anna");
        // The clock is set after the start because starting the game sets its own time.
        game.partita.hours = qint16(hours);
        game.partita.minutes = qint16(minutes);
        game.partita.seconds = seconds;
        game.partita.Tick();

        QCOMPARE(game.window.labels.value(GameLabel::tempo), shown);
        // The tick counter is kept apart from the clock. It falls from 300 to 299 in every row,
        // whatever time was set above.
        QCOMPARE(game.partita.ticksLeft, 299);
        QVERIFY(!game.window.ended);
    }

    // Five minutes are 300 seconds. Tick 300 brings the clock to 00:00:00 with the game still on,
    // and tick 301 says goodbye and ends it.
    void fullGameLastsThreeHundredTicksThenSaysGoodbye()
    {
        GameFixture game;
        game.StartWithName("Anna");
        for (int tick = 1; tick <= 300; ++tick) {
            game.partita.Tick();
            QCOMPARE(game.partita.ticksLeft, 300 - tick);
        }
        QCOMPARE(game.window.labels.value(GameLabel::tempo), "00:00:00");
        QVERIFY(!game.window.ended);

        // The log is emptied so that its first entry is the first thing the closing tick does.
        game.window.log.clear();
        game.partita.Tick();
        QVERIFY(game.window.log.first().startsWith("ShowMessage(Ciao a presto. Ore 0|0|Data "));
        QVERIFY(game.window.ended);
        QVERIFY(game.partita.HasEnded());
    }

    // Here the clock still stands at five minutes but the counter is used up. This second way to
    // end shows the time-up box first and then the usual goodbye.
    void clockThatNeverReadsZeroEndsWhenTicksRunOut()
    {
        GameFixture game;
        game.StartWithName("Anna");
        game.partita.ticksLeft = 0;
        game.partita.Tick();
        const QStringList calls = game.window.DialogsAndSounds();
        QCOMPARE(calls.mid(0, 2),
                 QStringList({"ShowMessage(Tempo scaduto|0|Smistanumi)", "MessageDismissed"}));
        QVERIFY(calls.at(2).startsWith("ShowMessage(Ciao a presto. Ore 0|"));
        QVERIFY(game.window.ended);
    }

    void offersNewNumbersOnlyOnAnEmptyList()
    {
        GameFixture game;
        game.StartWithName("Anna");
        game.partita.Tick();
        QVERIFY(!game.window.newNumbersVisible);

        // An empty list makes the next tick show the offer. Further ticks leave it up, and only
        // the call to NewNumbers below takes it down again.
        game.window.numeri.clear();
        game.partita.Tick();
        QVERIFY(game.window.newNumbersVisible);
        game.partita.Tick();
        QVERIFY(game.window.newNumbersVisible);

        game.partita.NewNumbers();
        QVERIFY(!game.window.newNumbersVisible);
    }

    void flashesAPictureOnceInFifteenTicks()
    {
        GameFixture game;
        game.StartWithName("Anna");
        // A fixed seed gives the same picks on each run, so the statistical check below cannot
        // fail by chance from one run to the next.
        game.random.Seed(2024);
        constexpr int ticks = 30000;
        int flashes = 0;
        std::array<int, 11> shownCount {};
        for (int tick = 0; tick < ticks; ++tick) {
            // Counter and minutes are put back before each tick, or the game would end long before
            // 30000 ticks. The seconds run on freely, which is harmless while the minutes stand at
            // 5.
            game.partita.ticksLeft = 300;
            game.partita.minutes = 5;
            game.partita.Tick();
            QVERIFY(game.window.pictureVisible.at(0));
            int shown = 0;
            for (int i = 1; i <= 10; ++i) {
                if (game.window.pictureVisible.at(i)) {
                    ++shown;
                    ++shownCount.at(i);
                }
            }
            // A picture from an earlier tick must be gone by the time another one shows, otherwise
            // two would be counted here.
            QVERIFY(shown <= 1);
            flashes += shown;
        }
        // Box 0 is always up, so a flash picked on it shows nothing new: 8 of 9 picks count.
        const double expected = ticks * (2.0 / 30.0) * (8.0 / 9.0);
        // The expected count is 30000 / 15 * 8 / 9, about 1778, and the result may differ from it
        // by less than 10 percent.
        QVERIFY2(qAbs(flashes - expected) < expected * 0.1, qPrintable(QString::number(flashes)));
        // Boxes 9 and 10 exist but are never picked, because the picks cover only 0 to 8.
        QCOMPARE(shownCount.at(9), 0);
        QCOMPARE(shownCount.at(10), 0);
        for (int i = 1; i <= 8; ++i)
            QVERIFY(shownCount.at(i) > 0);
    }

    // With the clock at zero, a tick would itself end the game. If it ran while the goodbye box is
    // open, there would be a second goodbye and a second EndProgram.
    void tickDuringAMessageBoxIsDropped()
    {
        GameFixture game;
        game.StartWithName("Anna");
        game.partita.hours = 0;
        game.partita.minutes = 0;
        game.partita.seconds = 0;
        game.window.duringMessage = [&] { game.partita.Tick(); };

        game.partita.ExitGame();

        QCOMPARE(game.window.log.count("EndProgram"), 1);
        QCOMPARE(game.window.log.filter("Ciao a presto").size(), 1);
    }

    // After the exit, Tick, NewNumbers and ExitGame must return without touching the window, and
    // the tick counter must stay as it was.
    void nothingRunsAfterTheEnd()
    {
        GameFixture game;
        game.StartWithName("Anna");
        game.partita.ExitGame();
        game.window.log.clear();
        const qint16 ticksLeft = game.partita.ticksLeft;

        game.partita.Tick();
        game.partita.NewNumbers();
        game.partita.ExitGame();
        QVERIFY(game.window.log.isEmpty());
        QCOMPARE(game.partita.ticksLeft, ticksLeft);
    }
};

QTEST_GUILESS_MAIN(TestCountdown)
#include "tst_countdown.moc"
