// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// With no display at all, the program answers --help and --version and exits 0,
// and refuses an unknown option with the usage and exit code 1, without ever
// reaching the window. Qt's own options, such as -platform, are not refused.
// Where it must show its window and no display answers, it says so in a
// sentence of its own, naming the displays it was given, and exits with code 1
// rather than aborting.
class tst_CommandLine : public QObject {
    Q_OBJECT

private slots:
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void noDisplayAnswers_data();
    void noDisplayAnswers();
};

namespace {

struct Ended {
    QProcess::ExitStatus status;
    int code;
    QString printed;
    QString complained;
};

// Runs the program with no display but those named in the environment given.
Ended Run(const QStringList &arguments, const QStringList &environment = {})
{
    QProcess program;
    QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        system.remove(QString::fromLatin1(name));
    for (const QString &variable : environment)
        system.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    program.setProcessEnvironment(system);
    program.start(QStringLiteral(SMISTANUMI_PROGRAM), arguments);
    if (!program.waitForFinished(-1))
        return {QProcess::CrashExit, -1, {}, program.errorString()};
    return {program.exitStatus(), program.exitCode(),
            QString::fromLocal8Bit(program.readAllStandardOutput()),
            QString::fromLocal8Bit(program.readAllStandardError())};
}

QRegularExpression Whole(const QString &pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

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

    const Ended ended = Run(arguments);
    QCOMPARE(ended.status, QProcess::NormalExit);
    QCOMPARE(ended.code, exitCode);
    QVERIFY2(Whole(out).match(ended.printed).hasMatch(), qPrintable(ended.printed));
    QVERIFY2(Whole(err).match(ended.complained).hasMatch(), qPrintable(ended.complained));
}

void tst_CommandLine::noDisplayAnswers_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("sentence");

    // Nothing listens there: a display number no server takes, a Wayland socket
    // in a folder of its own that holds nothing.
    const QString runtime = QDir::tempPath();
    const QString opening = QStringLiteral("Smistanumi non può aprire la sua finestra: ");
    QTest::newRow("none named") << QStringList()
                                << opening
            + "nessuno schermo è indicato in DISPLAY o WAYLAND_DISPLAY.";
    QTest::newRow("an X server that is not there")
        << QStringList {"DISPLAY=:9999"} << opening + "lo schermo :9999 (DISPLAY) non risponde.";
    QTest::newRow("a Wayland compositor that is not there")
        << QStringList {"WAYLAND_DISPLAY=smistanumi-nowhere", "QT_QPA_PLATFORM=wayland",
                        "XDG_RUNTIME_DIR=" + runtime}
        << opening + "lo schermo smistanumi-nowhere (WAYLAND_DISPLAY) non risponde.";
    QTest::newRow("neither") << QStringList {"DISPLAY=:9999", "WAYLAND_DISPLAY=smistanumi-nowhere",
                                             "XDG_RUNTIME_DIR=" + runtime}
                             << opening
            + "né lo schermo :9999 (DISPLAY) né lo schermo smistanumi-nowhere (WAYLAND_DISPLAY) "
              "rispondono.";
}

void tst_CommandLine::noDisplayAnswers()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, sentence);

    const Ended ended = Run({}, environment);
    QCOMPARE(ended.status, QProcess::NormalExit);
    QCOMPARE(ended.code, 1);
    QCOMPARE(ended.printed, QString());
    QCOMPARE(ended.complained, sentence + u'\n');
}

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
