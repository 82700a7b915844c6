// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/PlayableWav.h"
#include "sound/Suoni.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <cmath>

#include <sys/socket.h>
#include <sys/un.h>

namespace {

// A mono PCM WAV file of a square wave of the given peak, with samples of the given width.
QByteArray ToneWav(int bits, double seconds, double peak = 0.5, quint32 rate = 8000)
{
    const quint32 samples = quint32(rate * seconds);
    const quint16 width = quint16(bits / 8);
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * width);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * width) << width
        << quint16(bits);
    out.writeRawData("data", 4);
    out << quint32(samples * width);
    for (quint32 i = 0; i < samples; ++i) {
        const double wave = (i / 10) % 2 ? peak : -peak;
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

// The same WAV file with a chunk the player has no use for before its samples.
QByteArray WithChunkBeforeData(const QByteArray &wav, const QByteArray &id, const QByteArray &body)
{
    QByteArray chunk = id;
    QDataStream out(&chunk, QIODevice::Append);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(body.size());
    chunk += body;
    if (body.size() % 2)
        chunk += '\0';
    QByteArray longer = wav;
    longer.insert(36, chunk);
    qToLittleEndian<quint32>(quint32(longer.size() - 8), longer.data() + 4);
    return longer;
}

QByteArray WithField(QByteArray wav, int offset, quint16 value)
{
    qToLittleEndian<quint16>(value, wav.data() + offset);
    return wav;
}

// What SDL's disk driver wrote: 16-bit stereo at 44100 Hz, told apart in
// blocks of 10 ms by their loudness: silence, or which cue's peak.
QString HeardBlocks(const QString &path, double quieter, double louder)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const auto *samples = reinterpret_cast<const qint16 *>(bytes.constData());
    const qsizetype count = bytes.size() / 2;
    constexpr qsizetype block = 882;
    QString heard;
    for (qsizetype start = 0; start + block <= count; start += block) {
        double energy = 0;
        for (qsizetype i = start; i < start + block; ++i)
            energy += double(samples[i]) * samples[i];
        const double level = std::sqrt(energy / block) / 32767;
        if (level < 0.02)
            heard += u'.';
        else if (std::abs(level - quieter) < quieter / 4)
            heard += u'q';
        else if (std::abs(level - louder) < louder / 4)
            heard += u'L';
        else
            heard += u'?';
    }
    return heard;
}

// Whether this process holds the file open: SDL's disk driver does while its device is open.
bool HeldOpen(const QString &path)
{
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    const QStringList entries = descriptors.entryList(QDir::Files | QDir::System);
    return std::any_of(entries.begin(), entries.end(), [&](const QString &entry) {
        return QFileInfo(descriptors.filePath(entry)).symLinkTarget() == path;
    });
}

// A socket that takes connections and never answers, as a sound server that
// hangs. It stays open to the end of the process, so SDL stays waiting on it
// rather than waking while the process ends.
bool ListenForEver(const QString &path)
{
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (server < 0 || size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    return bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && listen(server, 8) == 0;
}

// Whether SDL's library is mapped into this process.
bool SdlLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libSDL2");
}

void Press(QWidget &widget, Qt::MouseButton button)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
}

} // namespace

// The sound cues play without holding up the game; a new cue cuts off the one
// still sounding, a file that cannot be played is silent, and the device is
// open only around the cues. SDL's disk driver stands in for the sound card.
class tst_Suoni : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void sdlLoadsWithTheFirstDrag();
    void playableWav_data();
    void playableWav();
    void unplayableCueIsSilent_data();
    void unplayableCueIsSilent();
    void newCueCutsOffTheOneStillPlaying();
    void deviceOpensOnAPressAndClosesWhenQuiet();
    void noSoundSystemIsSilent_data();
    void noSoundSystemIsSilent();

private:
    QString Write(const QString &name, const QByteArray &bytes);

    QTemporaryDir m_dir;
    QString m_output;
};

void tst_Suoni::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_output = m_dir.filePath(QStringLiteral("heard.raw"));
    qputenv("SDL_DISKAUDIOFILE", m_output.toLocal8Bit());
}

