#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks in a browser that the game fits every screen a child meets it on.

Usage: tests/web/fit_in_browser.py [--engine chromium|firefox|webkit] [--shots FOLDER]
       SITE_FOLDER [CASE...]

Plays the game built for web browsers with the driver of tests/web/browsers.py, in a
fresh profile for each case, at the viewport that each device gives a page (its
screen less the browser's bar and the system's shelf), with its pixel ratio and,
on a tablet or a phone, touch. At each, a whole game: the name dialog, the
greeting, the main window and every box (the wrong drop's, the goodbye, the
congratulation) lie wholly inside the viewport, with nothing to scroll, the main
window in the middle; the windows' canvases hold a pixel for each of the device's;
the elements for a screen reader lie over the widgets as drawn (the bins, found by
their colours in a screenshot, within 2 px); a drag by the mouse, or by a finger
where there is touch, and a key drop are judged, with their cues. A phone held
upright shows the page's word that the screen is narrow, below the game; no other
viewport does. Then, mid-game, a tablet turned from landscape to portrait and a
tab zoomed to 150 % fit the game again at once, its score and clock going on; and
with the name dialog up, a tablet's on-screen keyboard that makes the page smaller
leaves the name field in sight, and the field where the page takes typed letters
over it. Each case prints the window's size, place and scale. With a folder, a
screenshot of each case goes there; with CASE names (see CASES), only those run.
Where an engine cannot give a viewport its pixel ratio, a touch screen or a change
of ratio, the case says so and plays at what the engine gives.
"""

import io
import json
import os
import sys
import time

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browsers  # noqa: E402
import play_in_browser as player  # noqa: E402
from browsers import Failure, Viewport  # noqa: E402

MAIN_TITLE = player.MAIN_TITLE
WRONG_TITLE = player.WRONG_TITLE
# The bins, whose viewports the window fills with their colours.
BINS = {"lstdispari": (0xC0, 0x00, 0xC0), "lstpari": (0x80, 0x80, 0xFF)}
# How far an element for a screen reader may lie from its widget as drawn.
MIRROR_TOLERANCE = 2


DESKTOP = Viewport("desktop, 1920 x 1080, a tab", 1920, 960, 1, False)
CHROMEBOOK = Viewport("Chromebook 1366 x 768 at 100 %, a tab", 1366, 633, 1, False)
CHROMEBOOK_ZOOMED = Viewport("the same tab zoomed to 150 %", 911, 422, 1.5, False)
CHROMEBOOK_FHD = Viewport("Chromebook FHD at its default 150 %, a tab", 1280, 585, 1.5, False)
IPAD_LANDSCAPE = Viewport("iPad, Safari, landscape", 1080, 740, 2, True)
IPAD_PORTRAIT = Viewport("iPad, Safari, portrait", 810, 1010, 2, True)
# An on-screen keyboard takes some 400 px of a tablet's height.
IPAD_KEYBOARD = Viewport("iPad, portrait, with its keyboard open", 810, 610, 2, True)
PHONE_SIDEWAYS = Viewport("phone held sideways", 800, 360, 3, True)
PROJECTOR = Viewport("projector, 1280 x 720", 1280, 720, 1, False)
PHONE_UPRIGHT = Viewport("phone held upright", 360, 640, 3, True)

# What the page shows for its windows, its scrolling and its word on a narrow screen.
PAGE_STATE = r"""(() => {
    const rect = e => { const r = e.getBoundingClientRect();
                        return [r.left, r.top, r.right, r.bottom]; };
    const screenRect = rect(document.getElementById('screen'));
    const windows = qtWindows().map(w => {
        const canvas = w.element.querySelector('canvas');
        return { title: w.title, rect: rect(w.element),
                 scale: Number(w.element.style.getPropertyValue('--qt-scale-factor')),
                 canvas: canvas ? [canvas.width, canvas.height,
                                   canvas.getBoundingClientRect().width,
                                   canvas.getBoundingClientRect().height] : null };
    });
    const narrow = document.getElementById('narrow');
    const scroller = document.scrollingElement;
    return { windows, screen: screenRect, width: innerWidth, height: innerHeight,
             ratio: devicePixelRatio,
             scrolled: [scrollX, scrollY, scroller.scrollWidth, scroller.scrollHeight],
             narrow: getComputedStyle(narrow).display !== 'none' ? rect(narrow) : null };
})()"""


class Fitting:
    """A game at one viewport, and what it checks of the fit."""

    def __init__(self, browser, engine, viewport, url):
        self.browser = browser
        self.engine = engine
        self.viewport = viewport
        self.url = url
        self.game = player.Game(browser)
        self.right = self.wrong = 0
        self.score = 0

    def state(self):
        return self.game.js(PAGE_STATE)

    def change_viewport(self, viewport):
        """As the player's device changes: where the engine cannot change the pixel
        ratio, only the size changes."""
        if viewport.ratio != self.viewport.ratio and self.browser.limit("ratio change"):
            print(f"  {self.browser.limit('ratio change')}")
        self.browser.set_viewport(viewport)
        self.viewport = given_viewport(self.browser, viewport)

    def check_fits(self, what):
        """Every window shown lies wholly inside the viewport, drawn for its device
        pixels, and the page has nothing to scroll. Returns the page's state."""
        state = self.state()
        width, height = state["width"], state["height"]
        if (width, height) != (self.viewport.width, self.viewport.height):
            raise Failure(f"{what}: the viewport is {width} x {height}, not {self.viewport}")
        if abs(state["ratio"] - self.viewport.ratio) > 0.01:
            raise Failure(f"{what}: the pixel ratio is {state['ratio']}, not {self.viewport}")
        if not state["windows"]:
            raise Failure(f"{what}: no window is shown")
        for window in state["windows"]:
            left, top, right, bottom = window["rect"]
            if left < -0.5 or top < -0.5 or right > width + 0.5 or bottom > height + 0.5:
                raise Failure(f"{what}: the window {window['title']!r} lies at {left:.1f}, "
                              f"{top:.1f} to {right:.1f}, {bottom:.1f}, outside the viewport "
                              f"of {width} x {height}")
            pixels_wide, pixels_high, css_width, css_height = window["canvas"]
            ratio = state["ratio"]
            if abs(pixels_wide - css_width * ratio) > 1 or abs(pixels_high - css_height * ratio) > 1:
                raise Failure(f"{what}: the window {window['title']!r} is drawn in {pixels_wide} x "
                              f"{pixels_high} pixels for {css_width:.1f} x {css_height:.1f} at "
                              f"a pixel ratio of {ratio:g}: stretched, not drawn for the device")
        scroll_x, scroll_y, scroll_width, scroll_height = state["scrolled"]
        if scroll_x or scroll_y or scroll_width > width or scroll_height > height:
            raise Failure(f"{what}: the page scrolls (at {scroll_x}, {scroll_y}, "
                          f"{scroll_width} x {scroll_height} for {width} x {height})")
        return state

    def main_window(self, state):
        window = next((w for w in state["windows"] if w["title"] == MAIN_TITLE), None)
        if not window:
            raise Failure("the game's window is not shown")
        return window

    def check_main_window(self, what):
        """The main window fits, in the middle of the game's part of the page, and
        the elements for a screen reader lie over it as drawn. Returns its
        rectangle and scale."""
        state = self.check_fits(what)
        window = self.main_window(state)
        left, top, right, bottom = window["rect"]
        screen_left, screen_top, screen_right, screen_bottom = state["screen"]
        off_x = (left + right - screen_left - screen_right) / 2
        off_y = (top + bottom - screen_top - screen_bottom) / 2
        if abs(off_x) > 2 or abs(off_y) > 2:
            raise Failure(f"{what}: the game's window is off the middle by {off_x:.1f}, "
                          f"{off_y:.1f} px")
        # A phone held upright, narrower than 0.6 of the window.
        narrow = state["height"] > state["width"] and state["width"] < 384
        if (state["narrow"] is not None) != narrow:
            raise Failure(f"{what}: the page {'says' if state['narrow'] else 'does not say'} "
                          f"that the screen is narrow, at {state['width']} x {state['height']}")
        if state["narrow"] and state["narrow"][1] < bottom - 0.5:
            raise Failure(f"{what}: the word that the screen is narrow lies over the game")
        self.check_mirror(what)
        return window["rect"], window["scale"]

    def check_mirror(self, what):
        """The elements for a screen reader of the bins lie over the bins as drawn,
        found by their colours in a screenshot of the page."""
        image = Image.open(io.BytesIO(self.browser.screenshot())).convert("RGB")
        ratio = self.state()["ratio"]
        for name, colour in BINS.items():
            mirror = self.game.js(f"(r => [r.left, r.top, r.right, r.bottom])("
                                  f"widget('{name}.qt_scrollarea_viewport').getBoundingClientRect())")
            # The bin's colour near its element: the record's line has the odd bin's.
            margin = 12 * ratio
            around = image.crop((max(0, int(mirror[0] * ratio - margin)),
                                 max(0, int(mirror[1] * ratio - margin)),
                                 int(mirror[2] * ratio + margin), int(mirror[3] * ratio + margin)))
            difference = ImageChops.difference(around, Image.new("RGB", around.size, colour))
            drawn = difference.convert("L").point(lambda v: 255 if v <= 2 else 0).getbbox()
            if not drawn:
                raise Failure(f"{what}: {name} is not drawn where its element lies")
            origin = (max(0, int(mirror[0] * ratio - margin)), max(0, int(mirror[1] * ratio - margin)))
            drawn = [(edge + origin[i % 2]) / ratio for i, edge in enumerate(drawn)]
            off = max(abs(a - b) for a, b in zip(drawn, mirror))
            if off > MIRROR_TOLERANCE:
                raise Failure(f"{what}: the element for a screen reader of {name} lies at "
                              f"{', '.join(f'{v:.1f}' for v in mirror)}, the bin drawn at "
                              f"{', '.join(f'{v:.1f}' for v in drawn)}: {off:.1f} px off")

    def wait_for_name_dialog(self):
        """Waits for the name dialog's question, and takes the viewport as the page has it."""
        game = self.game
        game.wait("qtWindow('Smistanumi')", "the name dialog", browsers.START_TIMEOUT)
        self.viewport = given_viewport(self.browser, self.viewport)
        game.enable_screen_reader()
        game.wait("windowTexts('Smistanumi').some(t => t.includes('Come ti chiami?'))",
                  "the question \"Come ti chiami?\"")

    def name_and_greeting(self, name):
        game = self.game
        self.wait_for_name_dialog()
        self.check_fits("the name dialog")
        self.browser.type_text(name)
        game.press_enter()
        game.wait_for_box("Smistanumi", f"{name} vediamo se sei un vero campione")
        self.check_fits("the greeting")
        game.press_enter()
        game.wait_for_free_window()
        game.listen_to_live_region()

    def entry_and_bin(self, bin_name, scale):
        """Where the first number of the list is, and the middle of a bin."""
        start = self.game.js("widgetCentre('numeri.qt_scrollarea_viewport')")
        # The first entry's middle: its text is 30 points high at the scale of 1.
        entry = (start[0], start[2] + 18 * scale)
        return entry, self.game.js(f"widgetCentre('{bin_name}.qt_scrollarea_viewport')")[:2]

    def drag_right(self, scale):
        """The first number dragged to the odd bin, by a finger where there is touch,
        else by the mouse; when it is even, the next one to the even bin."""
        how = "finger" if self.viewport.touch else "mouse"
        drag = self.browser.touch_drag if self.viewport.touch else self.browser.drag
        for bin_name in ("lstdispari", "lstpari"):
            entry, target = self.entry_and_bin(bin_name, scale)
            ok, self.score = self.game.judge(lambda: drag(entry, target), self.score,
                                             f"{how} drag to {bin_name}")
            self.right, self.wrong = self.right + ok, self.wrong + (not ok)
            if ok:
                return
        raise Failure("a number was refused by both bins")

    def key_drop(self, right):
        """A number marked by Down and sent by a key: to its own bin, or to the
        other one, whose box is checked while it is up."""
        game = self.game
        if right:
            self.score = game.drop_by_key(self.score, want_right=True)
            self.right += 1
            return
        marked = game.mark_next()
        key = "ArrowRight" if marked % 2 else "ArrowLeft"
        self.browser.key(key)
        game.wait_for_box(WRONG_TITLE, "Hai sbagliato")
        self.check_fits("the wrong drop's box")
        game.press_enter()
        game.wait_for_free_window()
        self.score -= 3
        self.wrong += 1
        game.wait_for_score(self.score)
        print(f"  key {key.removeprefix('Arrow')} for {marked}: wrong drop, its box inside")

    def check_cues(self):
        cues = json.loads(self.game.cues_played())
        if cues.get("laser.wav", 0) != self.right or cues.get("esplosi.wav", 0) != self.wrong:
            raise Failure(f"cues {cues} for {self.right} right and {self.wrong} wrong drops")

    def press(self, point):
        if self.viewport.touch:
            self.browser.tap(point)
        else:
            self.browser.click(*point)

    def exit(self):
        """The exit button, pressed or tapped: the goodbye and the congratulation,
        each inside the viewport, then the page's own goodbye."""
        game = self.game
        self.press(game.js("widgetCentre('cmdExit')")[:2])
        game.wait("qtWindows().some(w => w.title.startsWith('Data ') && !w.blocked)",
                  "the goodbye box")
        goodbye = game.js("qtWindows().find(w => w.title.startsWith('Data ')).title")
        game.wait_for_box(goodbye, "Ciao a presto. Ore ")
        self.check_fits("the goodbye")
        game.press_enter()
        # A fresh profile has no record: the congratulation follows.
        game.wait_for_box("Smistanumi", "C A M P I O N E")
        self.check_fits("the congratulation")
        game.press_enter()
        game.wait_for_the_end()

    def wait_for_change(self, rect, before, what):
        """Waits until an element's rectangle is another than before, and stays so
        for a moment: a page may tell of its new size in steps. Returns it."""
        self.game.wait(f"(r => r && JSON.stringify(r) !== {json.dumps(json.dumps(before))})({rect})",
                       what)
        settled, since = None, time.monotonic()
        while time.monotonic() - since < 0.3:
            now = self.game.js(rect)
            if now != settled:
                settled, since = now, time.monotonic()
            time.sleep(0.05)
        return settled

    def wait_for_refit(self, before, what):
        """Waits until the main window is drawn at another size than before."""
        self.wait_for_change(f"(w => w && (r => [r.left, r.top, r.right, r.bottom])("
                             f"w.element.getBoundingClientRect()))(qtWindow({json.dumps(MAIN_TITLE)}))",
                             before, f"the game's window to fit {what}")


