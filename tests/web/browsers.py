# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
"""The browsers that the game built for web browsers is tested in, behind one driver.

Each engine is driven as its own automation allows, from Debian's packages:

- Chromium, through its DevTools protocol (CDP) on its debugging port, headless;
- Firefox, through WebDriver BiDi on its remote agent's port, headless;
- WebKit, as WebKitGTK's MiniBrowser through WebKitWebDriver (W3C WebDriver), on an
  Xvfb screen of its own, since it has no headless mode.

A test asks a browser for what all can do (navigate, evaluate a script, a mouse's
drag, a finger's, keys, a screenshot, a viewport with its pixel ratio, the errors
that reached its console); where an engine cannot do a step, its `limits` say so in
a sentence, which the test prints before doing the nearest thing it can.
"""

import argparse
import base64
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

import websocket

ENGINES = ("chromium", "firefox", "webkit")
# Long enough for a first start, which compiles the program, on a busy machine.
START_TIMEOUT = 90
STEP_TIMEOUT = 15

# The keys the tests press: each KeyboardEvent.key, with the DevTools protocol's code
# and Windows key code, the text it types, and WebDriver's code for it.
SPECIAL_KEYS = {
    "ArrowLeft": ("ArrowLeft", 37, "", "\ue012"),
    "ArrowUp": ("ArrowUp", 38, "", "\ue013"),
    "ArrowRight": ("ArrowRight", 39, "", "\ue014"),
    "ArrowDown": ("ArrowDown", 40, "", "\ue015"),
    "Enter": ("Enter", 13, "\r", "\ue007"),
}
WEBDRIVER_ALT = "\ue00a"


def key_codes(name):
    """The DevTools protocol's code, key code and text, and WebDriver's value, of a key."""
    if name in SPECIAL_KEYS:
        return SPECIAL_KEYS[name]
    return f"Key{name.upper()}", ord(name.upper()), name, name


class Failure(Exception):
    pass


class Viewport:
    """What a device gives a page: its size in CSS pixels, its pixel ratio, whether
    it is touched."""

    def __init__(self, name, width, height, ratio, touch):
        self.name, self.width, self.height, self.ratio, self.touch = (
            name, width, height, ratio, touch)

    def __str__(self):
        return (f"{self.name} ({self.width} x {self.height}, pixel ratio {self.ratio:g}"
                f"{', touch' if self.touch else ''})")


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def pointer_moves(start, end, steps):
    """The points of a straight drag, the start left out."""
    return [(start[0] + (end[0] - start[0]) * step / steps,
             start[1] + (end[1] - start[1]) * step / steps) for step in range(1, steps + 1)]


class Browser:
    """What every engine's driver gives a test. A browser made on a profile of its
    own (None) deletes it as it closes."""

    engine = ""
    # What this engine cannot do, by step, each a sentence the test prints.
    limits = {}

    def __init__(self, profile):
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix=f"smistanumi-{type(self).__name__}-")
        self.logged = []

    @property
    def errors(self):
        """The errors that reached the page's console so far."""
        return self.logged

    def close(self):
        try:
            self.quit()
        finally:
            if self.own_profile:
                shutil.rmtree(self.profile, ignore_errors=True)

    def limit(self, step):
        """None where the engine can do the step, else why not."""
        return self.limits.get(step)

    def wait_for(self, expression, what, timeout=STEP_TIMEOUT):
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure(f"timed out waiting for {what}")
            time.sleep(0.05)

    def type_text(self, text):
        for letter in text:
            self.key(letter)

    def tap(self, point):
        self.touch_drag(point, point, steps=0)

    def screenshot(self, path=None):
        data = self.capture()
        if path:
            with open(path, "wb") as file:
                file.write(data)
        return data


