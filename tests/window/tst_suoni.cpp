/*
 * Plays generated WAV files through Suoni and checks the state of the QSoundEffect children it
 * owns. ToneWav builds a tone in memory, Write puts it in the shared temporary directory, and the
 * resulting path is both what Suoni is asked to play and the object name its effect is looked up
 * by. Loading needs the event loop, so each test waits for a cue to be Ready before playing it.
 */
#include "window/Suoni.h"

#include <QSoundEffect>
#include <QTemporaryDir>
#include <QtTest>

// A mono PCM WAV file of a tone, with samples of the given width.
QByteArray ToneWav(int bits, double seconds)
{
    constexpr quint32 rate = 8000;
    const quint32 samples = quint32(rate * seconds);
    const quint16 width = quint16(bits / 8);
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Raw writes keep the tags bare; streaming them with << would put a length before each.
    out.writeRawData("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes of the 44-byte header. One second at 16 bits
    // is 16000 bytes of sound, so 16036 here and 16044 bytes in all.
    out << quint32(36 + samples * width);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * width) << width
        << quint16(bits);
    out.writeRawData("data", 4);
    out << quint32(samples * width);
    for (quint32 i = 0; i < samples; ++i) {
        // The sign flips every 10 samples, so a period is 20 samples: a 400 Hz square wave at half
        // amplitude.
        const double wave = (i / 10) % 2 ? 0.5 : -0.5;
        // 8-bit WAV samples are unsigned around 128, wider ones signed. For 24 bits the zero low
        // byte comes first, as little-endian order needs.
        if (bits == 8)
            out << quint8(128 + wave * 127);
        else if (bits == 16)
            out << qint16(wave * 32767);
        else if (bits == 24)
            out << quint8(0) << qint16(wave * 32767);
        else
            out << qint32(wave * 2147483647.0);
    }
    return wav;
}

// The sound cues: a cue that cannot be played is silent, and a new cue cuts off
// the one still sounding.
class tst_Suoni : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void unplayableCueIsSilent_data();
    void unplayableCueIsSilent();
    void newCueStopsTheOneStillPlaying();

private:
    QString Write(const QString &name, const QByteArray &bytes);

    QTemporaryDir m_dir;
};

QString tst_Suoni::Write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // A failed open is not reported: the path is still returned, and the file is simply absent.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

void tst_Suoni::unplayableCueIsSilent_data()
{
    QTest::addColumn<QString>("path");

    const QByteArray tone = ToneWav(16, 1);
    QTest::newRow("missing") << m_dir.filePath(QStringLiteral("missing.wav"));
    QTest::newRow("empty") << Write(QStringLiteral("empty.wav"), {});
    QTest::newRow("not a wav") << Write(QStringLiteral("text.wav"), "Hai sbagliato\r\n");
    // The format chunk ends at byte 36, so 30 bytes stop inside it.
    QTest::newRow("cut off in the header") << Write(QStringLiteral("header.wav"), tone.left(30));
    // Keeps 8022 of 16044 bytes: a whole header promising 16000 bytes of sound, with 7978 present.
    QTest::newRow("cut off in the sound")
        << Write(QStringLiteral("sound.wav"), tone.left(tone.size() / 2));
    QTest::newRow("24-bit samples, which Qt cannot decode")
        << Write(QStringLiteral("24bit.wav"), ToneWav(24, 1));
    QTest::newRow("32-bit samples, which Qt cannot decode")
        << Write(QStringLiteral("32bit.wav"), ToneWav(32, 1));
}

void tst_Suoni::unplayableCueIsSilent()
{
    QFETCH(QString, path);

    // Three seconds, so that the cue cannot end by itself before the checks.
    const QString good = Write(QStringLiteral("good.wav"), ToneWav(16, 3));
    {
        Suoni suoni({good});
        auto *goodCue = suoni.findChild<QSoundEffect *>(good);
        QTRY_COMPARE(goodCue->status(), QSoundEffect::Ready);
        suoni.PlaySoundFile(good);
        QVERIFY(goodCue->isPlaying());

        suoni.PlaySoundFile(path);
        QVERIFY(!goodCue->isPlaying());
        // Searches all the children, so an effect made for the bad path would be caught too.
        const QList<QSoundEffect *> cues = suoni.findChildren<QSoundEffect *>();
        QVERIFY(std::none_of(cues.begin(), cues.end(),
                             [](QSoundEffect *cue) { return cue->isPlaying(); }));
    }
    // Reaching here means the good cue was destroyed: Qt hangs on that once it
    // has been handed a file that ends before its sound does.
}

void tst_Suoni::newCueStopsTheOneStillPlaying()
{
    const QString laser = Write(QStringLiteral("laser.wav"), ToneWav(16, 3));
    const QString explosion = Write(QStringLiteral("esplosi.wav"), ToneWav(8, 3));
    Suoni suoni({laser, explosion});
    auto *laserCue = suoni.findChild<QSoundEffect *>(laser);
    auto *explosionCue = suoni.findChild<QSoundEffect *>(explosion);
    QVERIFY(laserCue && explosionCue);
    QTRY_COMPARE(explosionCue->status(), QSoundEffect::Ready);

    suoni.PlaySoundFile(explosion);
    QVERIFY(explosionCue->isPlaying());
    suoni.PlaySoundFile(laser);
    QVERIFY(!explosionCue->isPlaying());
    QVERIFY(laserCue->isPlaying());
}

QTEST_GUILESS_MAIN(tst_Suoni)
#include "tst_suoni.moc"
