"""Window queries, input and screenshots on the headless display, through xdotool, xwininfo,
xprop and ImageMagick's import. Window ids are ints throughout.
"""

import re
import subprocess
import time
from dataclasses import dataclass

from .util import artifact_path, wait_until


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

    def contains(self, x, y):
        return self.x <= x < self.x + self.width and self.y <= y < self.y + self.height


@dataclass(frozen=True)
class TreeWindow:
    """One line of `xwininfo -root -tree`: depth 1 is a top-level window."""

    wid: int
    name: str
    wm_class: tuple
    geometry: Geometry
    depth: int
    parent: int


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

    def search(self, name=None, wm_class=None, classname=None, pid=None, visible=False):
        """Window ids matching all given criteria: regular expressions on the window name and
        the WM_CLASS class / instance, and the owner's pid (_NET_WM_PID)."""
        patterns = [(flag, value) for flag, value in (("--name", name), ("--class", wm_class),
                                                      ("--classname", classname))
                    if value is not None]
        if not patterns and pid is None:
            raise ValueError("search needs at least one of name, wm_class, classname, pid")
        # xdotool matches one pattern per search; further criteria are checked here.
        args = ["xdotool", "search"] + (["--onlyvisible"] if visible else [])
        if patterns:
            args += [patterns[0][0], patterns[0][1]]
        else:
            args += ["--pid", str(pid)]
        found = [int(line) for line in self._run(*args, check=False).stdout.split()]
        checks = {"--name": lambda w: self.name(w),
                  "--class": lambda w: (self.wm_class(w) + ("", ""))[1],
                  "--classname": lambda w: (self.wm_class(w) + ("",))[0]}
        for flag, value in patterns[1:]:
            found = [w for w in found if re.search(value, checks[flag](w) or "")]
        if patterns and pid is not None:
            found = [w for w in found if self.pid(w) == pid]
        return found

    def popover(self, pid):
        """The shown top-level window of process `pid` that has a popover's size, or None (the
        tray icon and menus are smaller)."""
        for wid in self.search(pid=pid, visible=True):
            geometry = self.geometry(wid)
            if geometry and geometry.width >= 200 and geometry.height >= 120:
                return wid
        return None

    def pid(self, wid):
        """The pid a window's client announced (_NET_WM_PID), or None."""
        result = self._run("xdotool", "getwindowpid", str(wid), check=False)
        return int(result.stdout) if result.returncode == 0 and result.stdout.strip() else None

    def wait_for_window(self, timeout=10.0, visible=True, **criteria):
        """The first window matching `criteria` (see search) once it exists and, by default, is
        mapped; raises util.Timeout otherwise."""
        found = wait_until(lambda: self.search(visible=visible, **criteria), timeout=timeout,
                           what=f"window {criteria}{' to be mapped' if visible else ''}")
        return found[0]

    def tree(self):
        """Every window below the root, in stacking order, as TreeWindow."""
        out = self._run("xwininfo", "-root", "-tree").stdout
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

    def exists(self, wid):
        return self.info(wid) is not None

    def is_mapped(self, wid):
        """True if the window and all its ancestors are mapped (X's IsViewable)."""
        fields = self.info(wid)
        return fields is not None and fields.get("Map State") == "IsViewable"

    def wait_mapped(self, wid, timeout=10.0):
        wait_until(lambda: self.is_mapped(wid), timeout=timeout, what=f"window {wid:#x} mapped")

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

    def name(self, wid):
        result = self._run("xdotool", "getwindowname", str(wid), check=False)
        return result.stdout.rstrip("\n") if result.returncode == 0 else None

    def property(self, wid, prop):
        """xprop's text for one property, e.g. 'WM_CLASS(STRING) = "a", "b"', or None."""
        result = self._run("xprop", "-id", str(wid), prop, check=False)
        text = result.stdout.strip()
        if result.returncode != 0 or "not found" in text or "no such atom" in text:
            return None
        return text

    def has_property(self, wid, prop):
        return self.property(wid, prop) is not None

    def wm_class(self, wid):
        """(instance, class) from WM_CLASS, or () if unset."""
        text = self.property(wid, "WM_CLASS")
        return tuple(re.findall(r'"([^"]*)"', text)) if text else ()

    def active_window(self):
        result = self._run("xdotool", "getactivewindow", check=False)
        return int(result.stdout) if result.returncode == 0 and result.stdout.strip() else None

    def focused_window(self):
        result = self._run("xdotool", "getwindowfocus", "-f", check=False)
        return int(result.stdout) if result.returncode == 0 and result.stdout.strip() else None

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

    def click_window(self, wid, button=1, offset=None):
        """Clicks the window's centre, or `offset` (dx, dy) from its top-left corner; returns
        the point clicked."""
        geometry = self.geometry(wid)
        if geometry is None:
            raise RuntimeError(f"window {wid:#x} does not exist")
        point = geometry.centre if offset is None else (geometry.x + offset[0],
                                                        geometry.y + offset[1])
        self.click(*point, button=button)
        return point

    def key(self, *keys, window=None):
        """Presses keys by keysym name, e.g. key('Escape') or key('XF86AudioPlay')."""
        args = ["xdotool", "key"]
        if window is not None:
            args += ["--window", str(window)]
        self._run(*args, *keys)

    def type_text(self, text, window=None):
        args = ["xdotool", "type", "--delay", "20"]
        if window is not None:
            args += ["--window", str(window)]
        self._run(*args, text)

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
