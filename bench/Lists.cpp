// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// Times, through the real window with a game going, the two things that grow
// with `numeri`: a batch (a right-button click on the list, with no entry
// selected) and a right drop (from the release over the bin), each until the
// list is laid out and painted again, with `numeri` at 0 (1 for the drop),
// 10,000 and 100,000 entries. Prints "batch|drop ENTRIES MEDIAN_MS" lines.

#include "StartedGame.h"
#include "window/NumberList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Repetitions = 31;

// What the list does after a change, the re-layout and the repaint, runs from
// the event loop: posted events and due zero timers, which may post more.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

double Median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples.at(samples.size() / 2);
}

class ListBench {
public:
    ListBench() : m_game(m_random), m_numeri(m_game.window.findChild<NumberList *>("numeri")) { }

    void Fill(int entries);
    double TimeBatch();
    double TimeRightDrop();

private:
    void TrimTo(int entries);

    RandomSource m_random;
    StartedGame m_game;
    NumberList *m_numeri;
};

// Sorting once at the end leaves the list as a game's sorted insertions would,
// in a fraction of the time.
void ListBench::Fill(int entries)
{
    m_numeri->setSortingEnabled(false);
    m_numeri->clear();
    while (m_numeri->count() < entries)
        m_game.partita.NewNumbers();
    m_numeri->sortItems();
    m_numeri->setSortingEnabled(true);
    TrimTo(entries);
}

void ListBench::TrimTo(int entries)
{
    while (m_numeri->count() > entries)
        delete m_numeri->takeItem(m_numeri->count() - 1);
    m_numeri->clearSelection();
    Settle();
}

double ListBench::TimeBatch()
{
    const int before = m_numeri->count();
    const QPoint below = m_numeri->viewport()->rect().center();
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(m_numeri->viewport(), Qt::RightButton, {}, below);
    Settle();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    if (m_numeri->count() <= before)
        qFatal("The click added no batch");
    TrimTo(before);
    return elapsed;
}

double ListBench::TimeRightDrop()
{
    const int before = m_numeri->count();
    const int row = before / 2;
    const QString text = m_numeri->item(row)->text();
    const bool odd = IsOddNumberText(text);
    m_numeri->setCurrentRow(row);
    Settle();
    QElapsedTimer timer;
    timer.start();
    if (odd)
        emit m_numeri->droppedOnOdd();
    else
        emit m_numeri->droppedOnEven();
    Settle();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    if (m_numeri->count() != before - 1)
        qFatal("The drop was not a right one");
    m_game.window.AddNumber(text);
    Settle();
    return elapsed;
}

// The median of each length's times; the lengths are taken in turn, so that
// whatever else the machine does weighs on every length alike.
std::vector<double> MedianTimes(const std::vector<std::unique_ptr<ListBench>> &benches,
                                double (ListBench::*time)())
{
    std::vector<std::vector<double>> samples(benches.size());
    for (int i = 0; i < Repetitions; ++i) {
        for (std::size_t length = 0; length < benches.size(); ++length)
            samples[length].push_back((*benches[length].*time)());
    }
    std::vector<double> medians;
    for (const std::vector<double> &times : samples)
        medians.push_back(Median(times));
    return medians;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int lengths[] = {0, 10'000, 100'000};
    std::vector<std::unique_ptr<ListBench>> benches;
    for (const int entries : lengths) {
        benches.push_back(std::make_unique<ListBench>());
        benches.back()->Fill(entries);
    }
    const std::vector<double> batches = MedianTimes(benches, &ListBench::TimeBatch);
    // A drop needs an entry to drag: the empty list gets one.
    benches.front()->Fill(1);
    const std::vector<double> drops = MedianTimes(benches, &ListBench::TimeRightDrop);
    for (std::size_t length = 0; length < benches.size(); ++length) {
        printf("batch %d %.3f\n", lengths[length], batches[length]);
        printf("drop %d %.3f\n", lengths[length], drops[length]);
    }
    return 0;
}
