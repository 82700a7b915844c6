// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameFixture.h"

#include "records/RecordFiles.h"

#include <QFile>
#include <QScopeGuard>

#include <memory>

// A box waits for the player, and the exit for the system to keep the record,
// without holding up the program: the game goes on from where it stopped once the
// answer comes, in the same order as when it comes at once, and whatever falls due
// meanwhile (a tick, a drop, the new numbers, the exit) is dropped. A game that
// ends with a box up is never resumed by a late answer.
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

    // Where the system keeps a saved record only later, as a browser does, the exit
    // waits for its answer with the record saved whole, and nothing that falls due
    // meanwhile runs. Kept, the record is congratulated on; not kept, the player is
    // told why in the box of a failed save, and not congratulated.
    void exitWaitsForTheRecordToBeKept_data()
    {
        QTest::addColumn<QStringList>("keepFailures");
        QTest::addColumn<QString>("afterwards");

        QTest::newRow("kept") << QStringList()
                              << "ShowMessage(Ok ho registrato il tuo record, C A M P I O N E\"|0|"
                                 "Smistanumi)";
        QTest::newRow("not kept")
            << QStringList {"Lo spazio del browser per questo sito è esaurito"}
            << "ShowMessage(Non sono riuscito a salvare il record.\n\nLo spazio del browser per "
               "questo sito è esaurito|16|Smistanumi)";
    }
    void exitWaitsForTheRecordToBeKept()
    {
        QFETCH(QStringList, keepFailures);
        QFETCH(QString, afterwards);

        GameFixture game;
        game.StartWithName("Anna");
        game.partita.score = 12;
        int keepings = 0;
        QString keptDir;
        QByteArray pointsWhenKept;
        std::function<void(QStringList)> whenKept;
        SetRecordKeepingProbe([&](const QString &systemDir,
                                  std::function<void(QStringList)> answer) {
            ++keepings;
            keptDir = systemDir;
            QFile points(RecordPointsPath(systemDir));
            pointsWhenKept = points.open(QIODevice::ReadOnly) ? points.readAll() : "<unreadable>";
            whenKept = std::move(answer);
        });
        const auto noProbe = qScopeGuard([] { SetRecordKeepingProbe({}); });

        game.partita.ExitGame();
        const QStringList goodbye = game.window.DialogsAndSounds();
        QCOMPARE(goodbye.size(), 2);
        QCOMPARE(keepings, 1);
        QCOMPARE(keptDir, game.RecordDir());
        QCOMPARE(pointsWhenKept, "12\r\n");
        const qint16 ticksLeft = game.partita.ticksLeft;
        game.partita.Tick();
        game.partita.NewNumbers();
        game.partita.DropOnOdd();
        game.partita.ExitGame();
        QCOMPARE(keepings, 1);
        QCOMPARE(game.partita.ticksLeft, ticksLeft);
        QCOMPARE(game.window.DialogsAndSounds(), goodbye);
        QVERIFY(!game.window.ended);

        whenKept(keepFailures);
        QCOMPARE(game.window.DialogsAndSounds(),
                 goodbye + QStringList({afterwards, "MessageDismissed", "EndProgram"}));
        QVERIFY(game.window.ended);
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