def describe(rect, scale):
    left, top, right, bottom = rect
    return (f"{right - left:.0f} x {bottom - top:.0f} at {left:.0f}, {top:.0f}, "
            f"scale {scale:g}")


def whole_game(fitting, shots):
    """A whole game at one viewport."""
    fitting.name_and_greeting("Anna")
    rect, scale = fitting.check_main_window("the game's window")
    fitting.key_drop(right=True)
    fitting.drag_right(scale)
    fitting.key_drop(right=False)
    fitting.check_cues()
    shots(fitting.browser)
    fitting.exit()
    print(f"  the game's window {describe(rect, scale)}; a whole game, "
          f"{fitting.right} right and {fitting.wrong} wrong drops, every box inside")


def changed_mid_game(fitting, name, viewport, what):
    """A game whose viewport changes to another after a drop: the window fits the new
    one, and the same game goes on. Returns the window's rectangle and scale before
    and after."""
    fitting.name_and_greeting(name)
    before = fitting.check_main_window(f"the game's window before {what}")
    fitting.key_drop(right=True)
    clock = fitting.game.js("widgetText('tempo')")
    fitting.change_viewport(viewport)
    fitting.wait_for_refit(before[0], what)
    after = fitting.check_main_window(f"the game's window after {what}")
    going_on(fitting, clock, after[1])
    return before, after


