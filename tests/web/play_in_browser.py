#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays the game built for web browsers in a browser, as a player would.

Usage: tests/web/play_in_browser.py [--engine chromium|firefox|webkit] SITE_FOLDER [SCREENSHOT.png]

Serves the folder on 127.0.0.1 as packaging/web/serve.py does, and drives the
browser (Chromium by default) through its automation (tests/web/browsers.py): the
program comes compressed as the browser asks (brotli, or gzip), the name
dialog shows, a name is typed with no click, the greeting shows, numbers go to the
bins by a key, by a real pointer drag, by a key and by a finger's drag, each judged
and scored; a screen reader hears the score after a drop, and reads the number that
Down marks, which Left then sends, from the list, which has the page's focus, and
not again from the live region; Qt's elements and the page's live region for a
screen reader are unseen; the exit button ends the game with its boxes, and a reload
shows the new record. Then the page is an app that the browser can install (only
Chromium installs them; elsewhere the manifest is read as it is served); with the
server stopped, a reload starts the game from the service worker's files and a whole
game is played by the keys, a right and a wrong drop, to its end and its record; and
a new version of the site, served in the old one's place, takes over on the next
visit, the old version's files gone and the record still there. No uncaught error
may reach the console. The game's texts are read from the page's accessibility tree,
which Qt fills once a screen reader asks for it, as each engine shows it.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The site is served as packaging/web/serve.py serves it: its compressed copies
# when the browser accepts them.
# (Without leaving compiled Python in the source tree.)
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(SOURCE, "packaging", "web"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve as site_server  # noqa: E402
import browsers  # noqa: E402
from browsers import START_TIMEOUT, STEP_TIMEOUT, Failure  # noqa: E402,F401

PLAYER = "Anna"


# What the page shows, read from Qt's windows in its shadow DOM: each window's
# title bar, whether a modal box blocks it, and its accessibility elements, whose
# ids end in the widgets' object names.
PAGE_HELPERS = r"""
const qtScreen = () => document.querySelector('#qt-shadow-container')?.shadowRoot;
const qtWindows = () => [...(qtScreen()?.querySelectorAll('.qt-window') ?? [])]
    .filter(w => w.style.display !== 'none')
    .map(w => ({ element: w, title: w.querySelector('.window-name')?.textContent ?? '',
                 blocked: w.classList.contains('blocked') }));
const qtWindow = title => qtWindows().find(w => w.title === title);
const widget = name => qtScreen()?.querySelector(`.qt-window-a11y-container [id$=".${name}"]`);
const widgetText = name => { const w = widget(name); return w ? (w.value ?? w.textContent) : null; };
const widgetCentre = name => {
    const r = widget(name).getBoundingClientRect();
    return [r.x + r.width / 2, r.y + r.height / 2, r.y];
};
// What the game has said through the page's live region, one list of lines each
// time the region is filled, kept by listen_to_live_region().
const liveRegion = () => document.querySelector('[role="status"][aria-live="polite"]');
const lastHeard = () => globalThis.heard?.at(-1)?.at(-1) ?? null;
// The entry that a screen reader reads from the list that has the page's focus: the
// option, selected, that the listbox names as its active descendant.
const focusedEntry = () => {
    const list = qtScreen()?.activeElement;
    const id = list?.getAttribute('role') === 'listbox' && list.getAttribute('aria-activedescendant');
    const option = id ? qtScreen().getElementById(id) : null;
    return option?.getAttribute('aria-selected') === 'true' ? { id, text: option.textContent } : null;
};
const windowTexts = title => [...qtWindow(title).element
    .querySelectorAll('.qt-window-a11y-container *')].map(e => e.value ?? e.textContent);
"""

MAIN_TITLE = "Smistanumi- Pari e Dispari"
WRONG_TITLE = "Hai perso 3 punti"


class Game:
    def __init__(self, browser):
        self.browser = browser

    def js(self, expression):
        return self.browser.evaluate(self.in_page(expression))

    @staticmethod
    def in_page(expression):
        """An expression with the helpers that read the page."""
        return f"(() => {{ {PAGE_HELPERS} return ({expression}); }})()"

    def wait(self, expression, what, timeout=STEP_TIMEOUT):
        return self.browser.wait_for(
            f"(() => {{ {PAGE_HELPERS} try {{ return ({expression}); }} catch (e) {{ return null; }} }})()",
            what, timeout)

    def top_box(self):
        """The title of the box that holds the game, or None when the window is free."""
        return self.js(f"qtWindows().filter(w => w.title !== {json.dumps(MAIN_TITLE)} "
                       "&& !w.blocked).map(w => w.title)[0] ?? null")

    def enable_screen_reader(self):
        # Qt fills the accessibility tree once a screen reader presses its hidden button.
        self.js("[...qtScreen().querySelectorAll('button')]"
                ".filter(b => b.textContent === 'Enable Screen Reader').forEach(b => b.click())")

    def wait_for_box(self, title, text):
        self.wait(f"qtWindow({json.dumps(title)}) && !qtWindow({json.dumps(title)}).blocked "
                  f"&& windowTexts({json.dumps(title)}).some(t => t.includes({json.dumps(text)}))",
                  f"the box {title!r} saying {text!r}")

    def check_screen_reader_elements_unseen(self):
        """Qt's elements for a screen reader lie under the windows' drawings; with the
        drawings taken away, the page must look the same with those elements as
        without them."""
        def hide(selector, how):
            self.js(f"qtScreen().querySelectorAll('{selector}').forEach(e => {{ {how}; }})")
        # The region is emptied a moment before each new text.
        self.wait("liveRegion().textContent", "a text in the live region")
        hide(".qt-window-content", "e.style.visibility = 'hidden'")
        with_elements = self.browser.screenshot()
        hide(".qt-window-a11y-container", "e.style.display = 'none'")
        self.js("liveRegion().style.display = 'none'")
        without = self.browser.screenshot()
        self.js("liveRegion().style.display = ''")
        hide(".qt-window-a11y-container", "e.style.display = ''")
        hide(".qt-window-content", "e.style.visibility = ''")
        if with_elements != without:
            raise Failure("the elements for a screen reader can be seen in the page")
        # Hidden from sight, not from a screen reader: the browser's accessibility
        # tree, which a screen reader reads, still holds the window's controls, its
        # labels as read-only fields, and the live region.
        screen = self.in_page("qtScreen().querySelector('.qt-screen')")
        count = self.browser.accessible_count
        if not (count(screen, "button", "Esci") and count(screen, "listbox", "Numeri da smistare")
                and count(screen, "textbox") >= 2):
            raise Failure("the window's controls are missing from the page's accessibility tree")
        if not count("document.body", "status"):
            raise Failure("the live region is missing from the page's accessibility tree")
        # Only Chromium's tree names the texts themselves, as leaves of their own.
        if isinstance(self.browser, browsers.Chromium):
            if not all(count(screen, None, text) for text in ("Punti realizzati", "Tempo restante")):
                raise Failure("the window's texts are missing from the page's accessibility tree")
            if not count("document.body", None, self.js("lastHeard()")):
                raise Failure("the live region's text is missing from the page's accessibility tree")
        print("the elements for a screen reader are in the accessibility tree, unseen")

    def listen_to_live_region(self):
        """Keeps every text that the page's live region is given, as a screen reader
        hears it: the lines it holds each time it is filled."""
        if not self.js("""(() => {
                const region = liveRegion();
                if (!region)
                    return false;
                globalThis.heard = [];
                new MutationObserver(() => {
                    const lines = [...region.children].map(line => line.textContent);
                    if (lines.length)
                        heard.push(lines);
                }).observe(region, { childList: true });
                return true;
            })()"""):
            raise Failure("the page has no live region for what the game says")

    def wait_to_hear(self, text):
        self.wait(f"lastHeard() === {json.dumps(text)}", f"the screen reader to hear {text!r}")

    def mark_next(self):
        """Down marks a number, which a screen reader reads from the list itself: a
        new entry of the list with the page's focus, which the live region, filled a
        tenth of a second after it is given a text, does not say again. Returns the
        number."""
        before = self.js("focusedEntry()?.id ?? null")
        fills = self.js("heard.length")
        self.browser.key("ArrowDown")
        marked = self.wait(f"(e => e && e.id !== {json.dumps(before)} && /^[0-9]+$/.test(e.text)"
                           " && e.text)(focusedEntry())",
                           "the screen reader to read the marked number from the list")
        time.sleep(0.5)
        if self.js(f"heard.slice({fills}).flat().includes({json.dumps(marked)})"):
            raise Failure(f"the live region said {marked} again, after the list")
        return int(marked)

    def press_enter(self):
        self.browser.key("Enter")

    def score(self):
        return int(self.wait("widgetText('Lblpunteggio')", "the score"))

    def wait_for_free_window(self):
        self.wait(f"qtWindow({json.dumps(MAIN_TITLE)}) && !qtWindow({json.dumps(MAIN_TITLE)}).blocked",
                  "the game's window, free of boxes")

    def wait_for_score(self, score):
        self.wait(f"widgetText('Lblpunteggio') === {json.dumps(str(score))}", f"the score {score}")

    def cues_played(self):
        return self.browser.evaluate("JSON.stringify(globalThis.smistanumiCues?.played ?? {})")

    def judge(self, drop, before, how):
        """Makes a drop, then checks the game's judgement: a right drop scores 1 and
        plays the laser; a wrong one shows its box, costs 3 and plays the explosion.
        Returns whether it was right and the new score."""
        drop()
        deadline = time.monotonic() + STEP_TIMEOUT
        while time.monotonic() < deadline:
            if self.top_box() == WRONG_TITLE:
                self.wait_for_box(WRONG_TITLE, "Hai sbagliato")
                print(f"  {how}: wrong drop, box \"Hai sbagliato\" shown")
                self.press_enter()
                self.wait_for_free_window()
                self.wait_for_score(before - 3)
                return False, before - 3
            if self.js("widgetText('Lblpunteggio')") == str(before + 1):
                print(f"  {how}: right drop, score {before + 1}")
                return True, before + 1
            time.sleep(0.05)
        raise Failure(f"{how}: the drop was neither scored nor refused")

    def drop_by_key(self, score, want_right):
        """Down marks a number, which a screen reader reads; the key of its own bin,
        or of the other one, sends it there. Returns the new score."""
        marked = self.mark_next()
        odd_bin = (marked % 2 == 1) == want_right
        key = "ArrowLeft" if odd_bin else "ArrowRight"
        how = f"key {key.removeprefix('Arrow')} for {marked}"
        ok, score = self.judge(lambda: self.browser.key(key), score, how)
        if ok != want_right:
            raise Failure(f"{how}: the drop was judged {'right' if ok else 'wrong'}")
        self.wait_to_hear(f"Punti realizzati: {score}")
        return score

    def exit(self):
        """The exit button, pressed by the pointer: the goodbye, then the
        congratulation when the record is beaten, then the page's own goodbye."""
        self.browser.click(*self.js("widgetCentre('cmdExit')")[:2])
        self.wait("qtWindows().some(w => w.title.startsWith('Data ') && !w.blocked)",
                  "the goodbye box")
        goodbye = self.js("qtWindows().find(w => w.title.startsWith('Data ')).title")
        self.wait_for_box(goodbye, "Ciao a presto. Ore ")
        self.press_enter()
        return goodbye

    def wait_for_the_end(self):
        self.browser.wait_for("document.getElementById('status').textContent.includes('finita')",
                              "the page's goodbye")

    def record(self):
        return (self.wait("widgetText('lblnome')", "the record's name").strip(),
                self.wait("widgetText('lblpunti')", "the record's points").strip())

    def start(self, name):
        """From a fresh page: the name dialog, the name, the greeting, the window."""
        started = time.monotonic()
        self.wait("qtWindow('Smistanumi')", "the name dialog", START_TIMEOUT)
        self.browser.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
        shown = time.monotonic() - started
        self.enable_screen_reader()
        self.wait("windowTexts('Smistanumi').some(t => t.includes('Come ti chiami?'))",
                  "the question \"Come ti chiami?\"")
        # As on a desktop, the field takes the letters typed as soon as it shows.
        self.browser.type_text(name)
        self.press_enter()
        greeting = f" {name} vediamo se sei un vero campione  "
        self.wait_for_box("Smistanumi", greeting.strip())
        self.press_enter()
        self.wait_for_free_window()
        self.wait(f"widgetText('lblnome1') === {json.dumps(name)}", "the player's name")
        return shown


def check_download_as_served(browser, site):
    """The program came compressed as the browser asked, with brotli (which Chromium
    asks for from 127.0.0.1) or gzip: the bytes that crossed the network are the
    site's .br's or .gz's, and they gave the whole program."""
    sizes = browser.evaluate("""(() => {
        const entry = performance.getEntriesByName(new URL('smistanumi.wasm', location).href)[0];
        return entry ? [entry.encodedBodySize, entry.decodedBodySize] : null; })()""")
    whole = os.path.getsize(os.path.join(site, "smistanumi.wasm"))
    copies = {encoding: os.path.getsize(os.path.join(site, f"smistanumi.wasm.{ending}"))
              for encoding, ending in (("brotli", "br"), ("gzip", "gz"))
              if os.path.exists(os.path.join(site, f"smistanumi.wasm.{ending}"))}
    encoding = next((e for e, size in copies.items() if sizes == [size, whole]), None)
    if not encoding or (isinstance(browser, browsers.Chromium) and encoding != "brotli"):
        raise Failure(f"smistanumi.wasm came as {sizes} bytes (sent, whole); "
                      f"the site's compressed copies hold {copies} of {whole}")
    print(f"smistanumi.wasm came compressed with {encoding}: {sizes[0]} bytes for {sizes[1]}")


def check_data_kept(browser):
    """Once the first record is kept, the site has asked the browser to keep its data
    until the player clears it, where the browser can be asked."""
    if browser.limit("keeping data"):
        print(browser.limit("keeping data"))
        return
    answer = browser.evaluate("globalThis.smistanumiDataKept ?? 'not asked'")
    if answer == "not asked":
        raise Failure("the record kept, the site did not ask the browser to keep its data")
    print(f"the browser was asked to keep the site's data for good, and said {answer}")


def check_installable(browser, url):
    """Chromium counts the page an app that can be installed, with its manifest.
    Elsewhere the manifest is read as the page links it."""
    if not isinstance(browser, browsers.Chromium):
        print(browser.limit("install"))
        data = browser.evaluate(f"""(async () => {{
            const link = document.querySelector('link[rel="manifest"]');
            const answer = await fetch(new URL(link.getAttribute('href'), {json.dumps(url)}));
            return answer.headers.get('Content-Type') === 'application/manifest+json'
                && answer.json(); }})()""")
        check_manifest(data or {})
        return
    manifest = browser.call("Page.getAppManifest")
    errors = browser.call("Page.getInstallabilityErrors")["installabilityErrors"]
    if not manifest.get("url") or manifest.get("errors") or errors:
        raise Failure(f"the page cannot be installed: manifest {manifest.get('url')!r}, "
                      f"errors {manifest.get('errors')}, installability errors {errors}")
    check_manifest(json.loads(manifest["data"]))


def check_manifest(data):
    sizes = {icon["sizes"] for icon in data.get("icons", [])}
    if (data.get("name"), data.get("lang"), data.get("display")) != ("Smistanumi", "it", "standalone") \
            or not {"192x192", "512x512"} <= sizes:
        raise Failure(f"the app's manifest is not the game's: {data}")
    print(f"the page's app: {data['name']!r}, lang {data['lang']!r}, "
          f"icons {', '.join(icon['sizes'] for icon in data['icons'])}")


def site_version(site):
    with open(os.path.join(site, "sw.js"), encoding="utf-8") as file:
        return re.search(r'^const site = \{"version":"([0-9a-f]+)"', file.read(), re.M)[1]


def wait_until_kept(browser, site):
    """The service worker controls the page and keeps this version of the site."""
    version = site_version(site)
    browser.wait_for(f"""(async () => navigator.serviceWorker?.controller
        && JSON.stringify(await caches.keys()) === JSON.stringify(['smistanumi-{version}'])
        && (await (await caches.open('smistanumi-{version}')).keys()).length)()""",
                     f"the service worker to keep the site's version {version}", START_TIMEOUT)
    print(f"the service worker keeps the site's version {version}, and no other")


def stop_serving(server, url):
    server.stop()
    try:
        urllib.request.urlopen(url, timeout=5)
    except (urllib.error.URLError, OSError):
        return
    raise Failure("the server still answers")


def play_offline(browser, game, record):
    """With no server: a reload, the record, a whole game by the keys, its record."""
    browser.reload()
    shown = game.start("Carla")
    print(f"with the server stopped, the name dialog painted {shown:.2f} s after the reload")
    if game.record() != record:
        raise Failure(f"offline, the record reads {game.record()}, not {record}")
    game.listen_to_live_region()
    score = game.drop_by_key(0, want_right=True)
    score = game.drop_by_key(score, want_right=False)
    cues = json.loads(game.cues_played())
    if cues.get("laser.wav", 0) != 1 or cues.get("esplosi.wav", 0) != 1:
        raise Failure(f"offline, cues {cues} for a right and a wrong drop")
    game.exit()
    # The record is beaten or not, as the first game went: the congratulation may come.
    deadline = time.monotonic() + STEP_TIMEOUT
    while not game.js("document.getElementById('status').textContent.includes('finita')"):
        if game.top_box() == "Smistanumi":
            game.press_enter()
        if time.monotonic() > deadline:
            raise Failure("offline, the game did not end")
        time.sleep(0.05)
    browser.reload()
    game.start("Dario")
    if game.record() != ("Carla", str(score)):
        raise Failure(f"offline, the record after the game reads {game.record()}")
    print(f"offline: a whole game, right and wrong drops, {score} points; "
          "after a reload the record reads Carla, " + str(score))
    return ("Carla", str(score))


def make_new_version(site, folder):
    """A copy of the site with a changed page, made ready anew: a new version."""
    shutil.copytree(site, folder, dirs_exist_ok=True)
    page = os.path.join(folder, "index.html")
    with open(page, encoding="utf-8") as file:
        text = file.read()
    with open(page, "w", encoding="utf-8") as file:
        file.write(text.replace("<head>", '<head>\n  <meta name="smistanumi-prova" '
                                          'content="nuova versione">', 1))
    prepared = subprocess.run(
        [sys.executable, os.path.join(SOURCE, "packaging", "web", "prepare-site.py"), folder],
        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if prepared.returncode != 0:
        raise Failure(f"a new version of the site could not be made: {prepared.stderr.strip()}")
    return site_version(folder)


def play_new_version(browser, game, url, new_site, record):
    """A visit to a new site: the page reloads itself into it, and the record stays."""
    browser.navigate(url)
    deadline = time.monotonic() + START_TIMEOUT
    while True:
        try:
            if browser.evaluate("Boolean(document.querySelector('meta[name=\"smistanumi-prova\"]'))"):
                break
        except Failure:
            pass  # The page is reloading itself.
        if time.monotonic() > deadline:
            raise Failure("the new version of the site did not take over")
        time.sleep(0.1)
    game.start("Elena")
    if game.record() != record:
        raise Failure(f"after the update the record reads {game.record()}, not {record}")
    wait_until_kept(browser, new_site)
    print(f"the new version runs, the old one's files are gone, and the record reads "
          f"{', '.join(record)}")


def play(engine, site, screenshot):
    server = site_server.serve(site)
    port = server.server_address[1]
    url = f"http://127.0.0.1:{port}/index.html"
    new_site = tempfile.mkdtemp(prefix="smistanumi-site-")
    browser = None
    try:
        browser = browsers.launch(engine)
        game = Game(browser)
        browser.navigate(url)
        shown = game.start(PLAYER)
        print(f"name dialog painted {shown:.2f} s after the page was asked for")
        check_download_as_served(browser, site)
        if game.score() != 0 or game.js("widgetText('tempo')") not in ("00:05:00", "00:04:59"):
            raise Failure("the game did not start at 0 points with five minutes")
        # As on a desktop: the window at its own size, with its title bar, mid-page.
        off_centre = game.js(
            f"(() => {{ const w = qtWindow({json.dumps(MAIN_TITLE)}).element;"
            " const r = w.getBoundingClientRect();"
            " return [r.x + r.width / 2 - innerWidth / 2, r.y + r.height / 2 - innerHeight / 2,"
            " r.width, r.height, w.classList.contains('has-title')]; })()")
        if abs(off_centre[0]) > 4 or abs(off_centre[1]) > 4 or not off_centre[4]:
            raise Failure("the game's window does not stand mid-page with its title bar"
                          f" (off by {off_centre[0]:.0f}, {off_centre[1]:.0f} px;"
                          f" {off_centre[2]:.0f} x {off_centre[3]:.0f} px)")
        print(f"the game's window, {off_centre[2]:.0f} x {off_centre[3]:.0f} px with its title"
              " bar, stands in the middle of the page")

        # A drop by a key straight after the greeting: the window has the keys
        # again once its box is gone, with no click.
        score = 0
        right = wrong = 0
        game.listen_to_live_region()
        ok, score = game.judge(lambda: browser.key("ArrowLeft"), score,
                               "key Left after the greeting")
        right, wrong = right + ok, wrong + (not ok)
        # What a screen reader says of the score, in the browser as on a desktop.
        game.wait_to_hear(f"Punti realizzati: {score}")
        print(f"  the screen reader hears \"Punti realizzati: {score}\"")

        # A real pointer drag of the first number to the odd bin; when that number
        # is even, the same number goes to the even bin, which must take it.
        pointer_right = False
        for bin_name in ("lstdispari", "lstpari"):
            start = game.js("widgetCentre('numeri.qt_scrollarea_viewport')")
            first_entry = (start[0], start[2] + 25)
            target = game.js(f"widgetCentre('{bin_name}.qt_scrollarea_viewport')")[:2]
            ok, score = game.judge(lambda: browser.drag(first_entry, target), score,
                                   f"pointer drag to {bin_name}")
            right, wrong = right + ok, wrong + (not ok)
            if ok:
                pointer_right = True
                break
        if not pointer_right:
            raise Failure("a number was refused by both bins")

        # A drop by a key: Down marks a number, which a screen reader reads from the
        # list, and Left sends that number to the odd bin, which takes it only if it
        # is odd. After a box the window has the keys again, with no click.
        marked = game.mark_next()
        print(f"  key Down: the screen reader reads the marked number from the list, {marked}")
        ok, score = game.judge(lambda: browser.key("ArrowLeft"), score,
                               "key Left")
        right, wrong = right + ok, wrong + (not ok)
        if ok != (marked % 2 == 1):
            raise Failure(f"the odd bin {'took' if ok else 'refused'} the number heard, {marked}")
        game.wait_to_hear(f"Punti realizzati: {score}")
        # A drop by a finger, as on a tablet: the first number to the odd bin.
        if browser.limit("touch screen"):
            print(browser.limit("touch screen"))
        start = game.js("widgetCentre('numeri.qt_scrollarea_viewport')")
        target = game.js("widgetCentre('lstdispari.qt_scrollarea_viewport')")[:2]
        ok, score = game.judge(lambda: browser.touch_drag((start[0], start[2] + 25), target),
                               score, "finger drag to lstdispari")
        right, wrong = right + ok, wrong + (not ok)
        game.wait_to_hear(f"Punti realizzati: {score}")
        cues = json.loads(game.cues_played())
        if cues.get("laser.wav", 0) != right or cues.get("esplosi.wav", 0) != wrong:
            raise Failure(f"cues {cues} for {right} right and {wrong} wrong drops")
        print(f"cues played: {cues}")
        if screenshot:
            browser.screenshot(screenshot)
        game.check_screen_reader_elements_unseen()

        # The exit button, pressed by the pointer: the goodbye, then the record kept.
        game.exit()
        # The first game's record was empty: the congratulation follows.
        game.wait_for_box("Smistanumi", "Ok ho registrato il tuo record, C A M P I O N E\"")
        game.press_enter()
        game.wait_for_the_end()
        print(f"game over at {score} points; the page says: "
              + browser.evaluate("document.getElementById('status').textContent"))

        # The record kept, the site has asked the browser to keep its data for good.
        check_data_kept(browser)

        # The browser keeps the record: the next visit shows it.
        browser.reload()
        shown = game.start("Bruno")
        record = game.record()
        if record != (PLAYER, str(score)):
            raise Failure(f"the record after a reload is {record}")
        print(f"after a reload the record reads {record[0]}, {record[1]}; "
              f"the name dialog painted {shown:.2f} s after the reload")

        # Installable as an app, and played with no server once visited.
        check_installable(browser, url)
        wait_until_kept(browser, site)
        stop_serving(server, url)
        record = play_offline(browser, game, record)

        # A new version of the site replaces the old on the next visit; the record stays.
        version = make_new_version(site, new_site)
        server = site_server.serve(new_site, port=port)
        print(f"a new version of the site, {version}, served in its place")
        play_new_version(browser, game, url, new_site, record)

        if browser.errors:
            raise Failure("errors in the console:\n  " + "\n  ".join(browser.errors))
        print(browser.limit("console") or "no error in the console")
    finally:
        if browser:
            browser.close()
        server.stop()
        shutil.rmtree(new_site, ignore_errors=True)


def main():
    return browsers.run_test(__doc__, lambda arguments: play(
        arguments.engine, arguments.site, arguments.screenshot), "the game plays",
        lambda parser: parser.add_argument("screenshot", nargs="?"))


if __name__ == "__main__":
    sys.exit(main())
