// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CueFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString CueFolder()
{
    // Installed, the cues lie at a fixed path from the program's folder, so the
    // two move together under any prefix; in the build folder they lie beside it.
    static const QString folder = [] {
        const QString programFolder = QCoreApplication::applicationDirPath();
        const QString installed
            = QDir::cleanPath(programFolder + u'/' + QStringLiteral(CUES_FROM_PROGRAM));
        return QFileInfo(installed).isDir() ? installed : programFolder;
    }();
    return folder;
}
