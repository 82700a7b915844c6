// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RecordFiles.h"

#include "FileSystemCalls.h"
#include "FolderKeeping.h"
#include "RecordLock.h"
#include "SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace {

// Room for the longest name a player could reasonably type, in any script.
constexpr qint64 MaxRecordFileSize = 64 * 1024;

// Long enough for another game's save, even on a slow disk.
constexpr std::chrono::milliseconds SaveWait = std::chrono::seconds(5);

RecordSaveProbe &Probe()
{
    static RecordSaveProbe probe;
    return probe;
}

RecordKeepingProbe &KeepingProbe()
{
    static RecordKeepingProbe probe;
    return probe;
}

int RunStep(RecordSaveStep step, const std::function<int()> &call)
{
    if (Probe()) {
        if (const int error = Probe()(step))
            return error;
    }
    return call();
}

// A new record file is written beside the old one under this name, and renamed
// over it once it is whole.
QString TemporaryPath(const QString &path)
{
    return path + QStringLiteral(".tmp");
}

// Writes the text as one line into a new file beside the record file.
int WriteRecordFile(const QString &path, const QString &text)
{
    // A line break inside the text would make the record two lines.
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return WriteNewFile(TemporaryPath(path), line.toLocal8Bit() + "\r\n");
}

// A file the player made read-only keeps its record, as it always has.
int CheckReplaceable(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return EISDIR;
    if (info.exists() && !info.isWritable())
        return EACCES;
    return 0;
}

std::optional<QByteArray> RegularFileBytes(const QString &path)
{
    QFile file(path);
    if (!OpenRegularFile(file))
        return std::nullopt;
    return file.readAll();
}

// Puts the old content back in the file's place; with none, the file goes.
int PutBack(const QString &path, const std::optional<QByteArray> &old)
{
    if (!old)
        return QFile::remove(path) ? 0 : EIO;
    const QString temporary = TemporaryPath(path);
    int error = WriteNewFile(temporary, *old);
    if (error == 0)
        error = MoveFileOver(temporary, path);
    if (error != 0)
        QFile::remove(temporary);
    return error;
}

void RemoveTemporaryFiles(const QString &systemDir)
{
    // The name's first: a new name file left alone is taken for the second half
    // of a pair whose points are already in place.
    if (QFile::remove(TemporaryPath(RecordNamePath(systemDir))))
        SyncFolder(systemDir);
    QFile::remove(TemporaryPath(RecordPointsPath(systemDir)));
}

// Earlier versions of the game wrote through QSaveFile, whose temporary files
// end in a dot and six letters or digits; a killed save left them behind.
bool IsEarlierTemporaryName(QStringView name)
{
    const auto isLetterOrDigit = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
    };
    for (const QLatin1StringView record :
         {QLatin1StringView("aparidrop.txt."), QLatin1StringView("paridrop.txt.")}) {
        if (name.size() == record.size() + 6 && name.startsWith(record)) {
            const QStringView tail = name.sliced(record.size());
            return std::all_of(tail.begin(), tail.end(), isLetterOrDigit);
        }
    }
    return false;
}

// Matched by hand rather than by a pattern: the regular expression engine would
// cost the game a few hundred kilobytes for the rest of its run.
void RemoveEarlierTemporaryFiles(const QString &systemDir)
{
    const QDir dir(systemDir);
    const QStringList names = dir.entryList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &name : names) {
        if (IsEarlierTemporaryName(name))
            QFile::remove(dir.filePath(name));
    }
}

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
    // Opening an existing pipe for writing would wait for a reader for ever.
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

QString Leggifiletxt(const QString &nomefile)
{
    QFile file(nomefile);
    // A file far larger than any record the game writes is not one of ours;
    // showing megabytes of it would only freeze the window.
    if (!OpenRegularFile(file) || file.size() > MaxRecordFileSize)
        return {};
    return QString::fromLocal8Bit(file.readAll());
}

