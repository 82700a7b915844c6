#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the game built for web browsers as a screen reader does, in a browser.

Usage: tests/web/listbox_in_browser.py [--engine chromium|firefox|webkit] SITE_FOLDER

Serves the folder on 127.0.0.1 and reads the browser's accessibility tree (what a
screen reader is given) from the first load, with no button pressed: the page has no
"Enable Screen Reader" button; the name dialog is a dialog, its field is within it
and has the page's focus, and holds the name as it is typed; the greeting's button
has the page's focus, within the greeting; the three lists are
listboxes named as on the desktop, with an option per number; Down and Up move the
selected option and the list's active descendant with the number marked, the list
having the page's focus; each number sent to its bin by a key becomes an option of
that bin. The player's keys go to the game as they come, with no click. All that is
missing is said at the end, not only the first of it.
Chromium shows its whole tree (its DevTools protocol). Firefox's and WebKit's
drivers show none: there the page's elements are read as a tree, each role and name
that the test looks for found in the engine's own accessibility (Firefox's locator,
WebKit's computed role and label), and what is selected, active and focused read
from the elements, which the engine gives a screen reader.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browsers  # noqa: E402
import play_in_browser as driver  # noqa: E402
from browsers import Failure  # noqa: E402

PLAYER = "Anna"
LISTS = {"numeri": "Numeri da smistare", "lstdispari": "Numeri dispari",
         "lstpari": "Numeri pari"}


def value(node, key):
    return (node.get(key) or {}).get("value")


def prop(node, name):
    for item in node.get("properties", []):
        if item["name"] == name:
            return item["value"]
    return None


class Tree:
    """One reading of Chromium's accessibility tree, the nodes a screen reader meets."""

    def mirrored_fields(self, browser):
        """The values of the text fields among Qt's elements for a screen reader."""
        values = []
        for node in self.with_role("textbox"):
            if "backendDOMNodeId" not in node:
                continue
            target = browser.call("DOM.resolveNode", backendNodeId=node["backendDOMNodeId"])
            mirrored = browser.call(
                "Runtime.callFunctionOn", objectId=target["object"]["objectId"],
                functionDeclaration="function() { return !!this.closest('.qt-window-a11y-container'); }",
                returnByValue=True)["result"].get("value")
            browser.call("Runtime.releaseObject", objectId=target["object"]["objectId"])
            if mirrored:
                values.append(value(node, "value"))
        return values

    def __init__(self, browser):
        browser.call("Accessibility.enable")
        try:
            nodes = browser.call("Accessibility.getFullAXTree")["nodes"]
        finally:
            browser.call("Accessibility.disable")
        self.nodes = [node for node in nodes if not node.get("ignored")]
        self.by_id = {node["nodeId"]: node for node in nodes}
        self.by_dom = {node.get("backendDOMNodeId"): node for node in nodes}

    def focused(self):
        """The node that has the page's focus, the deepest one said to have it."""
        return next((node for node in reversed(self.nodes)
                     if (prop(node, "focused") or {}).get("value") is True), None)

    def within(self, node, ancestor):
        while node:
            if node is ancestor:
                return True
            node = self.by_id.get(node.get("parentId"))
        return False

    def with_role(self, role):
        return [node for node in self.nodes if value(node, "role") == role]

    def named(self, role, name):
        return next((node for node in self.with_role(role) if value(node, "name") == name), None)

    def children(self, node, role):
        found = []
        for child_id in node.get("childIds", []):
            child = self.by_id.get(child_id)
            if not child:
                continue
            if child.get("ignored"):
                found += self.children(child, role)
            elif value(child, "role") == role:
                found.append(child)
        return found

    def options(self, listbox):
        """The listbox's options: their names, which are selected, and the name of
        its active descendant."""
        options = self.children(listbox, "option")
        names = [value(option, "name") for option in options]
        selected = [value(option, "name") for option in options
                    if (prop(option, "selected") or {}).get("value") is True]
        active = None
        relation = prop(listbox, "activedescendant")
        if relation and relation.get("relatedNodes"):
            target = self.by_dom.get(relation["relatedNodes"][0].get("backendDOMNodeId"))
            active = value(target, "name") if target else "?"
        return names, selected, active


