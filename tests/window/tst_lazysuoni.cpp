#include "window/LazySuoni.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The cues' plugin, and Qt Multimedia with it, loads with the first cue played
// and not before; without the plugin the game goes on in silence.
class tst_LazySuoni : public QObject {
    Q_OBJECT

private slots:
    void missingPluginIsSilent();
    void pluginLoadsWithTheFirstCue();

private:
    QTemporaryDir m_dir;
};

bool MultimediaLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        QTest::qSkip("Needs the process's memory map", __FILE__, __LINE__);
    return maps.readAll().contains("libQt6Multimedia");
}

void tst_LazySuoni::missingPluginIsSilent()
{
    LazySuoni suoni(m_dir.filePath(QStringLiteral("missing")), {});
    suoni.PlaySoundFile(m_dir.filePath(QStringLiteral("laser.wav")));
    suoni.PlaySoundFile(m_dir.filePath(QStringLiteral("laser.wav")));
}

void tst_LazySuoni::pluginLoadsWithTheFirstCue()
{
    const QString cue = m_dir.filePath(QStringLiteral("laser.wav"));
    LazySuoni suoni(QStringLiteral(SUONI_PLUGIN), {cue});
    QVERIFY(!MultimediaLoaded());
    suoni.PlaySoundFile(cue);
    QVERIFY(MultimediaLoaded());
}

QTEST_GUILESS_MAIN(tst_LazySuoni)
#include "tst_lazysuoni.moc"
