// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// The start in a web browser, with Qt for WebAssembly.

#include "PlatformStart.h"

#include "DialogFocusBrowser.h"
#include "screenreader/ScreenReaderAnnouncementBrowser.h"

#include <QDir>
#include <QFontDatabase>

namespace {

// A browser lends Qt none of the system's faces, so the faces that the window's
// layout fits travel inside the program, in /fonts, and are made known before any
// window is laid out.
void AddLayoutFaces()
{
    const QDir folder(QStringLiteral("/fonts"));
    for (const QString &name : folder.entryList(QDir::Files))
        QFontDatabase::addApplicationFont(folder.filePath(name));
}

} // namespace

void PlatformStart::BeforeApplication() { }

void PlatformStart::AfterApplication()
{
    AddLayoutFaces();
    MakeScreenReaderLiveRegion();
    WatchDialogFocus();
}
