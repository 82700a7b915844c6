#include "Suoni.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>

namespace {

// Qt 6.4 decodes only 8- and 16-bit PCM. Its sample loader waits for ever on
// any other format and on a file that ends before its sound data does, and
// from then on destroying any effect hangs; such a file is never handed to it.
bool IsPlayableWav(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray riff = file.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8) != "WAVE")
        return false;
    bool decodable = false;
    for (;;) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            return false;
        const quint32 length = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("data"))
            return decodable && file.pos() + length <= file.size();
        if (chunk.startsWith("fmt ")) {
            const QByteArray format = file.peek(16);
            if (format.size() < 16)
                return false;
            const auto formatTag = qFromLittleEndian<quint16>(format.constData());
            const auto bits = qFromLittleEndian<quint16>(format.constData() + 14);
            decodable = formatTag == 1 && (bits == 8 || bits == 16);
        }
        // Chunks are padded to an even length.
        if (!file.seek(file.pos() + length + (length & 1)))
            return false;
    }
}

} // namespace

Suoni::Suoni(const QStringList &preload, QObject *parent) : QObject(parent)
{
    for (const QString &path : preload)
        Effect(path);
}

void Suoni::PlaySoundFile(const QString &path)
{
    QSoundEffect *cue = Effect(path);
    // Effects mix over one another, so the cue still sounding is cut off by hand.
    for (QSoundEffect *effect : std::as_const(m_effects)) {
        if (effect)
            effect->stop();
    }
    // A file Qt cannot decode leaves its effect in the error state, where play() does nothing.
    if (cue)
        cue->play();
}

QSoundEffect *Suoni::Effect(const QString &path)
{
    const auto known = m_effects.constFind(path);
    if (known != m_effects.constEnd())
        return *known;
    QSoundEffect *effect = nullptr;
    if (IsPlayableWav(path)) {
        effect = new QSoundEffect(this);
        effect->setObjectName(path);
        effect->setSource(QUrl::fromLocalFile(path));
    }
    m_effects.insert(path, effect);
    return effect;
}
