#include "RecordFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Room for the longest name a player could reasonably type, in any script.
constexpr qint64 MaxRecordFileSize = 64 * 1024;

} // namespace

QString GetSystemDir()
{
    // The record belongs to the user, so it lives in the user's data folder
    // rather than in a system folder that ordinary users cannot write.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/smistanumi/");
    QDir().mkpath(dir);
    return dir;
}

QString RecordPointsPath(const QString &systemDir)
{
    return systemDir + QStringLiteral("aparidrop.txt");
}

QString RecordNamePath(const QString &systemDir)
{
    return systemDir + QStringLiteral("paridrop.txt");
}

void TouchRecordFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::Append);
}

QString Leggifiletxt(const QString &nomefile)
{
    QFile file(nomefile);
    // A file far larger than any record the game writes is not one of ours;
    // showing megabytes of it would only freeze the window.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxRecordFileSize)
        return {};
    return QString::fromLocal8Bit(file.readAll());
}

bool WriteRecordFile(const QString &path, const QString &text, QString *errorString)
{
    // A line break inside the text would make the record two lines.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\r\n]"));
    QString line = text;
    line.replace(lineBreak, QStringLiteral(" "));

    // The old record stays in place until the new one is wholly written.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(line.toLocal8Bit() + "\r\n");
        if (file.commit())
            return true;
    }
    *errorString = file.errorString();
    return false;
}
