// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DialogAnswers.h"
#include "game/Partita.h"
#include "game/RandomSource.h"
#include "game/SoundPlayer.h"
#include "screenreader/ScreenReaderVoice.h"
#include "window/NumberList.h"
#include "window/frmMain.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

// Every draw is 0: each batch has step 1 and limit 30, 166 numbers that in
// text order begin 1, 10, 11, 12.
class LowestRandom : public RandomSource {
public:
    float NextRandom() override { return 0.0f; }
};

class HeardCues : public SoundPlayer {
public:
    QStringList played;

    void PlaySoundFile(const QString &path) override { played << path; }
};

constexpr int BatchSize = 166;

// Qt makes mouse events of the touches that no widget takes, as a touchscreen's are.
QPointingDevice *TouchScreen()
{
    static QPointingDevice *const device = QTest::createTouchDevice();
    return device;
}

// Counts the double clicks a widget is sent.
class DoubleClicks : public QObject {
public:
    explicit DoubleClicks(QWidget *widget) { widget->installEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            ++count;
        return false;
    }
};

QStringList Texts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// The texts a signal carried, one a signal.
QStringList Texts(const QSignalSpy &spy)
{
    QStringList texts;
    for (const QList<QVariant> &arguments : spy)
        texts << arguments.at(0).toString();
    return texts;
}

// The real window with a game started on it, driven through real mouse events
// (the test's events pass through the window system layer, so grabs apply).
class tst_frmMain : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUp();
    void rightDrop_data();
    void rightDrop();
    void wrongDrop_data();
    void wrongDrop();
    void binsKeepTheirOrder();
    void releaseElsewhereChangesNothing_data();
    void releaseElsewhereChangesNothing();
    void otherButtonKeepsSelection();
    void pressOnEmptyListAddsBatch_data();
    void pressOnEmptyListAddsBatch();
    void newNumbersButton();
    void exitThroughAltX();
    void closeBoxSavesNothing();
    void closeDuringDragSavesNothing();
    void closeDuringMessageBoxSavesNothing();
    void manyFastInputsStayConsistent();
    void messageBoxes_data();
    void messageBoxes();
    void boxesFitTheirTitles_data();
    void boxesFitTheirTitles();
    void dragImageHeldByItsCentre_data();
    void dragImageHeldByItsCentre();
    void cancelledInputIsEmpty();
    void dialogClosedTwiceLeavesTheNext();
    void pressSoonAfterClickDrags_data();
    void pressSoonAfterClickDrags();
    void tapsChangeNothing_data();
    void tapsChangeNothing();
    void doubleClickIsTwoPresses();
    void keySendsToBin_data();
    void keySendsToBin();
    void arrowsChooseTheNumberSent();
    void keyWithNothingSelected_data();
    void keyWithNothingSelected();
    void keysOnEmptyListDoNothing();
    void keysDuringMessageDoNothing();
    void heldKeySendsOneNumber();
    void keysDuringDragLeaveIt();
    void numeriDescribesItsKeys();
    void scoreSaidAfterEveryDrop_data();
    void scoreSaidAfterEveryDrop();
    void keysDescribedUntilFirstBox();
    void timeLeftSaidOnT_data();
    void timeLeftSaidOnT();
    void oneMinuteLeftSaidOnce_data();
    void oneMinuteLeftSaidOnce();

private:
    QListWidget *List(const char *name) const { return m_window->findChild<QListWidget *>(name); }
    QString LabelText(const char *name) const
    {
        return m_window->findChild<QLabel *>(name)->text();
    }
    QPoint EntryCentre(const QString &text) const;
    void Press(const QString &text, Qt::MouseButton button = Qt::LeftButton);
    void Release(QWidget *target, QPoint at = {}, Qt::MouseButton button = Qt::LeftButton);
    void Drag(const QString &text, QWidget *target) { Press(text), Release(target); }
    void ClickThenPressAgain(const QString &text, bool touch);
    void Lift(QWidget *target, bool touch);
    void Key(Qt::Key key) { QTest::keyClick(m_window->windowHandle(), key); }
    void ExpectBoxUnless(bool right);
    void VerifyJudged(const QString &number, const QString &bin, bool right);
    QByteArray RecordFile(const QString &name) const;
    ScreenReaderVoice *Voice() const { return m_window->findChild<ScreenReaderVoice *>(); }

    std::unique_ptr<QTemporaryDir> m_dataHome;
    std::unique_ptr<DialogAnswers> m_answers;
    LowestRandom m_random;
    HeardCues m_cues;
    std::unique_ptr<frmMain> m_window;
    std::unique_ptr<Partita> m_partita;
};

void tst_frmMain::init()
{
    m_dataHome = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dataHome->isValid());
    qputenv("XDG_DATA_HOME", m_dataHome->path().toLocal8Bit());
    m_cues.played.clear();
    m_answers = std::make_unique<DialogAnswers>();
    m_answers->Expect(DialogAnswers::Type(QStringLiteral("Anna")));
    m_answers->Expect(DialogAnswers::ClickOk());
    m_window = std::make_unique<frmMain>();
    m_partita = std::make_unique<Partita>(*m_window, m_cues, m_random);
    m_window->Load(*m_partita, [this] { m_window->show(); });
    QVERIFY(m_answers->AllAnswered());
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_frmMain::cleanup()
{
    m_partita.reset();
    m_window.reset();
    m_answers.reset();
    m_dataHome.reset();
}

