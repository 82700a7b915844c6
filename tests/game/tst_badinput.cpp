// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameFixture.h"

#include "PipeWatchdog.h"
#include "records/RecordFiles.h"

#include <QFile>

#include <functional>

// Whatever is found in the record folder and whatever name is typed, the game
// starts, plays and, on exit, leaves one line in each record file.
class TestBadInput : public QObject {
    Q_OBJECT

    using Setup = std::function<void(const QString &recordDir)>;

    // QVERIFY returns only from this helper, so a file that cannot be opened marks the test as
    // failed but does not stop the caller. The file closes as the function ends, so the bytes are
    // on disk before the game starts.
    static void WriteBytes(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The marker keeps a file that cannot be opened apart from an empty one, and it shows up in
    // the failure output of a comparison.
    static QByteArray FileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    static bool IsRoot()
    {
        // Permissions do not bind for root; find out rather than assume.
        QTemporaryDir probe;
        // With the folder's write bit gone, an ordinary user cannot create a file in it. If the
        // open below still succeeds, permissions do not bind.
        QFile::setPermissions(probe.path(), QFile::ReadOwner | QFile::ExeOwner);
        QFile file(probe.filePath("x"));
        const bool writable = file.open(QIODevice::WriteOnly);
        // The write bit goes back before the destructor of probe deletes the folder and what is in
        // it.
        QFile::setPermissions(probe.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return writable;
    }

private slots:
    void badRecordFiles_data()
    {
        // The setup is stored as a function because the record folder is known only once the test
        // has built its GameFixture.
        QTest::addColumn<Setup>("setup");
        // The text expected in the label is the raw file content, line breaks included, or nothing
        // when the points cannot be read.
        QTest::addColumn<QString>("shownPoints");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("needsPermissions");

        // A file cannot take the place of a directory, so this row expects the save to fail and
        // nothing to be shown.
        QTest::newRow("points file is a directory")
            << Setup([](const QString &dir) { QDir().mkpath(RecordPointsPath(dir)); }) << ""
            << false << false;
        // Being unreadable does not stop the save. FileBytes must be able to read the result
        // afterwards, so the stored file may not keep the write-only permission set here.
        QTest::newRow("points file without read permission") << Setup([](const QString &dir) {
            WriteBytes(RecordPointsPath(dir), "12\r\n");
            QFile::setPermissions(RecordPointsPath(dir), QFile::WriteOwner);
        }) << "" << true << true;
        // The length 6 is given because the data starts with a zero byte; without it QByteArray
        // would stop there and be empty.
        QTest::newRow("binary bytes") << Setup([](const QString &dir) {
            WriteBytes(RecordPointsPath(dir), QByteArray("\x00\xff\x01\xfe\r\n", 6));
        }) << QString::fromLocal8Bit(QByteArray("\x00\xff\x01\xfe\r\n", 6))
                                      << true << false;
        // The file holds 52,428,800 digits. None of them may reach the label, yet the save must
        // still replace the file.
        QTest::newRow("50 MB file") << Setup([](const QString &dir) {
            WriteBytes(RecordPointsPath(dir), QByteArray(50 * 1024 * 1024, '9'));
        }) << "" << true << false;
        // The byte F2 followed by a carriage return is not valid UTF-8. Only the name file is
        // written, so no points are shown.
        QTest::newRow("another encoding")
            << Setup([](const QString &dir) { WriteBytes(RecordNamePath(dir), "Nicol\xf2\r\n"); })
            << "" << true << false;
        // All 1000 lines are expected in the label, not just the first one.
        QTest::newRow("many lines") << Setup([](const QString &dir) {
            WriteBytes(RecordPointsPath(dir), QByteArray("12\r\n").repeated(1000));
        }) << QString("12\r\n").repeated(1000)
                                    << true << false;
        // cleanPath drops a trailing slash, with which the path would mean a directory and could
        // not be opened as a plain file.
        QTest::newRow("record folder cannot be created") << Setup([](const QString &dir) {
            QDir(dir).removeRecursively();
            WriteBytes(QDir::cleanPath(dir), "a plain file");
        }) << "" << false << false;
        // Opening a pipe for reading normally waits until someone opens it for writing, so a plain
        // open at start-up would hang. The save is expected to put a regular file in its place.
        QTest::newRow("points file is a named pipe")
            << Setup([](const QString &dir) { PipeWatchdog::MakePipe(RecordPointsPath(dir)); })
            << "" << true << false;
        QTest::newRow("name file is a named pipe") << Setup([](const QString &dir) {
            WriteBytes(RecordPointsPath(dir), "12\r\n");
            PipeWatchdog::MakePipe(RecordNamePath(dir));
        }) << "12\r\n" << true << false;
        // Reading this device to its end would never finish. The save must replace the link
        // itself: bytes written through it would vanish in the device and the final comparison
        // would fail.
        QTest::newRow("points file links to an endless device")
            << Setup([](const QString &dir) { QFile::link("/dev/zero", RecordPointsPath(dir)); })
            << "" << true << false;
        // Both files can still be read, so 12 is shown, but no new file can be created in the
        // folder and the save fails.
        QTest::newRow("read-only record folder") << Setup([](const QString &dir) {
            WriteBytes(RecordPointsPath(dir), "12\r\n");
            WriteBytes(RecordNamePath(dir), "Anna\r\n");
            QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
        }) << "12\r\n" << false << true;
    }
    void badRecordFiles()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, shownPoints);
        QFETCH(bool, saved);
        QFETCH(bool, needsPermissions);
        if (needsPermissions && IsRoot())
            QSKIP("file permissions do not bind for root");

        GameFixture game;
        QVERIFY(QDir().mkpath(game.RecordDir()));
        // This runs before the start because the game reads the old record while starting up.
        setup(game.RecordDir());

        // Start-up and exit go on at once, whatever stands in the files' place.
        const PipeWatchdog watchdog(
            {RecordPointsPath(game.RecordDir()), RecordNamePath(game.RecordDir())});
        game.StartWithName("Zoe");
        QCOMPARE(game.window.labels.value(GameLabel::lblpunti), shownPoints);
        // 402 is even, so the drop scores 1, which is the value looked for in the points file at
        // the end.
        game.window.Select("402");
        game.partita.DropOnEven();
        QCOMPARE(game.partita.score, 1);
        game.partita.ExitGame();
        // Asked only after the exit, so that it covers the reads at start-up as well as the save.
        QVERIFY2(!watchdog.Fired(), "the game waited on a pipe");
        // Gives back the write permission taken by the read-only row; without it the files in the
        // folder could not be deleted later.
        QFile::setPermissions(game.RecordDir(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // A failed save gives exactly one message, even when both files are affected.
        QCOMPARE(game.window.log.filter("Non sono riuscito a salvare il record").size(),
                 saved ? 0 : 1);
        QCOMPARE(game.window.log.last(), "EndProgram");
        if (saved) {
            QCOMPARE(FileBytes(RecordPointsPath(game.RecordDir())), QByteArray("1\r\n"));
            QCOMPARE(FileBytes(RecordNamePath(game.RecordDir())), QByteArray("Zoe\r\n"));
        }
    }

    void badNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");

        const QString longName(10000, u'a');
        // An empty name is stored as a bare line break, so the record file still has its one line.
        QTest::newRow("cancelled") << ""
                                   << "";
        QTest::newRow("10,000 characters") << longName << longName;
        QTest::newRow("emoji and other scripts") << "Zoë 🐧 李小龍 مريم"
                                                 << "Zoë 🐧 李小龍 مريم";
        QTest::newRow("spaces kept as typed") << "  Anna  "
                                              << "  Anna  ";
        // The line break turns into a space in the file, which keeps the name on one line. The
        // label during the game still shows it as typed.
        QTest::newRow("pasted line break") << "Anna\nMaria"
                                           << "Anna Maria";
        QTest::newRow("markup stays text") << "<b>Zoe</b>"
                                           << "<b>Zoe</b>";
    }
    void badNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);

        GameFixture game;
        game.StartWithName(typed);
        QCOMPARE(game.window.labels.value(GameLabel::lblnome1), typed);
        game.partita.ExitGame();
        QCOMPARE(FileBytes(RecordNamePath(game.RecordDir())), stored.toLocal8Bit() + "\r\n");

        // A second game on a fresh window reads what the first one saved. Its label shows the
        // file's text with the closing line break still on it.
        FakeGameWindow nextWindow;
        Partita nextGame(nextWindow, nextWindow, game.random);
        nextGame.StartUp();
        QCOMPARE(nextWindow.labels.value(GameLabel::lblnome), stored + "\r\n");
    }
};

QTEST_GUILESS_MAIN(TestBadInput)
#include "tst_badinput.moc"