def turned(fitting, shots):
    """A tablet turned from landscape to portrait mid-game: the game drawn larger,
    its pictures rendered for their new device pixels as in a game started so."""
    before, after = changed_mid_game(fitting, "Bea", IPAD_PORTRAIT, "the turn")
    shots(fitting.browser)
    picture = exit_picture(fitting)
    started_so = started_at(fitting, IPAD_PORTRAIT, exit_picture)
    difference = ImageChops.difference(picture, started_so).convert("L").getextrema()[1]
    if picture.size != started_so.size or difference > 16:
        raise Failure(f"the exit button's picture after the turn differs from a game started "
                      f"in portrait by up to {difference} in a channel: stretched, not rendered "
                      "anew")
    print(f"  turned to portrait: {describe(*before)} became {describe(*after)}, the pictures "
          "drawn as in a game started so, the game going on")


def zoomed(fitting, shots):
    """A tab zoomed to 150 % mid-game: fewer CSS pixels, each of more device pixels."""
    before, after = changed_mid_game(fitting, "Ciro", CHROMEBOOK_ZOOMED, "the zoom")
    shots(fitting.browser)
    print(f"  zoomed to 150 %: {describe(*before)} became {describe(*after)}, "
          "the game going on")


def exit_picture(fitting):
    """The exit button's picture as the page shows it: the top of the button."""
    left, top, right, bottom = fitting.game.js(
        "(r => [r.left, r.top, r.right, r.bottom])(widget('cmdExit').getBoundingClientRect())")
    ratio = fitting.state()["ratio"]
    image = Image.open(io.BytesIO(fitting.browser.screenshot())).convert("RGB")
    return image.crop((round(left * ratio), round(top * ratio), round(right * ratio),
                       round((top + (bottom - top) * 0.6) * ratio)))


