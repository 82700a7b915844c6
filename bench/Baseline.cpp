// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// The least a Qt Widgets program does to ask the player's name, with the same
// dialog as the game's first one: the yardstick for the game's start-up and
// memory. With --exit-at-first-paint it ends once the dialog is on screen.

#include "window/AfterFirstPaint.h"

#include <QApplication>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The game's dialog has its buttons in Italian, so this one does too.
    QTranslator qtItalian;
    if (qtItalian.load(QStringLiteral("qtbase_it"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtItalian);
    QInputDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Smistanumi"));
    dialog.setLabelText(QStringLiteral("Come ti chiami?"));
    dialog.setInputMode(QInputDialog::TextInput);
    if (app.arguments().contains(QStringLiteral("--exit-at-first-paint")))
        new AfterFirstPaint(&dialog, [] { std::_Exit(0); });
    return dialog.exec() == QDialog::Accepted ? 0 : 1;
}