void tst_Suoni::init()
{
    qputenv("SDL_AUDIODRIVER", "disk");
    QFile::remove(m_output);
}

QString tst_Suoni::Write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// SDL and the sound server's libraries stay out of the program until a
// main-button press may begin a drag; a right-button press never does.
void tst_Suoni::sdlLoadsWithTheFirstDrag()
{
    QVERIFY(!SdlLoaded());
    Suoni suoni({Write(QStringLiteral("laser.wav"), ToneWav(16, 0.2))});
    QWidget list;
    Press(list, Qt::RightButton);
    QTest::qWait(300);
    QVERIFY(!SdlLoaded());
    Press(list, Qt::LeftButton);
    QTRY_VERIFY(SdlLoaded());
}

void tst_Suoni::playableWav_data()
{
    QTest::addColumn<QByteArray>("wav");
    QTest::addColumn<bool>("playable");

    const QByteArray tone = ToneWav(16, 0.1);
    QTest::newRow("16-bit mono") << tone << true;
    QTest::newRow("8-bit mono") << ToneWav(8, 0.1) << true;
    QTest::newRow("stereo") << WithField(tone, 22, 2) << true;
    QTest::newRow("a list chunk before the samples")
        << WithChunkBeforeData(tone, "LIST", "INFOISFT") << true;
    QTest::newRow("a chunk of odd length, padded")
        << WithChunkBeforeData(tone, "junk", "abc") << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("not a wav") << QByteArray("Hai sbagliato\r\n") << false;
    QTest::newRow("a RIFF file of another kind") << tone.left(8) + "AVI " + tone.mid(12) << false;
    QTest::newRow("cut off in the header") << tone.left(30) << false;
    QTest::newRow("cut off in the sound") << tone.left(tone.size() / 2) << false;
    QTest::newRow("no samples at all") << tone.left(36) << false;
    QTest::newRow("a chunk longer than the file")
        << WithChunkBeforeData(tone, "LIST", "INFO").left(48) << false;
    QTest::newRow("24-bit samples") << ToneWav(24, 0.1) << false;
    QTest::newRow("32-bit samples") << ToneWav(32, 0.1) << false;
    QTest::newRow("compressed samples") << WithField(tone, 20, 2) << false;
    QTest::newRow("three channels") << WithField(tone, 22, 3) << false;
    QTest::newRow("no sample rate") << WithField(WithField(tone, 24, 0), 26, 0) << false;
}

void tst_Suoni::playableWav()
{
    QFETCH(QByteArray, wav);
    QFETCH(bool, playable);

    QCOMPARE(IsPlayableWav(wav), playable);
}

void tst_Suoni::unplayableCueIsSilent_data()
{
    QTest::addColumn<QString>("path");

    const QByteArray tone = ToneWav(16, 1);
    QTest::newRow("missing") << m_dir.filePath(QStringLiteral("missing.wav"));
    QTest::newRow("empty") << Write(QStringLiteral("empty.wav"), {});
    QTest::newRow("not a wav") << Write(QStringLiteral("text.wav"), "Hai sbagliato\r\n");
    QTest::newRow("cut off in the header") << Write(QStringLiteral("header.wav"), tone.left(30));
    QTest::newRow("cut off in the sound")
        << Write(QStringLiteral("sound.wav"), tone.left(tone.size() / 2));
    QTest::newRow("24-bit samples") << Write(QStringLiteral("24bit.wav"), ToneWav(24, 1));
    QTest::newRow("a folder") << m_dir.path();
}

void tst_Suoni::unplayableCueIsSilent()
{
    QFETCH(QString, path);

    {
        // Once as a cue made ready at the start, once as a cue met only when played.
        Suoni suoni({path});
        suoni.PlaySoundFile(path);
        suoni.PlaySoundFile(path + QStringLiteral(".other"));
        QTest::qWait(300);
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }
    const QString heard = HeardBlocks(m_output, 0.5, 0.5);
    QVERIFY2(!heard.contains(QRegularExpression(QStringLiteral("[^.]"))), qPrintable(heard));
}

