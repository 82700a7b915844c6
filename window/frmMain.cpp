// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "frmMain.h"

#include "AfterFirstPaint.h"
#include "CueFolder.h"
#include "GameDialog.h"
#include "NumberList.h"
#include "ScreenReaderVoice.h"
#include "SvgPixmap.h"
#include "game/Partita.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int TagRole = Qt::UserRole;

} // namespace

frmMain::frmMain(Finish finish, QWidget *parent)
    : QMainWindow(parent), m_form(BuildForm(*this)),
      m_voice(new ScreenReaderVoice(m_form.numeri, m_form.labels.value(QStringLiteral("tempo"))))
{
    setWindowTitle(QStringLiteral("Smistanumi- Pari e Dispari"));
    // The dialogs, whose parent the window is, show the same icon.
    setWindowIcon(SvgWindowIcon(QStringLiteral(":/assets/penguin.svg")));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (finish == Finish::AtOnce)
        FinishForm();
}

void frmMain::FinishForm()
{
    if (m_finished)
        return;
    m_finished = true;
    ::FinishForm(*this, m_form);
}

void frmMain::setVisible(bool visible)
{
    if (visible)
        FinishForm();
    QMainWindow::setVisible(visible);
}

int frmMain::RunDialog(QDialog &dialog)
{
    // A dialog cannot be used while the pointer is held by a drag.
    m_form.numeri->EndDrag();
    if (!m_finished)
        new AfterFirstPaint(&dialog, [this] { FinishForm(); });
    const int result = dialog.exec();
    // Whatever comes after a dialog may need the whole window.
    FinishForm();
    return result;
}

void frmMain::Load(Partita &partita)
{
    connect(m_form.Command2, &QToolButton::clicked, this, [&partita] { partita.NewNumbers(); });
    connect(m_form.numeri, &NumberList::mousePressed, this,
            [&partita] { partita.BeginNumberDrag(); });
    // A drop and an arrow key reach the game the same way.
    m_form.numeri->SetBins(m_form.lstdispari, m_form.lstpari);
    connect(m_form.numeri, &NumberList::droppedOnEven, this, [&partita] { partita.DropOnEven(); });
    connect(m_form.numeri, &NumberList::droppedOnOdd, this, [&partita] { partita.DropOnOdd(); });
    connect(m_form.cmdExit, &QToolButton::clicked, this, [&partita] { partita.ExitGame(); });
    connect(m_form.Timer1, &QTimer::timeout, this, [&partita] { partita.Tick(); });
    partita.StartUp();
    m_form.numeri->setFocus();
}

QString frmMain::AskText(const QString &prompt)
{
    GameDialog<QInputDialog> dialog(this);
    dialog.setWindowTitle(ProgramTitle);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    return RunDialog(dialog) == QDialog::Accepted ? dialog.textValue() : QString();
}

void frmMain::ShowMessage(const QString &prompt, MessageStyle style, const QString &title)
{
    GameDialog<QMessageBox> box(style == MsgCritical ? QMessageBox::Critical : QMessageBox::NoIcon,
                                title, prompt, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    RunDialog(box);
}

void frmMain::SetLabelText(GameLabel label, const QString &text)
{
    SetFormLabelText(m_form.labels.value(GameLabelName(label)), text);
    m_voice->LabelChanged(label, text);
}

void frmMain::AddNumber(const QString &text)
{
    auto *item = new QListWidgetItem(text);
    item->setData(TagRole, 0);
    m_form.numeri->addItem(item);
}

void frmMain::RemoveNumberAt(int index)
{
    delete m_form.numeri->takeItem(index);
    m_form.numeri->clearSelection();
}

int frmMain::NumberCount() const
{
    return m_form.numeri->count();
}

QListWidgetItem *frmMain::SelectedNumber() const
{
    const QList<QListWidgetItem *> selected = m_form.numeri->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

int frmMain::SelectedNumberIndex() const
{
    QListWidgetItem *item = SelectedNumber();
    return item ? m_form.numeri->row(item) : -1;
}

QString frmMain::SelectedNumberText() const
{
    QListWidgetItem *item = SelectedNumber();
    return item ? item->text() : QString();
}

std::optional<qint32> frmMain::SelectedNumberTag() const
{
    QListWidgetItem *item = SelectedNumber();
    if (!item)
        return std::nullopt;
    return item->data(TagRole).toInt();
}

void frmMain::AddToEven(const QString &text)
{
    m_form.lstpari->addItem(text);
}

void frmMain::AddToOdd(const QString &text)
{
    m_form.lstdispari->addItem(text);
}

QLabel *frmMain::PictureBox(int index) const
{
    return index >= 0 && index < PictureCount ? m_form.picIcon.at(index) : nullptr;
}

void frmMain::SetPictureVisible(int index, bool visible)
{
    if (QLabel *box = PictureBox(index))
        box->setVisible(visible);
}

void frmMain::SetPictureBackColor(int index, RgbColor color)
{
    if (QLabel *box = PictureBox(index)) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(color));
        box->setPalette(palette);
    }
}

bool frmMain::StartDrag(int pictureIndex)
{
    QLabel *box = PictureBox(pictureIndex);
    if (!box)
        return false;
    m_form.numeri->BeginDrag(DragCursor(box->pixmap()));
    return true;
}

void frmMain::SetNewNumbersVisible(bool visible)
{
    m_form.Command2->setVisible(visible);
}

void frmMain::SetTickEnabled(bool enabled)
{
    if (enabled)
        m_form.Timer1->start();
    else
        m_form.Timer1->stop();
}

void frmMain::SetStatusPanelText(int panel, const QString &text)
{
    // Panel 1 is a clock panel: it shows the time of day whatever text it is given.
    if (panel == 2)
        m_form.hint->setText(text);
}

void frmMain::CenterOnScreen()
{
    PlaceMidScreen(*this);
}

RgbColor frmMain::WindowBackColor() const
{
    return m_form.client->palette().color(QPalette::Window).rgb() & 0xFFFFFF;
}

QString frmMain::ProgramFolder() const
{
    return CueFolder();
}

void frmMain::EndProgram()
{
    close();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // Whether by the close box or by the game, the program stops here and saves nothing.
    m_form.Timer1->stop();
    m_form.numeri->EndDrag();
    event->accept();
    QCoreApplication::quit();
}
