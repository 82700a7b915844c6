#include "SuoniPlugin.h"

#include "Suoni.h"

std::unique_ptr<SoundPlayer> SuoniPlugin::Create(const QStringList &preload)
{
    return std::make_unique<Suoni>(preload);
}
