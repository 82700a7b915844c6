#pragma once

#include <QString>

// The record of the last finished game: two one-line text files, one with the
// points and one with the player's name, each ending in CR LF.

// The per-user directory that holds the record files, created when missing,
// ending in a separator.
QString GetSystemDir();

QString RecordPointsPath(const QString &systemDir);
QString RecordNamePath(const QString &systemDir);

// Creates the file when it is missing; an existing file keeps its content.
void TouchRecordFile(const QString &path);

// The whole file as text, line break included; empty when it cannot be read
// or is far too large to be a record.
QString Leggifiletxt(const QString &nomefile);

// Replaces the file with the text as one line. The old file stays until the new
// one is wholly written; on failure returns false and says why in errorString.
bool WriteRecordFile(const QString &path, const QString &text, QString *errorString);
