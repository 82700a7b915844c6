// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The record of the last finished game: two one-line text files, one with the
// points and one with the player's name, each ending in CR LF.

// The per-user directory that holds the record files, created when missing,
// ending in a separator.
QString GetSystemDir();

QString RecordPointsPath(const QString &systemDir);
QString RecordNamePath(const QString &systemDir);

// Creates the file when it is missing; whatever stands there already is left
// as it is, unopened.
void TouchRecordFile(const QString &path);

// The whole file as text, line break included; empty when it is not a regular
// file, cannot be read or is far too large to be a record.
QString Leggifiletxt(const QString &nomefile);

// Finishes or undoes a save that was cut short (the game was killed, the power
// went), so the two files hold one game's pair, and removes its temporary
// files. Call it while holding the RecordLock.
void FinishInterruptedSave(const QString &systemDir);

// Stores the points and the name as the new record, each as one line, taking
// the RecordLock for the time. Either both files change or neither does: on
// failure returns false and gives each failing file (or the folder) with the
// reason, as "path: reason".
bool WriteRecordPair(const QString &systemDir, const QString &points, const QString &name,
                     QStringList *failures);

// Has the system keep the record just saved by WriteRecordPair, and calls whenKept
// once it has: with nothing when the record is kept, or with why not, in Italian.
// On a disk that is at once; in a browser, once the browser's storage has both
// files, or has kept the old record whole.
void KeepRecord(const QString &systemDir, std::function<void(QStringList failures)> whenKept);

// The steps of a save, in order.
enum class RecordSaveStep {
    WritePoints,
    WriteName,
    SyncNewFiles,
    PlacePoints,
    PlaceName,
    SyncPlacedFiles,
};

// A seam for tests: called before each step of a save; a non-zero return is
// taken as the system error of that step, which is then not run.
using RecordSaveProbe = std::function<int(RecordSaveStep)>;
void SetRecordSaveProbe(RecordSaveProbe probe);

// A seam for tests: takes the system's place in KeepRecord.
using RecordKeepingProbe
    = std::function<void(const QString &systemDir, std::function<void(QStringList)> whenKept)>;
void SetRecordKeepingProbe(RecordKeepingProbe probe);
