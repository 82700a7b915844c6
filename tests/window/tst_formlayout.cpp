// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/FormLayout.h"
#include "window/SvgPixmap.h"
#include "window/frmMain.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

// The window as it stands before the game starts: every control in its place,
// with its colours, font and text.
// What one window paints while it is watched, in the window's coordinates.
class PaintWatch : public QObject {
public:
    // Installed on the application, the filter sees the events of every widget, so paints of the
    // window's children are recorded too. Qt drops the filter when the watch is destroyed.
    explicit PaintWatch(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }

    // Grows from construction on and is never cleared, so what is to be left out must have been
    // painted before the watch is made.
    QRegion painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        // A paint event gives its region in the widget's own coordinates. Moving it by the
        // widget's place makes regions of different children comparable: (0, 0, 96, 20) in a child
        // at (10, 600) is stored as (10, 600, 96, 20).
        if (event->type() == QEvent::Paint && widget && widget->window() == m_window)
            painted += static_cast<QPaintEvent *>(event)->region().translated(
                widget->mapTo(m_window, QPoint(0, 0)));
        // Returning true would swallow the event, and the watched widgets would no longer paint.
        return false;
    }

private:
    QWidget *m_window;
};

// Qt Test runs initTestCase() once before the others, and calls each test that has a _data partner
// once for every row the partner adds. The tests build their own frmMain, so texts set in one do
// not reach the next.
class tst_FormLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void controls_data();
    void controls();
    void textsStayWithinTheirPlaces();
    void textsAreWhole_data();
    void textsAreWhole();
    void labelsKeepTheirLineHeight_data();
    void labelsKeepTheirLineHeight();
    void fixedFacesIgnoreADarkPalette();
    void accessibleNames_data();
    void accessibleNames();
    void focusMarkOnNumeri();
    void window();
    void statusBar();
};

// Faces drawn to Arial's widths, which the layout is made for.
const QStringList LayoutFaces
    = {"Liberation Sans", "Arimo", "Nimbus Sans", "Nimbus Sans L", "Arial"};

// The style of a face of the layout's families with the weight and slant given.
QString FaceStyle(bool bold, bool italic)
{
    if (bold)
        return italic ? QStringLiteral("Bold Italic") : QStringLiteral("Bold");
    return italic ? QStringLiteral("Italic") : QStringLiteral("Regular");
}

void tst_FormLayout::initTestCase()
{
    // A run under a desktop's platform theme checks that the theme is the one in use.
    const QString desktopFont = qEnvironmentVariable("SMISTANUMI_DESKTOP_FONT");
    if (!desktopFont.isEmpty()) {
        QCOMPARE(QFontInfo(QApplication::font()).family(), desktopFont);
        QCOMPARE(QApplication::palette().color(QPalette::Window).name(),
                 qEnvironmentVariable("SMISTANUMI_DESKTOP_WINDOW"));
    }

    // A run with one face alone among the candidates checks that the window finds it.
    const QString face = qEnvironmentVariable("SMISTANUMI_FACE");
    if (!face.isEmpty()) {
        frmMain window;
        const QFont font = window.findChild<QWidget *>("Label5")->font();
        QCOMPARE(QFontInfo(font).family().section(u'[', 0, 0).trimmed(), face);
    }
}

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

    // An invalid colour means that there is nothing to compare: controls() passes over it for
    // labels and picture boxes, and does not look at the foreground of buttons.
    const QColor none;
    const int sunken = QFrame::WinPanel | QFrame::Sunken;
    const int flat = QFrame::Box | QFrame::Plain;
    const int unframed = QFrame::NoFrame | QFrame::Plain;
    // The helpers below fill the columns that do not apply to their kind with placeholders. For
    // lists, frame, centred and text are not compared; for buttons, foreground, frame and centred
    // are not.
    const auto row = [](const QString &name, QRect place, bool autoSize, QColor background,
                        QColor foreground, qreal points, bool bold, bool italic, int frame,
                        bool centred, const QString &text) {
        QTest::newRow(qPrintable(name)) << name << place << autoSize << background << foreground
                                        << points << bold << italic << frame << centred << text;
    };
    // QColor built from a QRgb ignores the alpha byte, so 0xC0FFFF is an opaque colour with red
    // 0xC0, and the rows can leave alpha out.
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
    // Zero points makes controls() skip the font checks, since a picture box shows no text. Its
    // frame and empty text are still compared.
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
    // Autosized, so only the corner (0, 304) and the height 33 are compared, not the width 191.
    // The label ends at y 337, which leaves 15 px to Lblpunteggio at 352, the gap that
    // labelsKeepTheirLineHeight() checks.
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

    // Places are relative to the parent widget. Box 3 is a child of box 2, so its (32, 16) starts
    // just past the last column, 31, of a parent 32 px wide and is clipped away; the window test
    // checks that parentage.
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
        QCOMPARE(control->width(), control->sizeHint().width());
        QCOMPARE(control->height(), place.height());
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
        // fontconfig names the foundry after the family: "Nimbus Sans [urw]".
        const QFontInfo shown(control->font());
        const QString face = shown.family().section(u'[', 0, 0).trimmed();
        QVERIFY2(LayoutFaces.contains(face), qPrintable(face));
        // Bold and italic as asked, whatever style the desktop's own face names.
        QCOMPARE(shown.styleName(), FaceStyle(bold, italic));
    }
}

