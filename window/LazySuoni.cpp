#include "LazySuoni.h"

#include "SuoniFactory.h"

LazySuoni::LazySuoni(const QString &plugin, const QStringList &cues)
    : m_plugin(plugin), m_cues(cues)
{
}

void LazySuoni::PlaySoundFile(const QString &path)
{
    if (!m_loaded) {
        m_loaded = true;
        if (auto *factory = qobject_cast<SuoniFactory *>(m_plugin.instance()))
            m_suoni = factory->Create(m_cues);
    }
    if (m_suoni)
        m_suoni->PlaySoundFile(path);
}
