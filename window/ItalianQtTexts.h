#pragma once

#include <QTranslator>

// Qt's own texts, such as the buttons of the dialogs, in Italian for as long as
// it lives, where Qt's Italian translation is installed.
class ItalianQtTexts : public QTranslator {
public:
    ItalianQtTexts();
};
