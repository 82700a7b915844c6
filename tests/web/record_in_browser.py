#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks in a browser that it keeps the record as a disk does.

Usage: tests/web/record_in_browser.py [--engine chromium|firefox|webkit] SITE_FOLDER [CASE...]

Plays the game built for web browsers with the driver of tests/web/browsers.py, each
case in a fresh profile: with the site's data blocked, and with its storage full,
the exit waits for the browser, says why the record was not kept, does not
congratulate, and the old record stays; two tabs that end their games one after
the other, or at the same moment, leave one game's whole pair in IndexedDB and
after a reload, also when the browser's clock stamps both saves alike; a tab closed
right after its save starts, or before its transaction is committed, leaves the old
pair or the new one, whole. With CASE names (see main), runs only those. Where an
engine cannot set up a case (WebKit's driver blocks no site's data, sets no quota,
keeps no storage from one session to the next and shows no console), the case says
so in one line and does the nearest thing it can.
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browsers  # noqa: E402
import play_in_browser as driver  # noqa: E402
from browsers import Failure  # noqa: E402

# Where the page keeps the record: IDBFS's database, named after the folder it holds.
RECORD_FOLDER = "/home/web_user/.local/share/smistanumi"
FAILED_SAVE = "Non sono riuscito a salvare il record."
CONGRATULATION = "Ok ho registrato il tuo record, C A M P I O N E\""
THE_END = "La partita è finita"

# The record's pair as IndexedDB holds it, read in one transaction: null when the
# database or the files are not there. Opening never makes the database.
READ_RECORD = r"""new Promise((resolve, reject) => {
    const open = indexedDB.open(%s);
    open.onupgradeneeded = () => open.transaction.abort();
    open.onerror = event => {
        event.preventDefault();
        open.error?.name === 'AbortError' ? resolve(null) : reject(String(open.error));
    };
    open.onsuccess = () => {
        const db = open.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) {
            db.close();
            return resolve(null);
        }
        const transaction = db.transaction(['FILE_DATA'], 'readonly');
        const store = transaction.objectStore('FILE_DATA');
        const pair = {};
        for (const name of ['aparidrop.txt', 'paridrop.txt']) {
            const get = store.get(%s + '/' + name);
            get.onsuccess = () => {
                pair[name] = get.result ? new TextDecoder().decode(get.result.contents) : null;
            };
        }
        transaction.oncomplete = () => {
            db.close();
            resolve([pair['aparidrop.txt'], pair['paridrop.txt']]);
        };
        transaction.onerror = () => reject(String(transaction.error));
    };
})""" % (json.dumps(RECORD_FOLDER), json.dumps(RECORD_FOLDER))

# A clock that stands still: every save the page makes from now on is stamped at
# the same millisecond, as two saves in one tick of a coarse clock are (some
# browsers round it, to keep sites from telling machines apart).
STILL_CLOCK = "(() => { const now = 1767225600000; Date.now = () => now; return true; })()"


class Site:
    def __init__(self, folder):
        self.server = driver.site_server.serve(folder)
        self.origin = f"http://127.0.0.1:{self.server.server_address[1]}"
        self.page = f"{self.origin}/index.html"

    def stored_record(self, browser):
        """The pair in IndexedDB, read from a tab of the site that runs no game."""
        reader = browser.open_tab()
        try:
            reader.navigate(f"{self.origin}/penguin.svg")
            reader.wait_for("document.readyState === 'complete'", "the site's icon")
            return reader.evaluate(READ_RECORD)
        finally:
            reader.close()


def open_game(browser, site, name):
    """A tab with a game started by the player given."""
    tab = browser.open_tab()
    tab.navigate(site.page)
    game = driver.Game(tab)
    game.start(name)
    return game


def score_a_point(game):
    """Marks a number with Down, reads it as a screen reader does, from the list,
    and sends it to its bin by a key: the score goes up by one."""
    before = game.score()
    game.listen_to_live_region()
    marked = game.mark_next()
    game.browser.key("ArrowLeft" if marked % 2 else "ArrowRight")
    game.wait_for_score(before + 1)
    return before + 1


def say_goodbye(game):
    """Presses the exit button and waits for the goodbye box."""
    game.browser.bring_to_front()
    game.browser.click(*game.js("widgetCentre('cmdExit')")[:2])
    game.wait("qtWindows().some(w => w.title.startsWith('Data ') && !w.blocked)",
              "the goodbye box")