// Guards the places where one text could run into its neighbour when a face is wider than
// expected. QRect::right() is x + width - 1, so the strict comparisons still allow two controls to
// touch.
void tst_FormLayout::textsStayWithinTheirPlaces()
{
    frmMain window;
    const auto geometry
        = [&window](const char *name) { return window.findChild<QWidget *>(name)->geometry(); };
    // Labels that size to their text grow to the right, towards the list.
    QVERIFY(geometry("Label4").right() < geometry("numeri").left());
    // Label12 has a fixed width of 153, so a longer text would be cut rather than widen the label.
    // Its advance is therefore measured against the width.
    auto *label12 = window.findChild<QLabel *>("Label12");
    QVERIFY(label12->fontMetrics().horizontalAdvance(label12->text()) <= label12->width());
    // The record's name and points, at their longest usual, stay clear of the next text.
    window.SetLabelText(GameLabel::lblnome, QStringLiteral("Massimiliano\r\n"));
    window.SetLabelText(GameLabel::lblpunti, QStringLiteral("-999\r\n"));
    // lblnome starts at 160 and Label13 at 496, so the name may be at most 336 px wide. In the
    // same way Label13 has 104 px before lblpunti at 600.
    QVERIFY(geometry("lblnome").right() < geometry("Label13").left());
    QVERIFY(geometry("Label13").right() < geometry("lblpunti").left());
}

// The smallest rectangle, in device pixels, that holds every pixel of a picture
// within an area that has some ink.
QRect InkBounds(const QImage &image, const QRect &area)
{
    // Starts null, and uniting a null rectangle with a pixel gives that pixel, so an area with no
    // ink returns a null rectangle. The area must lie within the image and be given in device
    // pixels.
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// Takes the size in logical pixels. At a ratio of 2, a 70 x 29 label gets an image of 140 x 58
// pixels, while painters go on working in 70 x 29.
QImage TransparentCanvas(QSize size, qreal ratio)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels. Without the fill, InkBounds() could count leftovers as
    // ink.
    image.fill(Qt::transparent);
    return image;
}

void tst_FormLayout::textsAreWhole_data()
{
    QTest::addColumn<QString>("name");
    // What the game shows in it; a null text keeps the layout's.
    QTest::addColumn<QString>("text");

    for (const char *name : {"Label3", "Label2", "Label5", "Label4", "Label6", "Label12", "lblnome",
                             "Label13", "lblpunti"})
        QTest::newRow(name) << name << QString();
    QTest::newRow("tempo") << "tempo"
                           << "00:05:00";
    QTest::newRow("score, long") << "Lblpunteggio"
                                 << "-32768";
    // The two letters p reach below the baseline, so a label that is too low for its face loses
    // ink at the bottom edge.
    QTest::newRow("player, descenders") << "lblnome1"
                                        << "Giuseppe";
    // Record texts come with a line break at the end, which must not push the visible line out of
    // the label.
    QTest::newRow("record name, descenders") << "lblnome"
                                             << "Giuseppe\r\n";
    QTest::newRow("record points") << "lblpunti"
                                   << "-999\r\n";
}

