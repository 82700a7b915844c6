#include "window/Programma.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Programma programma;
    programma.Start();
    return app.exec();
}
