// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>

// The pictures are compiled in and draw at their own size, opaque or see-through as the
// window needs; the cues are WAV files that QSoundEffect can play.
class tst_Assets : public QObject {
    Q_OBJECT

private slots:
    void pictureRenders_data();
    void pictureRenders();
    void cueIsPlayable_data();
    void cueIsPlayable();
};

void tst_Assets::pictureRenders_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("opaque");

    QTest::newRow("window icon") << ":/assets/penguin.svg" << QSize(48, 48) << false;
    QTest::newRow("picture boxes 1-10") << ":/assets/fish.svg" << QSize(32, 32) << false;
    QTest::newRow("picture box 0 and drag image")
        << ":/assets/angelfish.svg" << QSize(32, 32) << false;
    QTest::newRow("exit button") << ":/assets/noentry.svg" << QSize(32, 32) << false;
    QTest::newRow("new-numbers button") << ":/assets/banner.svg" << QSize(230, 40) << true;
    QTest::newRow("status bar") << ":/assets/italy.svg" << QSize(16, 16) << false;
}

void tst_Assets::pictureRenders()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(bool, opaque);

    QVERIFY2(QFile::exists(path), qPrintable(path));
    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.defaultSize(), size);

    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();

    int drawn = 0;
    int solid = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            drawn += alpha > 0;
            solid += alpha == 255;
        }
    }
    const int area = size.width() * size.height();
    QVERIFY(drawn > area / 4);
    if (opaque) {
        QCOMPARE(solid, area);
    } else {
        const QRect box = image.rect();
        for (const QPoint corner :
             {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
    }
}

void tst_Assets::cueIsPlayable_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("shortest");
    QTest::addColumn<double>("longest");

    QTest::newRow("right drop") << "laser.wav" << 0.1 << 0.5;
    QTest::newRow("wrong drop") << "esplosi.wav" << 0.8 << 1.2;
}

void tst_Assets::cueIsPlayable()
{
    QFETCH(QString, file);
    QFETCH(double, shortest);
    QFETCH(double, longest);

    QFile wav(QStringLiteral(CUES_DIR "/") + file);
    QVERIFY2(wav.open(QIODevice::ReadOnly), qPrintable(wav.fileName()));
    const QByteArray bytes = wav.readAll();
    QVERIFY(bytes.size() > 12);
    QCOMPARE(bytes.first(4), "RIFF");
    QCOMPARE(bytes.sliced(8, 4), "WAVE");

    const auto word
        = [&bytes](qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const auto dword
        = [&bytes](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    qsizetype format = -1;
    qsizetype data = -1;
    quint32 dataSize = 0;
    // RIFF pads every odd-sized chunk to an even length.
    for (qsizetype chunk = 12; chunk + 8 <= bytes.size();
         chunk += 8 + ((dword(chunk + 4) + 1) & ~1u)) {
        if (bytes.sliced(chunk, 4) == "fmt ")
            format = chunk + 8;
        else if (bytes.sliced(chunk, 4) == "data") {
            data = chunk + 8;
            dataSize = dword(chunk + 4);
        }
    }
    QVERIFY(format > 0);
    QVERIFY(data > 0);
    QVERIFY(data + dataSize <= bytes.size());

    QCOMPARE(word(format), 1);
    QCOMPARE(word(format + 2), 1);
    QCOMPARE(word(format + 14), 16);
    const double seconds = double(dataSize) / dword(format + 8);
    QVERIFY2(seconds >= shortest && seconds <= longest, qPrintable(QString::number(seconds)));

    int peak = 0;
    for (qsizetype at = data; at + 2 <= data + dataSize; at += 2)
        peak = std::max(peak, std::abs(int(qint16(word(at)))));
    QVERIFY2(peak > 16384, "the cue is too quiet to hear");
}

QTEST_MAIN(tst_Assets)
#include "tst_assets.moc"
