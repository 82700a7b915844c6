#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks in headless Chromium that the browser keeps the record as a disk does.

Usage: tests/web/record_in_chromium.py SITE_FOLDER [CASE...]

Plays the game built for web browsers with the driver of play_in_chromium.py, each
case in a fresh profile: with the site's data blocked, and with its storage full,
the exit waits for the browser, says why the record was not kept, does not
congratulate, and the old record stays; two tabs that end their games one after
the other, or at the same moment, leave one game's whole pair in IndexedDB and
after a reload, also when the browser's clock stamps both saves alike; a tab closed
right after its save starts, or before its transaction is committed, leaves the old
pair or the new one, whole. With CASE names (see main), runs only those.
"""

import json
import os
import shutil
import sys
import tempfile
import time
import urllib.request

import websocket


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import play_in_chromium as driver  # noqa: E402
Failure = driver.Failure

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


class Tab(driver.Browser):
    """Another tab of the same Chromium, with its own connection. Each has a window
    of its own, as when the player puts two side by side: a hidden tab would not
    paint, and Qt would not show its boxes."""

    def __init__(self, browser):
        self.port = browser.port
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/version") as answer:
            endpoint = json.load(answer)["webSocketDebuggerUrl"]
        control = websocket.create_connection(endpoint, timeout=driver.STEP_TIMEOUT)
        try:
            control.send(json.dumps({"id": 1, "method": "Target.createTarget",
                                     "params": {"url": "about:blank", "newWindow": True}}))
            while True:
                message = json.loads(control.recv())
                if message.get("id") == 1:
                    break
        finally:
            control.close()
        if "error" in message:
            raise Failure(f"Target.createTarget: {message['error']}")
        self.target = message["result"]["targetId"]
        self.process = None
        self.attach(f"ws://127.0.0.1:{self.port}/devtools/page/{self.target}")

    def close(self):
        """Closes the tab at once, whatever its page is doing."""
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/close/{self.target}"):
            pass
        self.socket.close()


class Chromium(driver.Browser):
    """Chromium with a fresh profile, which may block every site's data."""

    def __init__(self, block_site_data=False):
        profile = tempfile.mkdtemp(prefix="smistanumi-chromium-")
        if block_site_data:
            # As the player's choice in the settings: sites may not keep any data.
            os.makedirs(os.path.join(profile, "Default"))
            with open(os.path.join(profile, "Default", "Preferences"), "w") as file:
                json.dump({"profile": {"default_content_setting_values": {"cookies": 2}}}, file)
        try:
            super().__init__(profile)
        except BaseException:
            shutil.rmtree(profile, ignore_errors=True)
            raise
        self.port = open(os.path.join(profile, "DevToolsActivePort")).read().split()[0]

    def restart(self):
        """Ends Chromium and starts it again on the same profile, as a player who
        comes back another day."""
        super().close()
        os.remove(os.path.join(self.profile, "DevToolsActivePort"))
        driver.Browser.__init__(self, self.profile)
        self.port = open(os.path.join(self.profile, "DevToolsActivePort")).read().split()[0]

    def close(self):
        try:
            super().close()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)


class Site:
    def __init__(self, folder):
        self.server = driver.site_server.serve(folder)
        self.origin = f"http://127.0.0.1:{self.server.server_address[1]}"
        self.page = f"{self.origin}/index.html"

    def stored_record(self, browser):
        """The pair in IndexedDB, read from a tab of the site that runs no game."""
        reader = Tab(browser)
        try:
            reader.call("Page.navigate", url=f"{self.origin}/penguin.svg")
            reader.wait_for("document.readyState === 'complete'", "the site's icon")
            return reader.evaluate(READ_RECORD)
        finally:
            reader.close()


def open_game(browser, site, name):
    """A tab with a game started by the player given."""
    tab = Tab(browser)
    tab.call("Page.navigate", url=site.page)
    game = driver.Game(tab)
    game.start(name)
    return game


def score_a_point(game):
    """Marks a number with Down, reads it as a screen reader does, from the list,
    and sends it to its bin by a key: the score goes up by one."""
    before = game.score()
    game.listen_to_live_region()
    marked = game.mark_next()
    key, code = ("ArrowLeft", 37) if marked % 2 else ("ArrowRight", 39)
    game.browser.key(key, key, code)
    game.wait_for_score(before + 1)
    return before + 1


def say_goodbye(game):
    """Presses the exit button and waits for the goodbye box."""
    game.browser.call("Page.bringToFront")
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
    game.browser.call("Page.bringToFront")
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


