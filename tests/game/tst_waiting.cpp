// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameFixture.h"

#include "records/RecordFiles.h"

#include <QFile>

#include <memory>

// A box waits for the player without holding up the program: the game goes on
// from where it stopped once the box is dismissed, in the same order as when the
// player answers at once, and whatever falls due meanwhile (a tick, a drop, the
// new numbers, the exit) is dropped. A game that ends with a box up is never
// resumed by a late answer.
class TestWaiting : public QObject {
    Q_OBJECT

    static inline const QString Explosion = "PlaySoundFile(/opt/game/esplosi.wav)";
    static inline const QString WrongBox = "ShowMessage(Hai sbagliato|16|Hai perso 3 punti)";

private slots:
    void wrongDropGoesOnOnceTheBoxIsDismissed_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("onEven");
        QTest::addColumn<QStringList>("whileUp");
        QTest::addColumn<QStringList>("atTheEnd");

        QTest::newRow("odd on the even bin")
            << "401" << true << QStringList {Explosion, WrongBox}
            << QStringList {Explosion, WrongBox, "MessageDismissed"};
        QTest::newRow("even on the odd bin")
            << "302" << false << QStringList {WrongBox}
            << QStringList {WrongBox, "MessageDismissed", Explosion};
    }
    void wrongDropGoesOnOnceTheBoxIsDismissed()
    {
        QFETCH(QString, number);
        QFETCH(bool, onEven);
        QFETCH(QStringList, whileUp);
        QFETCH(QStringList, atTheEnd);

        GameFixture game;
        game.StartWithName("Anna");
        game.window.boxesWait = true;
        game.window.Select(number);
        game.window.log.clear();
        onEven ? game.partita.DropOnEven() : game.partita.DropOnOdd();

        QCOMPARE(game.window.BoxesUp(), 1);
        QCOMPARE(game.window.DialogsAndSounds(), whileUp);
        QCOMPARE(game.partita.score, 0);
        const qint16 ticksLeft = game.partita.ticksLeft;
        const qsizetype numbers = game.window.numeri.size();
        game.partita.Tick();
        game.partita.NewNumbers();
        game.partita.DropOnOdd();
        game.partita.DropOnEven();
        game.partita.ExitGame();
        QCOMPARE(game.partita.ticksLeft, ticksLeft);
        QCOMPARE(game.window.numeri.size(), numbers);
        QCOMPARE(game.window.BoxesUp(), 1);
        QCOMPARE(game.window.DialogsAndSounds(), whileUp);

        game.window.DismissBox();
        QCOMPARE(game.window.DialogsAndSounds(), atTheEnd);
        QCOMPARE(game.partita.score, -3);
        QCOMPARE(game.window.labels.value(GameLabel::Lblpunteggio), "-3");
        game.partita.Tick();
        QCOMPARE(game.partita.ticksLeft, ticksLeft - 1);
    }

    void startUpEndsOnlyOnceGreeted()
    {
        GameFixture game;
        game.window.typedName = "Anna";
        game.window.boxesWait = true;
        game.random.queued = BatchDraws(1, 129);
        bool started = false;
        game.partita.StartUp([&started] { started = true; });

        QCOMPARE(game.window.BoxesUp(), 1);
        QVERIFY(!started);
        QVERIFY(!game.window.tickEnabled);
        QVERIFY(game.window.numeri.isEmpty());

        game.window.DismissBox();
        QVERIFY(started);
        QVERIFY(game.window.tickEnabled);
        QCOMPARE(game.window.labels.value(GameLabel::lblnome1), "Anna");
        QVERIFY(!game.window.numeri.isEmpty());
    }

    // As when the program is ended with the goodbye up: the game is gone, the box
    // is still answered, and nothing runs.
    void gameEndedWhileABoxIsUpStaysEnded()
    {
        GameFixture game;
        auto partita = std::make_unique<Partita>(game.window, game.window, game.random);
        game.window.typedName = "Anna";
        partita->StartUp();
        game.window.boxesWait = true;
        partita->ExitGame();
        QCOMPARE(game.window.BoxesUp(), 1);
        game.window.log.clear();

        partita.reset();
        game.window.DismissBox();
        QCOMPARE(game.window.log, QStringList {"MessageDismissed"});
        QVERIFY(!game.window.ended);
        QVERIFY(!QFile::exists(RecordPointsPath(game.RecordDir()))
                || QFile(RecordPointsPath(game.RecordDir())).size() == 0);
    }
};

QTEST_GUILESS_MAIN(TestWaiting)
#include "tst_waiting.moc"
