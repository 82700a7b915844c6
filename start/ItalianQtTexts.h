// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTranslator>

// Qt's own texts, such as the buttons of the dialogs, in Italian for as long as
// it lives, where Qt's Italian translation is installed.
class ItalianQtTexts : public QTranslator {
public:
    ItalianQtTexts();
};
