// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/RecordFiles.h"
#include "records/RecordLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <vector>

// A second game for the record tests, run as its own process:
//   save DIR POINTS NAME [STEP]  saves one pair; killed just before STEP (0-5) when given
//   race DIR TAG ROUNDS          saves its own pairs and reads the record back, ROUNDS times
//   hold DIR                     takes the record lock, says "locked", and keeps it
//   loop DIR                     saves pairs one after another until killed
//   measure DIR RUNS             kills "loop" at random moments and counts what it left
// Pairs from race and loop are consistent when the name is "Giocatore " and the points.

namespace {

QString PairName(const QString &points)
{
    return QStringLiteral("Giocatore ") + points;
}

struct Pair {
    QString points;
    QString name;
};

// What a starting game reads, interrupted saves finished first.
Pair ReadRecord(const QString &dir)
{
    const RecordLock lock(dir, std::chrono::seconds(5));
    if (lock.IsLocked())
        FinishInterruptedSave(dir);
    return {Leggifiletxt(RecordPointsPath(dir)), Leggifiletxt(RecordNamePath(dir))};
}

bool IsConsistent(const Pair &pair)
{
    return pair.name == PairName(pair.points);
}

bool Save(const QString &dir, const QString &points, const QString &name)
{
    QStringList failures;
    if (WriteRecordPair(dir, points, name, &failures))
        return true;
    fprintf(stderr, "save failed: %s\n", qPrintable(failures.join(u'\n')));
    return false;
}

int SaveOnce(const QStringList &args)
{
    if (args.size() > 4) {
        const int dieAt = args.at(4).toInt();
        SetRecordSaveProbe([dieAt](RecordSaveStep step) {
            if (int(step) == dieAt)
                raise(SIGKILL);
            return 0;
        });
    }
    return Save(args.at(1), args.at(2), args.at(3)) ? 0 : 1;
}

int Race(const QString &dir, int tag, int rounds)
{
    for (int round = 1; round <= rounds; ++round) {
        const QString points = QString::number(tag * 100000 + round);
        if (!Save(dir, points, PairName(points)))
            return 1;
        const Pair pair = ReadRecord(dir);
        if (!IsConsistent(pair)) {
            fprintf(stderr, "mixed pair: [%s] [%s]\n", qPrintable(pair.points),
                    qPrintable(pair.name));
            return 2;
        }
        // A game does more between two saves than read the record; leave the
        // other a moment to take the lock.
        QThread::usleep(QRandomGenerator::global()->bounded(2000));
    }
    return 0;
}

int Hold(const QString &dir)
{
    const RecordLock lock(dir, std::chrono::seconds(5));
    if (!lock.IsLocked())
        return 1;
    printf("locked\n");
    fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

[[noreturn]] void Loop(const QString &dir)
{
    for (int round = 1;; ++round) {
        const QString points = QString::number(round);
        Save(dir, points, PairName(points));
    }
}

QString Classify(const Pair &pair)
{
    if (pair.points.isEmpty() || !pair.points.endsWith(QStringLiteral("\r\n")))
        return QStringLiteral("empty or cut file");
    return IsConsistent(pair) ? QStringLiteral("whole pair") : QStringLiteral("mixed pair");
}

QStringList TemporaryFiles(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("*.tmp")}, QDir::Files);
}

int Measure(const QString &dir, int runs)
{
    std::map<QString, int> onDisk;
    std::map<QString, int> atNextStart;
    int leftTemporary = 0;
    int leftTemporaryAtNextStart = 0;
    for (int run = 0; run < runs; ++run) {
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        Save(dir, QStringLiteral("0"), PairName(QStringLiteral("0")));
        QProcess loop;
        loop.start(QCoreApplication::applicationFilePath(), {QStringLiteral("loop"), dir});
        loop.waitForStarted();
        QThread::usleep(20000 + QRandomGenerator::global()->bounded(30000));
        loop.kill();
        loop.waitForFinished();
        // The files as the killed game left them, then as the next game finds them.
        ++onDisk[Classify(
            {Leggifiletxt(RecordPointsPath(dir)), Leggifiletxt(RecordNamePath(dir))})];
        leftTemporary += !TemporaryFiles(dir).isEmpty();
        ++atNextStart[Classify(ReadRecord(dir))];
        leftTemporaryAtNextStart += !TemporaryFiles(dir).isEmpty();
    }
    printf("%d kills at random moments of back-to-back saves\n", runs);
    for (const auto &[outcome, count] : onDisk)
        printf("  as left by the kill:  %-18s %5d\n", qPrintable(outcome), count);
    printf("  as left by the kill:  %-18s %5d\n", "temporary file", leftTemporary);
    for (const auto &[outcome, count] : atNextStart)
        printf("  at the next start-up: %-18s %5d\n", qPrintable(outcome), count);
    printf("  at the next start-up: %-18s %5d\n", "temporary file", leftTemporaryAtNextStart);

    // How long the pair is mixed in a save that is not killed: from just before
    // the points are put in place to just after the name is.
    QElapsedTimer clock;
    std::vector<qint64> windows;
    qint64 placed = 0;
    SetRecordSaveProbe([&](RecordSaveStep step) {
        if (step == RecordSaveStep::PlacePoints)
            placed = clock.nsecsElapsed();
        else if (step == RecordSaveStep::SyncPlacedFiles)
            windows.push_back(clock.nsecsElapsed() - placed);
        return 0;
    });
    QElapsedTimer whole;
    whole.start();
    clock.start();
    for (int round = 0; round < 1000; ++round)
        Save(dir, QString::number(round), PairName(QString::number(round)));
    const double saveMs = whole.nsecsElapsed() / 1e6 / 1000;
    std::sort(windows.begin(), windows.end());
    printf("mixed-pair window over %zu saves: median %.1f us, 99th percentile %.1f us, "
           "max %.1f us; a whole save takes %.3f ms\n",
           windows.size(), windows[windows.size() / 2] / 1e3,
           windows[windows.size() * 99 / 100] / 1e3, windows.back() / 1e3, saveMs);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    if (mode == u"save" && args.size() >= 4)
        return SaveOnce(args);
    if (mode == u"race" && args.size() == 4)
        return Race(args.at(1), args.at(2).toInt(), args.at(3).toInt());
    if (mode == u"hold" && args.size() == 2)
        return Hold(args.at(1));
    if (mode == u"loop" && args.size() == 2)
        Loop(args.at(1));
    if (mode == u"measure" && args.size() == 3)
        return Measure(args.at(1), args.at(2).toInt());
    fprintf(stderr, "usage: record_saver save|race|hold|loop|measure DIR ...\n");
    return 64;
}