class ElementTree(Tree):
    """The page's elements for a screen reader read as the tree that the engine makes
    of them, in the shape of Chromium's: each element's role and name as its markup
    gives them, a role and name that the test looks for kept only where the engine's
    own accessibility finds it, and the focus, the selection and the active option
    as the elements hold them."""

    READ = r"""(() => {
        const screen = document.querySelector('#qt-shadow-container')?.shadowRoot;
        const all = [...(screen?.querySelectorAll('.qt-window-a11y-container *') ?? [])];
        const id = new Map(all.map((e, i) => [e, i + 1]));
        const implicit = { BUTTON: 'button', INPUT: 'textbox', TEXTAREA: 'textbox' };
        return all.map(e => ({
            id: id.get(e), parent: id.get(e.parentElement) ?? null,
            children: [...e.children].map(c => id.get(c)),
            role: e.getAttribute('role') ?? implicit[e.tagName] ?? 'generic',
            name: e.getAttribute('aria-label') ?? (e.matches('input, textarea') ? ''
                  : e.textContent.trim()),
            value: e.matches('input, textarea') ? e.value : null,
            focused: screen.activeElement === e,
            selected: e.getAttribute('aria-selected') === 'true',
            active: id.get(screen.getElementById(e.getAttribute('aria-activedescendant')
                                                  ?? '\u0000')) ?? null,
        }));
    })()"""
    # The roles whose names the engine is asked to confirm.
    CONFIRMED = ("dialog", "alertdialog", "listbox", "button", "textbox")

    def __init__(self, browser):
        elements = browser.evaluate(self.READ)
        screen = driver.Game.in_page("qtScreen().querySelector('.qt-screen')")
        confirmed = {}
        nodes = []
        for element in elements:
            role, name = element["role"], element["name"]
            if role in self.CONFIRMED and (role, name) not in confirmed:
                confirmed[(role, name)] = bool(browser.accessible_count(
                    screen, role, name or None))
            properties = [{"name": "focused", "value": {"value": element["focused"]}},
                          {"name": "selected", "value": {"value": element["selected"]}}]
            if element["active"]:
                properties.append({"name": "activedescendant", "value": {
                    "relatedNodes": [{"backendDOMNodeId": element["active"]}]}})
            nodes.append({"nodeId": element["id"], "backendDOMNodeId": element["id"],
                          "parentId": element["parent"], "childIds": element["children"],
                          "ignored": role in self.CONFIRMED and not confirmed[(role, name)],
                          "role": {"value": role}, "name": {"value": name},
                          "value": {"value": element["value"]}, "properties": properties})
        self.nodes = [node for node in nodes if not node["ignored"]]
        self.by_id = {node["nodeId"]: node for node in nodes}
        self.by_dom = self.by_id

    def mirrored_fields(self, browser):
        return [value(node, "value") for node in self.with_role("textbox")]


class Reading:
    def __init__(self, browser, game):
        self.browser = browser
        self.game = game
        self.problems = []

    def fail(self, problem):
        print(f"  MISSING: {problem}")
        self.problems.append(problem)

    def expect_focus(self, role, containers, found, missing):
        """Waits for the page's focus on a node of the role within one of the containers,
        each a role and a name, and says so (found, with the node's {name}) or fails
        (it is not on what missing names)."""
        def focus_within(tree):
            focused = tree.focused() or {}
            container = next(filter(None, (tree.named(*c) for c in containers)), None)
            return (value(focused, "role") == role and container is not None
                    and tree.within(focused, container))
        tree = self.wait_tree(focus_within)
        focused = tree.focused() or {}
        if focus_within(tree):
            print(found.format(name=value(focused, "name")))
        else:
            self.fail(f"the page's focus is on {value(focused, 'role')!r}"
                      f" {value(focused, 'name')!r}, not on {missing}")

    def tree(self):
        if isinstance(self.browser, browsers.Chromium):
            return Tree(self.browser)
        return ElementTree(self.browser)

    def wait_tree(self, test, timeout=driver.STEP_TIMEOUT):
        """The tree once test(tree) holds, or the last one read."""
        deadline = time.monotonic() + timeout
        while True:
            tree = self.tree()
            if test(tree) or time.monotonic() > deadline:
                return tree
            time.sleep(0.1)

    def lists(self, tree):
        return {name: tree.named("listbox", label) for name, label in LISTS.items()}

    def key(self, name):
        self.browser.key(name)

    def mirrored_fields(self, tree):
        return tree.mirrored_fields(self.browser)


