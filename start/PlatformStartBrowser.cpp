// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// The start in a web browser, with Qt for WebAssembly.

#include "PlatformStart.h"

#include "DialogFocusBrowser.h"
#include "screenreader/ScreenReaderAnnouncementBrowser.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {

// A browser lends Qt none of the system's faces, so the faces that the window's
// layout fits travel inside the program, in /fonts, and are made known before any
// window is laid out. Qt brings no face of its own here: the game's stands for
// every text, the dialogs' too.
void AddLayoutFaces()
{
    const QDir folder(QStringLiteral("/fonts"));
    QStringList families;
    for (const QString &name : folder.entryList(QDir::Files))
        families += QFontDatabase::applicationFontFamilies(
            QFontDatabase::addApplicationFont(folder.filePath(name)));
    if (families.isEmpty())
        return;
    QFont font = QGuiApplication::font();
    font.setFamilies({families.first()});
    QGuiApplication::setFont(font);
}

} // namespace

void PlatformStart::BeforeApplication() { }

void PlatformStart::AfterApplication()
{
    AddLayoutFaces();
    MakeScreenReaderLiveRegion();
    WatchDialogFocus();
}
