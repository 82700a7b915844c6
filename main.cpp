// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/CommandLine.h"
#include "window/DisplayServer.h"
#include "window/Programma.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (const std::optional<int> exitCode = AnswerCommandLine(argc, argv))
        return *exitCode;
    PreferX11();
    QApplication app(argc, argv);
    KeepWindowsUnmaximised();
    Programma programma;
    programma.Start();
    return app.exec();
}
