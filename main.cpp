// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/DisplayServer.h"
#include "window/Programma.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    PreferX11();
    QApplication app(argc, argv);
    KeepWindowsUnmaximised();
    Programma programma;
    programma.Start();
    return app.exec();
}