def storage_refused(site):
    """Every site's data blocked: the exit says the browser keeps nothing for the
    site, with no congratulation."""
    browser = Chromium(block_site_data=True)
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


def storage_full(site):
    """The site's storage full: the exit says so, with no congratulation for a
    beaten record, and the old record stays in IndexedDB whole."""
    browser = Chromium()
    try:
        keep_a_first_record(browser, site)
        old = stored_pair(0, "Anna")
        if site.stored_record(browser) != old:
            raise Failure(f"the first game's record is stored as {site.stored_record(browser)}")
        # Chromium takes a site's quota as its storage opens: the room is used up
        # from the next start on.
        browser.restart()
        browser.call("Storage.overrideQuotaForOrigin", origin=site.origin, quotaSize=1)
        game = open_game(browser, site, "Bruno")
        score = score_a_point(game)
        say_goodbye(game)
        text = finish(game, [FAILED_SAVE, "Lo spazio del browser per questo sito è esaurito"])
        stored = site.stored_record(browser)
        if stored != old:
            raise Failure(f"with the storage full the stored record became {stored}")
        check_no_errors(game)
        print(f"storage full: {score} points beat the record, yet {text!r},"
              " no congratulation; the old record stays")
    finally:
        browser.close()


def two_tabs(site, together, still_clock):
    """Two tabs start their games, then end them: one after the other, or dismissing
    their goodbyes at the same moment. The stored record is one game's whole pair:
    the last one's, when they end one after the other; a reload shows it."""
    how = "at the same moment" if together else "one after the other"
    if still_clock:
        how += ", saves stamped alike"
    browser = Chromium()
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
                game.browser.call("Page.bringToFront")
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


def tab_closed_during_save(site, slow_commit):
    """A tab closed right after its save starts, or while its transaction waits to
    be committed: a fresh tab finds the old pair or the new one, whole."""
    how = "while its transaction waits" if slow_commit else "as soon as its save begins"
    browser = Chromium()
    try:
        keep_a_first_record(browser, site)
        game = open_game(browser, site, "Bruno")
        score = score_a_point(game)
        say_goodbye(game)
        if slow_commit:
            game.browser.evaluate(SLOW_COMMIT)
        # Enter, without waiting for the page to take it: the page may be held up.
        for kind in ("keyDown", "keyUp"):
            game.browser.socket.send(json.dumps({
                "id": 1000 + len(kind), "method": "Input.dispatchKeyEvent",
                "params": {"type": kind, "key": "Enter", "code": "Enter",
                           "windowsVirtualKeyCode": 13, "nativeVirtualKeyCode": 13,
                           **({"text": "\r"} if kind == "keyDown" else {})}}))
        if slow_commit:
            deadline = time.monotonic() + driver.STEP_TIMEOUT
            while True:
                event = json.loads(game.browser.socket.recv())
                if (event.get("method") == "Runtime.consoleAPICalled"
                        and event["params"]["args"][0].get("value")
                        == "smistanumi-test: both files put"):
                    break
                if time.monotonic() > deadline:
                    raise Failure("the save never put the record's files in IndexedDB")
        game.browser.close()
        stored = site.stored_record(browser)
        whole = [stored_pair(0, "Anna"), stored_pair(score, "Bruno")]
        if stored not in whole:
            raise Failure(f"tab closed {how}: the stored record is {stored}")
        print(f"tab closed {how}: the stored record is"
              f" {'the new' if stored == whole[1] else 'the old'} one, whole")
    finally:
        browser.close()


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    site = Site(sys.argv[1])
    cases = {
        "refused": lambda: storage_refused(site),
        "full": lambda: storage_full(site),
        "tabs-in-turn": lambda: two_tabs(site, together=False, still_clock=False),
        "tabs-in-turn-still-clock": lambda: two_tabs(site, together=False, still_clock=True),
        "tabs-together": lambda: two_tabs(site, together=True, still_clock=False),
        "tabs-together-still-clock": lambda: two_tabs(site, together=True, still_clock=True),
        "closed-at-once": lambda: tab_closed_during_save(site, slow_commit=False),
        "closed-before-commit": lambda: tab_closed_during_save(site, slow_commit=True),
    }
    chosen = sys.argv[2:] or list(cases)
    failures = 0
    try:
        for name in chosen:
            try:
                cases[name]()
            except Failure as failure:
                print(f"FAILED: {name}: {failure}", file=sys.stderr)
                failures += 1
    finally:
        site.server.stop()
    if failures:
        return 1
    print("PASSED: the browser keeps the record as a disk does")
    return 0


if __name__ == "__main__":
    sys.exit(main())