QPoint tst_frmMain::EntryCentre(const QString &text) const
{
    QListWidget *numeri = List("numeri");
    const QList<QListWidgetItem *> found = numeri->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return {};
    numeri->scrollToItem(found.first());
    return numeri->visualItemRect(found.first()).center();
}

void tst_frmMain::Press(const QString &text, Qt::MouseButton button)
{
    QListWidget *numeri = List("numeri");
    QTest::mousePress(numeri->viewport(), button, {}, EntryCentre(text));
}

void tst_frmMain::Release(QWidget *target, QPoint at, Qt::MouseButton button)
{
    QTest::mouseMove(target, at);
    QTest::mouseRelease(target, button, {}, at);
}

// A click or a tap on the number, then a press on it again within the
// double-click interval, held down.
void tst_frmMain::ClickThenPressAgain(const QString &text, bool touch)
{
    QWidget *viewport = List("numeri")->viewport();
    const QPoint at = EntryCentre(text);
    // Moving away first keeps the click from pairing with an earlier press there.
    QTest::mouseMove(m_window.get(), QPoint(1, 1));
    if (touch) {
        // Touches carry the real time: a long interval pairs the tap and the
        // press however busy the machine is.
        QStyleHints *hints = QGuiApplication::styleHints();
        const int interval = hints->mouseDoubleClickInterval();
        hints->setMouseDoubleClickInterval(60'000);
        QTest::touchEvent(viewport, TouchScreen()).press(0, at);
        QTest::touchEvent(viewport, TouchScreen()).release(0, at);
        QTest::touchEvent(viewport, TouchScreen()).press(0, at);
        hints->setMouseDoubleClickInterval(interval);
        return;
    }
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    // QTest moves its clock on after each release so that clicks never pair up; a child's do.
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
}

// Moves the held pointer or finger onto the middle of target and lifts it there.
void tst_frmMain::Lift(QWidget *target, bool touch)
{
    if (!touch) {
        Release(target);
        return;
    }
    const QPoint centre = target->rect().center();
    QTest::touchEvent(target, TouchScreen()).move(0, centre);
    QTest::touchEvent(target, TouchScreen()).release(0, centre);
}

void tst_frmMain::ExpectBoxUnless(bool right)
{
    if (!right)
        m_answers->Expect(DialogAnswers::ClickOk());
}

// The one number sent to bin was judged as a drop there: a right one moved it and
// scored 1 with the laser, a wrong one kept it selected, showed the box and cost 3
// with the explosion.
void tst_frmMain::VerifyJudged(const QString &number, const QString &bin, bool right)
{
    QVERIFY(m_answers->AllAnswered());
    QCOMPARE(m_answers->shown.size(), right ? 2u : 3u);
    if (!right) {
        const ShownDialog &box = m_answers->shown.back();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Hai perso 3 punti"));
        QCOMPARE(box.text, QStringLiteral("Hai sbagliato"));
        QCOMPARE(m_window->SelectedNumberText(), number);
    }
    QCOMPARE(Texts(List(qPrintable(bin))), right ? QStringList {number} : QStringList());
    QCOMPARE(List("numeri")->findItems(number, Qt::MatchExactly).size(), right ? 0 : 1);
    QCOMPARE(List("numeri")->count(), right ? BatchSize - 1 : BatchSize);
    QCOMPARE(LabelText("Lblpunteggio"), right ? QStringLiteral("1") : QStringLiteral("-3"));
    QCOMPARE(m_cues.played,
             QStringList {QCoreApplication::applicationDirPath()
                          + (right ? "/laser.wav" : "/esplosi.wav")});
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!QWidget::mouseGrabber());
}

// The middle of a window's frame stands in the middle of the room its screen offers.
bool MidScreen(QRect frame, QRect area)
{
    const QPoint offset = frame.center() - area.center();
    return qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1;
}

