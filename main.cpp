// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Programma.h"
#include "start/CommandLine.h"
#include "start/NoDisplayWatch.h"
#include "start/PlatformStart.h"

#include <QApplication>

#include <optional>

int main(int argc, char *argv[])
{
    if (const std::optional<int> exitCode = AnswerCommandLine(argc, argv))
        return *exitCode;
    PlatformStart::BeforeApplication();
    std::optional<NoDisplayWatch> noDisplay(std::in_place);
    QApplication app(argc, argv);
    noDisplay.reset();
    PlatformStart::AfterApplication();
    Programma programma;
    programma.Start();
    return app.exec();
}
