#include "window/frmMain.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

// The window as it stands before the game starts: every control in its place,
// with its colours, font and text.
class tst_FormLayout : public QObject {
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void textsStayWithinTheirPlaces();
    void window();
    void statusBar();
};

void tst_FormLayout::controls_data()
{
    QTest::addColumn<QString>("name");
    // Autosized labels keep only their corner: they grow or shrink with their text.
    QTest::addColumn<QRect>("place");
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    // Labels only: the frame style of their border.
    QTest::addColumn<int>("frame");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QString>("text");

    const QColor none;
    const int sunken = QFrame::WinPanel | QFrame::Sunken;
    const int flat = QFrame::Box | QFrame::Plain;
    const int unframed = QFrame::NoFrame | QFrame::Plain;
    const auto row = [](const QString &name, QRect place, bool autoSize, QColor background,
                        QColor foreground, qreal points, bool bold, bool italic, int frame,
                        bool centred, const QString &text) {
        QTest::newRow(qPrintable(name)) << name << place << autoSize << background << foreground
                                        << points << bold << italic << frame << centred << text;
    };
    const auto list = [&](const char *name, QRect place, QRgb background, QRgb text, bool bold) {
        row(name, place, false, QColor(background), QColor(text), 30, bold, false, unframed, false,
            "");
    };
    const auto label = [&](const char *name, QRect place, bool autoSize, int frame, bool centred,
                           QRgb color, qreal points, bool bold, bool italic, const QString &text) {
        row(name, place, autoSize, none, QColor(color), points, bold, italic, frame, centred, text);
    };
    const auto button = [&](const char *name, QRect place, QRgb background, bool bold,
                            const char *text) {
        row(name, place, false, QColor(background), none, 8.25, bold, false, unframed, false, text);
    };
    const auto picture = [&](int index, QPoint place, QColor background) {
        row(QStringLiteral("picIcon%1").arg(index), QRect(place, QSize(32, 32)), false, background,
            none, 0, false, false, unframed, false, "");
    };

    list("numeri", {192, 80, 241, 372}, 0xC0FFFF, 0x000000, false);
    list("lstdispari", {8, 88, 181, 96}, 0xC000C0, 0xFFFFFF, true);
    list("lstpari", {440, 88, 181, 96}, 0x8080FF, 0xFFFFFF, true);

    label("Label3", {8, 32, 169, 49}, false, sunken, true, 0x000000, 12, true, false,
          "Inserisci i numeri dispari");
    label("Label2", {440, 200, 193, 49}, false, sunken, true, 0x000000, 12, true, false,
          "Inserisci solo i numeri pari");
    label("Label5", {208, 0, 201, 33}, false, flat, true, 0x0000FF, 18, false, false,
          "Tempo restante");
    label("tempo", {240, 32, 121, 41}, false, sunken, true, 0xFF0000, 13.5, false, false, "");
    label("Label4", {0, 304, 191, 33}, true, sunken, true, 0x000000, 18, true, true,
          "Punti realizzati");
    label("Lblpunteggio", {64, 352, 70, 29}, true, sunken, false, 0x0000FF, 15, true, false, "");
    label("Label6", {448, 328, 161, 41}, false, unframed, true, 0x0000FF, 13.5, true, false,
          "Sfidante attuale");
    label("lblnome1", {504, 376, 39, 24}, true, unframed, false, 0x008000, 13.5, true, false, "");
    label("Label12", {8, 504, 153, 25}, false, unframed, false, 0xC000C0, 18, false, false,
          QStringLiteral("Il record  è di "));
    label("lblnome", {160, 504, 66, 29}, true, unframed, false, 0x0000FF, 18, true, false, "nome");
    label("Label13", {496, 504, 97, 29}, true, unframed, false, 0xC000C0, 18, false, false,
          "con punti");
    label("lblpunti", {600, 504, 13, 29}, true, unframed, false, 0xC000C0, 18, false, false, "0");

    button("cmdExit", {504, 8, 121, 65}, 0xFFC080, true, "E&xit");
    button("Command2", {464, 424, 129, 65}, 0x00FF00, false, "Nuovi numeri");

    const QPoint boxes[] = {{152, 392}, {168, 24},  {80, 384},  {32, 16},   {112, 240}, {48, 496},
                            {384, 464}, {456, 376}, {488, 288}, {352, 512}, {216, 472}};
    for (int i = 0; i < 11; ++i) {
        // Boxes 3 and 8 take system colours, which vary with the platform.
        picture(i, boxes[i], i == 3 || i == 8 ? none : QColor(QRgb(0x00FFFF)));
    }
}

