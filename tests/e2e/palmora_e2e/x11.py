"""Window queries, input and screenshots on the headless display, through xdotool, xwininfo,
xprop and ImageMagick's import. Window ids are ints throughout.

For shell scripts, on the display named by $DISPLAY:

    python3 -m palmora_e2e.x11 wait-popover PID [--timeout SECONDS]

prints the id of the popover window once process PID shows it; exit status 1, with the reason on
standard error, when the process ends or the time-out passes first.
"""

import argparse
import os
import re
import subprocess
import sys
import time
from dataclasses import dataclass

from . import pids
from .util import Timeout, artifact_path, wait_until


@dataclass(frozen=True)
class Geometry:
    """A window's absolute position on the screen and its size, in pixels."""

    x: int
    y: int
    width: int
    height: int

    @property
    def centre(self):
        return (self.x + self.width // 2, self.y + self.height // 2)


@dataclass(frozen=True)
class TreeWindow:
    """One line of `xwininfo -root -tree`: depth 1 is a top-level window."""

    wid: int
    name: str
    wm_class: tuple
    geometry: Geometry
    depth: int
    parent: int


# The WM_WINDOW_ROLE the app gives its popover window.
POPOVER_ROLE = "palmora-popover"

_TREE_LINE = re.compile(
    r'^(?P<indent>\s*)(?P<wid>0x[0-9a-f]+) (?:"(?P<name>.*)"|\(has no name\)): '
    r'\((?P<cls>.*)\)\s+(?P<w>\d+)x(?P<h>\d+)[+-]-?\d+[+-]-?\d+\s+'
    r'\+?(?P<ax>-?\d+)\+?(?P<ay>-?\d+)\s*$')


class X11:
    """Helpers bound to one display; `env` is the desktop's environment (DISPLAY set)."""

    def __init__(self, env):
        self.env = env

    def _run(self, *args, check=True):
        result = subprocess.run(args, env=self.env, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(args)} failed ({result.returncode}): {result.stderr}")
        return result

    # -- finding windows ---------------------------------------------------------------------

    def search(self, pid, visible=False):
        """Ids of the windows whose client announced process `pid` (_NET_WM_PID), optionally only
        the mapped ones."""
        args = ["xdotool", "search"] + (["--onlyvisible"] if visible else []) + ["--pid", str(pid)]
        return [int(line) for line in self._run(*args, check=False).stdout.split()]

    def popover(self, pid):
        """The popover window of process `pid` while it is shown, or None. The app gives that
        window a role of its own; the tray icon and the settings menu have none."""
        for wid in self.search(pid, visible=True):
            if self.window_role(wid) == POPOVER_ROLE:
                return wid
        return None

    def popup_menu(self, pid):
        """A menu that process `pid` shows, or None: a mapped override-redirect top-level window
        of its own other than its popover (its tray icon is no top-level: the tray holds it)."""
        top_level = {w.wid for w in self.tree() if w.depth == 1}
        for wid in self.search(pid, visible=True):
            if wid not in top_level or self.window_role(wid) == POPOVER_ROLE:
                continue
            if (self.info(wid) or {}).get("Override Redirect State") == "yes":
                return wid
        return None

    def tree(self):
        """Every window below the root, in stacking order, as TreeWindow."""
        # xwininfo walks the tree one request at a time and gives up when a window goes while
        # it walks (a tray restarting, a menu closing): the walk is taken again then.
        for _ in range(4):
            result = self._run("xwininfo", "-root", "-tree", check=False)
            if result.returncode == 0:
                break
        else:
            raise RuntimeError(f"xwininfo -root -tree failed: {result.stderr}")
        out = result.stdout
        windows, parents = [], {}
        root = int(re.search(r"Root window id: (0x[0-9a-f]+)", out).group(1), 16)
        for line in out.splitlines():
            match = _TREE_LINE.match(line)
            if not match:
                continue
            depth = (len(match["indent"]) - 5) // 3 + 1
            wid = int(match["wid"], 16)
            parents[depth] = wid
            windows.append(TreeWindow(
                wid=wid, name=match["name"] or "",
                wm_class=tuple(re.findall(r'"([^"]*)"', match["cls"])),
                geometry=Geometry(int(match["ax"]), int(match["ay"]), int(match["w"]),
                                  int(match["h"])),
                depth=depth, parent=parents.get(depth - 1, root)))
        return windows

    def descendants(self, wid):
        """Windows below `wid`, at any depth."""
        below, result = {wid}, []
        for window in self.tree():
            if window.parent in below:
                below.add(window.wid)
                result.append(window)
        return result

    def tray_host(self):
        """The tray host's panel window (trayer's 'panel'), or None."""
        for window in self.tree():
            if window.depth == 1 and window.wm_class == ("panel", "trayer"):
                return window.wid
        return None

    def tray_icons(self):
        """Windows embedded in the tray host (they carry _XEMBED_INFO), as TreeWindow."""
        host = self.tray_host()
        if host is None:
            return []
        return [w for w in self.descendants(host) if self.has_property(w.wid, "_XEMBED_INFO")]

    def wait_for_tray_icon(self, timeout=10.0, wm_class=None):
        """The first embedded tray icon (optionally with WM_CLASS containing `wm_class`) once it
        is mapped and has a size."""
        def find():
            for icon in self.tray_icons():
                if wm_class and wm_class not in icon.wm_class:
                    continue
                if icon.geometry.width > 1 and self.is_mapped(icon.wid):
                    return icon
            return None
        return wait_until(find, timeout=timeout, what="a tray icon in the tray host")

    # -- window state ------------------------------------------------------------------------

    def info(self, wid):
        """`xwininfo -id` as {field: value}, or None if the window no longer exists."""
        result = self._run("xwininfo", "-id", str(wid), check=False)
        if result.returncode != 0:
            return None
        fields = {}
        for line in result.stdout.splitlines():
            key, sep, value = line.strip().partition(": ")
            if sep:
                fields[key] = value.strip()
        return fields

    def is_mapped(self, wid):
        """True if the window and all its ancestors are mapped (X's IsViewable)."""
        fields = self.info(wid)
        return fields is not None and fields.get("Map State") == "IsViewable"

    def wait_unmapped(self, wid, timeout=10.0):
        """Waits until the window is unmapped or destroyed."""
        wait_until(lambda: not self.is_mapped(wid), timeout=timeout,
                   what=f"window {wid:#x} unmapped")

    def geometry(self, wid):
        """Absolute Geometry of the window (without the border), or None if it is gone."""
        fields = self.info(wid)
        if fields is None:
            return None
        return Geometry(int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                        int(fields["Width"]), int(fields["Height"]))

    def property(self, wid, prop):
        """xprop's text for one property, e.g. 'WM_CLASS(STRING) = "a", "b"', or None."""
        result = self._run("xprop", "-id", str(wid), prop, check=False)
        text = result.stdout.strip()
        if result.returncode != 0 or "not found" in text or "no such atom" in text:
            return None
        return text

    def has_property(self, wid, prop):
        return self.property(wid, prop) is not None

    def window_role(self, wid):
        """WM_WINDOW_ROLE, or None if unset."""
        match = re.search(r'= "(.*)"$', self.property(wid, "WM_WINDOW_ROLE") or "")
        return match.group(1) if match else None

    def wm_class(self, wid):
        """(instance, class) from WM_CLASS, or () if unset."""
        text = self.property(wid, "WM_CLASS")
        return tuple(re.findall(r'"([^"]*)"', text)) if text else ()

    # -- input -------------------------------------------------------------------------------

    def pointer(self):
        """Where the pointer is, as (x, y)."""
        out = self._run("xdotool", "getmouselocation", "--shell").stdout
        fields = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(fields["X"]), int(fields["Y"])

    def move_mouse(self, x, y):
        # --sync waits for the pointer to move, which never happens when it is there already.
        if self.pointer() != (int(x), int(y)):
            self._run("xdotool", "mousemove", "--sync", str(x), str(y))

    def click(self, x, y, button=1):
        """Moves the pointer to (x, y) and clicks `button` there."""
        self.move_mouse(x, y)
        self._run("xdotool", "click", str(button))

    def key(self, *keys, window=None):
        """Presses keys by keysym name, e.g. key('Escape') or key('XF86AudioPlay')."""
        args = ["xdotool", "key"]
        if window is not None:
            args += ["--window", str(window)]
        self._run(*args, *keys)

    # -- pictures ----------------------------------------------------------------------------

    def screenshot(self, name, window=None):
        """Saves the root window (or `window`) as artifact `name`.png; returns its path."""
        path = artifact_path(name if name.endswith(".png") else f"{name}.png")
        target = "root" if window is None else str(window)
        self._run("import", "-window", target, str(path))
        return path


def pixel(png, x, y):
    """The (r, g, b) colour of one pixel of a PNG, 0..255 each."""
    out = subprocess.run(["convert", str(png), "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-"],
                         capture_output=True, text=True, check=True).stdout
    match = re.search(r"^0,0: \((\d+),(\d+),(\d+)", out, re.M)
    return tuple(int(v) for v in match.groups())


def colour_count(png, geometry=None):
    """How many distinct colours the PNG (or its `geometry` region) has: 1 means blank."""
    args = ["convert", str(png)]
    if geometry is not None:
        args += ["-crop", f"{geometry.width}x{geometry.height}+{geometry.x}+{geometry.y}",
                 "+repage"]
    out = subprocess.run(args + ["-format", "%k", "info:"], capture_output=True, text=True,
                         check=True).stdout
    return int(out.strip())


def settle(seconds=0.2):
    """A short pause for the X server to process what was just sent (repaints, not logic)."""
    time.sleep(seconds)


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m palmora_e2e.x11")
    parser.add_argument("command", choices=("wait-popover",))
    parser.add_argument("pid", type=int)
    parser.add_argument("--timeout", type=float, default=15.0)
    args = parser.parse_args(argv)
    x11 = X11(dict(os.environ))
    started = pids.start_time(args.pid)

    def shown():
        if not pids.is_alive(args.pid, started):
            raise ProcessLookupError(f"process {args.pid} ended before its popover showed")
        return x11.popover(args.pid)
    try:
        wid = wait_until(shown, timeout=args.timeout, what=f"the popover of process {args.pid}")
    except (ProcessLookupError, Timeout) as error:
        print(error, file=sys.stderr)
        return 1
    print(wid)
    return 0


if __name__ == "__main__":
    sys.exit(main())
