// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// The least a Qt Widgets program does, in a web browser, to ask the player's name
// with the same dialog as the game's first one: the floor that the browser bench
// (bench/run-web.sh) compares the game's download, start and memory with. As in
// the game, the dialog is opened and the program goes on in the page's event
// loop; nothing waits for the answer.

#include <QApplication>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QTranslator>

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
    dialog.open();
    return app.exec();
}