// No label loses any part of its text at any edge, whichever face stands in: the
// ink it shows is all the ink of its lines drawn with room to spare.
void tst_FormLayout::textsAreWhole()
{
    QFETCH(QString, name);
    QFETCH(QString, text);

    frmMain window;
    auto *label = window.findChild<FormLabel *>(name);
    QVERIFY(label);
    // Null and empty differ here: only a null text leaves what the window put there.
    if (!text.isNull())
        label->ShowText(text);
    const qreal ratio = label->devicePixelRatioF();
    // The contents leave out the frame. Both the scan of the label and the size of the reference
    // drawing depend on this rectangle.
    const QRect contents = label->contentsRect();

    QImage shown = TransparentCanvas(label->size(), ratio);
    // DrawChildren alone leaves out DrawWindowBackground, so the canvas stays transparent where
    // the label draws nothing, and alpha above 0 means ink.
    label->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    // The border is drawn outside the contents.
    const QRect inside(contents.topLeft() * ratio, contents.size() * ratio);
    const QRect shownInk = InkBounds(shown, inside);

    // The same lines, broken at the same width, with a label's room on every side.
    QImage whole = TransparentCanvas(contents.size() * 3, ratio);
    QPainter painter(&whole);
    painter.setFont(label->font());
    // The reference must wrap just as the label does; a different line break would change the size
    // of the ink without any text being lost.
    const int wrap = label->wordWrap() ? Qt::TextWordWrap : 0;
    // The text goes into the middle cell of a canvas three times as wide and high. For contents of
    // 100 x 30 that is the cell at (100, 30) on 300 x 90, so ink that leaves the cell on any side
    // is still on the canvas, as TextDontClip lets it through.
    painter.drawText(QRect(QPoint(contents.width(), contents.height()), contents.size()),
                     int(label->alignment() & Qt::AlignHorizontal_Mask) | wrap | Qt::TextDontClip,
                     label->text());
    // Ends the painting before the image is read.
    painter.end();
    const QRect wholeInk = InkBounds(whole, whole.rect());

    // Two empty drawings would have equal sizes, so the comparison only means something once the
    // reference has ink.
    QVERIFY(!wholeInk.isEmpty());
    // Only sizes are compared, because the two drawings lie at different places. A label that cuts
    // one row off its descenders has ink one pixel lower in height than the reference.
    QCOMPARE(shownInk.size(), wholeInk.size());
}

void tst_FormLayout::labelsKeepTheirLineHeight_data()
{
    QTest::addColumn<GameLabel>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("line");

    // The rectangles have no width, since only their corner and height are read. The long and the
    // short score must both stay at (64, 352) and 29 px high.
    QTest::newRow("score, long") << GameLabel::Lblpunteggio << "-32768" << QRect(64, 352, 0, 29);
    QTest::newRow("score, short") << GameLabel::Lblpunteggio << "0" << QRect(64, 352, 0, 29);
    QTest::newRow("player") << GameLabel::lblnome1 << "Anna" << QRect(504, 376, 0, 24);
    QTest::newRow("record name") << GameLabel::lblnome << "Anna\r\n" << QRect(160, 504, 0, 29);
    QTest::newRow("record points") << GameLabel::lblpunti << "12\r\n" << QRect(600, 504, 0, 29);
    // Even without text the label keeps the height of a line instead of collapsing.
    QTest::newRow("empty record") << GameLabel::lblpunti << "" << QRect(600, 504, 0, 29);
}

// A label that sizes to its text changes only its width; its corner and line height stay.
void tst_FormLayout::labelsKeepTheirLineHeight()
{
    QFETCH(GameLabel, label);
    QFETCH(QString, text);
    QFETCH(QRect, line);

    frmMain window;
    // Sets the text through the window, as the game does, and then finds the same label by the
    // object name that GameLabelName() gives.
    window.SetLabelText(label, text);
    auto *shown = window.findChild<QLabel *>(GameLabelName(label));
    QCOMPARE(shown->pos(), line.topLeft());
    QCOMPARE(shown->height(), line.height());
    QCOMPARE(shown->width(), shown->sizeHint().width());
    // "Punti realizzati" and the score keep the layout's 15 px between them.
    QCOMPARE(window.findChild<QWidget *>("Lblpunteggio")->y()
                 - window.findChild<QWidget *>("Label4")->geometry().bottom() - 1,
             15);
}

