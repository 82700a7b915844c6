#pragma once

#include "game/SoundPlayer.h"

#include <QPluginLoader>
#include <QStringList>

#include <memory>

// The sound cues, kept out of the program until the first one plays. Qt
// Multimedia and the audio libraries under it cost more to load, in time and
// memory, than the rest of the program, and the name dialog needs none of it.
class LazySuoni : public SoundPlayer {
public:
    // The plugin file may be given without its suffix; the cues load with it.
    LazySuoni(const QString &plugin, const QStringList &cues);

    void PlaySoundFile(const QString &path) override;

private:
    QPluginLoader m_plugin;
    QStringList m_cues;
    bool m_loaded = false;
    // Null when the plugin cannot be loaded: the game then goes on in silence.
    std::unique_ptr<SoundPlayer> m_suoni;
};
