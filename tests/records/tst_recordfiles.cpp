// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PipeWatchdog.h"
#include "records/RecordFiles.h"
#include "records/RecordLock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

using StepErrors = QList<QPair<RecordSaveStep, int>>;
// Lets QTest carry the list as a data column. The alias is needed because the comma inside QPair
// would split the macro's argument in two.
Q_DECLARE_METATYPE(StepErrors)

// Each record file holds one line ending in CR LF; start-up never shortens one
// and reads only regular files; the two files change together or not at all.
class TestRecordFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString PathOf(const QString &name) const { return m_dir.filePath(name); }

    // A fresh record folder, ending in a separator as GetSystemDir's does.
    QString NewRecordDir(const QString &name) const
    {
        // File names are appended to the folder as plain text, so without the separator they would
        // run into its name.
        const QString dir = PathOf(name) + u'/';
        // Data rows of one test share a folder name, so what the row before left there has to go
        // first.
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        return dir;
    }

    // Opening with WriteOnly empties a file that is already there. A failed check marks the test
    // as failed but returns only from this helper, so the caller goes on.
    static void WriteBytes(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // Gives the points first, then the name, the order used in the expected pairs. It reads raw
    // bytes and not through Leggifiletxt, so what a save wrote is judged apart from the reader.
    static QByteArrayList PairBytes(const QString &dir)
    {
        return {FileBytes(RecordPointsPath(dir)), FileBytes(RecordNamePath(dir))};
    }

    static QStringList FolderEntries(const QString &dir)
    {
        // System is needed to list pipes and other special files, Hidden to list dot files, so
        // that nothing left in the folder goes unseen.
        QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::Hidden
                                                  | QDir::NoDotAndDotDot);
        // entryList ignores case by default, while sort() compares code units and puts "Paridrop"
        // before "aparidrop". Expected lists must follow this same order.
        entries.sort();
        return entries;
    }

    // Returns the result instead of checking it here, so that the QVERIFY around the call ends the
    // test itself, with the reasons already printed.
    static bool SaveOk(const QString &dir, const QString &points, const QString &name)
    {
        QStringList failures;
        const bool saved = WriteRecordPair(dir, points, name, &failures);
        if (!saved)
            qWarning() << failures;
        return saved;
    }

    static QByteArray FileBytes(const QString &path)
    {
        QFile file(path);
        // The marker tells a missing file from an empty one, which reads as no bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

private slots:
    // When this fails QTest runs none of the other tests, which need the temporary folder.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void recordDirectoryLivesInTheUsersDataFolder()
    {
        // Must be set before GetSystemDir is called, which takes the data folder from it and also
        // creates the game's own folder inside.
        qputenv("XDG_DATA_HOME", PathOf("data").toLocal8Bit());
        const QString dir = GetSystemDir();
        QCOMPARE(dir, PathOf("data") + "/smistanumi/");
        QVERIFY(QFileInfo(dir).isDir());
        QCOMPARE(RecordPointsPath(dir), dir + "aparidrop.txt");
        QCOMPARE(RecordNamePath(dir), dir + "paridrop.txt");
    }

    void writesOneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("score") << "12" << QByteArray("12\r\n");
        QTest::newRow("negative score") << "-3" << QByteArray("-3\r\n");
        QTest::newRow("name") << "Anna" << QByteArray("Anna\r\n");
        // An empty name is still a line, so its file holds two bytes, unlike a file that was only
        // touched.
        QTest::newRow("empty name") << "" << QByteArray("\r\n");
        QTest::newRow("spaces kept") << " Anna Maria " << QByteArray(" Anna Maria \r\n");
        // A CR LF pair becomes one space, not two; a lone LF or CR becomes one space as well. The
        // text can therefore never add a second line to the file.
        QTest::newRow("line breaks become spaces")
            << "Anna\r\nMaria\nLuca\rZoe" << QByteArray("Anna Maria Luca Zoe\r\n");
        QTest::newRow("other scripts") << "Zoë 🐧 李" << QString("Zoë 🐧 李\r\n").toLocal8Bit();
    }
    void writesOneLine()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);

        const QString dir = NewRecordDir("line");
        // The same text goes in as points and as name, so one row checks both files; points are
        // not required to be a number.
        QVERIFY(SaveOk(dir, text, text));
        QCOMPARE(PairBytes(dir), QByteArrayList({bytes, bytes}));
        QCOMPARE(Leggifiletxt(RecordNamePath(dir)), QString::fromLocal8Bit(bytes));
        // Exactly two entries: neither the temporary files nor record.lock outlive a save.
        QCOMPARE(FolderEntries(dir), QStringList({"aparidrop.txt", "paridrop.txt"}));
    }

    // The second pair is shorter on purpose. Written over the old bytes without cutting the file,
    // "7" on "12345" would leave "7\r\n45\r\n".
    void rewritingReplacesTheWholeFile()
    {
        const QString dir = NewRecordDir("rewrite");
        QVERIFY(SaveOk(dir, "12345", "a long name indeed"));
        QVERIFY(SaveOk(dir, "7", "Zoe"));
        QCOMPARE(PairBytes(dir), QByteArrayList({"7\r\n", "Zoe\r\n"}));
    }

    void touchCreatesAnEmptyFileAndNeverShortensOne()
    {
        const QString dir = NewRecordDir("touched");
        const QString path = RecordPointsPath(dir);
        TouchRecordFile(path);
        // Empty bytes, not the "<unreadable>" marker, prove that the file was created.
        QCOMPARE(FileBytes(path), QByteArray());
        QCOMPARE(Leggifiletxt(path), QString());

        QVERIFY(SaveOk(dir, "12", "Anna"));
        TouchRecordFile(path);
        QCOMPARE(FileBytes(path), QByteArray("12\r\n"));
    }

    // The spaces around 12 and the second line must come through: the reader neither trims nor
    // stops at the first line break.
    void readsTheWholeFileUntrimmed()
    {
        const QString path = PathOf("lines.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("  12 \r\nsecond line\r\n");
        file.close();
        QCOMPARE(Leggifiletxt(path), "  12 \r\nsecond line\r\n");
    }

    // Only a regular file is read; anything else in its place is no record, at
    // once: a pipe would wait for a writer, a device could be endless.
    void onlyRegularFilesAreRead_data()
    {
        QTest::addColumn<QString>("kind");

        QTest::newRow("missing") << "missing";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a named pipe") << "pipe";
        QTest::newRow("a link to an endless device") << "device";
        QTest::newRow("a link to a regular file") << "link";
    }
    void onlyRegularFilesAreRead()
    {
        QFETCH(QString, kind);
        const QString dir = NewRecordDir("kinds");
        const QString path = RecordPointsPath(dir);
        // Written for every kind, though only the link to a regular file points at it.
        WriteBytes(dir + "target.txt", "12\r\n");
        if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        else if (kind == "pipe")
            QVERIFY(PipeWatchdog::MakePipe(path));
        else if (kind == "device")
            QVERIFY(QFile::link("/dev/zero", path));
        else if (kind == "link")
            QVERIFY(QFile::link(dir + "target.txt", path));

        QString read;
        {
            // The watchdog covers just the two calls start-up makes on the file. Should one of
            // them block in open(), it is let out after five seconds and Fired() turns that into a
            // failure.
            const PipeWatchdog watchdog({path});
            TouchRecordFile(path);
            read = Leggifiletxt(path);
            QVERIFY2(!watchdog.Fired(), "start-up waited on the pipe");
        }
        // A link is followed and its target read. For the other kinds the text is empty; a missing
        // file was created empty by the touch just before.
        QCOMPARE(read, kind == "link" ? "12\r\n" : "");
        // Touching must neither remove a folder that stands there nor make one.
        QCOMPARE(QFileInfo(path).isDir(), kind == "folder");
    }

    // Whatever stood in the files' place, a save leaves two regular files.
    void saveReplacesWhatStoodThere_data()
    {
        QTest::addColumn<QString>("kind");

        QTest::newRow("named pipes") << "pipe";
        QTest::newRow("read-write files") << "file";
        QTest::newRow("nothing") << "missing";
    }
    void saveReplacesWhatStoodThere()
    {
        QFETCH(QString, kind);
        const QString dir = NewRecordDir("replaced");
        for (const QString &path : {RecordPointsPath(dir), RecordNamePath(dir)}) {
            if (kind == "pipe")
                QVERIFY(PipeWatchdog::MakePipe(path));
            else if (kind == "file")
                WriteBytes(path, "old\r\n");
        }
        // Stays in place to the end of the test, so the reads in PairBytes are let out as well if
        // a pipe is still there.
        const PipeWatchdog watchdog({RecordPointsPath(dir), RecordNamePath(dir)});
        QVERIFY(SaveOk(dir, "3", "Zoe"));
        QVERIFY(!watchdog.Fired());
        QCOMPARE(PairBytes(dir), QByteArrayList({"3\r\n", "Zoe\r\n"}));
        QVERIFY(QFileInfo(RecordPointsPath(dir)).isFile());
    }

    // A save that cannot be done names each file, or the folder, with the reason
    // in Italian.
    void failedSaveSaysWhy_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QStringList>("failures");

        QTest::newRow("a folder in the points file's place")
            << "aparidrop.txt" << QStringList {"aparidrop.txt: È una cartella"};
        // Both files are reported, points first: the first obstacle does not end the search for
        // others.
        QTest::newRow("folders in both files' places")
            << "both"
            << QStringList {"aparidrop.txt: È una cartella", "paridrop.txt: È una cartella"};
        // With no folder the lock cannot be created, so the save stops there with one failure and
        // the record files are not mentioned.
        QTest::newRow("no record folder")
            << "folder" << QStringList {"record.lock: Impossibile creare il file di blocco"};
    }
    void failedSaveSaysWhy()
    {
        QFETCH(QString, blocked);
        QFETCH(QStringList, failures);

        QString dir = NewRecordDir("blocked");
        if (blocked == "folder") {
            // Changes dir itself, so the expected messages, which get dir put in front below, name
            // the missing folder too.
            dir += "no/such/dir/";
        } else {
            for (const QString &name : {"aparidrop.txt", "paridrop.txt"}) {
                // The inner folder makes the blocking one non-empty, so removing it as an empty
                // folder would fail as well.
                if (blocked == name || blocked == "both")
                    QVERIFY(QDir().mkpath(dir + name + "/inside"));
            }
        }
        QStringList reported;
        QVERIFY(!WriteRecordPair(dir, "7", "Zoe", &reported));
        for (QString &failure : failures)
            failure.prepend(dir);
        QCOMPARE(reported, failures);
    }

    void failedWriteKeepsTheOldRecord()
    {
        const QString dir = NewRecordDir("readonly");
        QVERIFY(SaveOk(dir, "12", "Anna"));

        const auto writable = QFile::permissions(dir);
        // Without the write permission files can still be read but none created, so the save
        // already fails at its lock, the first thing it makes.
        QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
        QStringList failures;
        const bool written = WriteRecordPair(dir, "7", "Zoe", &failures);
        // Put back before any check can leave the test, or the folder could not be emptied and
        // deleted afterwards.
        QFile::setPermissions(dir, writable);
        if (written)
            QSKIP("folder permissions do not bind for this user (root)");
        QCOMPARE(failures, QStringList {dir + "record.lock: Permesso negato"});
        QCOMPARE(PairBytes(dir), QByteArrayList({"12\r\n", "Anna\r\n"}));
    }

    // Whichever step of a save fails, the pair stays the old one, whole, and no
    // temporary file is left; the failure names the file or folder of that step.
    // Only a failed flush after both files are in place leaves the new pair, not
    // known to be on the disk.
    void failedStepKeepsThePair_data()
    {
        QTest::addColumn<StepErrors>("errors");
        QTest::addColumn<QStringList>("failures");
        QTest::addColumn<bool>("newPair");

        using S = RecordSaveStep;
        QTest::newRow("points cannot be written")
            << StepErrors {{S::WritePoints, ENOSPC}}
            << QStringList {"aparidrop.txt: Spazio esaurito sul dispositivo"} << false;
        QTest::newRow("name cannot be written")
            << StepErrors {{S::WriteName, EIO}}
            << QStringList {"paridrop.txt: Errore di input/output"} << false;
        // The name is tried even when the points have failed, so one save can report both.
        QTest::newRow("neither can be written")
            << StepErrors {{S::WritePoints, ENOSPC}, {S::WriteName, ENOSPC}}
            << QStringList {"aparidrop.txt: Spazio esaurito sul dispositivo",
                            "paridrop.txt: Spazio esaurito sul dispositivo"}
            << false;
        // The flush concerns the folder and not one file, so the message has no file name: with
        // dir in front it reads as the folder, a colon and the reason.
        QTest::newRow("new files cannot be flushed")
            << StepErrors {{S::SyncNewFiles, EIO}} << QStringList {": Errore di input/output"}
            << false;
        QTest::newRow("points cannot be put in place")
            << StepErrors {{S::PlacePoints, EACCES}}
            << QStringList {"aparidrop.txt: Permesso negato"} << false;
        // The hardest case: the new points are already in place when the name fails, so the old
        // points have to come back for the pair to read 12 and Anna again.
        QTest::newRow("name cannot be put in place after the points")
            << StepErrors {{S::PlaceName, EROFS}}
            << QStringList {"paridrop.txt: File system in sola lettura"} << false;
        // The one row where the save reports failure and yet the new pair stands: both files were
        // already in place when the flush failed.
        QTest::newRow("placed files cannot be flushed")
            << StepErrors {{S::SyncPlacedFiles, EDQUOT}}
            << QStringList {": Quota del disco superata"} << true;
        // A code without a translation is shown as its number, without the sign.
        QTest::newRow("an error with no Italian text")
            << StepErrors {{S::WriteName, -1234}}
            << QStringList {"paridrop.txt: Errore di sistema 1234"} << false;
    }
    void failedStepKeepsThePair()
    {
        QFETCH(StepErrors, errors);
        QFETCH(QStringList, failures);
        QFETCH(bool, newPair);

        const QString dir = NewRecordDir("steps");
        QVERIFY(SaveOk(dir, "12", "Anna"));
        // The probe is asked at each step of a save: an error code makes that step fail with it, 0
        // lets it go on. It is set only after the old pair has been saved, so that save is not
        // disturbed.
        SetRecordSaveProbe([&errors](RecordSaveStep step) {
            for (const auto &[failing, error] : std::as_const(errors)) {
                if (failing == step)
                    return error;
            }
            return 0;
        });
        QStringList reported;
        const bool saved = WriteRecordPair(dir, "7", "Zoe", &reported);
        // Removed before the checks, since a failed one returns at once. The probe holds a
        // reference to the local errors and would otherwise still be there for the saves of later
        // tests.
        SetRecordSaveProbe({});

        QVERIFY(!saved);
        for (QString &failure : failures)
            failure.prepend(dir);
        QCOMPARE(reported, failures);
        QCOMPARE(PairBytes(dir),
                 newPair ? QByteArrayList({"7\r\n", "Zoe\r\n"})
                         : QByteArrayList({"12\r\n", "Anna\r\n"}));
        // Holds for the failed flush too: no temporary file and no lock remains, whichever pair
        // was kept.
        QCOMPARE(FolderEntries(dir), QStringList({"aparidrop.txt", "paridrop.txt"}));
    }

    // A save cut short leaves its temporary files; the next start-up finishes a
    // pair that was half in place, drops any other leftover and touches nothing
    // that is not the game's.
    void interruptedSaveIsFinishedAtTheNextStart_data()
    {
        QTest::addColumn<QStringList>("leftovers");
        QTest::addColumn<QByteArrayList>("pair");
        QTest::addColumn<QStringList>("kept");

        const QByteArrayList oldPair {"12\r\n", "Anna\r\n"};
        QTest::newRow("new points only")
            << QStringList {"aparidrop.txt.tmp"} << oldPair << QStringList();
        // With both temporary files still there neither had been put in place, so the old pair is
        // whole and the new one is given up.
        QTest::newRow("both new files")
            << QStringList {"aparidrop.txt.tmp", "paridrop.txt.tmp"} << oldPair << QStringList();
        // Points are put in place before the name, so a name left alone means the points beside it
        // are already the new ones. Keeping the old name would mix two records, so the new one is
        // moved in. Here "12" plays the new points.
        QTest::newRow("new name alone, the points already in place")
            << QStringList {"paridrop.txt.tmp"} << QByteArrayList {"12\r\n", "new\r\n"}
            << QStringList();
        // The ending is a dot and six ASCII letters or digits, here "Ab12Cd" and "xYz789".
        QTest::newRow("an earlier version's temporary files")
            << QStringList {"aparidrop.txt.Ab12Cd", "paridrop.txt.xYz789"} << oldPair
            << QStringList();
        // Near misses that must survive: five or seven characters instead of six, an underscore,
        // an accented letter, a capital P, an extra letter in front, and endings or names that are
        // not the game's.
        QTest::newRow("files that are not the game's")
            << QStringList {"aparidrop.txt.bak",   "aparidrop.txt.Ab12C", "notes.tmp",
                            "xaparidrop.txt.tmp",  "paridrop.txt.Ab_2Cd", "paridrop.txt.Ab12Cd7",
                            "Paridrop.txt.Ab12Cd", "paridrop.txt.Ab12Cè"}
            << oldPair
            << QStringList {"Paridrop.txt.Ab12Cd", "aparidrop.txt.Ab12C",  "aparidrop.txt.bak",
                            "notes.tmp",           "paridrop.txt.Ab12Cd7", "paridrop.txt.Ab12Cè",
                            "paridrop.txt.Ab_2Cd", "xaparidrop.txt.tmp"};
    }
    void interruptedSaveIsFinishedAtTheNextStart()
    {
        QFETCH(QStringList, leftovers);
        QFETCH(QByteArrayList, pair);
        QFETCH(QStringList, kept);

        const QString dir = NewRecordDir("leftovers");
        QVERIFY(SaveOk(dir, "12", "Anna"));
        // Leftovers all hold "new", so the pair read afterwards shows whether one of them was
        // moved into place.
        for (const QString &name : leftovers)
            WriteBytes(dir + name, "new\r\n");

        {
            // Finishing a save moves and deletes files, so it is done with the lock held, as no
            // other game may be saving meanwhile. The block ends before the folder is listed,
            // because record.lock would count as an extra entry.
            const RecordLock lock(dir, std::chrono::seconds(1));
            QVERIFY(lock.IsLocked());
            FinishInterruptedSave(dir);
        }
        QCOMPARE(PairBytes(dir), pair);
        QStringList entries = QStringList({"aparidrop.txt", "paridrop.txt"}) + kept;
        // Sorted the way FolderEntries sorts, since the kept names fall on both sides of the two
        // record files.
        entries.sort();
        QCOMPARE(FolderEntries(dir), entries);
    }
};

// Runs with a QCoreApplication only, so the test needs no display.
QTEST_GUILESS_MAIN(TestRecordFiles)
#include "tst_recordfiles.moc"
