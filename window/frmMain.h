// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FormLayout.h"
#include "game/GameWindow.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <vector>

class Partita;
class QDialog;
class QLabel;
class QListWidgetItem;
class ScreenReaderVoice;

// The game's one window: it shows what the game logic asks for and turns the
// player's actions and the tick into calls of the game's operations.
class frmMain : public QMainWindow, public GameWindow {
    Q_OBJECT

public:
    // When the controls are made: with the window, or once the first dialog the
    // game opens is on screen, so that the player sees that dialog sooner.
    enum class Finish { AtOnce, AfterFirstDialog };

    explicit frmMain(Finish finish = Finish::AtOnce, QWidget *parent = nullptr);
    ~frmMain() override;

    // Connects every event to its operation, then runs the start-up; whenLoaded is
    // called at its end, when the window may first show.
    void Load(Partita &partita, std::function<void()> whenLoaded);

    Reply<QString> AskText(const QString &prompt) override;
    Reply<> ShowMessage(const QString &prompt, MessageStyle style, const QString &title) override;
    void SetLabelText(GameLabel label, const QString &text) override;

    void AddNumber(const QString &text) override;
    void RemoveNumberAt(int index) override;
    int NumberCount() const override;
    int SelectedNumberIndex() const override;
    QString SelectedNumberText() const override;
    std::optional<qint32> SelectedNumberTag() const override;

    void AddToEven(const QString &text) override;
    void AddToOdd(const QString &text) override;

    void SetPictureVisible(int index, bool visible) override;
    void SetPictureBackColor(int index, RgbColor color) override;
    bool StartDrag(int pictureIndex) override;

    void SetNewNumbersVisible(bool visible) override;
    void SetTickEnabled(bool enabled) override;
    void SetStatusPanelText(int panel, const QString &text) override;
    void CenterOnScreen() override;
    RgbColor WindowBackColor() const override;
    QString ProgramFolder() const override;
    void EndProgram() override;

    void setVisible(bool visible) override;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *DialogParent();
    // Shows the dialog, modal, and calls whenAnswered with its result once it is answered.
    void OpenDialog(std::unique_ptr<QDialog> dialog, std::function<void(int result)> whenAnswered);
    // The controls, made whole at the first need.
    FormControls &Form();
    const FormControls &Form() const;
    // Runs an action on the controls now, or once they are made.
    void WithForm(std::function<void()> action);
    void ConnectTo(Partita &partita);
    QListWidgetItem *SelectedNumber() const;
    QLabel *PictureBox(int index) const;

    FormControls m_form;
    // The dialog on screen, owned here also while it stands alone.
    std::unique_ptr<QDialog> m_dialog;
    ScreenReaderVoice *m_voice = nullptr;
    bool m_made = false;
    std::vector<std::function<void()>> m_waitingForForm;
};
