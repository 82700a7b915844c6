// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "StartedGame.h"

#include "DialogAnswer.h"

#include <QDialog>
#include <QTest>

// Loads the game, then runs the event loop until the start-up callback has shown the window and it
// is exposed.
StartedGame::StartedGame(RandomSource &random)
    : partita(window, m_silence, random), m_answer(QDialog::staticMetaObject, AnswerDialog)
{
    bool started = false;
    window.Load(partita, [this, &started] {
        window.show();
        started = true;
    });
    // A timeout aborts here, so no late callback can write to the dead local flag.
    if (!QTest::qWaitFor([&started] { return started; }) || !QTest::qWaitForWindowExposed(&window))
        qFatal("The window never showed");
}
