#include "DialogAnswer.h"

#include <QInputDialog>

void AnswerDialog(QWidget *dialog)
{
    if (auto *input = qobject_cast<QInputDialog *>(dialog))
        input->setTextValue(QStringLiteral("Anna"));
    static_cast<QDialog *>(dialog)->accept();
}