def box_after_goodbye(game):
    """The text of the box that follows the goodbye, once it shows some, or None
    when the game ends with none."""
    return game.wait(
        "(qtWindow('Smistanumi') && !qtWindow('Smistanumi').blocked"
        " && windowTexts('Smistanumi').join('\\n').trim()"
        " && windowTexts('Smistanumi').join('\\n'))"
        f" || (document.getElementById('status').textContent.includes({json.dumps(THE_END)})"
        " && '(none)')",
        "the box after the goodbye, or the end")


def finish(game, expected):
    """Dismisses the goodbye; the box that follows must say what is expected (the
    congratulation, or why the save failed); dismissing it ends the game."""
    game.browser.bring_to_front()
    game.press_enter()
    text = box_after_goodbye(game)
    if any(part not in text for part in expected):
        raise Failure(f"after the goodbye the game shows {text!r}, not {expected!r}")
    game.press_enter()
    game.browser.wait_for(f"document.getElementById('status').textContent"
                          f".includes({json.dumps(THE_END)})", "the page's goodbye")
    return text


def record_shown_after_reload(browser, site):
    game = open_game(browser, site, "Carla")
    try:
        name = game.wait("widgetText('lblnome') !== null && widgetText('lblnome')",
                         "the record's name")
        points = game.wait("widgetText('lblpunti') !== null && widgetText('lblpunti')",
                           "the record's points")
        return [points.strip(), name.strip()]
    finally:
        game.browser.close()


def stored_pair(points, name):
    return [f"{points}\r\n", f"{name}\r\n"]


def check_no_errors(*games):
    for game in games:
        if game.browser.errors:
            raise Failure("errors in the console:\n  " + "\n  ".join(game.browser.errors))


def storage_refused(engine, site):
    """Every site's data blocked: the exit says the browser keeps nothing for the
    site, with no congratulation."""
    if limited(engine, "site data blocked"):
        return
    browser = browsers.launch(engine, block_site_data=True)
    try:
        game = open_game(browser, site, "Anna")
        say_goodbye(game)
        text = finish(game, [FAILED_SAVE, "Il browser non permette a questo sito di conservare dati"])
        check_no_errors(game)
        print(f"site data blocked: {text!r}, no congratulation")
    finally:
        browser.close()


def keep_a_first_record(browser, site):
    """Anna's game, ended and kept, closed: the record that a later game may replace."""
    first = open_game(browser, site, "Anna")
    say_goodbye(first)
    finish(first, [CONGRATULATION])
    first.browser.close()


def storage_full(engine, site):
    """The site's storage full: the exit says so, with no congratulation for a
    beaten record, and the old record stays in IndexedDB whole."""
    if limited(engine, "storage full"):
        return
    browser = browsers.launch(engine)
    try:
        keep_a_first_record(browser, site)
        old = stored_pair(0, "Anna")
        if site.stored_record(browser) != old:
            raise Failure(f"the first game's record is stored as {site.stored_record(browser)}")
        # The room is used up from the browser's next start on.
        browser.restart(quota_of=site.origin)
        game = open_game(browser, site, "Bruno")
        score = score_a_point(game)
        say_goodbye(game)
        text = finish(game, [FAILED_SAVE, "Lo spazio del browser per questo sito è esaurito"])
        check_no_errors(game)
        # Read once the room is back, as Firefox reads nothing of a site over its quota.
        browser.restart()
        stored = site.stored_record(browser)
        evicted = stored is None and browser.limit("eviction")
        if stored != old and not evicted:
            raise Failure(f"with the storage full the stored record became {stored}")
        print(f"storage full: {score} points beat the record, yet {text!r},"
              f" no congratulation; {evicted or 'the old record stays'}")
    finally:
        browser.close()


