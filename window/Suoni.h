#pragma once

#include "game/SoundPlayer.h"

#include <QHash>
#include <QObject>
#include <QStringList>

class QSoundEffect;

// The sound cues, played through Qt Multimedia. Each playable file gets one
// effect, named after its path, kept loaded for the rest of the run; a file
// that is missing or cut off gets none and stays silent.
class Suoni : public QObject, public SoundPlayer {
public:
    // Loads the given cues at once, so that the first drop sounds without delay.
    explicit Suoni(const QStringList &preload, QObject *parent = nullptr);

    void PlaySoundFile(const QString &path) override;

private:
    QSoundEffect *Effect(const QString &path);

    // Null for a file that cannot be played.
    QHash<QString, QSoundEffect *> m_effects;
};