def started_at(fitting, viewport, look):
    """What a look at a game started afresh at a viewport, in the same engine, sees
    once its window shows."""
    browser = browsers.launch(fitting.engine, viewport)
    try:
        browser.navigate(fitting.url)
        fresh = Fitting(browser, fitting.engine, viewport, fitting.url)
        fresh.name_and_greeting("Bea")
        fresh.check_main_window("a game started there")
        return look(fresh)
    finally:
        browser.close()


def going_on(fitting, clock, scale):
    """The same game goes on: its player, its score, its clock, its drops."""
    game = fitting.game
    player, score = game.js("widgetText('lblnome1')"), game.score()
    if not player or score != fitting.score:
        raise Failure(f"after the change the player is {player!r} with {score} points, "
                      f"not {fitting.score}")
    game.wait(f"widgetText('tempo') !== {json.dumps(clock)}", "the clock to go on")
    fitting.drag_right(scale)
    fitting.key_drop(right=True)
    fitting.check_cues()


def keyboard(fitting, shots):
    """A tablet's on-screen keyboard opens for the name and makes the page smaller:
    the name dialog fits what is left, its field in sight, and the field that takes
    the typed letters lies over it."""
    game = fitting.game
    fitting.wait_for_name_dialog()
    field = "(e => e && (r => [r.left, r.top, r.right, r.bottom])(e.getBoundingClientRect()))" \
            "(qtScreen().querySelector('.qt-window-a11y-container input'))"
    before = game.wait(field, "the name field's element")
    # The keyboard opens when the child taps the field.
    fitting.press(((before[0] + before[2]) / 2, (before[1] + before[3]) / 2))
    fitting.change_viewport(IPAD_KEYBOARD)
    after = fitting.wait_for_change(field, before, "the name field to move into what the keyboard leaves")
    fitting.check_fits("the name dialog above the keyboard")
    if after[1] < 0 or after[3] > IPAD_KEYBOARD.height:
        raise Failure(f"the name field lies at {after}, out of the {IPAD_KEYBOARD.height} px "
                      "that the keyboard leaves")
    typing = game.js("(e => e && (r => [r.left, r.top, r.right, r.bottom])(e.getBoundingClientRect()))"
                     "([...document.body.children].find(e => e.tagName === 'INPUT'))")
    # Its corner at the text's cursor, which Qt gives in whole pixels of its own.
    if typing and not (after[0] - 2 * MIRROR_TOLERANCE <= typing[0] <= after[2]
                       and after[1] - 2 * MIRROR_TOLERANCE <= typing[1] <= after[3]):
        raise Failure(f"the field that takes typed letters lies at {typing[:2]}, "
                      f"not over the name field at {after}")
    shots(fitting.browser)
    fitting.browser.type_text("Dora")
    game.press_enter()
    fitting.change_viewport(IPAD_PORTRAIT)
    game.wait_for_box("Smistanumi", "Dora vediamo se sei un vero campione")
    game.press_enter()
    game.wait_for_free_window()
    fitting.check_main_window("the game's window once the keyboard has gone")
    print(f"  with the keyboard open the name field lies at {after[1]:.0f} to {after[3]:.0f} "
          f"of {IPAD_KEYBOARD.height} px" + (f", the typing field at {typing[1]:.0f}"
                                             if typing else ""))


