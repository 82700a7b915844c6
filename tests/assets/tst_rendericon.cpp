// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The icon tool draws the penguin, centred and filling the square, into a file of
// the format its name asks for, at the size it is given.
class tst_RenderIcon : public QObject {
    Q_OBJECT

private slots:
    void rendersTheFormatAndSizeAsked_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("format");

        QTest::newRow("icon theme") << "penguin.png" << 48 << QByteArray("png");
        QTest::newRow("Windows program file") << "penguin.ico" << 256 << QByteArray("ico");
        QTest::newRow("smallest theme size") << "penguin.png" << 16 << QByteArray("png");
    }

    void rendersTheFormatAndSizeAsked()
    {
        QFETCH(QString, fileName);
        QFETCH(int, size);
        QFETCH(QByteArray, format);
        QTemporaryDir dir;
        const QString output = dir.filePath(fileName);

        QCOMPARE(QProcess::execute(RENDER_ICON, {PENGUIN, output, QString::number(size)}), 0);

        QImageReader reader(output);
        QCOMPARE(reader.format(), format);
        const QImage icon = reader.read();
        QCOMPARE(icon.size(), QSize(size, size));
        // The penguin stands in the middle; the picture's corners stay see-through.
        QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    }

    void refusesBadArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");

        QTest::newRow("no size") << QStringList {PENGUIN, "out.png"};
        QTest::newRow("size not a number") << QStringList {PENGUIN, "out.png", "big"};
        QTest::newRow("size zero") << QStringList {PENGUIN, "out.png", "0"};
        QTest::newRow("missing picture") << QStringList {"no-such.svg", "out.png", "48"};
        QTest::newRow("unknown format") << QStringList {PENGUIN, "out.nosuchformat", "48"};
    }

    void refusesBadArguments()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        QProcess tool;
        tool.setWorkingDirectory(dir.path());
        tool.start(RENDER_ICON, arguments);
        QVERIFY(tool.waitForFinished());
        QVERIFY(tool.exitCode() != 0);
        QVERIFY(QDir(dir.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_RenderIcon)
#include "tst_rendericon.moc"
