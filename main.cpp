#include "game/Partita.h"
#include "game/RandomSource.h"
#include "window/Suoni.h"
#include "window/frmMain.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("smistanumi"));
    // Ties the window to its menu entry, for the icon and name shown on Wayland.
    app.setDesktopFileName(QStringLiteral("io.github.smistanumi.Smistanumi"));
    app.setWindowIcon(QIcon(QStringLiteral(":/assets/penguin.svg")));
    // The game speaks Italian, and so do the buttons of its dialogs when Qt's own
    // Italian translation is installed.
    QTranslator qtItalian;
    if (qtItalian.load(QStringLiteral("qtbase_it"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtItalian);

    const QString folder = QCoreApplication::applicationDirPath();
    Suoni suoni({folder + QStringLiteral("/laser.wav"), folder + QStringLiteral("/esplosi.wav")});
    RandomSource random;
    frmMain window;
    Partita partita(window, suoni, random);
    window.Load(partita);
    window.show();
    return app.exec();
}