QByteArray tst_frmMain::RecordFile(const QString &name) const
{
    QFile file(m_dataHome->path() + QStringLiteral("/smistanumi/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

void tst_frmMain::startUp()
{
    QCOMPARE(m_answers->shown.size(), 2u);
    QCOMPARE(m_answers->shown[0].title, ProgramTitle);
    QCOMPARE(m_answers->shown[0].text, QStringLiteral("Come ti chiami?"));
    QCOMPARE(m_answers->shown[1].title, ProgramTitle);
    QCOMPARE(m_answers->shown[1].text, QStringLiteral(" Anna vediamo se sei un vero campione  "));
    QCOMPARE(m_answers->shown[1].icon, QMessageBox::NoIcon);
    QCOMPARE(m_answers->shown[1].buttons.size(), 1);
    // The window is not shown yet while the dialogs ask and greet: they stand mid-screen, as it
    // then does.
    for (const ShownDialog &dialog : m_answers->shown)
        QVERIFY2(MidScreen(dialog.frame, dialog.screenArea), qPrintable(dialog.title));
    QVERIFY(MidScreen(m_window->frameGeometry(), m_window->screen()->availableGeometry()));

    QCOMPARE(LabelText("lblnome1"), QStringLiteral("Anna"));
    QCOMPARE(LabelText("tempo"), QStringLiteral("00:05:00"));
    QCOMPARE(LabelText("Lblpunteggio"), QStringLiteral("0"));
    const QStringList numbers = Texts(List("numeri"));
    QCOMPARE(numbers.size(), BatchSize);
    QCOMPARE(numbers.mid(0, 4), QStringList({"1", "10", "11", "12"}));
    QVERIFY(std::is_sorted(numbers.begin(), numbers.end()));
    QVERIFY(m_window->findChild<QWidget *>("Command2")->isHidden());
    QVERIFY(m_window->findChild<QTimer *>("Timer1")->isActive());
    QCOMPARE(m_window->focusWidget(), List("numeri"));
    for (int i = 1; i <= 10; ++i)
        QVERIFY(m_window->findChild<QWidget *>(QStringLiteral("picIcon%1").arg(i))->isHidden());
    QVERIFY(!m_window->findChild<QWidget *>("picIcon0")->isHidden());
    QCOMPARE(m_window->findChild<QWidget *>("picIcon0")->palette().color(QPalette::Window),
             QColor(QRgb(0x80FFFF)));
}

void tst_frmMain::rightDrop_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("bin");

    QTest::newRow("even on lstpari") << "10"
                                     << "lstpari";
    QTest::newRow("odd on lstdispari") << "11"
                                       << "lstdispari";
}

void tst_frmMain::rightDrop()
{
    QFETCH(QString, number);
    QFETCH(QString, bin);

    QListWidget *target = List(qPrintable(bin));
    Drag(number, target);

    QCOMPARE(Texts(target), QStringList {number});
    QCOMPARE(List("numeri")->count(), BatchSize - 1);
    QVERIFY(List("numeri")->findItems(number, Qt::MatchExactly).isEmpty());
    QVERIFY(List("numeri")->selectedItems().isEmpty());
    QCOMPARE(LabelText("Lblpunteggio"), QStringLiteral("1"));
    QCOMPARE(m_cues.played, QStringList {QCoreApplication::applicationDirPath() + "/laser.wav"});
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!QWidget::mouseGrabber());
}

void tst_frmMain::wrongDrop_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("bin");

    QTest::newRow("odd on lstpari") << "11"
                                    << "lstpari";
    QTest::newRow("even on lstdispari") << "10"
                                        << "lstdispari";
}

void tst_frmMain::wrongDrop()
{
    QFETCH(QString, number);
    QFETCH(QString, bin);

    QString scoreWhileShown;
    m_answers->Expect(DialogAnswers::ClickOk([&] { scoreWhileShown = LabelText("Lblpunteggio"); }));
    Drag(number, List(qPrintable(bin)));

    QVERIFY(m_answers->AllAnswered());
    const ShownDialog &box = m_answers->shown.back();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, QStringLiteral("Hai perso 3 punti"));
    QCOMPARE(box.text, QStringLiteral("Hai sbagliato"));
    QCOMPARE(box.buttons.size(), 1);
    QCOMPARE(scoreWhileShown, QStringLiteral("0"));
    QCOMPARE(LabelText("Lblpunteggio"), QStringLiteral("-3"));
    QCOMPARE(List(qPrintable(bin))->count(), 0);
    QCOMPARE(List("numeri")->count(), BatchSize);
    // The number stays selected, ready to be dragged again.
    QCOMPARE(m_window->SelectedNumberText(), number);
    QCOMPARE(m_cues.played, QStringList {QCoreApplication::applicationDirPath() + "/esplosi.wav"});
    QVERIFY(!QApplication::overrideCursor());
}

void tst_frmMain::binsKeepTheirOrder()
{
    for (const char *odd : {"5", "13", "1", "401"})
        Drag(odd, List("lstdispari"));
    for (const char *even : {"20", "4", "10", "400"})
        Drag(even, List("lstpari"));

    QCOMPARE(Texts(List("lstdispari")), QStringList({"1", "13", "401", "5"}));
    QCOMPARE(Texts(List("lstpari")), QStringList({"20", "4", "10", "400"}));
    QCOMPARE(LabelText("Lblpunteggio"), QStringLiteral("8"));
}

void tst_frmMain::releaseElsewhereChangesNothing_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("at");

    QTest::newRow("a label") << "Label6" << QPoint();
    QTest::newRow("numeri itself") << "numeri" << QPoint();
    QTest::newRow("the window's background") << "" << QPoint(300, 600);
    QTest::newRow("outside the window") << "" << QPoint(-40, 300);
}

void tst_frmMain::releaseElsewhereChangesNothing()
{
    QFETCH(QString, target);
    QFETCH(QPoint, at);

    QWidget *client = m_window->centralWidget();
    Press("10");
    QVERIFY(QApplication::overrideCursor());
    Release(target.isEmpty() ? client : m_window->findChild<QWidget *>(target), at);

    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!QWidget::mouseGrabber());
    QCOMPARE(List("numeri")->count(), BatchSize);
    QCOMPARE(List("lstpari")->count() + List("lstdispari")->count(), 0);
    QCOMPARE(LabelText("Lblpunteggio"), QStringLiteral("0"));
    QVERIFY(m_cues.played.isEmpty());
    QVERIFY(m_answers->AllAnswered());
}