void tst_Suoni::newCueCutsOffTheOneStillPlaying()
{
    const QString explosion = Write(QStringLiteral("esplosi.wav"), ToneWav(16, 3, 0.1, 44100));
    const QString laser = Write(QStringLiteral("laser.wav"), ToneWav(16, 0.3, 0.6, 44100));
    const QString broken = Write(QStringLiteral("broken.wav"), "RIFF");
    {
        Suoni suoni({laser, explosion});
        suoni.PlaySoundFile(explosion);
        QTRY_VERIFY(HeardBlocks(m_output, 0.1, 0.6).contains(QStringLiteral("qqq")));
        suoni.PlaySoundFile(laser);
        static const QRegularExpression laserDone(QStringLiteral("L\\??\\."));
        QTRY_VERIFY(HeardBlocks(m_output, 0.1, 0.6).contains(laserDone));
        // A cue that cannot be played still cuts off the one sounding. The first
        // explosion is heard before the laser, the second only after it.
        suoni.PlaySoundFile(explosion);
        static const QRegularExpression again(QStringLiteral("L\\??\\.*\\??qqq"));
        QTRY_VERIFY(HeardBlocks(m_output, 0.1, 0.6).contains(again));
        suoni.PlaySoundFile(broken);
        // Silence follows at once, long before the explosion would have ended.
        static const QRegularExpression silence(QStringLiteral("L\\??\\.*\\??q+\\??\\.{10}"));
        QTRY_VERIFY(HeardBlocks(m_output, 0.1, 0.6).contains(silence));
    }
    const QString heard = HeardBlocks(m_output, 0.1, 0.6);
    // Blocks where one cue gives way to the next may hold both.
    static const QRegularExpression order(
        QStringLiteral("^\\.*\\??q+\\??L+\\??\\.*\\??q+\\??\\.*$"));
    QVERIFY2(order.match(heard).hasMatch(), qPrintable(heard));
    QVERIFY2(heard.count(u'L') >= 28 && heard.count(u'L') <= 31, qPrintable(heard));
    QVERIFY2(heard.count(u'q') < 250, qPrintable(heard));
}

void tst_Suoni::deviceOpensOnAPressAndClosesWhenQuiet()
{
    const QString laser = Write(QStringLiteral("laser.wav"), ToneWav(16, 0.2));
    Suoni suoni({laser});
    QWidget bin;
    QVERIFY(!HeldOpen(m_output));

    // A press begins a drag, and the device is ready before the drop.
    Press(bin, Qt::LeftButton);
    QTRY_VERIFY(HeldOpen(m_output));
    QTRY_VERIFY_WITH_TIMEOUT(!HeldOpen(m_output), 10000);

    suoni.PlaySoundFile(laser);
    QTRY_VERIFY(HeldOpen(m_output));
    QTRY_VERIFY_WITH_TIMEOUT(!HeldOpen(m_output), 10000);
}

void tst_Suoni::noSoundSystemIsSilent_data()
{
    QTest::addColumn<QByteArray>("driver");
    QTest::addColumn<bool>("serverHangs");

    QTest::newRow("no such driver") << QByteArray("nosuchdriver") << false;
    QTest::newRow("no PulseAudio server") << QByteArray("pulseaudio") << false;
    // Last, since SDL stays busy with it after the test.
    QTest::newRow("a PulseAudio server that never answers") << QByteArray("pulseaudio") << true;
}

void tst_Suoni::noSoundSystemIsSilent()
{
    QFETCH(QByteArray, driver);
    QFETCH(bool, serverHangs);

    QString socket = m_dir.filePath(QStringLiteral("no-server"));
    if (serverHangs) {
        socket = m_dir.filePath(QStringLiteral("hanging-server"));
        QVERIFY(ListenForEver(socket));
    }
    qputenv("SDL_AUDIODRIVER", driver);
    qputenv("PULSE_SERVER", "unix:" + socket.toLocal8Bit());
    const QString laser = Write(QStringLiteral("laser.wav"), ToneWav(16, 0.2));
    {
        Suoni suoni({laser});
        for (int drop = 0; drop < 5; ++drop)
            suoni.PlaySoundFile(laser);
    }
    QVERIFY(!QFile::exists(m_output));
    qunsetenv("PULSE_SERVER");
}

QTEST_MAIN(tst_Suoni)
#include "tst_suoni.moc"
