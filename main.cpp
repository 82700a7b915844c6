// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/CommandLine.h"
#include "window/DisplayServer.h"
#include "window/NoDisplayWatch.h"
#include "window/Programma.h"

#include <QApplication>

#include <optional>

int main(int argc, char *argv[])
{
    if (const std::optional<int> exitCode = AnswerCommandLine(argc, argv))
        return *exitCode;
    PreferX11();
    std::optional<NoDisplayWatch> noDisplay(std::in_place);
    QApplication app(argc, argv);
    noDisplay.reset();
    KeepWindowsUnmaximised();
    Programma programma;
    programma.Start();
    return app.exec();
}
