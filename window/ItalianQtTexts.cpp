#include "ItalianQtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>

ItalianQtTexts::ItalianQtTexts()
{
    if (load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(this);
}