// What a dark desktop palette makes of the window.
QPalette DarkPalette()
{
    // Qt derives the other colours from this button colour and picks light text for a dark one.
    // Base and Highlight are then set on top.
    QPalette dark(QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    return dark;
}

// Controls whose face the layout fixes look the same on a dark desktop as on a
// light one: flat faces of the layout's colour with black captions.
void tst_FormLayout::fixedFacesIgnoreADarkPalette()
{
    // Builds a new window at each call, so the picture shows the application palette in force at
    // that moment. Command2 starts hidden and is made visible first.
    const auto grab = [](const QString &name) {
        frmMain window;
        window.SetNewNumbersVisible(true);
        return window.findChild<QWidget *>(name)->grab().toImage();
    };
    // Kept so that the palette can be put back, as it is shared by the whole application and the
    // later tests.
    const QPalette light = QApplication::palette();
    QApplication::setPalette(DarkPalette());
    const QImage darkExit = grab("cmdExit");
    const QImage darkNew = grab("Command2");
    frmMain darkWindow;
    // The light palette must be back before the loop, or its grab(name) would be dark too and the
    // comparison would hold whatever the palette did.
    QApplication::setPalette(light);

    for (const auto &[name, dark, face] : {std::tuple("cmdExit", darkExit, QRgb(0xFFC080)),
                                           std::tuple("Command2", darkNew, QRgb(0x00FF00))}) {
        // The same control on the light desktop. The corner samples lie 3 px in from each edge, in
        // rows 3 and 61 for a button 65 px high, and the mask drops the alpha byte so that they
        // compare with the plain colour.
        const QImage image = grab(name);
        QCOMPARE(dark, image);
        // Flat: the same colour at the top and at the bottom, inside the raised edge.
        for (const QPoint at :
             {QPoint(3, 3), QPoint(3, image.height() - 4), QPoint(image.width() - 4, 3),
              QPoint(image.width() - 4, image.height() - 4)})
            QCOMPARE(image.pixel(at) & 0xFFFFFF, face);
        // The caption, in the strip under the picture, is drawn in black.
        QColor darkest = Qt::white;
        // For a height of 65 this scans rows 47 to 60, and it leaves out 4 px at each side so that
        // the dark lines of the raised edge are not taken for the caption.
        for (int y = image.height() - 18; y < image.height() - 4; ++y) {
            for (int x = 4; x < image.width() - 4; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.lightness() < darkest.lightness())
                    darkest = c;
            }
        }
        // Lightness runs from 0 to 255. Smoothed edges of letters are paler than black, so the
        // darkest pixel of the strip is judged, with a margin of 40.
        QVERIFY2(darkest.lightness() < 40, qPrintable(darkest.name()));
    }

    const QPalette numeri = darkWindow.findChild<QWidget *>("numeri")->palette();
    QCOMPARE(numeri.color(QPalette::Text), QColor(Qt::black));
    QCOMPARE(numeri.color(QPalette::Base), QColor(QRgb(0xC0FFFF)));
    for (const char *bin : {"lstpari", "lstdispari"})
        QCOMPARE(darkWindow.findChild<QWidget *>(bin)->palette().color(QPalette::Text),
                 QColor(Qt::white));
}

void tst_FormLayout::accessibleNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    // The label that says what the control holds, as a screen reader ties them.
    QTest::addColumn<QString>("caption");

    // An empty caption ends the test after the name, with no check of ties to a label.
    QTest::newRow("numeri") << "numeri"
                            << "Numeri da smistare"
                            << "";
    QTest::newRow("lstdispari") << "lstdispari"
                                << "Numeri dispari"
                                << "Label3";
    QTest::newRow("lstpari") << "lstpari"
                             << "Numeri pari"
                             << "Label2";
    QTest::newRow("cmdExit") << "cmdExit"
                             << "Esci"
                             << "";
    QTest::newRow("Command2") << "Command2"
                              << "Nuovi numeri"
                              << "";
    QTest::newRow("picIcon0") << "picIcon0"
                              << "Pesce angelo"
                              << "";
    QTest::newRow("picIcon5") << "picIcon5"
                              << "Pesce"
                              << "";
    // For a value the name to be read is the text now shown, set in accessibleNames(), and its
    // meaning comes from the caption.
    QTest::newRow("tempo") << "tempo"
                           << "00:04:58"
                           << "Label5";
    QTest::newRow("Lblpunteggio") << "Lblpunteggio"
                                  << "-3"
                                  << "Label4";
    QTest::newRow("lblnome1") << "lblnome1"
                              << "Anna"
                              << "Label6";
    // The window is given this name with a line break at the end; the expected name has none.
    QTest::newRow("lblnome") << "lblnome"
                             << "Giulia"
                             << "Label12";
    QTest::newRow("lblpunti") << "lblpunti"
                              << "12"
                              << "Label13";
    QTest::newRow("Label5") << "Label5"
                            << "Tempo restante"
                            << "";
    // An empty control name asks for the picture in the status bar, which is found by its pixmap
    // instead of by name.
    QTest::newRow("Italy") << ""
                           << "Italia"
                           << "";
}

