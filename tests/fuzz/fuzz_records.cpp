// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeGameWindow.h"
#include "game/Partita.h"
#include "game/RandomSource.h"
#include "records/RecordFiles.h"

#include <QByteArrayList>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>

// Whatever bytes stand in the two record files and whatever name is typed, a
// game starts up, shows the record as read, and its exit leaves exactly the new
// score and name in the files, one line each.
//
// Input: two bytes of score, then the points file, the name file and the typed
// name, separated by NUL bytes.

namespace {

void Check(bool condition, const char *what)
{
    if (!condition) {
        fprintf(stderr, "fuzz_records: %s\n", what);
        abort();
    }
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    Check(file.open(QIODevice::WriteOnly), "cannot prepare a record file");
    file.write(bytes);
}

QString OneLine(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
}

const QString &RecordDir()
{
    static QTemporaryDir dataHome;
    static const QString dir = [] {
        qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
        return GetSystemDir();
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    qint16 score;
    memcpy(&score, data, sizeof score);
    const QByteArrayList parts = QByteArray::fromRawData(reinterpret_cast<const char *>(data) + 2,
                                                         qsizetype(size - 2))
                                         .split('\0');
    const QByteArray storedPoints = parts.value(0);
    const QByteArray storedName = parts.value(1);
    const QString typedName = QString::fromUtf8(parts.value(2));

    const QString pointsPath = RecordPointsPath(RecordDir());
    const QString namePath = RecordNamePath(RecordDir());
    WriteBytes(pointsPath, storedPoints);
    WriteBytes(namePath, storedName);

    FakeGameWindow window;
    window.typedName = typedName;
    RandomSource random;
    Partita partita(window, window, random);
    partita.StartUp();
    Check(partita.recordPoints == QString::fromLocal8Bit(storedPoints), "points not shown as read");
    Check(partita.recordName == QString::fromLocal8Bit(storedName), "name not shown as read");
    Check(window.NumberCount() >= 55, "no first batch");

    partita.score = score;
    partita.ExitGame();
    Check(window.ended, "the exit did not end the program");
    Check(window.log.filter(QStringLiteral("Non sono riuscito")).isEmpty(), "the save failed");
    Check(FileBytes(pointsPath) == QByteArray::number(score) + "\r\n", "points file is not the new score");
    Check(FileBytes(namePath) == OneLine(typedName).toLocal8Bit() + "\r\n", "name file is not the new name");
    return 0;
}
