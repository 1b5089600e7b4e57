"""What the real-panel scenarios share: Palmora playing the demo station on a desktop whose tray
host is a real panel (palmora_e2e.panels_wayland), and the checks made from outside, as a
listener sees the panel:

    class OnSway(RealPanel, unittest.TestCase):
        HOST = "sway"

RealPanel starts the desktop, the station and the app once for the class, and offers: where the
icon is drawn (found in a screenshot of the panel by the palm's green), the popover's geometry
on the XWayland display, the watcher's own list of items, MPRIS Volume and PlaybackStatus, the
assertions on where the popover opens, and another program's X window (xev, which logs the
presses it gets) to click on. The scenario's class says how the listener opens the popover
(open_popover).
"""

import re
import shutil
import time
import unittest

from PIL import Image, ImageChops

from . import scenario
from .dbus import BusClient
from .child import Child
from .ocr import locate
from .desktop import HeadlessDesktop
from .proc import App, demo_station_binary
from .station import DemoStation
from .util import artifact_path, wait_until
from .x11 import Geometry, colour_count

ITEM = "org.kde.StatusNotifierItem"
WATCHER = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
MPRIS_NAME = "org.mpris.MediaPlayer2.palmora"
MPRIS_PATH = "/org/mpris/MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
# How far below the panel the popover may start: its gap, and a bar that is a few pixels
# deeper than a desktop says.
NEAR_THE_PANEL = 40
# The palm's leaves (#47cc57 in the icon's SVG) stand out from every panel's own colours.
LEAF_MARGIN = (40, 20)  # green over red, green over blue
# Where the desktop's banners (GNOME's notifications) end, and how far the shadow the compositor
# draws around the popover reaches.
BELOW_BANNERS = 150
SHADOW = 40
# The title of xev's window, and what it logs of a press.
X_CLIENT_TITLE = "Event Tester"
X_CLIENT_PRESS = "ButtonPress event"


def _is_leaf(rgb):
    r, g, b = rgb
    return g > r + LEAF_MARGIN[0] and g > b + LEAF_MARGIN[1]


