// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItalianQtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>

ItalianQtTexts::ItalianQtTexts()
{
    if (load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(this);
}