CASES = {
    "desktop": (DESKTOP, whole_game),
    "chromebook": (CHROMEBOOK, whole_game),
    "chromebook-fhd": (CHROMEBOOK_FHD, whole_game),
    "ipad-landscape": (IPAD_LANDSCAPE, whole_game),
    "ipad-portrait": (IPAD_PORTRAIT, whole_game),
    "phone-sideways": (PHONE_SIDEWAYS, whole_game),
    "projector": (PROJECTOR, whole_game),
    "phone-upright": (PHONE_UPRIGHT, whole_game),
    "turned": (IPAD_LANDSCAPE, turned),
    "zoomed": (CHROMEBOOK, zoomed),
    "keyboard": (IPAD_PORTRAIT, keyboard),
}


def given_viewport(browser, viewport):
    """The viewport as the game's page has it, where the engine says that it gives
    another one, saying so."""
    width, height, ratio = browser.evaluate("[innerWidth, innerHeight, devicePixelRatio]")
    limits = [browser.limit(step) for step, differs in (
        ("fractional ratio", abs(ratio - viewport.ratio) > 0.01),
        ("narrow window", (width, height) != (viewport.width, viewport.height))) if differs]
    if not all(limits):
        return viewport
    for limit in limits:
        print(f"  {limit}: {width} x {height} at {ratio:g}")
    return Viewport(f"{viewport.name}, as {browser.engine} gives it", width, height, ratio,
                    viewport.touch) if limits else viewport