void tst_FormLayout::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(bool, autoSize);
    QFETCH(QColor, background);
    QFETCH(QColor, foreground);
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(int, frame);
    QFETCH(bool, centred);
    QFETCH(QString, text);

    frmMain window;
    auto *control = window.findChild<QWidget *>(name);
    QVERIFY(control);
    if (autoSize) {
        QCOMPARE(control->pos(), place.topLeft());
        QCOMPARE(control->size(), control->sizeHint());
    } else {
        QCOMPARE(control->geometry(), place);
    }

    const QPalette palette = control->palette();
    if (auto *list = qobject_cast<QListWidget *>(control)) {
        QCOMPARE(palette.color(QPalette::Base), background);
        QCOMPARE(palette.color(QPalette::Text), foreground);
        QCOMPARE(list->count(), 0);
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        QCOMPARE(palette.color(QPalette::Button), background);
        QCOMPARE(button->text(), text);
        QVERIFY(!button->icon().isNull());
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        // Picture boxes paint their background; labels are transparent.
        const bool pictureBox = name.startsWith("picIcon");
        QCOMPARE(label->autoFillBackground(), pictureBox);
        QCOMPARE(label->pixmap().isNull(), !pictureBox);
        if (background.isValid())
            QCOMPARE(palette.color(QPalette::Window), background);
        if (foreground.isValid())
            QCOMPARE(palette.color(QPalette::WindowText), foreground);
        QCOMPARE(label->frameStyle(), frame);
        QCOMPARE(label->alignment().testFlag(Qt::AlignHCenter), centred);
        QCOMPARE(label->text(), text);
        if (!pictureBox)
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    if (points > 0) {
        QCOMPARE(control->font().pointSizeF(), points);
        QCOMPARE(control->font().bold(), bold);
        QCOMPARE(control->font().italic(), italic);
        // Where MS Sans Serif is missing, a face of Arial's widths stands in for it.
        const QString face = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))
            ? QStringLiteral("MS Sans Serif")
            : QStringLiteral("Arial");
        QCOMPARE(control->font().families().value(0), face);
    }
}

void tst_FormLayout::textsStayWithinTheirPlaces()
{
    frmMain window;
    const auto geometry
        = [&window](const char *name) { return window.findChild<QWidget *>(name)->geometry(); };
    // Labels that size to their text grow to the right, towards the list.
    QVERIFY(geometry("Label4").right() < geometry("numeri").left());
    auto *label12 = window.findChild<QLabel *>("Label12");
    QVERIFY(label12->fontMetrics().horizontalAdvance(label12->text()) <= label12->width());
}

void tst_FormLayout::window()
{
    frmMain window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Smistanumi- Pari e Dispari"));
    QVERIFY(!window.windowIcon().isNull());
    QCOMPARE(window.WindowBackColor(), RgbColor(0x80FFFF));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    // The client area, status bar included, below the menu bar; the window cannot be resized.
    const int menuHeight = window.menuBar()->height();
    QCOMPARE(window.centralWidget()->size() + QSize(0, window.statusBar()->height()),
             QSize(632, 644));
    QCOMPARE(window.size(), QSize(632, 644 + menuHeight));
    QCOMPARE(window.minimumSize(), window.maximumSize());

    auto *copy = window.findChild<QMenu *>("copy");
    QVERIFY(copy);
    QVERIFY(window.menuBar()->actions().contains(copy->menuAction()));
    auto *via = window.findChild<QAction *>("via");
    QVERIFY(via);
    QVERIFY(copy->actions().contains(via));
    QVERIFY(!copy->title().isEmpty() && !via->text().isEmpty());
    QVERIFY(via->isEnabled() && via->shortcut().isEmpty());

    auto *timer = window.findChild<QTimer *>("Timer1");
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 999);
    QVERIFY(!timer->isActive());

    QVERIFY(window.findChild<QWidget *>("Command2")->isHidden());
    // Box 3 sits on box 2's right edge, where none of it shows.
    QCOMPARE(window.findChild<QWidget *>("picIcon3")->parentWidget(),
             window.findChild<QWidget *>("picIcon2"));
    QCOMPARE(window.findChild<QWidget *>("cmdExit")->toolTip(),
             QStringLiteral("Ti prego resta ancora, forse riuscirai a farmi uscire "));
}

void tst_FormLayout::statusBar()
{
    frmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *bar = window.findChild<QStatusBar *>("stbMain");
    QVERIFY(bar);
    QCOMPARE(bar->height(), 20);
    QCOMPARE(bar->width(), 632);
    QCOMPARE(bar->font().pointSizeF(), 8.25);

    const QList<QLabel *> labels = bar->findChildren<QLabel *>();
    const auto clock = std::find_if(labels.begin(), labels.end(), [](QLabel *label) {
        return QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$"))
            .match(label->text())
            .hasMatch();
    });
    QVERIFY(clock != labels.end());
    QCOMPARE((*clock)->width(), 96);
    const auto hint = std::find_if(labels.begin(), labels.end(), [](QLabel *label) {
        return label->text().startsWith("Usa il mouse");
    });
    QVERIFY(hint != labels.end());
    QCOMPARE((*hint)->text(),
             QStringLiteral("Usa il mouse (Drag & drop -Clicca sui numeri tieni premuto e "
                            "sposta il mouse su uno dei due pannelli a fianco)"));
    QVERIFY(std::any_of(labels.begin(), labels.end(),
                        [](QLabel *label) { return !label->pixmap().isNull(); }));
    // The second panel takes the rest of the bar.
    QVERIFY((*hint)->parentWidget()->width() > 632 - 96 - 20);

    window.SetStatusPanelText(2, QStringLiteral("altro"));
    QCOMPARE((*hint)->text(), QStringLiteral("altro"));
}

QTEST_MAIN(tst_FormLayout)
#include "tst_formlayout.moc"
