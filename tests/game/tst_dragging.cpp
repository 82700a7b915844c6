// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameFixture.h"

// A drop on the right bin moves the number and scores 1 with the laser; a
// wrong drop leaves it, shows the message and costs 3, in the bin's own order.
class TestDragging : public QObject {
    Q_OBJECT

private slots:
    void parity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("odd");

        QTest::newRow("even") << "402" << false;
        QTest::newRow("odd") << "401" << true;
        QTest::newRow("single digit odd") << "7" << true;
        QTest::newRow("empty reads as 0") << "" << false;
        // Reading stops at the first character that is not a digit, so the number is 13 and the
        // even 4 at the end does not count.
        QTest::newRow("leading number only") << "13abc4" << true;
        QTest::newRow("no number") << "abc" << false;
        // In C++ the remainder of -3 divided by 2 is -1, so a test for a remainder of exactly 1
        // would call it even.
        QTest::newRow("negative odd") << "-3" << true;
        QTest::newRow("leading blanks") << "  21" << true;
        // This number is too long even for 64 bits. It is odd because its last digit is 1.
        QTest::newRow("longer than 32 bits") << "123456789012345678901" << true;
    }
    void parity()
    {
        QFETCH(QString, text);
        QFETCH(bool, odd);
        QCOMPARE(IsOddNumberText(text), odd);
    }

    void drop_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("onEven");
        QTest::addColumn<int>("score");
        // The exact order of sounds and boxes, including the moment the box is closed, is part of
        // what is tested.
        QTest::addColumn<QStringList>("calls");

        const QString laser = "PlaySoundFile(/opt/game/laser.wav)";
        const QString explosion = "PlaySoundFile(/opt/game/esplosi.wav)";
        const QString wrongBox = "ShowMessage(Hai sbagliato|16|Hai perso 3 punti)";

        QTest::newRow("even on the even bin") << "402" << true << 1 << QStringList {laser};
        QTest::newRow("odd on the odd bin") << "401" << false << 1 << QStringList {laser};
        // The explosion plays while the box is up on the even bin, after it on the odd bin.
        QTest::newRow("odd on the even bin")
            << "401" << true << -3 << QStringList {explosion, wrongBox, "MessageDismissed"};
        QTest::newRow("even on the odd bin")
            << "302" << false << -3 << QStringList {wrongBox, "MessageDismissed", explosion};
    }
    void drop()
    {
        QFETCH(QString, number);
        QFETCH(bool, onEven);
        QFETCH(int, score);
        QFETCH(QStringList, calls);

        GameFixture game;
        game.StartWithName("Anna");
        // No score in this test reaches 1000, so finding 0 later proves that the callback ran
        // while the box was open.
        int scoreShownDuringMessage = 1000;
        game.window.duringMessage = [&] {
            scoreShownDuringMessage = game.window.labels.value(GameLabel::Lblpunteggio).toInt();
        };
        // The list may hold the same number more than once. A right drop must remove one copy
        // only, hence the comparison of counts.
        const int before = game.window.numeri.count(number);
        game.window.Select(number);
        game.partita.BeginNumberDrag();
        QCOMPARE(game.window.dragPicture, 0);
        // What was logged by the start and the drag is cleared, so only the calls made by the drop
        // are compared.
        game.window.log.clear();

        onEven ? game.partita.DropOnEven() : game.partita.DropOnOdd();

        QCOMPARE(game.window.DialogsAndSounds(), calls);
        QCOMPARE(game.partita.score, score);
        QCOMPARE(game.window.labels.value(GameLabel::Lblpunteggio), QString::number(score));
        const bool right = score > 0;
        QCOMPARE(game.window.numeri.count(number), right ? before - 1 : before);
        QCOMPARE((onEven ? game.window.lstpari : game.window.lstdispari).contains(number), right);
        if (right) {
            // The moved number leaves no selection behind, so a second drop would have nothing to
            // move.
            QCOMPARE(game.window.SelectedNumberIndex(), -1);
        } else {
            // The label still shows the old score while the message is up; the 3 points come off
            // only once it is closed.
            QCOMPARE(scoreShownDuringMessage, 0);
            QCOMPARE(game.window.SelectedNumberText(), number);
        }
    }

    // The score has no floor at zero: three times -3 gives -9. One Select is enough for all three
    // drops because a wrong drop keeps the selection.
    void threeWrongDropsFromZeroShowMinusNine()
    {
        GameFixture game;
        game.StartWithName("Anna");
        game.window.Select("401");
        for (int i = 0; i < 3; ++i)
            game.partita.DropOnEven();
        QCOMPARE(game.window.labels.value(GameLabel::Lblpunteggio), "-9");
        QCOMPARE(game.window.numeri.count("401"), 1);
    }

    // The even bin keeps the order of the drops. The odd bin sorts its entries as text, so 21 and
    // 401 come before 7. Six right drops give 6 points.
    void binsKeepTheirOwnOrder()
    {
        GameFixture game;
        game.StartWithName("Anna");
        for (const char *number : {"402", "200", "300"}) {
            game.window.Select(number);
            game.partita.DropOnEven();
        }
        for (const char *number : {"401", "7", "21"}) {
            game.window.Select(number);
            game.partita.DropOnOdd();
        }
        QCOMPARE(game.window.lstpari, QStringList({"402", "200", "300"}));
        QCOMPARE(game.window.lstdispari, QStringList({"21", "401", "7"}));
        QCOMPARE(game.partita.score, 6);
    }

    // A press without a selection starts no drag, as the picture value of -1 shows. It fills the
    // list with at least 55 numbers and hides the offer instead.
    void pressWithNothingSelectedAddsABatch()
    {
        GameFixture game;
        game.window.newNumbersVisible = true;
        game.partita.BeginNumberDrag();
        QVERIFY(game.window.NumberCount() >= 55);
        QVERIFY(!game.window.newNumbersVisible);
        QCOMPARE(game.window.dragPicture, -1);
    }

    // Without a selection there is no number to judge, so neither bin may add an entry or change
    // the score.
    void dropWithNothingSelectedChangesNothing()
    {
        GameFixture game;
        game.StartWithName("Anna");
        const QStringList numeri = game.window.numeri;
        game.partita.DropOnEven();
        game.partita.DropOnOdd();
        QCOMPARE(game.window.numeri, numeri);
        QVERIFY(game.window.lstpari.isEmpty() && game.window.lstdispari.isEmpty());
        QCOMPARE(game.partita.score, 0);
    }

    // Taking 3 from -32767 gives -32770, which is below the 16-bit range. The score must stop at
    // -32768 and not wrap round to 32766.
    void scoreStopsAtItsSixteenBitLimit()
    {
        GameFixture game;
        game.StartWithName("Anna");
        game.partita.score = -32767;
        game.window.Select("401");
        game.partita.DropOnEven();
        QCOMPARE(game.partita.score, -32768);
    }
};

QTEST_GUILESS_MAIN(TestDragging)
#include "tst_dragging.moc"
