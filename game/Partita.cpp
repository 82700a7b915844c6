// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Partita.h"

#include "ClockText.h"
#include "GameWindow.h"
#include "RandomSource.h"
#include "Reply.h"
#include "SoundPlayer.h"
#include "records/RecordFiles.h"
#include "records/RecordLock.h"

#include <QStringList>

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

constexpr int FirstHiddenPicture = 1;
constexpr int LastPicture = 10;
constexpr qint16 CountdownMinutes = 5;
constexpr int RightDropPoints = 1;
constexpr int WrongDropPoints = -3;
// The tick stirs the generator with the same value every time.
constexpr quint32 TickStirValue = 1;
// Another game's save takes milliseconds; a lock held longer is not worth a
// slower start.
constexpr std::chrono::milliseconds RecordReadWait = std::chrono::seconds(1);

const QString LaserCue = QStringLiteral("laser.wav");
const QString ExplosionCue = QStringLiteral("esplosi.wav");

} // namespace

bool IsOddNumberText(const QString &text)
{
    // Only the last digit of the leading number decides its parity.
    qsizetype end = 0;
    while (end < text.size() && text.at(end).isSpace())
        ++end;
    if (end < text.size() && (text.at(end) == u'-' || text.at(end) == u'+'))
        ++end;
    QChar lastDigit = u'0';
    for (; end < text.size() && text.at(end) >= u'0' && text.at(end) <= u'9'; ++end)
        lastDigit = text.at(end);
    return (lastDigit.unicode() - u'0') % 2 != 0;
}

Partita::Partita(GameWindow &window, SoundPlayer &sounds, RandomSource &random)
    : m_window(window), m_sounds(sounds), m_random(random)
{
}

bool Partita::IsIdle() const
{
    // An operation that falls due while another waits for the player, as the tick
    // does while a box is up, is dropped.
    return m_running.IsEmpty() && !m_ended;
}

// The steps are made only when they are to run: the tick comes every second.
template<typename... Args> void Partita::Run(Steps<> (Partita::*steps)(Args...), Args... args)
{
    if (!IsIdle())
        return;
    m_running = (this->*steps)(std::move(args)...);
    m_running.Start([this] { m_running = {}; });
}

void Partita::StartUp(std::function<void()> whenStarted)
{
    Run(&Partita::StartUpSteps, std::move(whenStarted));
}

Steps<> Partita::StartUpSteps(std::function<void()> whenStarted)
{
    for (int i = FirstHiddenPicture; i <= LastPicture; ++i)
        m_window.SetPictureVisible(i, false);
    m_random.ReseedFromClock();
    m_window.SetTickEnabled(false);
    playerName = co_await m_window.AskText(QStringLiteral("Come ti chiami?"));
    co_await m_window.ShowMessage(u' ' + playerName
                                      + QStringLiteral(" vediamo se sei un vero campione  "),
                                  MsgPlain, ProgramTitle);
    m_window.SetLabelText(GameLabel::lblnome1, playerName);
    StartCountdown();
    LoadRecord();
    m_window.SetLabelText(GameLabel::tempo, ClockText(hours, minutes, seconds));
    m_window.SetLabelText(GameLabel::Lblpunteggio, QString::number(score));
    m_window.CenterOnScreen();
    m_window.SetStatusPanelText(1, ProgramTitle.toUpper());
    m_window.SetPictureBackColor(0, m_window.WindowBackColor());
    AddBatch();
    if (whenStarted)
        whenStarted();
}

void Partita::StartCountdown()
{
    m_window.SetTickEnabled(true);
    hours = 0;
    minutes = CountdownMinutes;
    seconds = 0;
    ticksLeft = qint16(hours * 3600 + minutes * 60 + seconds);
}

void Partita::LoadRecord()
{
    systemDir = GetSystemDir();
    // A game saving right now holds the lock; waiting for it shows its pair whole.
    const RecordLock lock(systemDir, RecordReadWait);
    if (lock.IsLocked())
        FinishInterruptedSave(systemDir);
    const QString pointsPath = RecordPointsPath(systemDir);
    const QString namePath = RecordNamePath(systemDir);
    TouchRecordFile(pointsPath);
    TouchRecordFile(namePath);
    recordPoints = Leggifiletxt(pointsPath);
    m_window.SetLabelText(GameLabel::lblpunti, recordPoints);
    recordName = Leggifiletxt(namePath);
    m_window.SetLabelText(GameLabel::lblnome, recordName);
}

void Partita::NewNumbers()
{
    if (IsIdle())
        AddBatch();
}

void Partita::AddBatch()
{
    batchLimit = m_random.Draw(100, 30);
    batchStep = m_random.Draw(7, 1);
    const int step = batchStep;
    const int limit = batchLimit;
    for (int n = 500; n >= 401; n -= step)
        m_window.AddNumber(QString::number(n));
    for (int n = 400; n >= 301; n -= 7)
        m_window.AddNumber(QString::number(n));
    for (int n = 200; n <= 300; n += 5)
        m_window.AddNumber(QString::number(n));
    for (int n = step; n <= limit; n += step)
        m_window.AddNumber(QString::number(n));
    m_window.SetNewNumbersVisible(false);
}

void Partita::BeginNumberDrag()
{
    if (IsIdle())
        GrabNumber();
}