def run_case(engine, url, name, shot_folder):
    viewport, play = CASES[name]
    browser = browsers.launch(engine, viewport)
    try:
        print(f"{name} in {browser.engine}: {viewport}")
        if viewport.touch and browser.limit("touch screen"):
            print(f"  {browser.limit('touch screen')}")
        browser.navigate(url)

        def shots(browser):
            if shot_folder:
                browser.screenshot(os.path.join(shot_folder, f"{name}.png"))

        play(Fitting(browser, engine, viewport, url), shots)
        if browser.errors:
            raise Failure("errors in the console:\n  " + "\n  ".join(browser.errors))
    finally:
        browser.close()


def fit(arguments):
    if arguments.shots:
        os.makedirs(arguments.shots, exist_ok=True)
    server = player.site_server.serve(arguments.site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    try:
        for name in arguments.cases or CASES:
            run_case(arguments.engine, url, name, arguments.shots)
    finally:
        server.stop()


def main():
    def add_arguments(parser):
        parser.add_argument("--shots", help="the folder for a screenshot of each case")
        parser.add_argument("cases", nargs="*", choices=[[], *CASES], metavar="CASE")
    return browsers.run_test(__doc__, fit, "the game fits every screen", add_arguments)


if __name__ == "__main__":
    sys.exit(main())