void tst_frmMain::otherButtonKeepsSelection()
{
    Press("10");
    Release(List("numeri"));
    // A right press on another entry drags the one already selected.
    Press("12", Qt::RightButton);
    QCOMPARE(m_window->SelectedNumberText(), QStringLiteral("10"));
    Release(List("lstpari"), {}, Qt::RightButton);

    QCOMPARE(Texts(List("lstpari")), QStringList {"10"});
}

void tst_frmMain::pressOnEmptyListAddsBatch_data()
{
    QTest::addColumn<Qt::MouseButton>("button");

    QTest::newRow("main button") << Qt::LeftButton;
    QTest::newRow("right button") << Qt::RightButton;
}

void tst_frmMain::pressOnEmptyListAddsBatch()
{
    QFETCH(Qt::MouseButton, button);

    while (m_window->NumberCount() > 0)
        m_window->RemoveNumberAt(0);
    m_window->SetNewNumbersVisible(true);
    QListWidget *numeri = List("numeri");
    QTest::mousePress(numeri->viewport(), button);

    QCOMPARE(numeri->count(), BatchSize);
    QVERIFY(m_window->findChild<QWidget *>("Command2")->isHidden());
    QVERIFY(!QApplication::overrideCursor());
    QTest::mouseRelease(numeri->viewport(), button);
}

void tst_frmMain::newNumbersButton()
{
    auto *button = m_window->findChild<QWidget *>("Command2");
    while (m_window->NumberCount() > 0)
        m_window->RemoveNumberAt(0);
    // The next tick of Timer1 finds the list empty.
    QTRY_VERIFY(button->isVisible());

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(m_window->NumberCount(), BatchSize);
    QVERIFY(button->isHidden());
}

void tst_frmMain::exitThroughAltX()
{
    Drag("10", List("lstpari"));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_answers->Expect(DialogAnswers::ClickOk());
    m_answers->Expect(DialogAnswers::ClickOk());
    // Sent to the window as the window system would, so that shortcuts apply.
    QTest::keyClick(m_window->windowHandle(), Qt::Key_X, Qt::AltModifier);

    // A button's shortcut shows the button pressed for a moment before it clicks.
    QTRY_VERIFY(m_answers->AllAnswered());
    QVERIFY(m_answers->shown[2].title.startsWith(QStringLiteral("Data ")));
    QVERIFY(m_window->isHidden());
    QVERIFY(!m_window->findChild<QTimer *>("Timer1")->isActive());
    QCOMPARE(RecordFile("aparidrop.txt"), QByteArray("1\r\n"));
    QCOMPARE(RecordFile("paridrop.txt"), QByteArray("Anna\r\n"));
}

void tst_frmMain::closeBoxSavesNothing()
{
    Drag("10", List("lstpari"));
    m_window->close();

    QVERIFY(m_window->isHidden());
    QVERIFY(!m_window->findChild<QTimer *>("Timer1")->isActive());
    QCOMPARE(m_answers->shown.size(), 2u);
    QCOMPARE(RecordFile("aparidrop.txt"), QByteArray());
    QCOMPARE(RecordFile("paridrop.txt"), QByteArray());
}

void tst_frmMain::closeDuringDragSavesNothing()
{
    Press("10");
    QVERIFY(QApplication::overrideCursor());
    m_window->close();

    QVERIFY(m_window->isHidden());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!QWidget::mouseGrabber());
    QCOMPARE(List("numeri")->count(), BatchSize);
    QCOMPARE(RecordFile("aparidrop.txt"), QByteArray());
}

void tst_frmMain::closeDuringMessageBoxSavesNothing()
{
    m_answers->Expect(DialogAnswers::ClickOk([this] { m_window->close(); }));
    Drag("11", List("lstpari"));

    QVERIFY(m_answers->AllAnswered());
    QVERIFY(m_window->isHidden());
    QVERIFY(!m_window->findChild<QTimer *>("Timer1")->isActive());
    QCOMPARE(RecordFile("aparidrop.txt"), QByteArray());
    QCOMPARE(RecordFile("paridrop.txt"), QByteArray());
}

void tst_frmMain::manyFastInputsStayConsistent()
{
    QListWidget *numeri = List("numeri");
    int batches = 1;
    int expectedScore = 0;
    for (int input = 0; input < 1000; ++input) {
        if (numeri->count() == 0) {
            QTest::mouseClick(numeri->viewport(), Qt::LeftButton);
            ++batches;
            continue;
        }
        const QString number = numeri->item(input * 7 % numeri->count())->text();
        const bool odd = number.toInt() % 2 != 0;
        const bool wrong = input % 4 == 3;
        if (wrong)
            m_answers->Expect(DialogAnswers::ClickOk());
        Drag(number, List(odd != wrong ? "lstdispari" : "lstpari"));
        // The box holds the window until the player dismisses it.
        if (wrong)
            QVERIFY(m_answers->AllAnswered());
        expectedScore += wrong ? -3 : 1;
    }
    QVERIFY(m_answers->AllAnswered());

    QCOMPARE(LabelText("Lblpunteggio"), QString::number(expectedScore));
    QCOMPARE(m_partita->score, expectedScore);
    const QStringList even = Texts(List("lstpari"));
    const QStringList odd = Texts(List("lstdispari"));
    QCOMPARE(numeri->count() + even.size() + odd.size(), batches * BatchSize);
    QVERIFY(
        std::all_of(even.begin(), even.end(), [](const QString &n) { return n.toInt() % 2 == 0; }));
    QVERIFY(
        std::all_of(odd.begin(), odd.end(), [](const QString &n) { return n.toInt() % 2 != 0; }));
    QVERIFY(std::is_sorted(odd.begin(), odd.end()));
    const QStringList left = Texts(numeri);
    QVERIFY(std::is_sorted(left.begin(), left.end()));
    // The clock shows exactly the ticks left, whatever ticks fell during the boxes.
    const QStringList clock = LabelText("tempo").split(u':');
    QCOMPARE(clock.size(), 3);
    QCOMPARE(clock[0].toInt() * 3600 + clock[1].toInt() * 60 + clock[2].toInt(),
             int(m_partita->ticksLeft));
    QVERIFY(m_window->findChild<QTimer *>("Timer1")->isActive());
}