void FinishInterruptedSave(const QString &systemDir)
{
    // A save puts its points in place only once both new files are whole on the
    // disk, and the name right after: a new name file waiting alone is the rest
    // of a pair already half in place.
    const QString nameTemporary = TemporaryPath(RecordNamePath(systemDir));
    if (!QFileInfo::exists(TemporaryPath(RecordPointsPath(systemDir)))
        && QFileInfo(nameTemporary).isFile()
        && MoveFileOver(nameTemporary, RecordNamePath(systemDir)) == 0) {
        SyncFolder(systemDir);
    }
    // Anything else left over never reached the disk as a pair: the old one stands.
    RemoveTemporaryFiles(systemDir);
    RemoveEarlierTemporaryFiles(systemDir);
}

bool WriteRecordPair(const QString &systemDir, const QString &points, const QString &name,
                     QStringList *failures)
{
    const auto fail = [failures](const QString &path, int error) {
        *failures << path + QStringLiteral(": ") + SystemErrorText(error);
    };
    const RecordLock lock(systemDir, SaveWait);
    if (!lock.IsLocked()) {
        *failures << lock.FileName() + QStringLiteral(": ") + lock.ErrorString();
        return false;
    }
    FinishInterruptedSave(systemDir);

    const QString pointsPath = RecordPointsPath(systemDir);
    const QString namePath = RecordNamePath(systemDir);
    for (const QString &path : {pointsPath, namePath}) {
        if (const int error = CheckReplaceable(path))
            fail(path, error);
    }
    if (!failures->isEmpty())
        return false;

    // Both new files are wholly on the disk, names included, before either
    // takes its place: until then a failure or a crash leaves the old pair.
    if (const int error
        = RunStep(RecordSaveStep::WritePoints, [&] { return WriteRecordFile(pointsPath, points); }))
        fail(pointsPath, error);
    if (const int error
        = RunStep(RecordSaveStep::WriteName, [&] { return WriteRecordFile(namePath, name); }))
        fail(namePath, error);
    if (failures->isEmpty()) {
        if (const int error
            = RunStep(RecordSaveStep::SyncNewFiles, [&] { return SyncFolder(systemDir); }))
            fail(systemDir, error);
    }
    if (!failures->isEmpty()) {
        RemoveTemporaryFiles(systemDir);
        return false;
    }

    const std::optional<QByteArray> oldPoints = RegularFileBytes(pointsPath);
    const HeldFile oldPointsFile(pointsPath);
    const HeldFile oldNameFile(namePath);
    if (const int error = RunStep(RecordSaveStep::PlacePoints, [&] {
            return MoveFileOver(TemporaryPath(pointsPath), pointsPath);
        })) {
        fail(pointsPath, error);
        RemoveTemporaryFiles(systemDir);
        return false;
    }
    // The pair is mixed only until the next rename; a crash in between is
    // finished by FinishInterruptedSave.
    if (const int error = RunStep(RecordSaveStep::PlaceName, [&] {
            return MoveFileOver(TemporaryPath(namePath), namePath);
        })) {
        fail(namePath, error);
        // Were the new name file to stay, the next start-up would finish the
        // pair; with it gone, the old points go back.
        if (QFile::remove(TemporaryPath(namePath))) {
            if (const int putBackError = PutBack(pointsPath, oldPoints))
                fail(pointsPath, putBackError);
            else
                SyncFolder(systemDir);
        }
        return false;
    }
    if (const int error
        = RunStep(RecordSaveStep::SyncPlacedFiles, [&] { return SyncFolder(systemDir); })) {
        fail(systemDir, error);
        return false;
    }
    return true;
}

void KeepRecord(const QString &systemDir, std::function<void(QStringList failures)> whenKept)
{
    if (KeepingProbe())
        KeepingProbe()(systemDir, std::move(whenKept));
    else
        KeepSavedFolder(systemDir, std::move(whenKept));
}

void SetRecordSaveProbe(RecordSaveProbe probe)
{
    Probe() = std::move(probe);
}

void SetRecordKeepingProbe(RecordKeepingProbe probe)
{
    KeepingProbe() = std::move(probe);
}