class Chromium(Browser):
    """Headless Chromium with a fresh profile, driven through the DevTools protocol."""

    engine = "Chromium"

    def __init__(self, profile=None, block_site_data=False):
        super().__init__(profile)
        if block_site_data:
            # As the player's choice in the settings: sites may not keep any data.
            os.makedirs(os.path.join(self.profile, "Default"), exist_ok=True)
            with open(os.path.join(self.profile, "Default", "Preferences"), "w") as file:
                json.dump({"profile": {"default_content_setting_values": {"cookies": 2}}}, file)
        self.start()

    def start(self):
        self.process = subprocess.Popen(
            [shutil.which("chromium") or "chromium", "--headless", "--no-sandbox",
             "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--disable-default-apps", "--mute-audio",
             f"--user-data-dir={self.profile}", "--remote-debugging-address=127.0.0.1",
             "--remote-debugging-port=0", "--window-size=1024,900", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + STEP_TIMEOUT
        while not os.path.exists(port_file) or not open(port_file).read().strip():
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise Failure("Chromium did not open its debugging port")
            time.sleep(0.1)
        self.port = open(port_file).read().split()[0]
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list") as answer:
            page = next(t for t in json.load(answer) if t["type"] == "page")
        self.attach(page["webSocketDebuggerUrl"])

    def attach(self, address):
        """Drives the page at the debugging address given."""
        self.socket = websocket.create_connection(address, timeout=STEP_TIMEOUT)
        self.next_id = 0
        self.events = []
        for domain in ("Page", "Runtime", "Log"):
            self.call(f"{domain}.enable")

    def quit(self):
        try:
            self.socket.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def restart(self, quota_of=None):
        """Ends the browser and starts it again on the same profile, as a player who
        comes back another day; with an origin, that site's room is one byte."""
        self.quit()
        os.remove(os.path.join(self.profile, "DevToolsActivePort"))
        self.start()
        if quota_of:
            # Chromium takes a site's quota as its storage opens: from this start on.
            self.call("Storage.overrideQuotaForOrigin", origin=quota_of, quotaSize=1)

    def open_tab(self):
        return ChromiumTab(self)

    def bring_to_front(self):
        self.call("Page.bringToFront")

    def press_without_waiting(self, name):
        """A key sent, without waiting for the page, which may be held up, to take it."""
        code, key_code, text, _ = key_codes(name)
        for kind in ("keyDown", "keyUp"):
            self.next_id += 1
            self.socket.send(json.dumps({
                "id": self.next_id, "method": "Input.dispatchKeyEvent",
                "params": {"type": kind, "key": name, "code": code,
                           "windowsVirtualKeyCode": key_code, "nativeVirtualKeyCode": key_code,
                           **({"text": text} if kind == "keyDown" else {})}}))

    def wait_for_console(self, text, timeout=STEP_TIMEOUT):
        """Waits for the page to log the text given in its console."""
        deadline = time.monotonic() + timeout
        while True:
            event = json.loads(self.socket.recv())
            if (event.get("method") == "Runtime.consoleAPICalled"
                    and event["params"]["args"][0].get("value") == text):
                return
            self.note(event)
            if time.monotonic() > deadline:
                raise Failure(f"the page did not log {text!r}")

    def call(self, method, **params):
        """A command of the DevTools protocol, for what only Chromium can do."""
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise Failure(f"{method}: {message['error']}")
                return message.get("result", {})
            self.note(message)

    def note(self, event):
        method = event.get("method")
        params = event.get("params", {})
        if method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            exception = details.get("exception", {})
            where = (details.get("stackTrace", {}).get("callFrames") or [details])[0]
            self.logged.append(f"{details.get('text')} "
                               f"{exception.get('description', exception.get('value'))} "
                               f"at {where.get('url')}:{where.get('lineNumber')}:"
                               f"{where.get('columnNumber')}")
        elif method == "Runtime.consoleAPICalled" and params.get("type") == "error":
            self.logged.append(" ".join(str(a.get("value", a.get("description")))
                                        for a in params.get("args", [])))
        elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
            self.logged.append(params["entry"]["text"])
        elif method == "Page.loadEventFired":
            self.events.append(method)

    def navigate(self, url):
        self.call("Page.navigate", url=url)

    def reload(self):
        self.call("Page.reload")

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def accessible_count(self, root, role=None, name=None):
        found = self.call("Runtime.evaluate", expression=root)["result"]
        if "objectId" not in found:
            return 0
        try:
            nodes = self.call("Accessibility.queryAXTree", objectId=found["objectId"],
                              **({"role": role} if role else {}),
                              **({"accessibleName": name} if name else {}))["nodes"]
        finally:
            self.call("Runtime.releaseObject", objectId=found["objectId"])
        return sum(1 for node in nodes if not node.get("ignored"))

    def mouse(self, kind, x, y, buttons):
        self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                  buttons=buttons, clickCount=1 if kind != "mouseMoved" else 0)

    def click(self, x, y):
        self.mouse("mouseMoved", x, y, 0)
        self.mouse("mousePressed", x, y, 1)
        self.mouse("mouseReleased", x, y, 0)

    def drag(self, start, end, steps=12):
        self.mouse("mouseMoved", *start, 0)
        self.mouse("mousePressed", *start, 1)
        for x, y in pointer_moves(start, end, steps):
            self.mouse("mouseMoved", x, y, 1)
            time.sleep(0.02)
        self.mouse("mouseReleased", *end, 0)

    def touch_drag(self, start, end, steps=12):
        self.call("Input.dispatchTouchEvent", type="touchStart",
                  touchPoints=[{"x": start[0], "y": start[1]}])
        for x, y in pointer_moves(start, end, steps):
            self.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=[{"x": x, "y": y}])
            time.sleep(0.02)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def key(self, name, alt=False):
        code, key_code, text, _ = key_codes(name)
        common = dict(key=name, code=code, windowsVirtualKeyCode=key_code,
                      nativeVirtualKeyCode=key_code, modifiers=1 if alt else 0)
        self.call("Input.dispatchKeyEvent", type="keyDown", text="" if alt else text, **common)
        self.call("Input.dispatchKeyEvent", type="keyUp", **common)

    def capture(self):
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])

    def set_viewport(self, viewport):
        portrait = viewport.height > viewport.width
        self.call("Emulation.setDeviceMetricsOverride", width=viewport.width,
                  height=viewport.height, deviceScaleFactor=viewport.ratio,
                  mobile=viewport.touch,
                  screenOrientation={"type": "portraitPrimary" if portrait
                                     else "landscapePrimary", "angle": 0 if portrait else 90})
        self.call("Emulation.setTouchEmulationEnabled", enabled=viewport.touch)


