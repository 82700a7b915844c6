// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NoDisplayWatch.h"

#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

struct HeldMessage {
    QtMsgType type;
    // Qt's own literals, which live as long as the program.
    const char *file;
    int line;
    const char *function;
    const char *category;
    QString text;
};

// Qt may start threads of its own while the application is made.
std::mutex heldMutex;
QList<HeldMessage> held;

void Hold(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        std::fputs(qPrintable(NoDisplayWatch::Sentence() + u'\n'), stderr);
        // The application is half made and cannot be taken apart; nothing is
        // saved yet, and there is nothing to save.
        std::_Exit(EXIT_FAILURE);
    }
    const std::lock_guard lock(heldMutex);
    held.append({type, context.file, context.line, context.function, context.category, text});
}

} // namespace

NoDisplayWatch::NoDisplayWatch()
{
    qInstallMessageHandler(Hold);
}

NoDisplayWatch::~NoDisplayWatch()
{
    qInstallMessageHandler(nullptr);
    const std::lock_guard lock(heldMutex);
    for (const HeldMessage &message : std::as_const(held)) {
        const QMessageLogContext context(message.file, message.line, message.function,
                                         message.category);
        qt_message_output(message.type, context, message.text);
    }
    held.clear();
}

QString NoDisplayWatch::Sentence()
{
    QStringList displays;
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const QString display = qEnvironmentVariable(name);
        if (!display.isEmpty())
            displays.append(QStringLiteral("lo schermo %1 (%2)").arg(display, QLatin1String(name)));
    }
    const QString opening = QStringLiteral("Smistanumi non può aprire la sua finestra: ");
    if (displays.isEmpty())
        return opening + QStringLiteral("nessuno schermo è indicato in DISPLAY o WAYLAND_DISPLAY.");
    if (displays.size() == 1)
        return opening + displays.first() + QStringLiteral(" non risponde.");
    return opening + QStringLiteral("né ") + displays.join(QStringLiteral(" né "))
        + QStringLiteral(" rispondono.");
}
