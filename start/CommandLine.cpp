// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

std::optional<int> AnswerCommandLine(int argc, char *argv[])
{
    // The desktop entry knows the program's windows by this name (StartupWMClass).
    QCoreApplication::setApplicationName(QStringLiteral("smistanumi"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SMISTANUMI_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Smistanumi - Pari e Dispari: a game in Italian that teaches children\n"
                       "to tell even numbers from odd ones."));
    // Qt's own options are single-dash words, such as -platform.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // They are left for the application to take, unlisted: the help speaks of the
    // game's own. A session manager restarts the game with -session.
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                             "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display",
                             "geometry", "style", "stylesheet", "qmljsdebugger"}) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    // Qt's own --help-all would list Qt's options too.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const bool parsed = parser.parse(arguments);
    if (parsed && !parser.isSet(help) && !parser.isSet(version))
        return std::nullopt;
    if (parsed && parser.isSet(version))
        parser.showVersion();

    // Only the help is left to print, which a core application does without a
    // display; without one, the usage would not know the program's name.
    int coreArgc = argc;
    const QCoreApplication core(coreArgc, argv);
    if (!parsed) {
        std::fputs(qPrintable(parser.errorText() + u'\n' + parser.helpText()), stderr);
        return EXIT_FAILURE;
    }
    parser.showHelp();
}