void tst_frmMain::messageBoxes_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QMessageBox::Icon>("icon");

    QTest::newRow("plain") << int(MsgPlain) << ProgramTitle << QMessageBox::NoIcon;
    QTest::newRow("critical") << int(MsgCritical) << "Hai perso 3 punti" << QMessageBox::Critical;
}

void tst_frmMain::messageBoxes()
{
    QFETCH(int, style);
    QFETCH(QString, title);
    QFETCH(QMessageBox::Icon, icon);

    Qt::TextFormat format = Qt::AutoText;
    m_answers->Expect([&format](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        format = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    // Text that a player typed is shown as it is, never as markup.
    const QString prompt = QStringLiteral(" <b>Anna</b> vediamo");
    m_window->ShowMessage(prompt, MessageStyle(style), title);
    QVERIFY(m_answers->AllAnswered());

    const ShownDialog &box = m_answers->shown.back();
    QCOMPARE(box.title, title);
    QCOMPARE(box.text, prompt);
    QCOMPARE(box.icon, icon);
    QCOMPARE(box.buttons.size(), 1);
    QCOMPARE(format, Qt::PlainText);
}

void tst_frmMain::boxesFitTheirTitles_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prompt");

    QTest::newRow("wrong drop") << "Hai perso 3 punti"
                                << "Hai sbagliato";
    QTest::newRow("goodbye") << "Data 13/12/2026"
                             << "Ciao a presto. Ore 0";
    QTest::newRow("program title") << ProgramTitle << "Tempo scaduto";
    QTest::newRow("long title") << "Un titolo ben più lungo del testo del messaggio"
                                << "Ok";
}

// A title bar shows an icon and at least a close button beside the title, and
// draws the title bold as often as not: every box leaves room for all of it, and
// stands mid-screen.
void tst_frmMain::boxesFitTheirTitles()
{
    QFETCH(QString, title);
    QFETCH(QString, prompt);

    m_answers->Expect(DialogAnswers::ClickOk());
    m_window->ShowMessage(prompt, MsgPlain, title);
    QVERIFY(m_answers->AllAnswered());

    const ShownDialog &box = m_answers->shown.back();
    QCOMPARE(box.title, title);
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const int room = QFontMetrics(titleFont).horizontalAdvance(title) + 4 * 24;
    QVERIFY2(box.frame.width() >= room, qPrintable(QString::number(box.frame.width())));
    QVERIFY(MidScreen(box.frame, box.screenArea));
}

void tst_frmMain::dragImageHeldByItsCentre_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<HotSpotPixels>("pixels");
    QTest::addColumn<QPoint>("hotSpot");

    QTest::newRow("1x, logical") << 1.0 << HotSpotPixels::Logical << QPoint(16, 16);
    QTest::newRow("1x, device") << 1.0 << HotSpotPixels::Device << QPoint(16, 16);
    QTest::newRow("1.5x, logical") << 1.5 << HotSpotPixels::Logical << QPoint(16, 16);
    QTest::newRow("1.5x, device") << 1.5 << HotSpotPixels::Device << QPoint(24, 24);
    QTest::newRow("2x, logical") << 2.0 << HotSpotPixels::Logical << QPoint(16, 16);
    QTest::newRow("2x, device") << 2.0 << HotSpotPixels::Device << QPoint(32, 32);
}

// The pointer holds the dragged fish by its middle at any device pixel ratio,
// counted as the window system reads the hot spot.
void tst_frmMain::dragImageHeldByItsCentre()
{
    QFETCH(qreal, ratio);
    QFETCH(HotSpotPixels, pixels);
    QFETCH(QPoint, hotSpot);

    QPixmap fish(QSize(32, 32) * ratio);
    fish.setDevicePixelRatio(ratio);
    fish.fill(Qt::black);
    const QCursor cursor = DragCursor(fish, pixels);
    QCOMPARE(cursor.hotSpot(), hotSpot);
    QCOMPARE(cursor.pixmap().size(), fish.size());

    // A real drag on this platform takes box 0's picture, held by the middle.
    Press("10");
    const QCursor *dragged = QApplication::overrideCursor();
    QVERIFY(dragged);
    const QPixmap image = dragged->pixmap();
    const QSizeF counted = PlatformHotSpotPixels() == HotSpotPixels::Device
        ? QSizeF(image.size())
        : image.deviceIndependentSize();
    QCOMPARE(dragged->hotSpot(), QPoint(counted.width() / 2, counted.height() / 2));
    Release(List("numeri"));
}

