// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FormLayout.h"

#include "NumberList.h"
#include "StatusClock.h"
#include "SvgPixmap.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTimer>
#include <QToolButton>

namespace {

// Positions and sizes are in twips, fifteen to a logical pixel.
constexpr int Pixels(int twips)
{
    return twips / 15;
}

struct Twips {
    int left, top, width, height;

    QRect Pixels() const
    {
        return QRect(::Pixels(left), ::Pixels(top), ::Pixels(width), ::Pixels(height));
    }
};

struct FontLook {
    qreal points;
    bool bold = false;
    bool italic = false;
};

constexpr QRgb Black = 0x000000;
constexpr QRgb White = 0xFFFFFF;

enum class Border { None, Flat, Sunken };

struct LabelLayout {
    const char *name;
    Twips place;
    Border border;
    Qt::Alignment alignment;
    bool autoSize;
    QRgb color;
    FontLook font;
    const char *text;
};

// clang-format off
const LabelLayout Labels[] = {
    {"Label3", {120, 480, 2535, 735}, Border::Sunken, Qt::AlignHCenter, false, Black, {12, true},
     "Inserisci i numeri dispari"},
    {"Label2", {6600, 3000, 2895, 735}, Border::Sunken, Qt::AlignHCenter, false, Black, {12, true},
     "Inserisci solo i numeri pari"},
    {"Label5", {3120, 0, 3015, 495}, Border::Flat, Qt::AlignHCenter, false, 0x0000FF, {18},
     "Tempo restante"},
    {"tempo", {3600, 480, 1815, 615}, Border::Sunken, Qt::AlignHCenter, false, 0xFF0000, {13.5}, ""},
    {"Label4", {0, 4560, 2865, 495}, Border::Sunken, Qt::AlignHCenter, true, Black, {18, true, true},
     "Punti realizzati"},
    {"Lblpunteggio", {960, 5280, 1050, 435}, Border::Sunken, Qt::AlignLeft, true, 0x0000FF, {15, true},
     ""},
    {"Label6", {6720, 4920, 2415, 615}, Border::None, Qt::AlignHCenter, false, 0x0000FF, {13.5, true},
     "Sfidante attuale"},
    {"lblnome1", {7560, 5640, 585, 360}, Border::None, Qt::AlignLeft, true, 0x008000, {13.5, true}, ""},
    {"Label12", {120, 7560, 2295, 375}, Border::None, Qt::AlignLeft, false, 0xC000C0, {18},
     "Il record  è di "},
    {"lblnome", {2400, 7560, 990, 435}, Border::None, Qt::AlignLeft, true, 0x0000FF, {18, true},
     "nome"},
    {"Label13", {7440, 7560, 1455, 435}, Border::None, Qt::AlignLeft, true, 0xC000C0, {18},
     "con punti"},
    {"lblpunti", {9000, 7560, 195, 435}, Border::None, Qt::AlignLeft, true, 0xC000C0, {18}, "0"},
};
// clang-format on

struct ListLayout {
    const char *name;
    Twips place;
    QRgb background;
    QRgb color;
    FontLook font;
    bool textOrder;
    // What a screen reader calls it: the three lists look alike to one.
    const char *accessibleName;
};

const ListLayout Numeri
    = {"numeri", {2880, 1200, 3615, 5580}, 0xC0FFFF, Black, {30}, true, "Numeri da smistare"};
const ListLayout Lstdispari
    = {"lstdispari", {120, 1320, 2715, 1440}, 0xC000C0, White, {30, true}, true, "Numeri dispari"};
const ListLayout Lstpari
    = {"lstpari", {6600, 1320, 2715, 1440}, 0x8080FF, White, {30, true}, false, "Numeri pari"};

struct ButtonLayout {
    const char *name;
    Twips place;
    QRgb background;
    FontLook font;
    const char *text;
    const char *accessibleName;
};

const ButtonLayout CmdExit
    = {"cmdExit", {7560, 120, 1815, 975}, 0xFFC080, {8.25, true}, "E&xit", "Esci"};
const ButtonLayout Command2
    = {"Command2", {6960, 6360, 1935, 975}, 0x00FF00, {8.25}, "Nuovi numeri", "Nuovi numeri"};

// The labels that say what another control holds, so that a screen reader ties them.
const struct {
    const char *caption;
    const char *control;
} Captions[] = {
    {"Label3", "lstdispari"},   {"Label2", "lstpari"},  {"Label5", "tempo"},
    {"Label4", "Lblpunteggio"}, {"Label6", "lblnome1"}, {"Label12", "lblnome"},
    {"Label13", "lblpunti"},
};

struct PictureLayout {
    int left, top;
    // The box it sits in, or -1 for the client area.
    int container = -1;
    // A system colour instead of the usual cyan background.
    QPalette::ColorRole systemColor = QPalette::NoRole;
};

const PictureLayout Pictures[PictureCount] = {
    {2280, 5880},
    {2520, 360},
    {1200, 5760},
    // On box 2's right edge, so none of it shows.
    {480, 240, 2, QPalette::Midlight},
    {1680, 3600},
    {720, 7440},
    {5760, 6960},
    {6840, 5640},
    {7320, 4320, -1, QPalette::Window},
    {5280, 7680},
    {3240, 7080},
};

constexpr QRgb PictureBackground = 0x00FFFF;
constexpr QSize PictureSize(32, 32);
constexpr QSize BannerSize(230, 40);
// What a button's raised edge takes on each side.
constexpr int ButtonBevel = 4;
constexpr int ClientWidth = 9480;
constexpr int ClientHeight = 9660;
constexpr int StatusBarHeight = 300;
constexpr int StatusPanelWidth = 1440;
constexpr QRgb WindowBackground = 0x80FFFF;

const char *const ExitTip = "Ti prego resta ancora, forse riuscirai a farmi uscire ";
const char *const NumeriDescription
    = "Trascina ogni numero nella lista dei dispari o dei pari. Con la tastiera: frecce su e giù "
      "per scegliere un numero, freccia sinistra per metterlo tra i dispari, freccia destra per "
      "metterlo tra i pari, T per sentire il tempo restante";
const char *const Hint
    = "Usa il mouse (Drag & drop -Clicca sui numeri tieni premuto e sposta il mouse su "
      "uno dei due pannelli a fianco)";

QFont FormFont(FontLook look)
{
    QFont font;
    // A face with Arial's widths keeps the texts within their labels, where a wider
    // sans-serif would spill over the list. "MS Sans Serif", the face the window was
    // first drawn in, is no help: on Windows it is a bitmap face that stops short of
    // the list's size, and under Wine a wider stand-in. The faces are asked for by
    // name, as the build lists them (cmake/LayoutFaces.cmake): fontconfig's aliases
    // from Arial to them lose to a generic family later in the list.
    static const QStringList families
        = QString::fromUtf8(SMISTANUMI_LAYOUT_FAMILIES ",sans-serif").split(u',');
    font.setFamilies(families);
    // Plasma's font settings name a style ("Regular") with the desktop's face, which
    // the font would take from the application's, and a style name wins over the
    // weight and slant asked for: the face is chosen by those alone.
    font.setStyleName(QString());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(look.points);
    font.setBold(look.bold);
    font.setItalic(look.italic);
    return font;
}

void SetColor(QWidget *widget, QPalette::ColorRole role, QColor color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

FormLabel *AddLabel(const LabelLayout &layout, QWidget *client)
{
    auto *label = new FormLabel(client);
    label->setObjectName(QLatin1String(layout.name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(FormFont(layout.font));
    SetColor(label, QPalette::WindowText, layout.color);
    label->setAlignment(layout.alignment);
    // The text starts right inside the border: Qt's usual indent for a framed label,
    // half an "x" down from its top, pushes a line of 18 points out at the bottom.
    label->setIndent(0);
    if (layout.border == Border::Flat)
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    else if (layout.border == Border::Sunken)
        label->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    label->SetAutoSize(layout.autoSize);
    label->setGeometry(layout.place.Pixels());
    label->setText(QString::fromUtf8(layout.text));
    return label;
}

template<typename List> List *AddList(const ListLayout &layout, QWidget *client)
{
    auto *list = new List(client);
    list->setObjectName(QLatin1String(layout.name));
    list->setAccessibleName(QString::fromUtf8(layout.accessibleName));
    list->setGeometry(layout.place.Pixels());
    list->setFont(FormFont(layout.font));
    SetColor(list, QPalette::Base, layout.background);
    SetColor(list, QPalette::Text, layout.color);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Sorting by display text goes by character code, as the game's text order does.
    list->setSortingEnabled(layout.textOrder);
    // The lists grow to tens of thousands of entries over a long game.
    list->setUniformItemSizes(true);
    return list;
}

QToolButton *AddButton(const ButtonLayout &layout, QStyle *flatStyle, QWidget *client)
{
    auto *button = new QToolButton(client);
    button->setObjectName(QLatin1String(layout.name));
    button->setAccessibleName(QString::fromUtf8(layout.accessibleName));
    button->setGeometry(layout.place.Pixels());
    button->setFont(FormFont(layout.font));
    // The whole palette follows the fixed face, its caption black, whatever the
    // desktop's colours; a style that paints the face flat shows it as it is.
    QPalette palette(layout.background);
    palette.setColor(QPalette::ButtonText, Black);
    button->setPalette(palette);
    if (flatStyle)
        button->setStyle(flatStyle);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setText(QString::fromUtf8(layout.text));
    return button;
}

void SetButtonPicture(QToolButton *button, const QPixmap &picture)
{
    button->setIcon(QIcon(picture));
    button->setIconSize(picture.deviceIndependentSize().toSize());
}

// The middle of a picture that is wider than the room for it, cut at both sides.
QPixmap MiddleOf(const QPixmap &picture, int width)
{
    const qreal ratio = picture.devicePixelRatio();
    const int cut = qRound((picture.deviceIndependentSize().width() - width) / 2 * ratio);
    QPixmap middle = picture.copy(cut, 0, qRound(width * ratio), picture.height());
    middle.setDevicePixelRatio(ratio);
    return middle;
}

std::array<QLabel *, PictureCount> AddPictures(QWidget *client)
{
    std::array<QLabel *, PictureCount> boxes {};
    for (int i = 0; i < PictureCount; ++i) {
        const PictureLayout &layout = Pictures[i];
        auto *box = new QLabel(layout.container < 0 ? client : boxes.at(layout.container));
        box->setObjectName(QStringLiteral("picIcon%1").arg(i));
        box->setAccessibleName(i == 0 ? QStringLiteral("Pesce angelo") : QStringLiteral("Pesce"));
        box->setGeometry(QRect(QPoint(Pixels(layout.left), Pixels(layout.top)), PictureSize));
        box->setAutoFillBackground(true);
        SetColor(box, QPalette::Window,
                 layout.systemColor == QPalette::NoRole
                     ? QColor(PictureBackground)
                     : QApplication::palette().color(layout.systemColor));
        boxes[i] = box;
    }
    return boxes;
}

void AddStatusBar(QMainWindow &window)
{
    QStatusBar *bar = window.statusBar();
    bar->setObjectName(QStringLiteral("stbMain"));
    bar->setAccessibleName(QStringLiteral("Barra di stato"));
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(Pixels(StatusBarHeight));
}

QPixmap ItalyPicture(qreal ratio)
{
    return SvgPixmap(QStringLiteral(":/assets/italy.svg"), QSize(16, 16), ratio);
}

void AddStatusPanels(QStatusBar *bar, FormControls &form, qreal ratio)
{
    bar->setFont(FormFont({8.25}));
    auto *clock = new StatusClock(bar);
    // Fixed in both directions, a new minute repaints the clock alone, not the whole bar.
    clock->setFixedSize(Pixels(StatusPanelWidth), clock->sizeHint().height());
    clock->setAccessibleDescription(QStringLiteral("Ora"));
    bar->addWidget(clock);

    auto *panel = new QWidget(bar);
    panel->setMinimumWidth(Pixels(StatusPanelWidth));
    auto *italy = new QLabel(panel);
    italy->setPixmap(ItalyPicture(ratio));
    italy->setAccessibleName(QStringLiteral("Italia"));
    auto *hint = new QLabel(QString::fromUtf8(Hint), panel);
    hint->setTextFormat(Qt::PlainText);
    // The hint is longer than the panel; it is cut rather than widening the window.
    hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    panel->setToolTip(hint->text());
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(2, 0, 0, 0);
    row->addWidget(italy);
    row->addWidget(hint, 1);
    bar->addWidget(panel, 1);
    form.hint = hint;
    form.italy = italy;
}

void AddMenu(QMainWindow &window)
{
    // A credit line and a postal line that name nobody real.
    QMenu *copy
        = window.menuBar()->addMenu(QStringLiteral("Smistanumi, fatto per chi impara i numeri"));
    copy->setObjectName(QStringLiteral("copy"));
    QAction *via = copy->addAction(QStringLiteral("Via dei Numeri Pari 2, Borgo dei Dispari"));
    via->setObjectName(QStringLiteral("via"));
}

} // namespace

QSize ClientAreaSize()
{
    return QSize(Pixels(ClientWidth), Pixels(ClientHeight));
}

FormControls BuildForm(QMainWindow &window)
{
    FormControls form;
    form.client = new QWidget(&window);
    form.client->setFixedSize(Pixels(ClientWidth), Pixels(ClientHeight - StatusBarHeight));
    form.client->setAutoFillBackground(true);
    SetColor(form.client, QPalette::Window, WindowBackground);
    window.setCentralWidget(form.client);

    // Labels are painted on the window itself, under every other control.
    for (const LabelLayout &layout : Labels)
        form.labels.insert(QLatin1String(layout.name), AddLabel(layout, form.client));
    // The first control that takes the focus, so it comes first in the tab order.
    form.numeri = AddList<NumberList>(Numeri, form.client);
    form.numeri->setAccessibleDescription(QString::fromUtf8(NumeriDescription));
    form.lstdispari = AddList<QListWidget>(Lstdispari, form.client);
    form.lstpari = AddList<QListWidget>(Lstpari, form.client);
    form.picIcon = AddPictures(form.client);

    for (const auto &[caption, control] : Captions) {
        QLabel *label = form.labels.value(QLatin1String(caption));
        auto *target = form.client->findChild<QWidget *>(QLatin1String(control));
        label->setBuddy(target);
        target->setAccessibleDescription(label->text().simplified());
    }

    QStyle *flatStyle = QStyleFactory::create(QStringLiteral("Windows"));
    if (flatStyle)
        flatStyle->setParent(&window);
    form.cmdExit = AddButton(CmdExit, flatStyle, form.client);
    form.cmdExit->setToolTip(QString::fromUtf8(ExitTip));
    form.Command2 = AddButton(Command2, flatStyle, form.client);
    form.Command2->hide();

    AddStatusBar(window);
    AddMenu(window);

    form.Timer1 = new QTimer(&window);
    form.Timer1->setObjectName(QStringLiteral("Timer1"));
    form.Timer1->setInterval(999);

    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Fixes the size now: the game centres the window before it first shows.
    window.layout()->activate();
    return form;
}

void FinishForm(QMainWindow &window, FormControls &form)
{
    for (FormLabel *label : std::as_const(form.labels))
        label->FitToText();
    RenderPictures(window, form);
    AddStatusPanels(window.statusBar(), form, window.devicePixelRatio());
}

void RenderPictures(QMainWindow &window, FormControls &form)
{
    const qreal ratio = window.devicePixelRatio();
    const QPixmap rendered = form.picIcon.at(0)->pixmap();
    if (!rendered.isNull() && rendered.devicePixelRatio() == ratio)
        return;
    const QPixmap fish = SvgPixmap(QStringLiteral(":/assets/fish.svg"), PictureSize, ratio);
    const QPixmap angelfish
        = SvgPixmap(QStringLiteral(":/assets/angelfish.svg"), PictureSize, ratio);
    for (int i = 0; i < PictureCount; ++i)
        form.picIcon.at(i)->setPixmap(i == 0 ? angelfish : fish);

    SetButtonPicture(form.cmdExit,
                     SvgPixmap(QStringLiteral(":/assets/noentry.svg"), PictureSize, ratio));
    const QPixmap banner = SvgPixmap(QStringLiteral(":/assets/banner.svg"), BannerSize, ratio);
    SetButtonPicture(form.Command2,
                     MiddleOf(banner, Pixels(Command2.place.width) - 2 * ButtonBevel));
    if (form.italy)
        form.italy->setPixmap(ItalyPicture(ratio));
}
