// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameFixture.h"

#include "records/RecordFiles.h"

#include <QFile>

// Start-up asks the name, greets, starts the clock, loads the record and puts
// the first batch in the list, in that order.
class TestStartUp : public QObject {
    Q_OBJECT

private slots:
    // Compares the whole log, so an added, missing or swapped call fails the test. The tick is
    // switched off before the name is asked and comes back only after the greeting is dismissed,
    // so no time is lost while the player types.
    void runsItsStepsInOrder()
    {
        GameFixture game;
        game.window.typedName = "Anna";
        game.partita.StartUp();

        const QStringList expected {
            "SetTickEnabled(0)",
            "AskText(Come ti chiami?)",
            "ShowMessage( Anna vediamo se sei un vero campione  |0|Smistanumi)",
            "MessageDismissed",
            "SetLabelText(lblnome1|Anna)",
            "SetTickEnabled(1)",
            "SetLabelText(lblpunti|)",
            "SetLabelText(lblnome|)",
            "SetLabelText(tempo|00:05:00)",
            "SetLabelText(Lblpunteggio|0)",
            "CenterOnScreen",
            "SetStatusPanelText(1|SMISTANUMI)",
            "SetPictureBackColor(0|80ffff)",
        };
        QCOMPARE(game.window.log, expected);
    }

    void leavesTheGameReadyToPlay()
    {
        GameFixture game;
        game.window.typedName = "Anna";
        game.partita.StartUp();

        const Partita &p = game.partita;
        QCOMPARE(p.playerName, "Anna");
        QCOMPARE(p.score, 0);
        QCOMPARE(p.hours, 0);
        QCOMPARE(p.minutes, 5);
        QCOMPARE(p.seconds, 0.0f);
        // 5 minutes * 60 = 300 ticks, the same time that the hours, minutes and seconds above
        // spell out.
        QCOMPARE(p.ticksLeft, 300);
        QCOMPARE(p.systemDir, game.RecordDir());
        QVERIFY(game.window.tickEnabled);
        // No draws are queued here, so only the lower bound is known: 55 is the size of the
        // shortest batch.
        QVERIFY(game.window.NumberCount() >= 55);
        QVERIFY(!game.window.newNumbersVisible);
        QVERIFY(game.window.pictureVisible.at(0));
        // Only picture 0 is on show at the start; 1 to 10 stay hidden.
        for (int i = 1; i <= 10; ++i)
            QVERIFY(!game.window.pictureVisible.at(i));
        QCOMPARE(game.window.pictureColor.at(0), FakeGameWindow::BackColor);
    }

    // The greeting puts a space before and after the name, so an empty name leaves the two side by
    // side. Start-up goes on as usual and does not ask again.
    void cancelledNameGreetsWithTwoSpaces()
    {
        GameFixture game;
        game.window.typedName.clear();
        game.partita.StartUp();
        QVERIFY(game.window.log.contains(
            "ShowMessage(  vediamo se sei un vero campione  |0|Smistanumi)"));
        QCOMPARE(game.window.labels.value(GameLabel::lblnome1), QString());
        QCOMPARE(game.partita.playerName, QString());
    }

    // Start-up creates both files with no bytes in them, not even a line break, and so both record
    // labels stay empty.
    void firstRunCreatesEmptyRecordFiles()
    {
        GameFixture game;
        game.partita.StartUp();
        for (const QString &path :
             {RecordPointsPath(game.RecordDir()), RecordNamePath(game.RecordDir())}) {
            QFile file(path);
            QVERIFY2(file.exists(), qPrintable(path));
            QCOMPARE(file.size(), 0);
        }
        QCOMPARE(game.window.labels.value(GameLabel::lblpunti), QString());
        QCOMPARE(game.window.labels.value(GameLabel::lblnome), QString());
    }

    void showsTheStoredRecordWithItsLineBreak()
    {
        GameFixture game;
        QStringList failures;
        // The folder has to be there first: WriteRecordPair does not create it and fails when it
        // cannot make its lock file inside.
        QVERIFY(QDir().mkpath(game.RecordDir()));
        QVERIFY(WriteRecordPair(game.RecordDir(), "12", "Anna", &failures));

        game.partita.StartUp();
        // "12" is saved as a line and read back untrimmed, so the CR LF reaches both the fields of
        // the game and the labels.
        QCOMPARE(game.partita.recordPoints, "12\r\n");
        QCOMPARE(game.partita.recordName, "Anna\r\n");
        QCOMPARE(game.window.labels.value(GameLabel::lblpunti), "12\r\n");
        QCOMPARE(game.window.labels.value(GameLabel::lblnome), "Anna\r\n");
    }

    // Failing to create or read the record must not stop start-up: the record is taken as empty
    // and the first batch still reaches the list.
    void unreadableRecordDirectoryShowsAnEmptyRecord()
    {
        GameFixture game;
        // A plain file where the record folder should be: nothing can be created inside.
        QFile blocker(game.dataHome.path() + "/smistanumi");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        game.partita.StartUp();
        QCOMPARE(game.partita.recordPoints, QString());
        QCOMPARE(game.partita.recordName, QString());
        QVERIFY(game.window.NumberCount() > 0);
    }
};

QTEST_GUILESS_MAIN(TestStartUp)
#include "tst_startup.moc"