def read(engine, site):
    server = driver.site_server.serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    browser = None
    try:
        browser = browsers.launch(engine)
        if browser.limit("accessibility tree"):
            print(browser.limit("accessibility tree"))
        game = driver.Game(browser)
        reading = Reading(browser, game)
        browser.navigate(url)
        game.wait("qtWindow('Smistanumi')", "the name dialog", driver.START_TIMEOUT)

        # The name dialog as a screen reader finds it, with no button pressed first.
        tree = reading.wait_tree(lambda t: t.named("dialog", "Smistanumi"))
        if any(value(n, "name") == "Enable Screen Reader" for n in tree.with_role("button")):
            reading.fail("the page still has Qt's \"Enable Screen Reader\" button")
        if tree.named("dialog", "Smistanumi"):
            print("the name dialog is a dialog named \"Smistanumi\"")
        else:
            reading.fail("no dialog named \"Smistanumi\" for the name")

        # The name field has the page's focus, within the dialog, which a screen
        # reader then reads as the dialog's content.
        reading.expect_focus("textbox", [("dialog", "Smistanumi")],
                             "the name field has the page's focus, within the name dialog",
                             "a field within the name dialog")

        # The field holds what is typed, as a screen reader reads it back: Qt's field
        # for a screen reader, not the one of Qt's input context.
        game.js("qtWindow('Smistanumi').element.dataset.asked = 'name'")
        browser.type_text(PLAYER)
        tree = reading.wait_tree(lambda t: PLAYER in reading.mirrored_fields(t))
        fields = reading.mirrored_fields(tree)
        if PLAYER in fields:
            print(f"the name field's value is {PLAYER!r} after typing it")
        else:
            reading.fail(f"no field for a screen reader holds the typed name {PLAYER!r}"
                         f" (values: {fields})")
        # The greeting, then the window free: told by Qt's windows, not by what a
        # screen reader is given.
        game.press_enter()
        game.wait("qtWindows().some(w => w.title === 'Smistanumi' && !w.blocked"
                  " && !w.element.dataset.asked)", "the greeting")
        # Its button has the page's focus, within the box, which a screen reader then
        # reads: not the box's canvas, which it does not see.
        reading.expect_focus("button", [("alert", "Smistanumi"), ("alertdialog", "Smistanumi")],
                             "the greeting's button {name!r} has the page's focus, within the box",
                             "a button within the greeting")
        game.press_enter()
        game.wait_for_free_window()

        # The three lists, with the numbers to sort as the options of the first.
        tree = reading.wait_tree(lambda t: all(reading.lists(t).values())
                                 and t.options(reading.lists(t)["numeri"])[0])
        lists = reading.lists(tree)
        for name, label in LISTS.items():
            if lists[name]:
                print(f"the list {name} is a listbox named {label!r}")
            else:
                reading.fail(f"no listbox named {label!r} for the list {name}")
        if not lists["numeri"]:
            raise Failure("\n  ".join(["what a screen reader misses:"] + reading.problems))
        numbers, selected, active = tree.options(lists["numeri"])
        if not numbers or not all(n and n.isdigit() for n in numbers):
            reading.fail(f"the numbers to sort are not the listbox's options: {numbers}")
        else:
            print(f"the listbox {LISTS['numeri']!r} has {len(numbers)} options: {', '.join(numbers)}")
        if selected:
            reading.fail(f"options selected before any key: {selected}")

        # Down and Up: the selected option and the active descendant follow the mark.
        marks = []
        for key in ("ArrowDown", "ArrowDown", "ArrowUp"):
            previous = marks[-1] if marks else None
            reading.key(key)
            tree = reading.wait_tree(
                lambda t: (lambda o: len(o[1]) == 1 and o[1][0] != previous)(
                    t.options(reading.lists(t)["numeri"])))
            numbers, selected, active = tree.options(reading.lists(tree)["numeri"])
            if len(selected) != 1 or selected[0] == previous:
                reading.fail(f"after {key} the selected options are {selected}")
                marks.append(None)
                continue
            index = numbers.index(selected[0])
            marks.append(selected[0])
            if active != selected[0]:
                reading.fail(f"after {key} the active descendant is {active!r},"
                             f" the selected option {selected[0]!r}")
            if tree.focused() is not reading.lists(tree)["numeri"]:
                reading.fail(f"after {key} the page's focus is not on the list, which a"
                             " screen reader then does not read")
            print(f"  {key}: option {index + 1}, {selected[0]}, selected and active")
        if None not in marks and (marks[0] == marks[1] or marks[2] != marks[0]):
            reading.fail(f"Down, Down, Up marked {marks}")

        # Each number sent to its bin by a key becomes an option of that bin and
        # leaves the numbers to sort.
        for _ in range(60):
            tree = reading.tree()
            lists = reading.lists(tree)
            bins = {name: tree.options(lists[name])[0] for name in ("lstdispari", "lstpari")}
            if all(bins.values()):
                break
            numbers, selected, _active = tree.options(lists["numeri"])
            if not selected:
                reading.key("ArrowDown")
                continue
            number = selected[0]
            odd = int(number) % 2 == 1
            target = "lstdispari" if odd else "lstpari"
            if bins[target]:
                # That bin has its number: the next one may be for the other bin.
                reading.key("ArrowDown")
                reading.wait_tree(lambda t: (lambda o: o[1] and o[1][0] != number)(
                    t.options(reading.lists(t)["numeri"])))
                continue
            reading.key("ArrowLeft" if odd else "ArrowRight")
            tree = reading.wait_tree(
                lambda t: bins[target].count(number)
                < t.options(reading.lists(t)[target])[0].count(number))
            after = tree.options(reading.lists(tree)[target])[0]
            left = tree.options(reading.lists(tree)["numeri"])[0]
            if after.count(number) <= bins[target].count(number):
                reading.fail(f"{number} sent to {target} is not among its options {after}")
                break
            if len(left) != len(numbers) - 1:
                reading.fail(f"{number} sent to {target} is still among the numbers to sort")
            print(f"  {number} sent to {target}: its options are now {after}")
        else:
            reading.fail("the bins did not both receive a number")

        if browser.errors:
            reading.fail("errors in the console:\n    " + "\n    ".join(browser.errors))
        if reading.problems:
            raise Failure("\n  ".join(["what a screen reader misses:"] + reading.problems))
    finally:
        if browser:
            browser.close()
        server.stop()


def main():
    return browsers.run_test(__doc__, lambda arguments: read(arguments.engine, arguments.site),
                             "a screen reader finds the game's lists and field")


if __name__ == "__main__":
    sys.exit(main())