def find_icon(png, band):
    """The rectangle of Palmora's icon in the screenshot `png`, within the panel's Geometry
    `band`, as the bounding box of its green, or None."""
    image = Image.open(png).convert("RGB")
    points = [(x, y) for y in range(band.y, band.y + band.height)
              for x in range(band.x, band.x + band.width) if _is_leaf(image.getpixel((x, y)))]
    if not points:
        return None
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return Geometry(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


class RealPanel:
    """Mixin for a unittest.TestCase: HOST names the tray host (a key of tray.HOSTS); PROGRAMS,
    the programs it needs, skip the scenario where they are not installed."""

    HOST = None
    PROGRAMS = ()

    @classmethod
    def setUpClass(cls):
        scenario.require_app()
        missing = [p for p in cls.PROGRAMS if shutil.which(p) is None]
        if missing or not demo_station_binary():
            raise unittest.SkipTest(f"not installed: {missing or 'the demo station'}")
        cls.began = time.monotonic()
        cls.desktop = HeadlessDesktop(tray=cls.HOST, notifyd=False).start()
        cls.addClassCleanup(cls.desktop.stop)
        cls.addClassCleanup(cls.desktop.save_logs)
        cls.host = cls.desktop.tray_host
        cls.panel = cls.host.panel_rect()
        cls.station = DemoStation(cls.desktop.env, track_length=600).start()
        cls.addClassCleanup(cls.station.stop)
        cls.app = App(cls.desktop.env, ["--stream-url", cls.station.stream_url,
                                        "--status-url", cls.station.status_url],
                      extra_env={"QT_LOGGING_RULES": "palmora.tray.debug=true"}).start()
        cls.addClassCleanup(cls.app.stop)
        cls.bus = BusClient(cls.desktop.bus_address)
        cls.addClassCleanup(cls.bus.close)
        cls.x11 = cls.desktop.x11()
        cls.bus.wait_for_name(MPRIS_NAME, timeout=15)
        wait_until(lambda: cls.status() == "Playing", timeout=20, what="PlaybackStatus Playing")

    @classmethod
    def tearDownClass(cls):
        print(f"\n{cls.__name__} on {cls.HOST}: {time.monotonic() - cls.began:.1f} s")

    def tearDown(self):
        self.assertTrue(self.app.running(), f"palmora exited:\n{self.app.stderr()[-2000:]}")

    # -- what the desktop shows --------------------------------------------------------------

    def registered(self):
        """Whether the panel's own watcher lists Palmora's item (by the item's process)."""
        items = self.bus.get_property(WATCHER, WATCHER_PATH, WATCHER,
                                      "RegisteredStatusNotifierItems")
        for item in items:
            # "service/path" (waybar) or "service@path" (GNOME's extension)
            service = re.split(r"[@/]", item, maxsplit=1)[0]
            try:
                pid = self.bus.call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                    "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                    service, signature="s")
            except Exception:  # an item gone since the list was read
                continue
            if pid == self.app.pid:
                return True
        return False

    def icon(self, name="panel"):
        """The icon's rectangle on the panel once it stays put (other indicators come and go
        beside it); the screenshot is artifact `name`.png, the icon enlarged `name`-icon.png."""
        def steady():
            first = find_icon(self.host.screenshot(name), self.panel)
            time.sleep(0.3)
            second = find_icon(self.host.screenshot(name), self.panel)
            return second if first and first == second else None
        icon = wait_until(steady, timeout=15, interval=0.2, what="the icon drawn on the panel")
        crop = Image.open(artifact_path(f"{name}.png")).crop(
            (icon.x - 6, self.panel.y, icon.x + icon.width + 6, self.panel.y + self.panel.height))
        crop.resize((crop.width * 8, crop.height * 8), Image.NEAREST).save(
            artifact_path(f"{name}-icon.png"))
        return icon

    def popover(self):
        wid = self.x11.popover(self.app.pid)
        return self.x11.geometry(wid) if wid else None

    def wait_popover(self, what):
        return wait_until(self.popover, timeout=5, what=what)

    def wait_no_popover(self, what):
        wait_until(lambda: self.popover() is None, timeout=5, what=what)

    @classmethod
    def status(cls):
        return cls.bus.get_property(MPRIS_NAME, MPRIS_PATH, PLAYER, "PlaybackStatus")

    def volume(self):
        return round(self.bus.get_property(MPRIS_NAME, MPRIS_PATH, PLAYER, "Volume"), 3)

    # -- checks --------------------------------------------------------------------------------

    def check_icon_registered_and_drawn(self):
        wait_until(self.registered, timeout=10, what="the panel's watcher to list the item")
        icon = self.icon()
        self.assert_icon_drawn(icon, "panel")
        print(f"\n{self.HOST}'s panel {self.panel}, icon {icon}")

    def check_opens_by_itself(self):
        popover = wait_until(self.popover, timeout=10, what="the popover to open by itself")
        self.assert_at_the_icon(popover, self.icon())
        self.host.screenshot("popover-by-itself")

    def assert_icon_drawn(self, icon, name):
        self.assertIsNotNone(icon)
        # A drawn icon, not a blank square or a placeholder of the host's.
        crop = artifact_path(f"{name}.png")
        self.assertGreater(colour_count(crop, icon), 8, f"{icon} in {crop}")

    def assert_at_the_icon(self, popover, icon):
        """Just past the panel, under the icon, wholly on the screen."""
        bottom = self.panel.y + self.panel.height
        self.assertGreaterEqual(popover.y, bottom, f"{popover} covers the panel {self.panel}")
        self.assertLess(popover.y, bottom + NEAR_THE_PANEL, f"{popover} is not by the panel")
        centre = icon.x + icon.width // 2
        self.assertTrue(popover.x <= centre < popover.x + popover.width,
                        f"{popover} is not under the icon {icon}")
        self.assertGreaterEqual(popover.x, 0, popover)
        self.assertLessEqual(popover.x + popover.width, self.panel.width, popover)

    def check_wheel_turns_the_volume(self, icon):
        centre = (icon.x + icon.width // 2, icon.y + icon.height // 2)
        expected = self.volume()
        # Down two notches, then up one, a notch at a time as a wheel turns: 5 % a notch.
        for steps in (1, 1, -1):
            self.host.wheel(*centre, steps)
            expected = round(expected - 0.05 * steps, 3)
            wait_until(lambda: self.volume() == expected, timeout=5,
                       what=f"Volume {expected} after a notch {'down' if steps > 0 else 'up'}")

    def menu_region(self):
        """Where the host shows its menu of the item: near the icon, at the right end of the
        top."""
        return Geometry(self.panel.width // 2, 0, self.panel.width // 2, self.panel.width // 4)

    def click_menu_item(self, label, name):
        """Clicks the item `label` of the host's own menu of the item, which only the screen
        shows (artifact `name`.png)."""
        point = wait_until(lambda: locate(self.host.screenshot(name), label, self.menu_region()),
                           timeout=5, interval=0.2, what=f"the menu's {label} on the screen")
        self.host.click(*point)

    def open_popover(self):
        """Opens the popover as a listener does on this host; returns its geometry."""
        raise NotImplementedError

    def check_click_closes(self, point, where, see_through=False):
        """A click at `point` (on `where`) while the popover is shown closes it. With
        `see_through`, the screen beside the shown popover is also drawn as it is once it is
        closed: the click catcher over it shows nothing (artifacts beside-the-popover.png and
        beside-the-popover-closed.png)."""
        popover = self.open_popover()
        shown = None
        if see_through:
            # The pointer where it clicks, in both pictures.
            self.host.move(*point)
            time.sleep(0.2)
            shown = self.host.screenshot("beside-the-popover")
        self.host.click(*point)
        self.wait_no_popover(f"a click on {where} to close the popover")
        if shown:
            closed = Image.open(self.host.screenshot("beside-the-popover-closed")).convert("RGB")
            # Left of the popover and its shadow, below the banners a desktop shows at the top.
            box = (0, BELOW_BANNERS, popover.x - SHADOW, closed.height)
            changed = ImageChops.difference(Image.open(shown).convert("RGB").crop(box),
                                            closed.crop(box)).getbbox()
            self.assertIsNone(changed, f"beside the popover, {box} was drawn otherwise while it "
                                       "showed (see beside-the-popover.png)")

    def start_x_client(self):
        """xev: another program's X window, managed by the desktop, whose log (artifact
        xev.log) tells each press it gets; it ends with the test. Returns it and its window's
        Geometry once shown."""
        xev = Child(["stdbuf", "-oL", "xev", "-event", "button"], "xev",
                    env={**self.desktop.env, **self.host.client_env}).start()
        self.addCleanup(xev.stop)

        def shown():
            for window in self.x11.tree():
                if window.name == X_CLIENT_TITLE and self.x11.is_mapped(window.wid):
                    return window.geometry
            return None
        return xev, wait_until(shown, timeout=10, what="xev's window")

    def check_x_client_click_closes(self):
        """A click on another program's X window closes the popover and reaches nothing; once
        the popover is closed, a click there reaches that window."""
        xev, window = self.start_x_client()
        time.sleep(0.5)  # the window manager done with placing and focusing it
        self.check_click_closes(window.centre, "xev's window")
        self.assertNotIn(X_CLIENT_PRESS, xev.log_text(), "the click went on to xev")
        self.host.click(*window.centre)
        wait_until(lambda: X_CLIENT_PRESS in xev.log_text(), timeout=5,
                   what="xev to get a click once the popover is closed")

    def check_panel_restart(self):
        self.host.restart_panel()
        wait_until(self.registered, timeout=15, what="the item registered with the new panel")
        self.assert_icon_drawn(self.icon("after-restart"), "after-restart")
