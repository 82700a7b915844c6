// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "frmMain.h"

#include "AfterFirstPaint.h"
#include "GameDialog.h"
#include "NumberList.h"
#include "PageFit.h"
#include "WindowIcon.h"
#include "game/Partita.h"
#include "screenreader/ScreenReaderMessageBox.h"
#include "screenreader/ScreenReaderVoice.h"
#include "sound/CueFolder.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace {

constexpr int TagRole = Qt::UserRole;

} // namespace

frmMain::frmMain(Finish finish, QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Smistanumi- Pari e Dispari"));
    // Its dialogs show the same icon (RunDialog).
    setWindowIcon(WindowIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    FitToPage(*this);
    if (finish == Finish::AtOnce)
        Form();
}

frmMain::~frmMain() = default;

FormControls &frmMain::Form()
{
    if (m_made)
        return m_form;
    m_made = true;
    m_form = BuildForm(*this);
    FinishForm(*this, m_form);
    m_voice = new ScreenReaderVoice(m_form.numeri, m_form.labels.value(QStringLiteral("tempo")));
    connect(m_form.numeri, &NumberList::timeLeftAsked, m_voice, &ScreenReaderVoice::SayTimeLeft);
    for (const std::function<void()> &action : std::exchange(m_waitingForForm, {}))
        action();
    return m_form;
}

const FormControls &frmMain::Form() const
{
    // Made on first need, a getter's too: the controls are there for every caller.
    return const_cast<frmMain *>(this)->Form();
}

void frmMain::WithForm(std::function<void()> action)
{
    if (m_made)
        action();
    else
        m_waitingForForm.push_back(std::move(action));
}

void frmMain::setVisible(bool visible)
{
    if (visible)
        Form();
    QMainWindow::setVisible(visible);
}

QWidget *frmMain::DialogParent()
{
    // Before the window shows, its dialogs stand alone: as their parent it would be
    // made on the display server first, and the first dialog would wait for that.
    return isVisible() ? this : nullptr;
}

void frmMain::OpenDialog(std::unique_ptr<QDialog> dialog,
                         std::function<void(int result)> whenAnswered)
{
    if (!dialog->parentWidget())
        dialog->setWindowIcon(windowIcon());
    // A dialog cannot be used while the pointer is held by a drag.
    if (m_made)
        m_form.numeri->EndDrag();
    else
        new AfterFirstPaint(dialog.get(), [this] { Form(); });
    // Once: a dialog closed twice over finishes twice, and by the second time the
    // answer may have opened the next dialog, which must stay.
    connect(
        dialog.get(), &QDialog::finished, this,
        [this, whenAnswered](int result) {
            // Whatever comes after a dialog may need the whole window.
            Form();
            // The answer may open the next dialog at once; this one goes once its signal is
            // through.
            m_dialog.release()->deleteLater();
            whenAnswered(result);
        },
        Qt::SingleShotConnection);
    m_dialog = std::move(dialog);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->show();
}

void frmMain::Load(Partita &partita, std::function<void()> whenLoaded)
{
    WithForm([this, &partita] { ConnectTo(partita); });
    partita.StartUp([this, whenLoaded = std::move(whenLoaded)] {
        WithForm([this] { m_form.numeri->setFocus(); });
        whenLoaded();
    });
}

void frmMain::ConnectTo(Partita &partita)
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
}

Reply<QString> frmMain::AskText(const QString &prompt)
{
    auto dialog = std::make_unique<GameDialog<QInputDialog>>(DialogParent());
    dialog->setWindowTitle(ProgramTitle);
    dialog->setLabelText(prompt);
    dialog->setInputMode(QInputDialog::TextInput);
    QInputDialog *input = dialog.get();
    Reply<QString> reply;
    OpenDialog(std::move(dialog), [input, reply](int result) {
        reply.Give(result == QDialog::Accepted ? input->textValue() : QString());
    });
    return reply;
}

Reply<> frmMain::ShowMessage(const QString &prompt, MessageStyle style, const QString &title)
{
    auto box = std::make_unique<GameDialog<QMessageBox>>(
        style == MsgCritical ? QMessageBox::Critical : QMessageBox::NoIcon, title, prompt,
        QMessageBox::Ok, DialogParent());
    box->setTextFormat(Qt::PlainText);
    DescribeForScreenReader(*box, prompt);
    Reply<> reply;
    OpenDialog(std::move(box), [reply](int) { reply.Give(); });
    return reply;
}

void frmMain::SetLabelText(GameLabel label, const QString &text)
{
    Form().labels.value(GameLabelName(label))->ShowText(text);
    m_voice->LabelChanged(label, text);
}

void frmMain::AddNumber(const QString &text)
{
    auto *item = new QListWidgetItem(text);
    item->setData(TagRole, 0);
    Form().numeri->addItem(item);
}

void frmMain::RemoveNumberAt(int index)
{
    delete Form().numeri->takeItem(index);
    Form().numeri->clearSelection();
}

int frmMain::NumberCount() const
{
    return Form().numeri->count();
}

QListWidgetItem *frmMain::SelectedNumber() const
{
    const QList<QListWidgetItem *> selected = Form().numeri->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

int frmMain::SelectedNumberIndex() const
{
    QListWidgetItem *item = SelectedNumber();
    return item ? Form().numeri->row(item) : -1;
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
    Form().lstpari->addItem(text);
}

void frmMain::AddToOdd(const QString &text)
{
    Form().lstdispari->addItem(text);
}

QLabel *frmMain::PictureBox(int index) const
{
    return index >= 0 && index < PictureCount ? Form().picIcon.at(index) : nullptr;
}

void frmMain::SetPictureVisible(int index, bool visible)
{
    // The game hides the pictures before its first dialog, which does not wait for them.
    if (!m_made) {
        WithForm([this, index, visible] { SetPictureVisible(index, visible); });
        return;
    }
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
    Form().numeri->BeginDrag(DragCursor(box->pixmap()));
    return true;
}

void frmMain::SetNewNumbersVisible(bool visible)
{
    Form().Command2->setVisible(visible);
}

void frmMain::SetTickEnabled(bool enabled)
{
    // The game stops the tick before its first dialog, which does not wait for the timer.
    if (!m_made) {
        WithForm([this, enabled] { SetTickEnabled(enabled); });
        return;
    }
    if (enabled)
        m_form.Timer1->start();
    else
        m_form.Timer1->stop();
}

void frmMain::SetStatusPanelText(int panel, const QString &text)
{
    // Panel 1 is a clock panel: it shows the time of day whatever text it is given.
    if (panel == 2)
        Form().hint->setText(text);
}

void frmMain::CenterOnScreen()
{
    // Centred at its final size, which the controls give it.
    Form();
    PlaceMidScreen(*this);
}

RgbColor frmMain::WindowBackColor() const
{
    return Form().client->palette().color(QPalette::Window).rgb() & 0xFFFFFF;
}

QString frmMain::ProgramFolder() const
{
    return CueFolder();
}

void frmMain::EndProgram()
{
    close();
}

bool frmMain::event(QEvent *event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // Qt 6.6 and later tell a window that its device pixels have changed size, as they do
    // when a page fits the game anew; Qt 6.4 tells its widgets nothing.
    if (event->type() == QEvent::DevicePixelRatioChange && m_made)
        RenderPictures(*this, m_form);
#endif
    return QMainWindow::event(event);
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // Whether by the close box or by the game, the program stops here and saves nothing.
    if (m_made) {
        m_form.Timer1->stop();
        m_form.numeri->EndDrag();
    }
    event->accept();
    QCoreApplication::quit();
}
