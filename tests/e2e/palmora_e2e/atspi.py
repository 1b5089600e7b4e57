"""Reading and driving an application through the accessibility bus (AT-SPI), as a screen reader
does, on a desktop started with a11y=True.

The AT-SPI client library binds to the bus of the environment it is first imported in, so every
query runs in a child Python with the desktop's environment and answers in JSON:

    a11y = Accessibility(desktop.env)
    nodes = a11y.tree(app.pid)            # every object of the app, depth first, as Node
    a11y.press(app.pid, "Play or pause")  # the named button's press action

For shell scripts, with the desktop's environment:

    python3 -m palmora_e2e.atspi tree PID
    python3 -m palmora_e2e.atspi press PID NAME
"""

import argparse
import json
import subprocess
import sys
from dataclasses import dataclass

from .util import package_env, wait_until

QUERY_TIMEOUT = 20.0
# The descriptions of the player screen's labels (resources/Main.ui); their names are their text.
TITLE_LABEL = "Title of the track on air"
ARTIST_LABEL = "Artist of the track on air"
LOADING_LABEL = "Shown while the track on air is being fetched"


@dataclass(frozen=True)
class Node:
    """One accessible object: its role ("push button", "label", "window", ...), name,
    description, states ("showing", "focused", ...), its text where it has a text interface,
    its extents on the screen (x, y, width, height) and the names of its actions. `depth` 0 is
    the application."""

    role: str
    name: str
    description: str
    states: tuple
    text: str
    extents: tuple
    actions: tuple
    depth: int


class AccessibilityError(RuntimeError):
    """The query failed: the app is not on the bus, or has no object of that name."""


class Accessibility:
    """AT-SPI queries on the desktop whose environment is `env`."""

    def __init__(self, env):
        self.env = package_env(env)

    def _query(self, *args):
        result = subprocess.run([sys.executable, "-m", "palmora_e2e.atspi", *map(str, args)],
                                env=self.env, capture_output=True, text=True,
                                timeout=QUERY_TIMEOUT)
        if result.returncode != 0:
            raise AccessibilityError(result.stderr.strip() or f"atspi {args} failed")
        return json.loads(result.stdout)

    def tree(self, pid):
        """Every object of process `pid`'s application, depth first, as Node."""
        return [Node(**{**n, "states": tuple(n["states"]), "extents": tuple(n["extents"]),
                        "actions": tuple(n["actions"])}) for n in self._query("tree", pid)]

    def labels(self, pid):
        """{description: text} of the labels process `pid` shows now (on a shown window); empty
        while the app has not joined the bus yet."""
        try:
            nodes = self.tree(pid)
        except AccessibilityError:
            return {}
        return {n.description: n.name for n in nodes
                if n.role == "label" and "showing" in n.states}

    def shown_track(self, pid):
        """(title, artist) as the popover of process `pid` shows them, None for a label that is
        not shown (while the popover is closed, or the banner is up)."""
        labels = self.labels(pid)
        return labels.get(TITLE_LABEL), labels.get(ARTIST_LABEL)

    def press(self, pid, name):
        """Runs the press action of the first object of that name (a button)."""
        self._query("press", pid, name)

    def find(self, pid, timeout=10.0, **match):
        """The first Node whose fields equal `match` (e.g. role="push button", name="Shop"),
        waiting for it to appear."""
        def found():
            try:
                nodes = self.tree(pid)
            except AccessibilityError:
                return None
            return next((n for n in nodes
                         if all(getattr(n, k) == v for k, v in match.items())), None)
        return wait_until(found, timeout=timeout, interval=0.2,
                          what=f"an accessible object with {match}")


# -- the child side (runs under the desktop's environment) ---------------------------------------


def _application(pid):
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    raise LookupError(f"no application of process {pid} on the accessibility bus")


def _describe(accessible, depth):
    import pyatspi
    try:
        text_iface = accessible.queryText()
        text = text_iface.getText(0, -1)
    except NotImplementedError:
        text = ""
    try:
        extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        box = [extents.x, extents.y, extents.width, extents.height]
    except NotImplementedError:
        box = [0, 0, 0, 0]
    try:
        action = accessible.queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        actions = []
    return {
        "role": accessible.getRoleName(),
        "name": accessible.name or "",
        "description": accessible.description or "",
        "states": sorted(pyatspi.stateToString(s) for s in accessible.getState().getStates()),
        "text": text or "",
        "extents": box,
        "actions": actions,
        "depth": depth,
    }


def _walk(accessible, depth=0):
    yield accessible, depth
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield from _walk(child, depth + 1)


def _press(app, name):
    for accessible, _ in _walk(app):
        if accessible.name != name:
            continue
        try:
            action = accessible.queryAction()
        except NotImplementedError:
            continue
        for index in range(action.nActions):
            if action.getName(index).lower() in ("press", "click"):
                action.doAction(index)
                return
    raise LookupError(f"no object named {name!r} with a press action")


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m palmora_e2e.atspi")
    parser.add_argument("command", choices=("tree", "press"))
    parser.add_argument("pid", type=int)
    parser.add_argument("name", nargs="?")
    args = parser.parse_args(argv)
    try:
        app = _application(args.pid)
        if args.command == "tree":
            print(json.dumps([_describe(a, d) for a, d in _walk(app)]))
        else:
            if not args.name:
                parser.error("press needs a NAME")
            _press(app, args.name)
            print("null")
    except LookupError as error:
        print(error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