void Partita::GrabNumber()
{
    const std::optional<qint32> tag = m_window.SelectedNumberTag();
    if (!tag) {
        // Nothing to drag, as on an empty list: offer a new batch instead.
        AddBatch();
        return;
    }
    dragTag = qint16(*tag);
    if (dragTag == -1)
        return;
    if (!m_window.StartDrag(dragTag))
        AddBatch();
}

void Partita::DropOnEven()
{
    Run(&Partita::JudgeDrop, Bin::Even);
}

void Partita::DropOnOdd()
{
    Run(&Partita::JudgeDrop, Bin::Odd);
}

Steps<> Partita::JudgeDrop(Bin bin)
{
    const int index = m_window.SelectedNumberIndex();
    if (index < 0)
        co_return;
    const QString text = m_window.SelectedNumberText();
    const bool odd = IsOddNumberText(text);
    if (odd == (bin == Bin::Odd)) {
        bin == Bin::Odd ? m_window.AddToOdd(text) : m_window.AddToEven(text);
        m_window.RemoveNumberAt(index);
        ChangeScore(RightDropPoints);
        PlayCue(LaserCue);
        co_return;
    }
    // The even bin plays the explosion while the message is up, the odd bin
    // only once the player has dismissed it.
    if (bin == Bin::Even)
        PlayCue(ExplosionCue);
    co_await m_window.ShowMessage(QStringLiteral("Hai sbagliato"), MsgCritical,
                                  QStringLiteral("Hai perso 3 punti"));
    if (bin == Bin::Odd)
        PlayCue(ExplosionCue);
    ChangeScore(WrongDropPoints);
}

void Partita::PlayCue(const QString &fileName)
{
    m_sounds.PlaySoundFile(m_window.ProgramFolder() + u'/' + fileName);
}

void Partita::ChangeScore(int points)
{
    // The score stops at the ends of its 16 bits rather than wrapping round.
    score = qint16(std::clamp<int>(score + points, std::numeric_limits<qint16>::min(),
                                   std::numeric_limits<qint16>::max()));
    m_window.SetLabelText(GameLabel::Lblpunteggio, QString::number(score));
}

void Partita::Tick()
{
    Run(&Partita::TickSteps);
}

Steps<> Partita::TickSteps()
{
    m_random.Stir(TickStirValue);
    if (m_window.NumberCount() == 0)
        m_window.SetNewNumbersVisible(true);
    for (int i = FirstHiddenPicture; i <= LastPicture; ++i)
        m_window.SetPictureVisible(i, false);
    if (m_random.Draw(30, 0) <= 1) {
        m_random.Stir(TickStirValue);
        m_window.SetPictureVisible(m_random.Draw(9, 0), true);
    }
    if (ClockText(hours, minutes, seconds) == u"00:00:00") {
        co_await EndGame();
    } else if (ticksLeft > 0) {
        StepClock();
    } else {
        co_await m_window.ShowMessage(QStringLiteral("Tempo scaduto"), MsgPlain, ProgramTitle);
        co_await EndGame();
    }
}

void Partita::StepClock()
{
    // A minute is borrowed as 60 seconds and one of them goes in the same tick.
    if (seconds == 0) {
        if (minutes > 0) {
            minutes -= 1;
            seconds = 60;
        } else if (hours > 0) {
            hours -= 1;
            minutes = 59;
            seconds = 60;
        }
    }
    ticksLeft -= 1;
    seconds -= 1;
    m_window.SetLabelText(GameLabel::tempo, ClockText(hours, minutes, seconds));
}

void Partita::ExitGame()
{
    Run(&Partita::EndGame);
}

Steps<> Partita::EndGame()
{
    co_await m_window.ShowMessage(QStringLiteral("Ciao a presto. Ore ")
                                      + QString::number(ticksLeft),
                                  MsgPlain, QStringLiteral("Data ") + TodayText());
    // Congratulating on a record that could not be stored would be a lie. (Awaited
    // on a line of its own: GCC 12 miscompiles a coroutine with a co_await inside &&.)
    const bool saved = co_await SaveRecord();
    if (saved && IsRecordBeaten()) {
        co_await m_window.ShowMessage(
            QStringLiteral("Ok ho registrato il tuo record, C A M P I O N E\""), MsgPlain,
            ProgramTitle);
    }
    m_ended = true;
    m_window.EndProgram();
}

Steps<bool> Partita::SaveRecord()
{
    QStringList failures;
    if (WriteRecordPair(systemDir, QString::number(score), playerName, &failures)) {
        // Saved is not yet kept where the system keeps files later, as a browser
        // does: the game goes on once it has its answer.
        Reply<QStringList> kept;
        KeepRecord(systemDir,
                   [kept](QStringList keepFailures) { kept.Give(std::move(keepFailures)); });
        failures = co_await kept;
        if (failures.isEmpty())
            co_return true;
    }
    co_await m_window.ShowMessage(QStringLiteral("Non sono riuscito a salvare il record.\n\n")
                                      + failures.join(u'\n'),
                                  MsgCritical, ProgramTitle);
    co_return false;
}

bool Partita::IsRecordBeaten() const
{
    // The record as loaded at start-up, compared as a number: with no record yet,
    // or a file that is not ours, any score sets a new one.
    bool isNumber = false;
    const qlonglong record = recordPoints.trimmed().toLongLong(&isNumber);
    return !isNumber || score > record;
}
