#pragma once

#include <QStringList>
#include <QtPlugin>

#include <memory>

class SoundPlayer;

// Makes the sound cues. The plugin that holds Qt Multimedia implements it, so
// that the program loads the sound libraries only when it needs them.
class SuoniFactory {
public:
    virtual ~SuoniFactory() = default;

    virtual std::unique_ptr<SoundPlayer> Create(const QStringList &preload) = 0;
};

#define SuoniFactory_iid "io.github.smistanumi.SuoniFactory/1.0"
Q_DECLARE_INTERFACE(SuoniFactory, SuoniFactory_iid)