void tst_frmMain::cancelledInputIsEmpty()
{
    m_answers->Expect([](QWidget *dialog) {
        qobject_cast<QInputDialog *>(dialog)->setTextValue(QStringLiteral("Anna"));
        qobject_cast<QInputDialog *>(dialog)->reject();
    });
    QCOMPARE(AnswerTo(m_window->AskText(QStringLiteral("Come ti chiami?"))), QString());
    QCOMPARE(m_answers->shown.back().title, ProgramTitle);
}

void tst_frmMain::dialogClosedTwiceLeavesTheNext()
{
    // The first close's answer opens the next dialog at once, as a game's steps do;
    // the second close of the same dialog must leave that one up, to be answered.
    QString name;
    bool greeted = false;
    auto steps = [&]() -> Steps<> {
        name = co_await m_window->AskText(QStringLiteral("Come ti chiami?"));
        co_await m_window->ShowMessage(QStringLiteral("Ciao"), MsgPlain, ProgramTitle);
        greeted = true;
    };
    m_answers->Expect([](QWidget *dialog) {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        input->setTextValue(QStringLiteral("Anna"));
        input->accept();
        input->accept();
    });
    m_answers->Expect(DialogAnswers::ClickOk());
    Steps<> running = steps();
    running.Start({});
    QVERIFY(m_answers->AllAnswered());
    QTRY_VERIFY(greeted);
    QCOMPARE(name, QStringLiteral("Anna"));
    QCOMPARE(m_answers->shown.back().text, QStringLiteral("Ciao"));
}

void tst_frmMain::pressSoonAfterClickDrags_data()
{
    QTest::addColumn<bool>("touch");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("bin");
    QTest::addColumn<bool>("right");

    QTest::newRow("mouse, even on lstpari") << false << "10"
                                            << "lstpari" << true;
    QTest::newRow("mouse, odd on lstdispari") << false << "11"
                                              << "lstdispari" << true;
    QTest::newRow("mouse, odd on lstpari") << false << "11"
                                           << "lstpari" << false;
    QTest::newRow("touch, even on lstpari") << true << "10"
                                            << "lstpari" << true;
    QTest::newRow("touch, odd on lstdispari") << true << "11"
                                              << "lstdispari" << true;
    QTest::newRow("touch, even on lstdispari") << true << "10"
                                               << "lstdispari" << false;
}

// A press that follows a click or a tap within the double-click interval, which
// Qt reports as a double click, drags the number like any press, and its drop is judged.
void tst_frmMain::pressSoonAfterClickDrags()
{
    QFETCH(bool, touch);
    QFETCH(QString, number);
    QFETCH(QString, bin);
    QFETCH(bool, right);

    DoubleClicks doubleClicks(List("numeri")->viewport());
    ClickThenPressAgain(number, touch);
    QCOMPARE(doubleClicks.count, 1);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(m_window->SelectedNumberText(), number);
    ExpectBoxUnless(right);
    Lift(List(qPrintable(bin)), touch);

    VerifyJudged(number, bin, right);
}

void tst_frmMain::tapsChangeNothing_data()
{
    QTest::addColumn<bool>("touch");
    QTest::addColumn<bool>("twice");

    QTest::newRow("mouse click") << false << false;
    QTest::newRow("mouse double click") << false << true;
    QTest::newRow("touch tap") << true << false;
    QTest::newRow("touch double tap") << true << true;
}

// A click or a tap, once or twice in place, selects the number and leaves no
// drag behind: nothing is judged.
void tst_frmMain::tapsChangeNothing()
{
    QFETCH(bool, touch);
    QFETCH(bool, twice);

    QWidget *viewport = List("numeri")->viewport();
    const QPoint at = EntryCentre(QStringLiteral("10"));
    if (twice) {
        ClickThenPressAgain(QStringLiteral("10"), touch);
    } else if (touch) {
        QTest::touchEvent(viewport, TouchScreen()).press(0, at);
    } else {
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    }
    if (touch)
        QTest::touchEvent(viewport, TouchScreen()).release(0, at);
    else
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);

    QCOMPARE(m_window->SelectedNumberText(), QStringLiteral("10"));
    QCOMPARE(List("numeri")->count(), BatchSize);
    QCOMPARE(List("lstpari")->count() + List("lstdispari")->count(), 0);
    QCOMPARE(LabelText("Lblpunteggio"), QStringLiteral("0"));
    QVERIFY(m_cues.played.isEmpty());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!QWidget::mouseGrabber());
}

// Each press of a double click reaches the game once: on an empty list, with
// nothing to select, each adds one batch.
void tst_frmMain::doubleClickIsTwoPresses()
{
    while (m_window->NumberCount() > 0)
        m_window->RemoveNumberAt(0);
    QTest::mouseDClick(List("numeri")->viewport(), Qt::RightButton);

    QCOMPARE(m_window->NumberCount(), 2 * BatchSize);
    QVERIFY(!QApplication::overrideCursor());
}

