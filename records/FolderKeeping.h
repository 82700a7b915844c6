// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// What each system does to keep the record once a save has put it in place.

#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Has the system keep the record's folder, where a save flushed to the disk is not
// kept yet: a browser's files live in memory until the page has stored them in the
// browser's own storage, which answers later. whenKept is called once, with nothing
// when the record is kept, or with why not, in Italian.
void KeepSavedFolder(const QString &systemDir, std::function<void(QStringList failures)> whenKept);
