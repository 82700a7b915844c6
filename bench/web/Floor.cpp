// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// The least a Qt Widgets program does, in a web browser, to ask the player's name
// with the same dialog as the game's first one: the floor that the browser bench
// (bench/run-web.sh) compares the game's download, start and memory with. As in
// the game, the dialog is opened and the program goes on in the page's event
// loop; nothing waits for the answer. Qt for WebAssembly, trimmed as the game's,
// brings no face of its own, so the dialog's texts are drawn in the one face that
// a program showing them must bring: the game's, its regular style alone.

#include <QApplication>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QFont font = QApplication::font();
    font.setFamilies(QFontDatabase::applicationFontFamilies(
        QFontDatabase::addApplicationFont(QStringLiteral("/fonts/regular.ttf"))));
    QApplication::setFont(font);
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
