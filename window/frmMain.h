#pragma once

#include "FormLayout.h"
#include "game/GameWindow.h"

#include <QMainWindow>

class Partita;
class QLabel;
class QListWidgetItem;

// The game's one window: it shows what the game logic asks for and turns the
// player's actions and the tick into calls of the game's operations.
class frmMain : public QMainWindow, public GameWindow {
    Q_OBJECT

public:
    explicit frmMain(QWidget *parent = nullptr);

    // Connects every event to its operation, then runs the start-up before the window first shows.
    void Load(Partita &partita);

    QString AskText(const QString &prompt) override;
    void ShowMessage(const QString &prompt, MessageStyle style, const QString &title) override;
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

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QListWidgetItem *SelectedNumber() const;
    QLabel *PictureBox(int index) const;

    FormControls m_form;
};