def two_tabs(engine, site, together, still_clock):
    """Two tabs start their games, then end them: one after the other, or dismissing
    their goodbyes at the same moment. The stored record is one game's whole pair:
    the last one's, when they end one after the other; a reload shows it."""
    how = "at the same moment" if together else "one after the other"
    if still_clock:
        how += ", saves stamped alike"
    browser = browsers.launch(engine)
    try:
        first = open_game(browser, site, "Anna")
        second = open_game(browser, site, "Bruno")
        first_score = score_a_point(first)
        pairs = {"Anna": stored_pair(first_score, "Anna"), "Bruno": stored_pair(0, "Bruno")}
        if still_clock:
            for game in (first, second):
                game.browser.evaluate(STILL_CLOCK)
        if together:
            say_goodbye(first)
            say_goodbye(second)
            first.press_enter()
            second.press_enter()
            for game in (first, second):
                game.browser.bring_to_front()
                if CONGRATULATION not in box_after_goodbye(game):
                    raise Failure(f"{how}: a game was not congratulated")
                game.press_enter()
            expected = list(pairs.values())
        else:
            say_goodbye(first)
            finish(first, [CONGRATULATION])
            say_goodbye(second)
            finish(second, [CONGRATULATION])
            expected = [pairs["Bruno"]]
        check_no_errors(first, second)
        stored = site.stored_record(browser)
        if stored not in expected:
            raise Failure(f"{how}: the stored record is {stored}, not one of {expected}")
        shown = record_shown_after_reload(browser, site)
        if shown != [line.strip() for line in stored]:
            raise Failure(f"{how}: after a reload the record reads {shown}, stored {stored}")
        print(f"two tabs ending {how}: the record is {shown[1]}, {shown[0]}, whole,"
              " in IndexedDB and after a reload")
    finally:
        browser.close()


# Holds the page up for seconds once the second file of the pair has been put in
# its transaction, before the browser can commit it, as a slow disk would, and says
# so in the console first.
SLOW_COMMIT = r"""(() => {
    const put = IDBObjectStore.prototype.put;
    let puts = 0;
    IDBObjectStore.prototype.put = function (...args) {
        const request = put.apply(this, args);
        if (++puts === 2) {
            console.log('smistanumi-test: both files put');
            const end = performance.now() + 3000;
            while (performance.now() < end) { }
        }
        return request;
    };
    return true;
})()"""


def tab_closed_during_save(engine, site, slow_commit):
    """A tab closed right after its save starts, or while its transaction waits to
    be committed: a fresh tab finds the old pair or the new one, whole."""
    if slow_commit and limited(engine, "console", "the tab is closed as soon as its save begins"):
        slow_commit = False
    how = "while its transaction waits" if slow_commit else "as soon as its save begins"
    browser = browsers.launch(engine)
    try:
        keep_a_first_record(browser, site)
        game = open_game(browser, site, "Bruno")
        score = score_a_point(game)
        say_goodbye(game)
        if slow_commit:
            game.browser.evaluate(SLOW_COMMIT)
        # Enter, without waiting for the page to take it: the page may be held up.
        game.browser.press_without_waiting("Enter")
        if slow_commit:
            game.browser.wait_for_console("smistanumi-test: both files put")
        game.browser.close()
        stored = site.stored_record(browser)
        whole = [stored_pair(0, "Anna"), stored_pair(score, "Bruno")]
        if stored not in whole:
            raise Failure(f"tab closed {how}: the stored record is {stored}")
        print(f"tab closed {how}: the stored record is"
              f" {'the new' if stored == whole[1] else 'the old'} one, whole")
    finally:
        browser.close()


def limited(engine, step, instead=None):
    """Whether the engine cannot set up a step of a case, which is said, with what is
    done instead, or that the case is left out."""
    limit = browsers.ENGINE_LIMITS[engine].get(step)
    if limit:
        print(f"{limit}: {instead or 'this case is left out'}")
    return bool(limit)


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("--engine", choices=browsers.ENGINES, default="chromium")
    parser.add_argument("site")
    parser.add_argument("cases", nargs="*", metavar="CASE")
    arguments = parser.parse_args()
    engine = arguments.engine
    site = Site(arguments.site)
    cases = {
        "refused": lambda: storage_refused(engine, site),
        "full": lambda: storage_full(engine, site),
        "tabs-in-turn": lambda: two_tabs(engine, site, together=False, still_clock=False),
        "tabs-in-turn-still-clock": lambda: two_tabs(engine, site, together=False,
                                                     still_clock=True),
        "tabs-together": lambda: two_tabs(engine, site, together=True, still_clock=False),
        "tabs-together-still-clock": lambda: two_tabs(engine, site, together=True,
                                                      still_clock=True),
        "closed-at-once": lambda: tab_closed_during_save(engine, site, slow_commit=False),
        "closed-before-commit": lambda: tab_closed_during_save(engine, site, slow_commit=True),
    }
    chosen = arguments.cases or list(cases)
    failures = 0
    try:
        for name in chosen:
            try:
                cases[name]()
            except Failure as failure:
                print(f"FAILED in {engine}: {name}: {failure}", file=sys.stderr)
                failures += 1
    finally:
        site.server.stop()
    if failures:
        return 1
    print(f"PASSED: {engine} keeps the record as a disk does")
    return 0


if __name__ == "__main__":
    sys.exit(main())
