// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QString>

#include <array>

class NumberList;
class QLabel;
class QListWidget;
class QMainWindow;
class QTimer;
class QToolButton;
class QWidget;

constexpr int PictureCount = 11;

// The controls of the main window that the game drives, each also findable by its objectName.
struct FormControls {
    // The client area between the menu bar and the status bar; its background is the window's.
    QWidget *client = nullptr;
    NumberList *numeri = nullptr;
    QListWidget *lstpari = nullptr;
    QListWidget *lstdispari = nullptr;
    QHash<QString, QLabel *> labels;
    std::array<QLabel *, PictureCount> picIcon {};
    QToolButton *cmdExit = nullptr;
    QToolButton *Command2 = nullptr;
    // The text of the status bar's second panel.
    QLabel *hint = nullptr;
    QTimer *Timer1 = nullptr;
};

// Puts every control, the menu and the status bar on the window, as the layout
// of the game gives them, and fixes the window's size. What costs most and
// matters only once the window shows is left to FinishForm.
FormControls BuildForm(QMainWindow &window);

// Renders the pictures, sizes the labels that fit their text and fills the
// status bar's panels.
void FinishForm(QMainWindow &window, FormControls &form);

// Sets a label's text, less the line break that ends a record, and the name a screen
// reader gives it; a label that sizes to its text grows or shrinks to the right.
void SetFormLabelText(QLabel *label, const QString &text);
