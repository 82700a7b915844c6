// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DialogAnswers.h"
#include "window/frmMain.h"

#include <QLabel>
#include <QStatusBar>
#include <QtTest>

// A window that makes its controls once its first dialog is on screen has none
// before, keeps what the game set before then, and is whole once that dialog
// is done, whichever kind it was.
class tst_LightStart : public QObject {
    Q_OBJECT

private slots:
    void noControlsBeforeTheFirstDialog();
    void keepsWhatWasSetBeforeTheFirstDialog();
    void wholeAfterTheFirstDialog_data();
    void wholeAfterTheFirstDialog();
    void dialogsStandAloneUntilTheWindowShows_data();
    void dialogsStandAloneUntilTheWindowShows();
};

void tst_LightStart::noControlsBeforeTheFirstDialog()
{
    frmMain light(frmMain::Finish::AfterFirstDialog);
    QVERIFY(!light.findChild<QLabel *>("picIcon0"));
    QVERIFY(!light.findChild<QTimer *>("Timer1"));
}

void tst_LightStart::keepsWhatWasSetBeforeTheFirstDialog()
{
    frmMain window(frmMain::Finish::AfterFirstDialog);
    // As the game's start-up does, and then the other way for the tick.
    for (int i = 1; i < PictureCount; ++i)
        window.SetPictureVisible(i, false);
    window.SetTickEnabled(false);
    window.SetTickEnabled(true);
    DialogAnswers answers;
    answers.Expect(DialogAnswers::Type(QStringLiteral("Anna")));
    window.AskText(QStringLiteral("Come ti chiami?"));
    QVERIFY(answers.AllAnswered());

    QVERIFY(!window.findChild<QLabel *>("picIcon0")->isHidden());
    for (int i = 1; i < PictureCount; ++i)
        QVERIFY(window.findChild<QLabel *>(QStringLiteral("picIcon%1").arg(i))->isHidden());
    QVERIFY(window.findChild<QTimer *>("Timer1")->isActive());
}

void tst_LightStart::wholeAfterTheFirstDialog_data()
{
    QTest::addColumn<bool>("asking");

    QTest::newRow("name dialog") << true;
    QTest::newRow("message") << false;
}

void tst_LightStart::wholeAfterTheFirstDialog()
{
    QFETCH(bool, asking);

    frmMain window(frmMain::Finish::AfterFirstDialog);
    DialogAnswers answers;
    answers.Expect(asking ? DialogAnswers::Type(QStringLiteral("Anna")) : DialogAnswers::ClickOk());
    if (asking)
        window.AskText(QStringLiteral("Come ti chiami?"));
    else
        window.ShowMessage(QStringLiteral("Hai sbagliato"), MsgCritical, ProgramTitle);
    QVERIFY(answers.AllAnswered());

    const frmMain whole;
    for (const char *name : {"picIcon0", "picIcon5", "lblnome", "Label4", "cmdExit", "Command2"}) {
        auto *light = window.findChild<QWidget *>(name);
        auto *reference = whole.findChild<QWidget *>(name);
        QCOMPARE(light->geometry(), reference->geometry());
        if (auto *label = qobject_cast<QLabel *>(light))
            QCOMPARE(label->pixmap().isNull(),
                     qobject_cast<QLabel *>(reference)->pixmap().isNull());
        else
            QVERIFY(!qobject_cast<QAbstractButton *>(light)->icon().isNull());
    }
    QCOMPARE(window.statusBar()->findChildren<QLabel *>().size(),
             whole.statusBar()->findChildren<QLabel *>().size());
}

void tst_LightStart::dialogsStandAloneUntilTheWindowShows_data()
{
    QTest::addColumn<bool>("windowShown");

    QTest::newRow("before the window shows") << false;
    QTest::newRow("once it shows") << true;
}

// A dialog whose parent is a window not yet shown makes that window on the display
// server before it can show itself; the name dialog would wait for that.
void tst_LightStart::dialogsStandAloneUntilTheWindowShows()
{
    QFETCH(bool, windowShown);

    frmMain window(frmMain::Finish::AfterFirstDialog);
    if (windowShown)
        window.setVisible(true);
    struct Seen {
        QWidget *parent;
        bool windowMade;
        qint64 icon;
    };
    std::vector<Seen> seen;
    DialogAnswers answers;
    for (int box = 0; box < 2; ++box) {
        answers.Expect([&](QWidget *dialog) {
            seen.push_back({dialog->parentWidget(), window.testAttribute(Qt::WA_WState_Created),
                            dialog->windowIcon().cacheKey()});
            dialog->close();
        });
    }
    window.AskText(QStringLiteral("Come ti chiami?"));
    QTRY_COMPARE(seen.size(), 1u);
    window.ShowMessage(QStringLiteral("Hai sbagliato"), MsgCritical, ProgramTitle);
    QVERIFY(answers.AllAnswered());
    for (const Seen &dialog : seen) {
        QCOMPARE(dialog.parent, windowShown ? &window : nullptr);
        QCOMPARE(dialog.windowMade, windowShown);
        QCOMPARE(dialog.icon, window.windowIcon().cacheKey());
    }
}

QTEST_MAIN(tst_LightStart)
#include "tst_lightstart.moc"
