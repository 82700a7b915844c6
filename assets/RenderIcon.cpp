// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// Renders an SVG picture into a square raster icon of the given size, in the
// image format that the output file's suffix names (PNG for the icon theme,
// ICO for the Windows program file), or as bare pixels for ".rgba": premultiplied
// red, green, blue and alpha bytes, row after row, which a program shows with no
// decoding.
// Usage: smistanumi_render_icon <picture.svg> <output> <size>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    bool sizeOk = false;
    const int size = args.size() == 4 ? args.at(3).toInt(&sizeOk) : 0;
    if (!sizeOk || size <= 0) {
        err << "usage: smistanumi_render_icon <picture.svg> <output> <size>\n";
        return 2;
    }

    QSvgRenderer picture(args.at(1));
    if (!picture.isValid()) {
        err << "cannot read " << args.at(1) << '\n';
        return 1;
    }
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    picture.render(&painter);
    painter.end();

    if (args.at(2).endsWith(QLatin1String(".rgba"))) {
        const QImage pixels = icon.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        QFile file(args.at(2));
        if (!file.open(QIODevice::WriteOnly)
            || file.write(reinterpret_cast<const char *>(pixels.constBits()), pixels.sizeInBytes())
                != pixels.sizeInBytes()) {
            err << "cannot write " << args.at(2) << ": " << file.errorString() << '\n';
            return 1;
        }
        return 0;
    }
    QImageWriter writer(args.at(2));
    if (!writer.write(icon)) {
        err << "cannot write " << args.at(2) << ": " << writer.errorString() << '\n';
        return 1;
    }
    return 0;
}
