// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// With no display at all, the program answers --help and --version and exits 0,
// and refuses an unknown option with the usage and exit code 1, without ever
// reaching the window: Qt would abort there for want of a display. Qt's own
// options, such as -platform, are not refused.
class tst_CommandLine : public QObject {
    Q_OBJECT

private slots:
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
};

void tst_CommandLine::answersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // Patterns for the whole of standard output and of standard error.
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QString version = QRegularExpression::escape("smistanumi " SMISTANUMI_VERSION "\n");
    const QString usage = QRegularExpression::escape("Usage: " SMISTANUMI_PROGRAM " [options]\n")
        + QStringLiteral("Smistanumi - Pari e Dispari: .*\n\nOptions:\n"
                         "  -h, --help +Displays help on commandline options\\.\n"
                         "  -v, --version +Displays version information\\.\n");

    QTest::newRow("--version") << QStringList {"--version"} << 0 << version << QString();
    QTest::newRow("-v") << QStringList {"-v"} << 0 << version << QString();
    QTest::newRow("--help") << QStringList {"--help"} << 0 << usage << QString();
    QTest::newRow("-h") << QStringList {"-h"} << 0 << usage << QString();
    QTest::newRow("both") << QStringList {"--help", "--version"} << 0 << version << QString();
    QTest::newRow("unknown option")
        << QStringList {"--bogus"} << 1 << QString() << "Unknown option 'bogus'\\.\n" + usage;
    // Qt's own options are left for Qt, whose window this test never reaches.
    QTest::newRow("Qt's own options")
        << QStringList {"-platform", "xcb", "-reverse", "--version"} << 0 << version << QString();
    QTest::newRow("unknown beside a known one")
        << QStringList {"--version", "-x"} << 1 << QString() << "Unknown option 'x'\\.\n" + usage;
}

void tst_CommandLine::answersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(SMISTANUMI_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(-1));
    const QString printed = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString complained = QString::fromLocal8Bit(program.readAllStandardError());

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    const auto whole = [](const QString &pattern) {
        return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                  QRegularExpression::DotMatchesEverythingOption);
    };
    QVERIFY2(whole(out).match(printed).hasMatch(), qPrintable(printed));
    QVERIFY2(whole(err).match(complained).hasMatch(), qPrintable(complained));
}

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