class ChromiumTab(Chromium):
    """Another tab of the same Chromium, with its own connection. Each has a window
    of its own, as when the player puts two side by side: a hidden tab would not
    paint, and Qt would not show its boxes."""

    def __init__(self, browser):
        Browser.__init__(self, browser.profile)
        self.own_profile = False
        self.port = browser.port
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/version") as answer:
            endpoint = json.load(answer)["webSocketDebuggerUrl"]
        control = websocket.create_connection(endpoint, timeout=STEP_TIMEOUT)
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
        self.attach(f"ws://127.0.0.1:{self.port}/devtools/page/{self.target}")

    def quit(self):
        """Closes the tab at once, whatever its page is doing."""
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/close/{self.target}"):
            pass
        self.socket.close()


class WebDriverInput(Browser):
    """A mouse's, a finger's and the keyboard's actions as WebDriver takes them, the same
    in BiDi as in its first protocol: each engine sends them its own way (actions())."""

    # The pointer that a finger's drag is.
    finger = "touch"

    def pointer_path(self, pointer, start, end, steps):
        moves = [{"type": "pointerMove", "x": round(x), "y": round(y), "duration": 20,
                  "origin": "viewport"} for x, y in pointer_moves(start, end, steps)]
        self.actions({"type": "pointer", "id": pointer, "parameters": {"pointerType": pointer},
                      "actions": [{"type": "pointerMove", "x": round(start[0]),
                                   "y": round(start[1]), "origin": "viewport"},
                                  {"type": "pointerDown", "button": 0}, *moves,
                                  {"type": "pointerUp", "button": 0}]})

    def click(self, x, y):
        self.pointer_path("mouse", (x, y), (x, y), 0)

    def drag(self, start, end, steps=12):
        self.pointer_path("mouse", start, end, steps)

    def touch_drag(self, start, end, steps=12):
        self.pointer_path(self.finger, start, end, steps)

    def key(self, name, alt=False):
        value = key_codes(name)[3]
        strokes = [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
        if alt:
            strokes = [{"type": "keyDown", "value": WEBDRIVER_ALT}, *strokes,
                       {"type": "keyUp", "value": WEBDRIVER_ALT}]
        self.actions({"type": "key", "id": "keyboard", "actions": strokes})


class Firefox(WebDriverInput):
    """Headless Firefox with a fresh profile, driven through WebDriver BiDi."""

    engine = "Firefox"
    limits = {
        "install": "Firefox installs no web apps: the manifest is read as it is served",
        "touch screen": "Firefox emulates no touch screen: a finger's drag is WebDriver's "
                        "touch pointer on a page that takes a mouse too",
        "accessibility tree": "Firefox's WebDriver shows no accessibility tree: the roles "
                              "and names are found by its accessibility locator",
        "eviction": "Firefox evicts a site's data once the site is over its quota, as it "
                    "starts: the old record may be gone, never half of it or the new one",
    }

    def __init__(self, profile=None, block_site_data=False):
        super().__init__(profile)
        self.settings = {
            # A fresh profile as a player's would be, with nothing of its own to show.
            "browser.shell.checkDefaultBrowser": False,
            "browser.startup.homepage_override.mstone": "ignore",
            "datareporting.policy.dataSubmissionEnabled": False,
            "toolkit.telemetry.reportingpolicy.firstRun": False,
            "app.update.enabled": False,
            "media.volume_scale": "0.0",
            # Where Firefox would ask the player to let a site keep its data for good,
            # the answer is yes, as a player's.
            "dom.storageManager.prompt.testing": True,
            "dom.storageManager.prompt.testing.allow": True,
        }
        if block_site_data:
            # As the player's choice in the settings: sites may keep no cookies or data.
            self.settings["network.cookie.cookieBehavior"] = 2
        self.start()

    def start(self):
        with open(os.path.join(self.profile, "user.js"), "w") as file:
            for name, value in self.settings.items():
                file.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        self.process = subprocess.Popen(
            [shutil.which("firefox-esr") or shutil.which("firefox") or "firefox",
             "--headless", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port", "0", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        address = None
        deadline = time.monotonic() + START_TIMEOUT
        while address is None:
            line = self.process.stderr.readline()
            if "WebDriver BiDi listening on " in line:
                address = line.split("listening on ", 1)[1].strip()
            elif not line and self.process.poll() is not None or time.monotonic() > deadline:
                raise Failure("Firefox did not open its WebDriver BiDi port")
        # Firefox's agent refuses a handshake that names an origin.
        self.connection = FirefoxConnection(
            websocket.create_connection(f"{address}/session", suppress_origin=True,
                                        timeout=STEP_TIMEOUT))
        self.call("session.new", capabilities={})
        self.context = self.call("browsingContext.getTree")["contexts"][0]["context"]
        self.call("session.subscribe", events=["log.entryAdded"])

    @property
    def errors(self):
        # The log's events come between answers: one more answer brings those sent so far.
        self.call("session.status")
        return self.connection.logged.get(self.context, [])

    def quit(self):
        try:
            self.call("browser.close")
        except (Failure, websocket.WebSocketException, OSError):
            pass
        finally:
            self.connection.socket.close()
            try:
                self.process.wait(15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def restart(self, quota_of=None):
        """Ends the browser and starts it again on the same profile, as a player who
        comes back another day; with an origin, the sites' room is one kilobyte,
        which is the least that Firefox sets, for every site."""
        self.quit()
        # Set either way: Firefox keeps in the profile a setting that it was given.
        self.settings["dom.quotaManager.temporaryStorage.fixedLimit"] = 1 if quota_of else -1
        self.start()

    def call(self, method, **params):
        return self.connection.call(method, params)

    def open_tab(self):
        return FirefoxTab(self)

    def bring_to_front(self):
        self.call("browsingContext.activate", context=self.context)

    def press_without_waiting(self, name):
        """A key sent, without waiting for the page, which may be held up, to take it."""
        value = key_codes(name)[3]
        self.connection.send("input.performActions", {"context": self.context, "actions": [
            {"type": "key", "id": "keyboard", "actions": [{"type": "keyDown", "value": value},
                                                          {"type": "keyUp", "value": value}]}]})

    def wait_for_console(self, text, timeout=STEP_TIMEOUT):
        """Waits for the page to log the text given in its console."""
        deadline = time.monotonic() + timeout
        while not any(text in line for line in self.connection.seen.get(self.context, [])):
            self.connection.receive()
            if time.monotonic() > deadline:
                raise Failure(f"the page did not log {text!r}")

    def navigate(self, url):
        self.call("browsingContext.navigate", context=self.context, url=url, wait="none")

    def reload(self):
        self.call("browsingContext.reload", context=self.context, wait="none")

    def evaluate(self, expression):
        result = self.call("script.evaluate", target={"context": self.context},
                           expression=f"(async () => JSON.stringify(await ({expression})))()",
                           awaitPromise=True)
        if result.get("type") == "exception":
            details = result.get("exceptionDetails", {})
            raise Failure(f"{expression}: {details.get('text')}")
        value = result["result"]
        return json.loads(value["value"]) if value.get("type") == "string" else None

    def accessible_count(self, root, role=None, name=None):
        found = self.call("script.evaluate", target={"context": self.context}, expression=root,
                          awaitPromise=False, resultOwnership="root")
        if found.get("type") == "exception" or "sharedId" not in found["result"]:
            return 0
        wanted = {key: value for key, value in (("role", role), ("name", name)) if value}
        return len(self.call("browsingContext.locateNodes", context=self.context,
                             locator={"type": "accessibility", "value": wanted},
                             startNodes=[{"sharedId": found["result"]["sharedId"]}])["nodes"])

    def actions(self, *sources):
        self.call("input.performActions", context=self.context, actions=list(sources))

    def capture(self):
        return base64.b64decode(self.call("browsingContext.captureScreenshot",
                                          context=self.context)["data"])

    def set_viewport(self, viewport):
        self.call("browsingContext.setViewport", context=self.context,
                  viewport={"width": viewport.width, "height": viewport.height},
                  devicePixelRatio=viewport.ratio)


class FirefoxConnection:
    """Firefox's WebDriver BiDi session, which all its tabs share: its commands and
    answers, and what each tab logged."""

    def __init__(self, socket):
        self.socket = socket
        self.next_id = 0
        # By browsing context: every line logged, and the errors among them.
        self.seen = {}
        self.logged = {}

    def send(self, method, params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        return self.next_id

    def receive(self):
        message = json.loads(self.socket.recv())
        if message.get("method") == "log.entryAdded":
            entry = message["params"]
            context = entry.get("source", {}).get("context")
            self.seen.setdefault(context, []).append(entry.get("text", ""))
            if entry.get("level") == "error":
                self.logged.setdefault(context, []).append(entry.get("text", ""))
        return message

    def call(self, method, params):
        sent = self.send(method, params)
        while True:
            message = self.receive()
            if message.get("id") == sent:
                if message.get("type") == "error":
                    raise Failure(f"{method}: {message.get('error')}: {message.get('message')}")
                return message.get("result", {})


class FirefoxTab(Firefox):
    """Another window of the same Firefox, as when the player puts two side by side."""

    def __init__(self, browser):
        Browser.__init__(self, browser.profile)
        self.own_profile = False
        self.connection = browser.connection
        self.context = self.call("browsingContext.create", type="window")["context"]

    def quit(self):
        """Closes the window at once, whatever its page is doing."""
        self.call("browsingContext.close", context=self.context, promptUnload=False)


class WebKit(WebDriverInput):
    """WebKitGTK's MiniBrowser on an Xvfb screen of its own, driven through
    WebKitWebDriver. Its pixel ratio is GTK's whole scale, given as it starts."""

    engine = "WebKit"
    # WebKitWebDriver makes a touch pointer's actions a mouse's.
    finger = "mouse"
    limits = {
        "install": "WebKitGTK installs no web apps: the manifest is read as it is served",
        "touch screen": "WebKitWebDriver makes a finger's drag a mouse's",
        "fractional ratio": "WebKitGTK's pixel ratio is GTK's scale, a whole number: the "
                            "nearest one stands in",
        "ratio change": "WebKitGTK keeps the pixel ratio it starts with: only the size changes",
        "narrow window": "WebKitGTK's MiniBrowser is no narrower than its toolbar",
        "console": "WebKitWebDriver shows no console: no error reached the page's own "
                   "watch, from each load on",
        "accessibility tree": "WebKitWebDriver shows no accessibility tree: each element's "
                              "role and name come from WebDriver's computed role and label",
        "site data blocked": "WebKitWebDriver's sessions cannot block a site's data",
        "storage full": "WebKitWebDriver's sessions cannot set a site's quota",
        "restart": "WebKitWebDriver starts each session with empty storage: a player's "
                   "coming back is a reload",
        "keeping data": "WebKitGTK has no navigator.storage: the site cannot ask it to keep "
                        "its data for good",
    }
    MINIBROWSER = ("/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
                   "/usr/lib/x86_64-linux-gnu/webkitgtk-6.0/MiniBrowser")
    # Errors that reach the page once it has loaded, kept for the test to read.
    CATCH_ERRORS = r"""(() => {
        if (globalThis.testErrors) return;
        globalThis.testErrors = [];
        addEventListener('error', e => testErrors.push(`${e.message} at ${e.filename}:${e.lineno}`));
        addEventListener('unhandledrejection', e => e.reason !== 'unwind' && !e.defaultPrevented
                         && testErrors.push(`unhandled rejection: ${e.reason}`));
        const error = console.error.bind(console);
        console.error = (...args) => { testErrors.push(args.join(' ')); error(...args); };
    })()"""

    def __init__(self, profile=None, scale=1):
        super().__init__(profile)
        reader, writer = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writer), "-screen", "0", "2600x2200x24", "-nolisten", "tcp"],
            pass_fds=(writer,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(writer)
        with os.fdopen(reader) as display:
            number = display.readline().strip()
        if not number:
            raise Failure("Xvfb did not start for WebKit")
        environment = dict(os.environ, DISPLAY=f":{number}", GDK_SCALE=str(scale),
                           GDK_BACKEND="x11", WEBKIT_DISABLE_COMPOSITING_MODE="1")
        environment.pop("WAYLAND_DISPLAY", None)
        self.port = free_port()
        self.driver = subprocess.Popen(["WebKitWebDriver", f"--port={self.port}"],
                                       env=environment, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        binary = next((b for b in self.MINIBROWSER if os.path.exists(b)), self.MINIBROWSER[0])
        deadline = time.monotonic() + STEP_TIMEOUT
        while True:
            try:
                session = self.request("POST", "/session", {"capabilities": {"alwaysMatch": {
                    "webkitgtk:browserOptions": {"binary": binary, "args": ["--automation"]}}}})
                break
            except (urllib.error.URLError, ConnectionError):
                if time.monotonic() > deadline:
                    raise Failure("WebKitWebDriver did not answer")
                time.sleep(0.1)
        self.session = f"/session/{session['sessionId']}"
        self.scale = scale
        self.handle = self.request("GET", f"{self.session}/window", own=False)
        # The window that the session's commands go to, shared with the other tabs.
        self.current = {"handle": self.handle}

    def quit(self):
        try:
            self.request("DELETE", self.session)
        except (Failure, urllib.error.URLError, OSError):
            pass
        for process in (self.driver, self.xvfb):
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def open_tab(self):
        return WebKitTab(self)

    def press_without_waiting(self, name):
        """A key sent: WebDriver's actions return once the page has had them, which is
        as near as it comes to not waiting."""
        self.key(name)

    def bring_to_front(self):
        self.to_own_window()

    def to_own_window(self):
        if self.current["handle"] != self.handle:
            self.request("POST", f"{self.session}/window", {"handle": self.handle}, own=False)
            self.current["handle"] = self.handle

    def request(self, method, path, body=None, own=True):
        """A WebDriver command; one of the session's goes to this tab's window."""
        if own and path.startswith("/session/"):
            self.to_own_window()
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}{path}", data=data,
                                         method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=START_TIMEOUT) as answer:
                return json.load(answer)["value"]
        except urllib.error.HTTPError as error:
            problem = json.load(error).get("value", {})
            raise Failure(f"{method} {path}: {problem.get('error')}: {problem.get('message')}")

    def navigate(self, url):
        self.request("POST", f"{self.session}/url", {"url": url})
        self.evaluate(self.CATCH_ERRORS)

    def reload(self):
        self.request("POST", f"{self.session}/refresh", {})
        self.evaluate(self.CATCH_ERRORS)

    @property
    def errors(self):
        return self.evaluate("globalThis.testErrors ?? []")

    def evaluate(self, expression):
        answer = self.request("POST", f"{self.session}/execute/async", {"script": f"""
            const done = arguments[arguments.length - 1];
            (async () => ({expression}))().then(
                value => done({{value: JSON.stringify(value)}}),
                error => done({{error: String(error && error.stack || error)}}));""",
            "args": []})
        if "error" in answer:
            raise Failure(f"{expression}: {answer['error']}")
        value = answer.get("value")
        return json.loads(value) if value is not None else None

    # The elements that may have a role: a screen reader's mirror of a widget is a
    # control or has a role of its own.
    CANDIDATES = {"button": "button, [role=button]", "textbox": "input, textarea, [role=textbox]"}

    def accessible_count(self, root, role=None, name=None):
        candidates = self.CANDIDATES.get(role, f"[role={role}]" if role else
                                         "button, input, textarea, [role]")
        elements = self.request("POST", f"{self.session}/execute/sync", {"script": f"""
            const root = {root};
            return root ? [root, ...root.querySelectorAll({json.dumps(candidates)})] : [];""",
            "args": []})
        count = 0
        for element in elements:
            where = f"{self.session}/element/{next(iter(element.values()))}"
            try:
                if (role in (None, self.request("GET", f"{where}/computedrole"))
                        and name in (None, self.request("GET", f"{where}/computedlabel"))):
                    count += 1
            except Failure:
                pass  # An element that WebKit gives no accessible object, as one unseen.
        return count

    def actions(self, *sources):
        self.request("POST", f"{self.session}/actions", {"actions": list(sources)})

    def capture(self):
        return base64.b64decode(self.request("GET", f"{self.session}/screenshot"))

    def set_viewport(self, viewport):
        """The window made as large as gives the viewport its size; the pixel ratio
        stays GTK's scale."""
        self.request("POST", f"{self.session}/window/rect",
                     {"width": viewport.width, "height": viewport.height})
        inner = self.settled_page_size()
        self.request("POST", f"{self.session}/window/rect",
                     {"width": 2 * viewport.width - inner[0],
                      "height": 2 * viewport.height - inner[1]})
        self.settled_page_size()

    def settled_page_size(self):
        """The page's size once the window has stopped changing: WebKitWebDriver
        answers before the window has reached the size asked, which it may reach in
        steps."""
        size, deadline = None, time.monotonic() + STEP_TIMEOUT
        while True:
            time.sleep(0.15)
            last, size = size, self.evaluate("[innerWidth, innerHeight]")
            if size == last or time.monotonic() > deadline:
                return size


class WebKitTab(WebKit):
    """Another window of the same MiniBrowser, as when the player puts two side by side."""

    def __init__(self, browser):
        Browser.__init__(self, browser.profile)
        self.own_profile = False
        self.port, self.session, self.scale = browser.port, browser.session, browser.scale
        self.current = browser.current
        # A new window is opened from one that is open: the first one stays.
        browser.to_own_window()
        self.handle = self.request("POST", f"{self.session}/window/new", {"type": "window"},
                                   own=False)["handle"]

    def quit(self):
        """Closes the window at once, whatever its page is doing."""
        self.request("DELETE", f"{self.session}/window")
        self.current["handle"] = None


# What each engine cannot do, known before a browser of it starts.
ENGINE_LIMITS = {"chromium": Chromium.limits, "firefox": Firefox.limits, "webkit": WebKit.limits}


def launch(engine, viewport=None, **options):
    """A browser of the engine named, on a fresh profile unless one is given, with
    the viewport given."""
    if engine == "chromium":
        browser = Chromium(**options)
    elif engine == "firefox":
        browser = Firefox(**options)
    elif engine == "webkit":
        browser = WebKit(scale=max(1, round(viewport.ratio)) if viewport else 1, **options)
    else:
        raise Failure(f"no engine {engine!r}: {', '.join(ENGINES)}")
    if viewport:
        browser.set_viewport(viewport)
    return browser


def run_test(doc, test, passed, add_arguments=None):
    """A test script's whole run: its engine and the site's folder from the command
    line (with what add_arguments adds after them), then the test, whose failure is
    said with the engine's name. Returns the script's exit status."""
    parser = argparse.ArgumentParser(description=doc.strip().splitlines()[0])
    parser.add_argument("--engine", choices=ENGINES, default="chromium")
    parser.add_argument("site")
    if add_arguments:
        add_arguments(parser)
    arguments = parser.parse_args()
    try:
        test(arguments)
    except Failure as failure:
        print(f"FAILED in {arguments.engine}: {failure}", file=sys.stderr)
        return 1
    print(f"PASSED: {passed} in {arguments.engine}")
    return 0
