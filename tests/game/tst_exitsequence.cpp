// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameFixture.h"

#include "game/ClockText.h"
#include "records/RecordFiles.h"

#include <QFile>

#include <cerrno>

// The exit says goodbye, stores score and name as the new record whatever the
// score, congratulates when the score beats the record loaded at start-up, and ends.
class TestExitSequence : public QObject {
    Q_OBJECT

    static QByteArray FileBytes(const QString &path)
    {
        QFile file(path);
        // The marker differs from empty content, which matters below, where an existing but empty
        // points file is a valid result.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    // The quote after the last letter belongs to the message. The log is compared as exact text,
    // so it has to stay.
    static const inline QString Congratulation
        = "ShowMessage(Ok ho registrato il tuo record, C A M P I O N E\"|0|Smistanumi)";

private slots:
    void storesScoreAndNameThenEnds()
    {
        GameFixture game;
        game.StartWithName("Anna");
        game.partita.score = 12;
        // The goodbye message prints the tick counter after "Ore", so 217 must come back in the
        // expected text.
        game.partita.ticksLeft = 217;
        QByteArray pointsDuringGoodbye = "<not asked>";
        game.window.duringMessage = [&] {
            // The marker lets only the first box, the goodbye, take the reading. The
            // congratulation box also runs this callback, but by then the score is saved.
            if (pointsDuringGoodbye == "<not asked>")
                pointsDuringGoodbye = FileBytes(RecordPointsPath(game.RecordDir()));
        };

        game.partita.ExitGame();

        const QStringList expected {
            QStringLiteral("ShowMessage(Ciao a presto. Ore 217|0|Data %1)").arg(TodayText()),
            "MessageDismissed",
            Congratulation,
            "MessageDismissed",
            "EndProgram",
        };
        QCOMPARE(game.window.log, expected);
        // The points file already exists while the goodbye is up, but it is empty. The score is
        // therefore written only after that box is closed.
        QCOMPARE(pointsDuringGoodbye, QByteArray());
        QCOMPARE(FileBytes(RecordPointsPath(game.RecordDir())), QByteArray("12\r\n"));
        QCOMPARE(FileBytes(RecordNamePath(game.RecordDir())), QByteArray("Anna\r\n"));
    }

    // Each row gives the points file found at start-up, the final score and whether that score
    // counts as a new record.
    void recordTest_data()
    {
        QTest::addColumn<QByteArray>("storedPoints");
        QTest::addColumn<int>("score");
        QTest::addColumn<bool>("congratulated");

        QTest::newRow("no record yet") << QByteArray() << 7 << true;
        // With no record stored, any score beats it, even one below zero.
        QTest::newRow("no record yet, negative score") << QByteArray() << -3 << true;
        // The comparison is by number. As text, 7 would come after 12 and wrongly win, and 100 in
        // the next row would wrongly lose to 99.
        QTest::newRow("7 does not beat 12") << QByteArray("12\r\n") << 7 << false;
        QTest::newRow("100 beats 99") << QByteArray("99\r\n") << 100 << true;
        QTest::newRow("equal is no record") << QByteArray("12\r\n") << 12 << false;
        QTest::newRow("beating a negative record") << QByteArray("-9\r\n") << -3 << true;
        QTest::newRow("below a negative record") << QByteArray("-3\r\n") << -9 << false;
        // Text without a number counts as no record, not as 0; a score of 0 would not beat a
        // stored 0. The bare line break below is treated alike.
        QTest::newRow("a file that is not ours") << QByteArray("ciao\r\n") << 0 << true;
        QTest::newRow("bare line break") << QByteArray("\r\n") << 0 << true;
    }
    void recordTest()
    {
        QFETCH(QByteArray, storedPoints);
        QFETCH(int, score);
        QFETCH(bool, congratulated);

        GameFixture game;
        QVERIFY(QDir().mkpath(game.RecordDir()));
        QFile points(RecordPointsPath(game.RecordDir()));
        QVERIFY(points.open(QIODevice::WriteOnly));
        points.write(storedPoints);
        // Closing flushes the bytes to the file before the game reads it at start-up.
        points.close();

        game.StartWithName("Anna");
        game.partita.score = qint16(score);
        game.partita.ExitGame();

        QCOMPARE(game.window.log.contains(Congratulation), congratulated);
        // The score is stored whether or not it wins: in the row with 7 against 12, the file ends
        // up holding 7.
        QCOMPARE(FileBytes(RecordPointsPath(game.RecordDir())),
                 QString::number(score).toLocal8Bit() + "\r\n");
        QCOMPARE(game.window.log.last(), "EndProgram");
    }

    void comparesWithTheRecordLoadedAtStartUp()
    {
        GameFixture game;
        game.StartWithName("Anna");
        game.partita.score = 7;
        game.partita.ExitGame();
        // Saving leaves the loaded record as it was. If it were reloaded before the comparison,
        // the score of 7 would meet itself and earn nothing.
        QCOMPARE(game.partita.recordPoints, QString());
        QVERIFY(game.window.log.contains(Congratulation));
    }

    void unwritableRecordIsReportedOnceAndTheExitGoesOn()
    {
        GameFixture game;
        game.StartWithName("Anna");
        // Directories where the files should be: neither file can be replaced.
        for (const QString &path :
             {RecordPointsPath(game.RecordDir()), RecordNamePath(game.RecordDir())}) {
            // The removal succeeds because the start has already created both files, and it must
            // come after the start for that reason.
            QVERIFY(QFile::remove(path));
            // The inner folder keeps the directory from being empty, so it cannot be removed in
            // one simple step to make way for the file.
            QVERIFY(QDir().mkpath(path + "/inside"));
        }
        // No record was loaded, so 12 would be congratulated if the save worked. Its absence below
        // is therefore due to the failure alone.
        game.partita.score = 12;

        game.partita.ExitGame();

        const QStringList failures
            = game.window.log.filter("Non sono riuscito a salvare il record");
        // Both files fail, yet the player sees a single box that names the two paths.
        QCOMPARE(failures.size(), 1);
        QVERIFY(failures.first().contains(RecordPointsPath(game.RecordDir())));
        QVERIFY(failures.first().contains(RecordNamePath(game.RecordDir())));
        QVERIFY(failures.first().endsWith("|16|Smistanumi)"));
        QVERIFY(!game.window.log.contains(Congratulation));
        QCOMPARE(game.window.log.last(), "EndProgram");
        // The failed save must not have deleted what stood in its way.
        QVERIFY(QFileInfo(RecordPointsPath(game.RecordDir()) + "/inside").isDir());
    }

    // A save that fails at any step is told in one critical box naming the file
    // and the reason, and is never followed by the congratulation; the record
    // beaten here would otherwise earn one. The files keep the old pair.
    void failedSaveIsToldAndNotCongratulated_data()
    {
        QTest::addColumn<int>("failingStep");
        QTest::addColumn<QString>("failure");

        // The value -1 stands for no failing step, so the probe returns 0 throughout and the save
        // completes.
        QTest::newRow("saved") << -1 << "";
        QTest::newRow("points cannot be written")
            << int(RecordSaveStep::WritePoints) << "aparidrop.txt: Spazio esaurito sul dispositivo";
        QTest::newRow("name cannot be written")
            << int(RecordSaveStep::WriteName) << "paridrop.txt: Spazio esaurito sul dispositivo";
        // The text starts with the colon because flushing concerns both new files; the message
        // then names the record folder and no single file.
        QTest::newRow("new files cannot be flushed")
            << int(RecordSaveStep::SyncNewFiles) << ": Spazio esaurito sul dispositivo";
        QTest::newRow("points cannot be put in place")
            << int(RecordSaveStep::PlacePoints) << "aparidrop.txt: Spazio esaurito sul dispositivo";
        // The new points are already in place when this step fails. The old 5 must then be put
        // back, or the files would mix one player's score with another's name.
        QTest::newRow("name cannot be put in place after the points")
            << int(RecordSaveStep::PlaceName) << "paridrop.txt: Spazio esaurito sul dispositivo";
    }
    void failedSaveIsToldAndNotCongratulated()
    {
        QFETCH(int, failingStep);
        QFETCH(QString, failure);

        GameFixture game;
        QVERIFY(QDir().mkpath(game.RecordDir()));
        QStringList failures;
        // The old pair is stored before the start, so the game loads 5 as the record and the 12
        // set below beats it.
        QVERIFY(WriteRecordPair(game.RecordDir(), "5", "Anna", &failures));
        game.StartWithName("Zoe");
        game.partita.score = 12;
        // The probe is asked at the steps of the save and answers with an error number, here a
        // full disk at the chosen step, or 0 to go on.
        SetRecordSaveProbe(
            [failingStep](RecordSaveStep step) { return int(step) == failingStep ? ENOSPC : 0; });
        game.partita.ExitGame();
        // The probe outlives this test, so it is cleared before the first check. A failing
        // QCOMPARE returns at once and would leave it active for the next row.
        SetRecordSaveProbe({});

        const bool saved = failure.isEmpty();
        // The goodbye and its closing are taken from the log itself, since another test checks
        // their text. What follows them is compared in full.
        QStringList expected = game.window.DialogsAndSounds().mid(0, 2);
        expected << (saved ? Congratulation
                           : QStringLiteral("ShowMessage(Non sono riuscito a salvare il "
                                            "record.\n\n%1%2|16|Smistanumi)")
                                 .arg(game.RecordDir(), failure))
                 << "MessageDismissed"
                 << "EndProgram";
        QCOMPARE(game.window.DialogsAndSounds(), expected);
        QCOMPARE(FileBytes(RecordPointsPath(game.RecordDir())), saved ? "12\r\n" : "5\r\n");
        QCOMPARE(FileBytes(RecordNamePath(game.RecordDir())), saved ? "Zoe\r\n" : "Anna\r\n");
    }
};

QTEST_GUILESS_MAIN(TestExitSequence)
#include "tst_exitsequence.moc"