// Every control has an Italian name a screen reader can say, the values are tied
// to the labels that say what they are, and no name ends in a record's line break.
void tst_FormLayout::accessibleNames()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, caption);

    frmMain window;
    // Every row sets all the values, so the rows can share one body, although a row reads at most
    // one of them.
    window.SetLabelText(GameLabel::tempo, QStringLiteral("00:04:58"));
    window.SetLabelText(GameLabel::Lblpunteggio, QStringLiteral("-3"));
    window.SetLabelText(GameLabel::lblnome1, QStringLiteral("Anna"));
    window.SetLabelText(GameLabel::lblnome, QStringLiteral("Giulia\r\n"));
    window.SetLabelText(GameLabel::lblpunti, QStringLiteral("12\r\n"));

    QWidget *widget = nullptr;
    if (control.isEmpty()) {
        const QList<QLabel *> inBar = window.statusBar()->findChildren<QLabel *>();
        const auto italy = std::find_if(inBar.begin(), inBar.end(),
                                        [](QLabel *label) { return !label->pixmap().isNull(); });
        // Must come before the iterator is used, since end() cannot be dereferenced.
        QVERIFY(italy != inBar.end());
        widget = *italy;
    } else {
        widget = window.findChild<QWidget *>(control);
    }
    QVERIFY(widget);
    // Qt's accessibility cache owns the interface, so it is not deleted here.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);

    if (caption.isEmpty())
        return;
    QAccessibleInterface *label
        = QAccessible::queryAccessibleInterface(window.findChild<QLabel *>(caption));
    // The tie is read from the label's side here and from the control's side below. One relation
    // each means that a label names a single control and a control has a single label.
    const auto labelled = label->relations(QAccessible::Labelled);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.first().first->object(), widget);
    // Qt's lists report no labels of their own; the description, read after the
    // name, still says what the control holds.
    QCOMPARE(accessible->text(QAccessible::Description),
             label->text(QAccessible::Name).simplified());
    if (!qobject_cast<QListWidget *>(widget)) {
        const auto labels = accessible->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first, label);
    }
}

// The list that holds the keyboard focus shows a mark while it has it.
void tst_FormLayout::focusMarkOnNumeri()
{
    frmMain window;
    window.show();
    window.activateWindow();
    // Qt gives the keyboard focus only to widgets of the active window, so without this wait
    // hasFocus() could stay false.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *numeri = window.findChild<QListWidget *>("numeri");
    // Counts the rows whose leftmost pixel is dark, each comparison adding 0 or 1. The list's
    // background 0xC0FFFF has a lightness of about 223, far above the limit of 60, so it is not
    // counted.
    const auto markPixels = [numeri] {
        const QImage image = numeri->viewport()->grab().toImage();
        int marked = 0;
        for (int y = 0; y < image.height(); ++y)
            marked += image.pixelColor(0, y).lightness() < 60;
        return marked;
    };

    numeri->setFocus();
    QTRY_VERIFY(numeri->hasFocus());
    // A quarter of the height leaves room for a mark with gaps: a dotted line with every other
    // pixel dark gives about half. With a viewport 372 px high, more than 93 rows must be dark.
    QVERIFY(markPixels() > numeri->viewport()->height() / 4);
    window.findChild<QWidget *>("cmdExit")->setFocus();
    QTRY_VERIFY(!numeri->hasFocus());
    // Zero also shows that nothing else in that column is dark, so the pixels counted before
    // belonged to the mark alone.
    QCOMPARE(markPixels(), 0);
}