void tst_frmMain::keySendsToBin_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("bin");
    QTest::addColumn<bool>("right");

    QTest::newRow("Left, odd") << Qt::Key_Left << "11"
                               << "lstdispari" << true;
    QTest::newRow("Right, even") << Qt::Key_Right << "10"
                                 << "lstpari" << true;
    QTest::newRow("Left, even") << Qt::Key_Left << "10"
                                << "lstdispari" << false;
    QTest::newRow("Right, odd") << Qt::Key_Right << "11"
                                << "lstpari" << false;
}

// Left sends the selected number to the odd bin, Right to the even bin, judged
// exactly as a drop there.
void tst_frmMain::keySendsToBin()
{
    QFETCH(Qt::Key, key);
    QFETCH(QString, number);
    QFETCH(QString, bin);
    QFETCH(bool, right);

    QTest::mouseClick(List("numeri")->viewport(), Qt::LeftButton, {}, EntryCentre(number));
    ExpectBoxUnless(right);
    Key(key);

    VerifyJudged(number, bin, right);
}

// Up and Down choose the number that Left and Right then send.
void tst_frmMain::arrowsChooseTheNumberSent()
{
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    const QString second = m_window->SelectedNumberText();
    Key(Qt::Key_Down);
    QVERIFY(m_window->SelectedNumberText() != second);
    Key(Qt::Key_Up);
    QCOMPARE(m_window->SelectedNumberText(), second);
    const bool odd = IsOddNumberText(second);
    Key(odd ? Qt::Key_Left : Qt::Key_Right);

    VerifyJudged(second, odd ? "lstdispari" : "lstpari", true);
}

void tst_frmMain::keyWithNothingSelected_data()
{
    QTest::addColumn<bool>("afterDrop");
    QTest::addColumn<QString>("sent");

    QTest::newRow("at the start") << false << "1";
    // The current entry moves on to the one below the number dropped.
    QTest::newRow("after a right drop") << true << "11";
}

// With no entry selected a key sends the current entry, the one Up and Down move
// from, or the first one when there is none.
void tst_frmMain::keyWithNothingSelected()
{
    QFETCH(bool, afterDrop);
    QFETCH(QString, sent);

    int score = 0;
    if (afterDrop) {
        Drag(QStringLiteral("10"), List("lstpari"));
        ++score;
    }
    QVERIFY(List("numeri")->selectedItems().isEmpty());
    Key(Qt::Key_Left);

    QCOMPARE(Texts(List("lstdispari")), QStringList {sent});
    QVERIFY(List("numeri")->findItems(sent, Qt::MatchExactly).isEmpty());
    QCOMPARE(LabelText("Lblpunteggio"), QString::number(score + 1));
    QVERIFY(m_answers->AllAnswered());
}

// On an empty list the keys neither judge nor add a batch.
void tst_frmMain::keysOnEmptyListDoNothing()
{
    while (m_window->NumberCount() > 0)
        m_window->RemoveNumberAt(0);
    m_window->SetNewNumbersVisible(true);
    Key(Qt::Key_Left);
    Key(Qt::Key_Right);

    QCOMPARE(m_window->NumberCount(), 0);
    QVERIFY(!m_window->findChild<QWidget *>("Command2")->isHidden());
    QCOMPARE(LabelText("Lblpunteggio"), QStringLiteral("0"));
    QVERIFY(m_cues.played.isEmpty());
    QCOMPARE(m_answers->shown.size(), 2u);
}

// While the wrong-drop box is up, the keys reach neither the list nor the game.
void tst_frmMain::keysDuringMessageDoNothing()
{
    QTest::mouseClick(List("numeri")->viewport(), Qt::LeftButton, {}, EntryCentre("11"));
    m_answers->Expect(DialogAnswers::ClickOk([this] {
        Key(Qt::Key_Down);
        Key(Qt::Key_Left);
        Key(Qt::Key_Right);
    }));
    Key(Qt::Key_Right);

    VerifyJudged(QStringLiteral("11"), QStringLiteral("lstpari"), false);
    QCOMPARE(List("lstdispari")->count(), 0);
}

// A key held down sends one number, not one for each repeat.
void tst_frmMain::heldKeySendsOneNumber()
{
    QTest::mouseClick(List("numeri")->viewport(), Qt::LeftButton, {}, EntryCentre("11"));
    QWindow *window = m_window->windowHandle();
    QTest::keyPress(window, Qt::Key_Left);
    for (int repeat = 0; repeat < 3; ++repeat)
        qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, {}, true);
    QTest::keyRelease(window, Qt::Key_Left);

    VerifyJudged(QStringLiteral("11"), QStringLiteral("lstdispari"), true);
}

// Keys pressed while a number is held neither judge it nor change it: the drop
// judges the number grabbed, once.
void tst_frmMain::keysDuringDragLeaveIt()
{
    Press(QStringLiteral("11"));
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(m_window->SelectedNumberText(), QStringLiteral("11"));
    Release(List("lstdispari"));

    VerifyJudged(QStringLiteral("11"), QStringLiteral("lstdispari"), true);
}

// A screen reader tells which keys sort the numbers.
void tst_frmMain::numeriDescribesItsKeys()
{
    QAccessibleInterface *numeri = QAccessible::queryAccessibleInterface(List("numeri"));
    QVERIFY(numeri);
    QCOMPARE(numeri->text(QAccessible::Description),
             QStringLiteral("Trascina ogni numero nella lista dei dispari o dei pari. Con la "
                            "tastiera: frecce su e giù per scegliere un numero, freccia sinistra "
                            "per metterlo tra i dispari, freccia destra per metterlo tra i pari, T "
                            "per sentire il tempo restante"));
}

