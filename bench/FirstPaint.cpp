// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program, started as the player starts it, that ends at the first
// paint of the name dialog ("dialog") or, answering its dialogs once each is on
// screen, at the main window's first paint ("window"): the runs whose
// instructions callgrind counts.

#include "DialogAnswer.h"
#include "FirstPaintWatcher.h"
#include "Programma.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>

#include <cstdlib>
#include <optional>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const auto stop = [](QWidget *) { std::_Exit(0); };
    std::optional<FirstPaintWatcher> answer, end;
    if (app.arguments().value(1) == QLatin1String("dialog")) {
        end.emplace(QInputDialog::staticMetaObject, stop);
    } else {
        answer.emplace(QDialog::staticMetaObject, AnswerDialog);
        end.emplace(frmMain::staticMetaObject, stop);
    }
    Programma programma;
    programma.Start();
    return app.exec();
}