void tst_FormLayout::window()
{
    frmMain window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Smistanumi- Pari e Dispari"));
    // The penguin at every size a window manager asks for, in the SVG's colours.
    const QIcon icon = window.windowIcon();
    // The comparison covers the order too, so the sizes must be reported from the smallest to the
    // largest.
    QCOMPARE(icon.availableSizes(), QList<QSize>({{16, 16}, {32, 32}, {64, 64}, {128, 128}}));
    const QImage drawn
        = SvgPixmap(QStringLiteral(":/assets/penguin.svg"), QSize(64, 64), 1).toImage();
    const QImage shown = icon.pixmap(64).toImage();
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Each channel, alpha included, may differ by up to 8: 250 against 243 passes, 250
            // against 241 does not. The message gives the pixel and both colours as eight hex
            // digits, alpha first.
            const QRgb want = drawn.pixel(x, y), got = shown.pixel(x, y);
            QVERIFY2(qAbs(qRed(want) - qRed(got)) <= 8 && qAbs(qGreen(want) - qGreen(got)) <= 8
                         && qAbs(qBlue(want) - qBlue(got)) <= 8
                         && qAbs(qAlpha(want) - qAlpha(got)) <= 8,
                     qPrintable(QStringLiteral("%1,%2: #%3 against #%4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(got, 8, 16, QLatin1Char('0'))
                                    .arg(want, 8, 16, QLatin1Char('0'))));
        }
    }
    QCOMPARE(window.WindowBackColor(), RgbColor(0x80FFFF));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    // The client area, status bar included, below the menu bar; the window cannot be resized.
    const int menuHeight = window.menuBar()->height();
    // The status bar is 20 px high, as statusBar() checks, which leaves 632 x 624 for the central
    // widget.
    QCOMPARE(window.centralWidget()->size() + QSize(0, window.statusBar()->height()),
             QSize(632, 644));
    // The menu bar's height depends on style and font, so it is measured and added rather than
    // written as a number.
    QCOMPARE(window.size(), QSize(632, 644 + menuHeight));
    // Equal limits are what keep the window from being resized.
    QCOMPARE(window.minimumSize(), window.maximumSize());

    auto *copy = window.findChild<QMenu *>("copy");
    QVERIFY(copy);
    // The menu must hang in the menu bar and the action in the menu; finding them as children of
    // the window would not prove that the player can reach them.
    QVERIFY(window.menuBar()->actions().contains(copy->menuAction()));
    auto *via = window.findChild<QAction *>("via");
    QVERIFY(via);
    QVERIFY(copy->actions().contains(via));
    QVERIFY(!copy->title().isEmpty() && !via->text().isEmpty());
    QVERIFY(via->isEnabled() && via->shortcut().isEmpty());

    auto *timer = window.findChild<QTimer *>("Timer1");
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 999);
    // The countdown must not run before a game starts.
    QVERIFY(!timer->isActive());

    // The window is never shown in this test, so isVisible() would be false for every control.
    // isHidden() is true only for one that is itself hidden.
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
    // The bar's layout has its final sizes only once the window is on screen, and the repaint
    // check below needs a window that really paints.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *bar = window.findChild<QStatusBar *>("stbMain");
    QVERIFY(bar);
    QCOMPARE(bar->height(), 20);
    QCOMPARE(bar->width(), 632);
    QCOMPARE(bar->font().pointSizeF(), 8.25);

    const QList<QLabel *> labels = bar->findChildren<QLabel *>();
    // The labels are told apart by what they show: the clock is the one whose whole text is two
    // digits, a colon and two digits.
    const auto clock = std::find_if(labels.begin(), labels.end(), [](QLabel *label) {
        return QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$"))
            .match(label->text())
            .hasMatch();
    });
    QVERIFY(clock != labels.end());
    // The clock takes 96 of the bar's 632 px. The check on the hint's panel allows 20 more for the
    // rest, so that panel must be wider than 516.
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

    // A new minute repaints the clock alone, not the bar around it.
    QCoreApplication::processEvents();
    // Made only after the pending events have run, because the window's first full paint would
    // otherwise be counted as part of the clock's repaint.
    PaintWatch watch(&window);
    (*clock)->setText(QStringLiteral("12:34"));
    // Mapped to the window, as the regions in the watch are, so that the two can be subtracted.
    const QRect clockPlace((*clock)->mapTo(&window, QPoint(0, 0)), (*clock)->size());
    QTRY_VERIFY(watch.painted.intersects(clockPlace));
    // Lets paints that are still queued arrive before the region is judged; one beside the clock
    // could come after the clock's own.
    QCoreApplication::processEvents();
    // Whatever remains after the clock's rectangle is taken away was painted outside it, so the
    // rest must be empty.
    QCOMPARE(watch.painted - clockPlace, QRegion());

    // Panel 2 is the one with the hint, and its label is reused: the pointer found above shows the
    // new text.
    window.SetStatusPanelText(2, QStringLiteral("altro"));
    QCOMPARE((*hint)->text(), QStringLiteral("altro"));
}

// Creates a QApplication, which the widgets, palettes and fonts above need, before it runs the
// tests.
QTEST_MAIN(tst_FormLayout)
#include "tst_formlayout.moc"
