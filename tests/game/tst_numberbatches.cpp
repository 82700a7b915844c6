// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameFixture.h"

#include <algorithm>

// A batch adds four runs of numbers to what `numeri` holds, in text order, and
// hides the new-numbers button.
class TestNumberBatches : public QObject {
    Q_OBJECT

private slots:
    // Step 7 and limit 30 are the largest step and the smallest limit that can be drawn, which
    // gives the shortest batch. The draws have to be queued before NewNumbers, which uses them up.
    void smallestBatchHoldsExactlyTheFourRuns()
    {
        GameFixture game;
        game.random.queued = BatchDraws(7, 30);
        game.partita.NewNumbers();

        QStringList expected;
        for (int n = 500; n >= 401; n -= 7)
            expected << QString::number(n);
        // This run goes down by 7 and the next goes up by 5 whatever step is drawn; only the first
        // and the last run follow the drawn step, as the sizes in batchSize_data show.
        for (int n = 400; n >= 301; n -= 7)
            expected << QString::number(n);
        for (int n = 200; n <= 300; n += 5)
            expected << QString::number(n);
        expected << "7"
                 << "14"
                 << "21"
                 << "28";
        // Checks the hand-made list itself before it is used: 15 + 15 + 21 + 4 = 55. The first run
        // ends at 500 - 14 * 7 = 402, the second at 400 - 14 * 7 = 302.
        QCOMPARE(expected.size(), 55);
        QCOMPARE(expected.first(), "500");
        QCOMPARE(expected.at(14), "402");
        QCOMPARE(expected.at(29), "302");

        // The list was built run by run, while `numeri` is kept sorted as text, so both need the
        // same QString order before they can be equal.
        std::sort(expected.begin(), expected.end());
        QCOMPARE(game.window.numeri, expected);
        QCOMPARE(game.partita.batchStep, 7);
        QCOMPARE(game.partita.batchLimit, 30);
    }

    void keepsTextOrderNotNumericOrder()
    {
        GameFixture game;
        game.random.queued = BatchDraws(7, 30);
        game.partita.NewNumbers();
        const QStringList &numeri = game.window.numeri;
        QVERIFY(std::is_sorted(numeri.cbegin(), numeri.cend()));
        // Text compares character by character: "14" comes before "200" because 1 < 2, and "300"
        // before "7" because 3 < 7.
        QVERIFY(numeri.indexOf("14") < numeri.indexOf("200"));
        QVERIFY(numeri.indexOf("28") < numeri.indexOf("300"));
        QVERIFY(numeri.indexOf("300") < numeri.indexOf("7"));
    }

    void batchSize_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("expectedSize");

        QTest::newRow("step 7, limit 30: the smallest") << 7 << 30 << 55;
        // 100 + 15 + 21 + 129 = 265. The runs cover separate ranges, so no number is counted twice
        // within a batch.
        QTest::newRow("step 1, limit 129: the largest") << 1 << 129 << 265;
        QTest::newRow("step 3, limit 100") << 3 << 100 << 34 + 15 + 21 + 33;
        QTest::newRow("step 4, limit 31") << 4 << 31 << 25 + 15 + 21 + 7;
    }
    void batchSize()
    {
        QFETCH(int, step);
        QFETCH(int, limit);
        QFETCH(int, expectedSize);

        GameFixture game;
        game.random.queued = BatchDraws(step, limit);
        game.partita.NewNumbers();

        QCOMPARE(game.window.NumberCount(), expectedSize);
        for (int n = step; n <= limit; n += step)
            QVERIFY2(game.window.numeri.contains(QString::number(n)),
                     qPrintable(QString::number(n)));
        // The first multiple of the step past the limit must be left out: for step 4 and limit 31
        // it is 31 + 4 - 3 = 32.
        QVERIFY(!game.window.numeri.contains(QString::number(limit + step - limit % step)));
        QVERIFY(!game.window.numeri.contains("0"));
    }

    void stepOneFillsEveryNumberOfTheFirstAndFourthRuns()
    {
        GameFixture game;
        game.random.queued = BatchDraws(1, 129);
        game.partita.NewNumbers();
        for (int n = 401; n <= 500; ++n)
            QVERIFY(game.window.numeri.contains(QString::number(n)));
        for (int n = 1; n <= 129; ++n)
            QVERIFY(game.window.numeri.contains(QString::number(n)));
    }

    void batchesAccumulate()
    {
        GameFixture game;
        game.partita.NewNumbers();
        const int first = game.window.NumberCount();
        game.partita.NewNumbers();
        QVERIFY(game.window.NumberCount() > first);
        // 400 and 200 open the second and third runs whatever is drawn, and no other run reaches
        // them, so two batches hold them exactly twice. Duplicates are kept, not merged.
        QCOMPARE(game.window.numeri.count("400"), 2);
        QCOMPARE(game.window.numeri.count("200"), 2);
    }

    void hidesTheNewNumbersButton()
    {
        GameFixture game;
        QVERIFY(game.window.newNumbersVisible);
        game.partita.NewNumbers();
        QVERIFY(!game.window.newNumbersVisible);
    }

    void drawsStayInRangeOverManyBatches()
    {
        GameFixture game;
        game.random.Seed(42);
        for (int i = 0; i < 2000; ++i) {
            // Emptied on each round, or the list would grow by at least 55 numbers a batch, 110000
            // in the end.
            game.window.numeri.clear();
            game.partita.NewNumbers();
            QVERIFY(game.partita.batchStep >= 1 && game.partita.batchStep <= 7);
            QVERIFY(game.partita.batchLimit >= 30 && game.partita.batchLimit <= 129);
        }
    }
};

QTEST_GUILESS_MAIN(TestNumberBatches)
#include "tst_numberbatches.moc"
