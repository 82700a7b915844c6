// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FormLabel.h"

#include <QHash>
#include <QSize>
#include <QString>

#include <array>

class NumberList;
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
    QHash<QString, FormLabel *> labels;
    std::array<QLabel *, PictureCount> picIcon {};
    QToolButton *cmdExit = nullptr;
    QToolButton *Command2 = nullptr;
    // The text of the status bar's second panel, and its picture.
    QLabel *hint = nullptr;
    QLabel *italy = nullptr;
    QTimer *Timer1 = nullptr;
};

// The client area's size, the menu bar's not included, the status bar's included.
QSize ClientAreaSize();

// Puts every control, the menu and the status bar on the window, as the layout
// of the game gives them, and fixes the window's size. What costs most and
// matters only once the window shows is left to FinishForm.
FormControls BuildForm(QMainWindow &window);

// Sizes the labels that fit their text, fills the status bar's panels and
// renders the pictures.
void FinishForm(QMainWindow &window, FormControls &form);

// Renders the pictures for the window's device pixels, unless they are rendered
// for them already: a window drawn at another scale calls it again.
void RenderPictures(QMainWindow &window, FormControls &form);
