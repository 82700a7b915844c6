// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DialogAnswer.h"

#include <QInputDialog>

void AnswerDialog(QWidget *dialog)
{
    if (auto *input = qobject_cast<QInputDialog *>(dialog))
        input->setTextValue(QStringLiteral("Anna"));
    static_cast<QDialog *>(dialog)->accept();
}
