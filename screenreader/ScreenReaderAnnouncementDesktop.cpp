// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// News for a desktop's screen reader, through Qt's accessibility.

#include "ScreenReaderAnnouncement.h"

#include <QAccessible>
#include <QWidget>

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

#include <QAccessibleAnnouncementEvent>

void Announce(QWidget *from, const QString &text)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleAnnouncementEvent event(from, text);
    QAccessible::updateAccessibility(&event);
}

#else

#include <QAccessibleWidget>

namespace {

// Qt 6.4 has no announcement, but Orca says a notification when it shows: this
// one, never seen, carries the text as its name.
class SpokenNotice : public QWidget {
public:
    static SpokenNotice *Of(QWidget *window)
    {
        for (QObject *child : window->children()) {
            if (auto *notice = dynamic_cast<SpokenNotice *>(child))
                return notice;
        }
        return new SpokenNotice(window);
    }

    void Show(const QString &text)
    {
        setAccessibleName(text);
        QAccessibleEvent event(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&event);
    }

private:
    explicit SpokenNotice(QWidget *window) : QWidget(window)
    {
        static const bool installed = [] {
            QAccessible::installFactory([](const QString &,
                                           QObject *object) -> QAccessibleInterface * {
                auto *notice = dynamic_cast<SpokenNotice *>(object);
                return notice ? new QAccessibleWidget(notice, QAccessible::Notification) : nullptr;
            });
            return true;
        }();
        Q_UNUSED(installed);
        hide();
    }
};

} // namespace

void Announce(QWidget *from, const QString &text)
{
    if (QAccessible::isActive())
        SpokenNotice::Of(from->window())->Show(text);
}

#endif
