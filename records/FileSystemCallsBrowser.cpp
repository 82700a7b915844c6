// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// In a browser, the one file call that differs from POSIX: keeping the record.

#include "FolderKeeping.h"
#include "RecordFiles.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <map>
#include <string>
#include <utility>

namespace {

// The keepings the page has not answered yet, by the number it answers with.
std::map<int, std::function<void(QStringList)>> &Waiting()
{
    static std::map<int, std::function<void(QStringList)>> waiting;
    return waiting;
}

// Why the browser did not keep the record, from what the page says of its error.
QString BrowserFailureText(const std::string &failure)
{
    if (failure == "full")
        return QStringLiteral("Lo spazio del browser per questo sito è esaurito");
    if (failure == "refused")
        return QStringLiteral("Il browser non permette a questo sito di conservare dati");
    // Rare enough that no player should meet it; the browser's own words are what
    // a helper would search for.
    return QStringLiteral("Errore del browser: %1").arg(QString::fromStdString(failure));
}

// The page's answer: an empty failure when the record is kept.
void RecordKept(int keeping, const std::string &failure)
{
    const auto found = Waiting().find(keeping);
    if (found == Waiting().end())
        return;
    const std::function<void(QStringList)> whenKept = std::move(found->second);
    Waiting().erase(found);
    whenKept(failure.empty() ? QStringList() : QStringList {BrowserFailureText(failure)});
}

} // namespace

EMSCRIPTEN_BINDINGS(smistanumi_records)
{
    emscripten::function("smistanumiRecordKept", &RecordKept);
}

// The files live in memory; the page stores the pair in the browser's IndexedDB
// and answers once the browser has committed it or refused it
// (packaging/web/record-folder.js).
void KeepSavedFolder(const QString &systemDir, std::function<void(QStringList failures)> whenKept)
{
    static int lastKeeping = 0;
    const int keeping = ++lastKeeping;
    Waiting().emplace(keeping, std::move(whenKept));
    emscripten::val::module_property("smistanumiKeepRecord")(
        RecordPointsPath(systemDir).toStdString(), RecordNamePath(systemDir).toStdString(),
        keeping);
}
