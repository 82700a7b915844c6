// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

namespace {

// A browser lends Qt none of the system's faces, so the faces that the window's
// layout fits travel inside the program, in /fonts, and are made known as soon as
// the application exists, before any window is laid out.
void AddLayoutFaces()
{
    const QDir folder(QStringLiteral("/fonts"));
    for (const QString &name : folder.entryList(QDir::Files))
        QFontDatabase::addApplicationFont(folder.filePath(name));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(AddLayoutFaces)