void tst_frmMain::scoreSaidAfterEveryDrop_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("bin");
    QTest::addColumn<QString>("numberThen");
    QTest::addColumn<QString>("score");

    // A right drop leaves the next number current, a wrong one the same.
    QTest::newRow("right by key") << true << "10"
                                  << "lstpari"
                                  << "11"
                                  << "1";
    QTest::newRow("wrong by key") << true << "1"
                                  << "lstpari"
                                  << "1"
                                  << "-3";
    QTest::newRow("right by mouse") << false << "11"
                                    << "lstdispari"
                                    << "12"
                                    << "1";
    QTest::newRow("wrong by mouse") << false << "10"
                                    << "lstdispari"
                                    << "10"
                                    << "-3";
}

// After every judged drop, by the mouse or a key, the screen reader is given the
// new score: after the box, where there is one, once the list has the focus again.
void tst_frmMain::scoreSaidAfterEveryDrop()
{
    QFETCH(bool, byKey);
    QFETCH(QString, number);
    QFETCH(QString, bin);
    QFETCH(QString, numberThen);
    QFETCH(QString, score);

    const bool right = numberThen != number;
    QSignalSpy said(Voice(), &ScreenReaderVoice::said);
    qsizetype saidWhileShown = 0;
    if (!right)
        m_answers->Expect(DialogAnswers::ClickOk([&] { saidWhileShown = said.size(); }));
    if (byKey) {
        QTest::mouseClick(List("numeri")->viewport(), Qt::LeftButton, {}, EntryCentre(number));
        Key(bin == u"lstpari" ? Qt::Key_Right : Qt::Key_Left);
    } else {
        Drag(number, List(qPrintable(bin)));
    }
    QVERIFY(m_answers->AllAnswered());
    // As a window manager does once the box is gone.
    m_window->activateWindow();

    QTRY_COMPARE(Texts(said), QStringList {QStringLiteral("Punti realizzati: ") + score});
    QCOMPARE(saidWhileShown, 0);
    QCOMPARE(m_window->SelectedNumberText(), right ? QString() : number);
    QCOMPARE(List("numeri")->currentItem()->text(), numberThen);
}

// The key help is there when the window first takes the focus, and gone after the
// first box, so that it is not read again before every number.
void tst_frmMain::keysDescribedUntilFirstBox()
{
    QAccessibleInterface *numeri = QAccessible::queryAccessibleInterface(List("numeri"));
    QVERIFY(numeri->text(QAccessible::Description).startsWith(u"Trascina ogni numero"));

    m_answers->Expect(DialogAnswers::ClickOk());
    Drag(QStringLiteral("1"), List("lstpari"));
    QVERIFY(m_answers->AllAnswered());

    QCOMPARE(numeri->text(QAccessible::Description), QString());
    QCOMPARE(numeri->text(QAccessible::Name), QStringLiteral("Numeri da smistare"));
}

void tst_frmMain::timeLeftSaidOnT_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("said");

    QTest::newRow("at the start") << 0 << "Tempo restante: 5 minuti";
    QTest::newRow("a second later") << 1 << "Tempo restante: 4 minuti e 59 secondi";
}

// T on the list has the screen reader say the time left, as the clock shows it.
void tst_frmMain::timeLeftSaidOnT()
{
    QFETCH(int, ticks);
    QFETCH(QString, said);

    for (int i = 0; i < ticks; ++i)
        m_partita->Tick();
    QSignalSpy spoken(Voice(), &ScreenReaderVoice::said);
    Key(Qt::Key_T);

    QCOMPARE(Texts(spoken), QStringList {said});
    QCOMPARE(List("numeri")->count(), BatchSize);
}

void tst_frmMain::oneMinuteLeftSaidOnce_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("onExitButton");
    QTest::addColumn<QStringList>("said");

    const QStringList oneMinute {"Tempo restante: 1 minuto"};
    QTest::newRow("through one minute") << 1 << 2 << false << oneMinute;
    QTest::newRow("with the exit button focused") << 1 << 2 << true << oneMinute;
    QTest::newRow("at the start") << 5 << 0 << false << QStringList();
    QTest::newRow("under a minute") << 0 << 59 << false << QStringList();
}

// Unasked, the screen reader says the time left once, when one minute is left.
void tst_frmMain::oneMinuteLeftSaidOnce()
{
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(bool, onExitButton);
    QFETCH(QStringList, said);

    if (onExitButton)
        m_window->findChild<QWidget *>("cmdExit")->setFocus();
    m_partita->minutes = qint16(minutes);
    m_partita->seconds = float(seconds);
    m_partita->ticksLeft = qint16(minutes * 60 + seconds);
    QSignalSpy spoken(Voice(), &ScreenReaderVoice::said);
    for (int i = 0; i < 4; ++i) {
        // The events between two ticks, which come 999 ms apart.
        QCoreApplication::processEvents();
        m_partita->Tick();
    }

    QCOMPARE(Texts(spoken), said);
}

QTEST_MAIN(tst_frmMain)
#include "tst_frmmain.moc"
