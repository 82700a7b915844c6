// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ScreenReaderMessageBox.h"

#include <QMessageBox>

void DescribeForScreenReader(QMessageBox &box, const QString &text)
{
    // Under Qt 6.8 Orca reads a box with an icon by its title and its description,
    // leaving out its text; under Qt 6.4 it reads the text, and would read it twice.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    box.setAccessibleDescription(text);
#else
    Q_UNUSED(box);
    Q_UNUSED(text);
#endif
}
