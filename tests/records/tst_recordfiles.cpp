#include "records/RecordFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Each record file holds one line ending in CR LF; start-up never shortens one,
// and a failed write leaves the old record whole.
class TestRecordFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString PathOf(const QString &name) const { return m_dir.filePath(name); }

    static QByteArray FileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void recordDirectoryLivesInTheUsersDataFolder()
    {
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
        QTest::newRow("empty name") << "" << QByteArray("\r\n");
        QTest::newRow("spaces kept") << " Anna Maria " << QByteArray(" Anna Maria \r\n");
        QTest::newRow("line breaks become spaces")
            << "Anna\r\nMaria\nLuca\rZoe" << QByteArray("Anna Maria Luca Zoe\r\n");
        QTest::newRow("other scripts") << "Zoë 🐧 李" << QString("Zoë 🐧 李\r\n").toLocal8Bit();
    }
    void writesOneLine()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);

        const QString path = PathOf("line.txt");
        QString error;
        QVERIFY(WriteRecordFile(path, text, &error));
        QCOMPARE(FileBytes(path), bytes);
        QCOMPARE(Leggifiletxt(path), QString::fromLocal8Bit(bytes));
    }

    void rewritingReplacesTheWholeFile()
    {
        const QString path = PathOf("rewrite.txt");
        QString error;
        QVERIFY(WriteRecordFile(path, "a long name indeed", &error));
        QVERIFY(WriteRecordFile(path, "Zoe", &error));
        QCOMPARE(FileBytes(path), QByteArray("Zoe\r\n"));
    }

    void touchCreatesAnEmptyFileAndNeverShortensOne()
    {
        const QString path = PathOf("touched.txt");
        TouchRecordFile(path);
        QCOMPARE(FileBytes(path), QByteArray());
        QCOMPARE(Leggifiletxt(path), QString());

        QString error;
        QVERIFY(WriteRecordFile(path, "12", &error));
        TouchRecordFile(path);
        QCOMPARE(FileBytes(path), QByteArray("12\r\n"));
    }

    void readsTheWholeFileUntrimmed()
    {
        const QString path = PathOf("lines.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("  12 \r\nsecond line\r\n");
        file.close();
        QCOMPARE(Leggifiletxt(path), "  12 \r\nsecond line\r\n");
    }

    void unreadableFileReadsAsEmpty()
    {
        QCOMPARE(Leggifiletxt(PathOf("missing.txt")), QString());
        QVERIFY(QDir().mkpath(PathOf("a-directory.txt")));
        QCOMPARE(Leggifiletxt(PathOf("a-directory.txt")), QString());
    }

    void failedWriteSaysWhy_data()
    {
        QTest::addColumn<QString>("path");

        QTest::newRow("a directory in the file's place") << PathOf("blocked/aparidrop.txt");
        QTest::newRow("a missing folder") << PathOf("no/such/dir/aparidrop.txt");
    }
    void failedWriteSaysWhy()
    {
        QFETCH(QString, path);
        QVERIFY(QDir().mkpath(PathOf("blocked/aparidrop.txt")));
        QString error;
        QVERIFY(!WriteRecordFile(path, "7", &error));
        QVERIFY(!error.isEmpty());
    }

    void failedWriteKeepsTheOldRecord()
    {
        const QString dir = PathOf("readonly");
        const QString path = dir + "/aparidrop.txt";
        QVERIFY(QDir().mkpath(dir));
        QString error;
        QVERIFY(WriteRecordFile(path, "12", &error));

        const auto writable = QFile::permissions(dir);
        QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
        const bool written = WriteRecordFile(path, "7", &error);
        QFile::setPermissions(dir, writable);
        if (written)
            QSKIP("folder permissions do not bind for this user (root)");
        QCOMPARE(FileBytes(path), QByteArray("12\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestRecordFiles)
#include "tst_recordfiles.moc"
