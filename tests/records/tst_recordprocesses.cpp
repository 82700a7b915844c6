// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/RecordFiles.h"
#include "records/RecordLock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Games in other processes: two saving at once never leave one's points with
// the other's name; a game killed at any step of its save leaves, at the next
// start-up, a whole pair (the old or the new) and no temporary file; a lock
// left by a killed game does not stop the next save.
class TestRecordProcesses : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The path ends in a slash because the tests append file names such as "record.lock" straight
    // to it. Clearing the directory first matters for the data-driven test, where each row uses
    // "killed" again.
    QString NewRecordDir(const QString &name) const
    {
        const QString dir = m_dir.filePath(name) + u'/';
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        return dir;
    }

    // A file that cannot be opened gives a marker instead of empty bytes, so a failed comparison
    // tells a missing file from an empty one.
    static QByteArray FileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    // Points come first, then the name, the order in which the tests write their expected pairs.
    // No lock is taken here.
    static QByteArrayList PairBytes(const QString &dir)
    {
        return {FileBytes(RecordPointsPath(dir)), FileBytes(RecordNamePath(dir))};
    }

    static void StartSaver(QProcess &saver, const QStringList &arguments)
    {
        // The saver's errors show up in the test's own error output, while its standard output
        // stays readable for the "locked" line.
        saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        saver.start(RECORD_SAVER, arguments);
        // A failed check returns from this helper only, so the calling test goes on and fails at
        // its own wait.
        QVERIFY2(saver.waitForStarted(), qPrintable(saver.errorString()));
    }

    // What the next game finds, as its start-up reads it.
    static QByteArrayList PairAtNextStart(const QString &dir)
    {
        // The lock is held until the return, so it covers both the repair and the reading. The
        // one-element "<locked>" list can never equal a pair.
        const RecordLock lock(dir, std::chrono::seconds(1));
        if (!lock.IsLocked())
            return {"<locked>"};
        FinishInterruptedSave(dir);
        return PairBytes(dir);
    }

    static QStringList TemporaryFiles(const QString &dir)
    {
        // Without the Hidden filter, names that start with a dot would be left out of the list.
        return QDir(dir).entryList({"*.tmp", "*.lock"}, QDir::Files | QDir::Hidden);
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void twoGamesSavingAtOnce()
    {
        const QString dir = NewRecordDir("race");
        QStringList failures;
        QVERIFY(WriteRecordPair(dir, "0", "Giocatore 0", &failures));

        // The points expected below, 100150 and 200150, end in this number, so change them
        // together.
        constexpr int Rounds = 150;
        QProcess first;
        QProcess second;
        StartSaver(first, {"race", dir, "1", QString::number(Rounds)});
        StartSaver(second, {"race", dir, "2", QString::number(Rounds)});
        QVERIFY(first.waitForFinished(120000));
        QVERIFY(second.waitForFinished(120000));
        // An exit code means something only after a normal exit, so the status is checked first.
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        const QByteArrayList pair = PairBytes(dir);
        QVERIFY(pair.at(0) == "100150\r\n" || pair.at(0) == "200150\r\n");
        // The points still carry their "\r\n", so this also checks the name's line end:
        // "100150\r\n" needs "Giocatore 100150\r\n".
        QCOMPARE(pair.at(1), "Giocatore " + pair.at(0));
        QCOMPARE(TemporaryFiles(dir), QStringList());
    }

    void killedSaveLeavesAWholePair_data()
    {
        QTest::addColumn<RecordSaveStep>("killedBefore");
        QTest::addColumn<bool>("newPair");

        QTest::newRow("before writing the points") << RecordSaveStep::WritePoints << false;
        QTest::newRow("before writing the name") << RecordSaveStep::WriteName << false;
        QTest::newRow("before flushing the new files") << RecordSaveStep::SyncNewFiles << false;
        // The new files are complete here but neither is in place, so the old pair must survive.
        QTest::newRow("before putting the points in place") << RecordSaveStep::PlacePoints << false;
        // From this step on the new points are already in place, so the next start-up has to go
        // forward to the new name.
        QTest::newRow("between the points and the name") << RecordSaveStep::PlaceName << true;
        QTest::newRow("before flushing the placed files")
            << RecordSaveStep::SyncPlacedFiles << true;
    }
    void killedSaveLeavesAWholePair()
    {
        QFETCH(RecordSaveStep, killedBefore);
        QFETCH(bool, newPair);

        const QString dir = NewRecordDir("killed");
        QStringList failures;
        QVERIFY(WriteRecordPair(dir, "12", "Anna", &failures));

        QProcess saver;
        // The step travels as a plain integer, so the saver must be built with the same
        // RecordSaveStep values.
        StartSaver(saver, {"save", dir, "7", "Zoe", QString::number(int(killedBefore))});
        QVERIFY(saver.waitForFinished());
        // A saver that ran to its end would exit normally and prove nothing about an interrupted
        // save.
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);

        // This call also repairs the directory, so it must come before the search for temporary
        // files.
        QCOMPARE(PairAtNextStart(dir),
                 newPair ? QByteArrayList({"7\r\n", "Zoe\r\n"})
                         : QByteArrayList({"12\r\n", "Anna\r\n"}));
        QCOMPARE(TemporaryFiles(dir), QStringList());
        // The killed game's lock does not stand in the next save's way.
        QVERIFY(WriteRecordPair(dir, "8", "Ugo", &failures));
        QCOMPARE(PairBytes(dir), QByteArrayList({"8\r\n", "Ugo\r\n"}));
    }

    void aLiveGameHoldingTheLockMakesTheSaveFail()
    {
        const QString dir = NewRecordDir("held");
        QStringList failures;
        QVERIFY(WriteRecordPair(dir, "12", "Anna", &failures));

        QProcess holder;
        StartSaver(holder, {"hold", dir});
        // Waiting for the holder's word makes sure that the lock is taken before the save below
        // tries for it.
        QVERIFY(holder.waitForReadyRead());
        QCOMPARE(holder.readAll(), "locked\n");

        QVERIFY(!WriteRecordPair(dir, "7", "Zoe", &failures));
        // The exact match also requires that the first, successful save added nothing to the list.
        QCOMPARE(failures,
                 QStringList {dir + "record.lock: Il record è in uso da un'altra partita"});
        QCOMPARE(PairBytes(dir), QByteArrayList({"12\r\n", "Anna\r\n"}));

        // Killing gives the holder no chance to release the lock itself, and the wait makes sure
        // it is gone before the next try.
        holder.kill();
        QVERIFY(holder.waitForFinished());
        // The refusal above is expected, so it is dropped to keep it out of the message below.
        failures.clear();
        QVERIFY2(WriteRecordPair(dir, "7", "Zoe", &failures), qPrintable(failures.join('\n')));
        QCOMPARE(PairBytes(dir), QByteArrayList({"7\r\n", "Zoe\r\n"}));
    }
};

QTEST_GUILESS_MAIN(TestRecordProcesses)
#include "tst_recordprocesses.moc"
