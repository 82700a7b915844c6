// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameFixture.h"

#include "records/RecordFiles.h"

#include <QFile>
#include <QProcess>

#include <unistd.h>

// On a real file system with too little room, the exit's save fails whole:
// the player is told which file and why, is not congratulated, and the old
// pair stays whole with no temporary file left. With room enough it saves.
class TestFullDisk : public QObject {
    Q_OBJECT

    static constexpr qint64 Page = 4096;

    QTemporaryDir m_mountPoint;
    // Stays false when the test is skipped, so that the clean-up does not try to unmount a folder
    // that was never mounted.
    bool m_mounted = false;

    QString RecordDir() const { return m_mountPoint.path() + "/data/smistanumi/"; }
    // The filler lies outside the record folder, so it does not appear when that folder is listed
    // at the end.
    QString FillerPath() const { return m_mountPoint.path() + "/filler"; }

    static QByteArray FileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    static bool Run(const QString &program, const QStringList &arguments, QString *output)
    {
        QProcess process;
        // Error output is merged with normal output so that the reason given by a failed mount can
        // be shown in the skip message.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        // A program that does not start, runs into the time limit, crashes or returns a code other
        // than 0 counts as failed.
        const bool ran = process.waitForFinished() && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
        *output = QString::fromLocal8Bit(process.readAll()).trimmed();
        return ran;
    }

    // Fills the file system, then frees the number of pages given.
    void FillLeaving(int freePages)
    {
        QFile filler(FillerPath());
        // Without buffering, each write reaches the file system at once and the loop below sees
        // the first one that no longer fits.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray page(Page, 'x');
        while (filler.write(page) == Page) { }
        // The size is rounded down to whole pages before the free ones are taken off. With 20 full
        // pages and 2 to free, the file shrinks from 81920 to 73728 bytes.
        QVERIFY(filler.resize(filler.size() / Page * Page - freePages * Page));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_mountPoint.isValid());
#ifdef Q_OS_LINUX
        if (geteuid() != 0)
            QSKIP("mounting the small tmpfs that fills up needs root; run the tests as root");
        QString output;
        // The 128k limit is 32 pages of 4096 bytes, so the filler uses it up quickly and the tests
        // do not touch the real disk.
        if (!Run("mount",
                 {"-t", "tmpfs", "-o", "size=128k,mode=0700", "tmpfs", m_mountPoint.path()},
                 &output))
            QSKIP(qPrintable("could not mount a small tmpfs: " + output));
        m_mounted = true;
#else
        QSKIP("the full file system is a Linux tmpfs");
#endif
    }

    void cleanupTestCase()
    {
        QString output;
        // If the plain unmount fails, for example because the folder is still in use, -l detaches
        // it at once and lets the system finish later. This must happen before the temporary
        // folder is deleted.
        if (m_mounted && !Run("umount", {m_mountPoint.path()}, &output))
            QVERIFY2(Run("umount", {"-l", m_mountPoint.path()}, &output), qPrintable(output));
    }

    // Runs after each row and empties the small file system, so that the next row starts with all
    // its room.
    void cleanup()
    {
        QDir(RecordDir()).removeRecursively();
        QFile::remove(FillerPath());
    }

    void saveOnAFullFileSystem_data()
    {
        // On tmpfs each short file takes one page. The lock, the new points and the new name need
        // one each, so 3 free pages are the least that lets a save succeed.
        QTest::addColumn<int>("freePages");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("failures");

        const QString full = "Spazio esaurito sul dispositivo";
        // Not even the lock fits, so the save stops there and names only the lock file.
        QTest::newRow("no room at all")
            << 0 << "Zoe" << QStringList {"record.lock: Impossibile creare il file di blocco"};
        QTest::newRow("room for the lock only")
            << 1 << "Zoe" << QStringList {"aparidrop.txt: " + full, "paridrop.txt: " + full};
        // The lock and the points take the 2 pages and the name finds none. The new points must
        // then be dropped too, since the old pair has to stay.
        QTest::newRow("room for the points, not the name")
            << 2 << "Zoe" << QStringList {"paridrop.txt: " + full};
        // The name needs 5002 bytes with its line break, which is two pages, but only one is left
        // after the lock and the points.
        QTest::newRow("a name longer than the room left")
            << 3 << QString(5000, u'n') << QStringList {"paridrop.txt: " + full};
        QTest::newRow("room for both") << 3 << "Zoe" << QStringList();
    }
    void saveOnAFullFileSystem()
    {
        QFETCH(int, freePages);
        QFETCH(QString, name);
        QFETCH(QStringList, failures);

        GameFixture game;
        // This replaces the folder set up by the fixture and must come before the start. The check
        // of systemDir below proves that the game really uses the small file system.
        qputenv("XDG_DATA_HOME", (m_mountPoint.path() + "/data").toLocal8Bit());
        QVERIFY(QDir().mkpath(RecordDir()));
        QStringList oldSaveFailures;
        QVERIFY(WriteRecordPair(RecordDir(), "5", "Anna", &oldSaveFailures));
        game.StartWithName(name);
        QCOMPARE(game.partita.systemDir, RecordDir());
        game.partita.score = 12;
        // The room is used up last, so that the old pair and the start-up can still write their
        // files.
        FillLeaving(freePages);

        game.partita.ExitGame();

        const QStringList shown = game.window.DialogsAndSounds().mid(2);
        QFile::remove(FillerPath());
        if (failures.isEmpty()) {
            QCOMPARE(shown.first(),
                     "ShowMessage(Ok ho registrato il tuo record, C A M P I O N E\"|0|Smistanumi)");
            QCOMPARE(FileBytes(RecordPointsPath(RecordDir())), "12\r\n");
            QCOMPARE(FileBytes(RecordNamePath(RecordDir())), name.toLocal8Bit() + "\r\n");
        } else {
            // The rows give bare file names, while the message shows full paths, so the folder is
            // put in front of each one.
            for (QString &failure : failures)
                failure.prepend(RecordDir());
            QCOMPARE(shown,
                     QStringList({"ShowMessage(Non sono riuscito a salvare il record.\n\n"
                                      + failures.join(u'\n') + "|16|Smistanumi)",
                                  "MessageDismissed", "EndProgram"}));
            QCOMPARE(FileBytes(RecordPointsPath(RecordDir())), "5\r\n");
            QCOMPARE(FileBytes(RecordNamePath(RecordDir())), "Anna\r\n");
        }
        // The listing includes hidden files and is checked after success and failure alike, so a
        // leftover lock or temporary file would show up here.
        QCOMPARE(QDir(RecordDir()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"aparidrop.txt", "paridrop.txt"}));
    }
};

QTEST_GUILESS_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
