// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Programma.h"

#include <QCoreApplication>

namespace {

QString BesideProgram(const QString &fileName)
{
    return QCoreApplication::applicationDirPath() + u'/' + fileName;
}

} // namespace

Programma::Programma()
    : m_suoni(
        {BesideProgram(QStringLiteral("laser.wav")), BesideProgram(QStringLiteral("esplosi.wav"))}),
      m_window(frmMain::Finish::AfterFirstDialog), m_partita(m_window, m_suoni, m_random)
{
    // The desktop entry knows the program's windows by this name (StartupWMClass).
    QCoreApplication::setApplicationName(QStringLiteral("smistanumi"));
}

void Programma::Start()
{
    m_window.Load(m_partita);
    m_window.show();
}
