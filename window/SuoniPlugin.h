#pragma once

#include "SuoniFactory.h"

#include <QObject>

// The plugin beside the program file that plays the cues through Qt Multimedia.
class SuoniPlugin : public QObject, public SuoniFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SuoniFactory_iid)
    Q_INTERFACES(SuoniFactory)

public:
    std::unique_ptr<SoundPlayer> Create(const QStringList &preload) override;
};
