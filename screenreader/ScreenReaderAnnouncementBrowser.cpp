// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// News for a screen reader in a browser, through a live region of the page.

#include "ScreenReaderAnnouncementBrowser.h"

#include "ScreenReaderAnnouncement.h"

#include <QAccessible>

#include <emscripten.h>

// Qt's accessibility in a browser drops announcements. A screen reader says
// whatever a live region of the page is given instead: one made as the program
// starts, since a screen reader may miss news in a region that appears with it,
// and hidden from sight the usual way, which keeps it in the accessibility tree.

// clang-format off
EM_JS(void, MakeLiveRegion, (), {
    const region = document.createElement('div');
    region.setAttribute('role', 'status');
    region.setAttribute('aria-live', 'polite');
    Object.assign(region.style, {
        position: 'absolute', width: '1px', height: '1px', margin: '-1px', padding: '0',
        border: '0', overflow: 'hidden', clip: 'rect(0 0 0 0)', clipPath: 'inset(50%)',
        whiteSpace: 'nowrap',
    });
    document.body.appendChild(region);
    globalThis.smistanumiVoice = { region, waiting: [], timer: 0 };
});

// The region is emptied, then filled a moment later, so that a text equal to the
// last one (a second "-3") is news again. Texts that come meanwhile are said
// together, one line each.
EM_JS(void, SayInLiveRegion, (const char *text), {
    const voice = globalThis.smistanumiVoice;
    voice.waiting.push(UTF8ToString(text));
    if (voice.timer)
        return;
    voice.region.replaceChildren();
    voice.timer = setTimeout(() => {
        voice.timer = 0;
        voice.region.replaceChildren(...voice.waiting.splice(0).map(said => {
            const line = document.createElement('div');
            line.textContent = said;
            return line;
        }));
    }, 100);
});
// clang-format on

void MakeScreenReaderLiveRegion()
{
    MakeLiveRegion();
}

void Announce(QWidget *from, const QString &text)
{
    Q_UNUSED(from);
    if (QAccessible::isActive())
        SayInLiveRegion(text.toUtf8().constData());
}
