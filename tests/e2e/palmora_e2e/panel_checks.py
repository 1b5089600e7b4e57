"""What every real panel's scenario checks of Palmora's icon, from outside: a mixin of tests for a
unittest.TestCase whose HOST names a panel of palmora_e2e.panels_x11 (a key of tray.HOSTS).

    class XfcePanel(PanelChecks, unittest.TestCase):
        HOST = "xfce"

The icon is found where the panel's picture changed when it came: the panel is photographed
before the app starts and again once its item is registered, and the box of the changed pixels
in colour is the icon (the panels' own items, which may come or move with it, such as Plasma's
media controls for the player MPRIS shows, are monochrome). Clicks, the wheel and the menu then
go to that box with xdotool, as a person's would, and the popover's window is measured against
the panel's.
"""

import time

import dbus
import numpy
from PIL import Image

from . import scenario
from .dbus import BusClient, status_item_menu
from .desktop import HeadlessDesktop
from .popover import LATER, PopoverProbe
from .proc import App
from .station import DemoStation
from .util import artifact_path, wait_until
from .x11 import Geometry

MPRIS_NAME = "org.mpris.MediaPlayer2.palmora"
MPRIS_PATH = "/org/mpris/MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
# Where the pointer rests between the checks, and where a click lands on the bare desktop: off
# the panels and off the popover, which opens by a tray at the right end.
AWAY = (200, 400)
# A channel that differs by more than this is a changed pixel (not the screenshot's noise).
CHANGED = 24
# A pixel whose channels spread more than this is in colour (not grey).
COLOURED = 60
# The app's account of the icon's calls and of where the popover goes, in its log.
TRAY_LOG = {"QT_LOGGING_RULES": "palmora.tray.debug=true"}
# How far past the panel's edge the popover may open: the app's gap is 4 px.
MOST_GAP = 12
# One notch of the wheel: 5 % of the volume.
NOTCH = 0.05


def changed_box(before, after, coloured=False):
    """The box (x, y, width, height) of the pixels that differ between two pictures of the same
    size (only those in colour in `after`, if `coloured`), or None when none does."""
    after = after.astype(int)
    changed = numpy.abs(before.astype(int) - after).max(axis=2) > CHANGED
    if coloured:
        changed &= after.max(axis=2) - after.min(axis=2) > COLOURED
    rows, columns = numpy.nonzero(changed.any(axis=1))[0], numpy.nonzero(changed.any(axis=0))[0]
    if rows.size == 0:
        return None
    return (int(columns[0]), int(rows[0]), int(columns[-1] - columns[0] + 1),
            int(rows[-1] - rows[0] + 1))


def overlaps(a, b):
    return (a.x < b.x + b.width and b.x < a.x + a.width and a.y < b.y + b.height
            and b.y < a.y + a.height)


class PanelChecks(PopoverProbe):
    """The tests; the scenario's class gives HOST and may add tests of its own."""

    HOST = None
    # Whether the host's Scroll calls say a sideways turn is one.
    TELLS_SIDEWAYS = True

    @classmethod
    def setUpClass(cls):
        scenario.require_app()
        cls.desktop = HeadlessDesktop(tray=cls.HOST, notifyd=False).start()
        cls.addClassCleanup(cls.desktop.stop)
        cls.panel = cls.desktop.tray_host
        cls.x11 = cls.desktop.x11()
        cls.screen = Geometry(0, 0, *(int(v) for v in cls.desktop.screen.split("x")[:2]))
        cls.station = DemoStation(cls.desktop.env).start()
        cls.addClassCleanup(cls.station.stop)
        cls.bus = BusClient(cls.desktop.bus_address)
        cls.addClassCleanup(cls.bus.close)
        cls.x11.move_mouse(*AWAY)
        cls.bare_panel = cls.steady_panel_picture()
        cls.app = App(cls.desktop.env, ["--stream-url", cls.station.stream_url,
                                        "--status-url", cls.station.status_url],
                      extra_env={**cls.panel.session, **TRAY_LOG}).start()
        cls.addClassCleanup(cls.app.stop)

    def tearDown(self):
        self.assertTrue(self.app.running(), f"palmora exited:\n{self.app.stderr()[-2000:]}")

    # -- the panel and the icon --------------------------------------------------------------

    @classmethod
    def panel_geometry(cls):
        window = wait_until(cls.panel.panel_window, timeout=10, what=f"{cls.HOST}'s panel")
        return window.geometry

    @classmethod
    def panel_picture(cls):
        """The panel as it is drawn now, as an RGB array."""
        panel = cls.panel_geometry()
        shot = cls.x11.screenshot(f"screen-{cls.HOST}")
        with Image.open(shot) as image:
            crop = image.convert("RGB").crop((panel.x, panel.y, panel.x + panel.width,
                                              panel.y + panel.height))
            return numpy.asarray(crop)

    @classmethod
    def steady_panel_picture(cls):
        """The panel's picture once it has stopped changing (its own items have come)."""
        pictures = [cls.panel_picture()]

        def steady():
            time.sleep(0.3)
            pictures.append(cls.panel_picture())
            return pictures[-2].shape == pictures[-1].shape and \
                changed_box(pictures[-2], pictures[-1]) is None
        wait_until(steady, timeout=10, interval=0, what=f"{cls.HOST}'s panel to be drawn")
        return pictures[-1]

    def own_item(self):
        """Palmora's entry in the watcher's RegisteredStatusNotifierItems, or None."""
        for item in self.panel.registered_items():
            service = item.split("/", 1)[0]
            try:
                pid = self.bus.call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                    "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                    service, signature="s")
            except dbus.exceptions.DBusException:
                continue  # an item whose owner has just gone
            if pid == self.app.pid:
                return item
        return None

    def wait_for_icon(self, what="the icon"):
        """Waits until Palmora's item is registered and drawn; returns the icon's box on the
        screen, and keeps its picture as an artifact."""
        wait_until(self.own_item, timeout=15, what=f"{what}'s item to be registered")
        panel = self.panel_geometry()

        def drawn():
            picture = self.steady_panel_picture()
            if picture.shape != self.bare_panel.shape:
                return None
            return changed_box(self.bare_panel, picture, coloured=True)
        x, y, width, height = wait_until(drawn, timeout=15, interval=0.2,
                                         what=f"{what} to be drawn on {self.HOST}'s panel")
        icon = Geometry(panel.x + x, panel.y + y, width, height)
        shot = self.x11.screenshot(f"icon-on-{self.HOST}")
        with Image.open(shot) as image:
            crop = image.convert("RGB").crop((icon.x - 4, panel.y, icon.x + icon.width + 4,
                                              panel.y + panel.height))
            crop.resize((crop.width * 4, crop.height * 4), Image.NEAREST).save(
                artifact_path(f"icon-on-{self.HOST}-x4.png"))
            colours = len(set(image.crop((icon.x, icon.y, icon.x + icon.width,
                                          icon.y + icon.height)).getdata()))
        print(f"\n{what} at {icon} on the panel at {panel}, {colours} colours")
        self.assertTrue(8 <= width <= 64 and 8 <= height <= 64, f"{icon} is no tray icon")
        self.assertGreater(colours, 8, f"the icon at {icon} is blank")
        return icon

    # -- the popover -------------------------------------------------------------------------

    def assert_clear_of_the_panel(self, popover, panel):
        """Wholly on screen, off the panel and just past its edge."""
        self.assertFalse(overlaps(popover, panel), f"{popover} covers the panel at {panel}")
        self.assertTrue(self.screen.x <= popover.x and popover.x + popover.width <=
                        self.screen.width and self.screen.y <= popover.y and
                        popover.y + popover.height <= self.screen.height,
                        f"{popover} is not wholly on screen")
        if panel.y + panel.height // 2 < self.screen.height // 2:
            gap = popover.y - (panel.y + panel.height)
        else:
            gap = panel.y - (popover.y + popover.height)
        self.assertLessEqual(gap, MOST_GAP, f"{popover} is not by the panel at {panel}")

    def assert_at_the_icon(self, popover, icon, panel):
        self.assert_clear_of_the_panel(popover, panel)
        centre = icon.x + icon.width // 2
        self.assertTrue(popover.x <= centre < popover.x + popover.width,
                        f"{popover} is not at the icon at {icon}")

    def click_open(self, icon, what):
        self.x11.click(*icon.centre)
        return self.wait_shown(what)

    # -- the player, as MPRIS shows it -------------------------------------------------------

    def player(self, name):
        return self.bus.get_property(MPRIS_NAME, MPRIS_PATH, PLAYER, name)

    def volume(self):
        return round(self.player("Volume"), 3)

    # -- the tests ---------------------------------------------------------------------------

    def test_1_icon_is_registered_and_drawn(self):
        type(self).icon = self.wait_for_icon()

    def test_2_opens_by_itself_past_the_panel(self):
        wid = wait_until(self.shown, timeout=10, what="the popover to open by itself")
        geometry = self.x11.geometry(wid)
        print(f"\npopover by itself at {geometry}")
        self.assert_clear_of_the_panel(geometry, self.panel_geometry())
        self.close_with_escape(wid)

    def test_3_click_opens_at_the_icon_and_a_second_click_closes(self):
        wid = self.click_open(self.icon, "a click on the icon to open the popover")
        geometry, panel = self.x11.geometry(wid), self.panel_geometry()
        print(f"\npopover for a click on {self.icon} at {geometry}, panel at {panel}")
        self.x11.screenshot(f"popover-at-the-icon-on-{self.HOST}")
        self.assert_at_the_icon(geometry, self.icon, panel)

        self.x11.click(*self.icon.centre)
        self.wait_hidden("a second click on the icon to close the popover")
        time.sleep(LATER)
        self.assertIsNone(self.shown(), "the host's activation for the second click reopened it")

    def test_4_outside_click_closes(self):
        self.click_open(self.icon, "a click on the icon to open the popover")
        self.x11.click(*AWAY)
        self.wait_hidden("a click on the desktop to close the popover")

    def test_5_wheel_turns_the_volume(self):
        # X's wheel buttons: 4 up, 5 down, 6 and 7 sideways. A sideways turn changes nothing,
        # which the vertical notch after it shows, where the host tells which way it went.
        turns = [((5,), -NOTCH), ((5,), -NOTCH), ((4,), NOTCH)]
        if self.TELLS_SIDEWAYS:
            turns.append(((6, 6, 5), -NOTCH))
        before = self.volume()
        for buttons, change in turns:
            expected = round(self.volume() + change, 3)
            for button in buttons:
                self.x11.click(*self.icon.centre, button=button)
            wait_until(lambda: self.volume() == expected, timeout=5,
                       what=f"the volume to be {expected} after the wheel's buttons {buttons}")
        self.assertEqual(self.volume(), round(before + sum(change for _, change in turns), 3))
        self.assertIsNone(self.shown(), "the wheel opened the popover")

    def popups(self):
        """The mapped override-redirect top-level windows (menus, tooltips, popovers)."""
        found = []
        for window in self.x11.tree():
            if window.depth != 1 or window.geometry.width < 20:
                continue
            info = self.x11.info(window.wid) or {}
            if info.get("Map State") == "IsViewable" and \
                    info.get("Override Redirect State") == "yes":
                found.append(window)
        return found

    def menu_window(self, before):
        """The largest popup that was not shown `before` (ids), or None: hosts keep a menu's
        window and map it again, and a tooltip of the icon may come as well."""
        new = [window for window in self.popups() if window.wid not in before]
        return max(new, key=lambda w: w.geometry.width * w.geometry.height, default=None)

    def menu_choose_first(self, shot=None):
        """Opens the icon's menu as the host draws it and chooses its first item by keyboard."""
        before = {window.wid for window in self.popups()}
        self.x11.click(*self.icon.centre, button=3)
        wait_until(lambda: self.menu_window(before), timeout=5,
                   what=f"{self.HOST}'s menu for the icon")
        time.sleep(0.3)  # drawn, and taking the keyboard
        menu = self.menu_window(before)
        if shot:
            self.x11.screenshot(shot)
        self.x11.key("Down", "Return")
        self.x11.wait_unmapped(menu.wid, timeout=5)
        return menu

    def test_6_menu_plays_and_pauses(self):
        wait_until(lambda: self.player("PlaybackStatus") == "Playing", timeout=15,
                   what="PlaybackStatus Playing")
        service, path = self.own_item().split("/", 1)
        first = next(properties for _, properties in status_item_menu(self.bus, service, f"/{path}")
                     if properties.get("visible", True))
        self.assertEqual(first["label"], "Pause")
        menu = self.menu_choose_first(shot=f"menu-on-{self.HOST}")
        print(f"\n{self.HOST}'s menu at {menu.geometry}")
        wait_until(lambda: self.player("PlaybackStatus") == "Paused", timeout=5,
                   what="the menu's Pause to pause")
        self.menu_choose_first()
        wait_until(lambda: self.player("PlaybackStatus") == "Playing", timeout=10,
                   what="the menu's Play to play")
        self.assertIsNone(self.shown(), "the menu opened the popover")

    def test_7_middle_click_plays_and_pauses(self):
        for status in ("Paused", "Playing"):
            self.x11.click(*self.icon.centre, button=2)
            wait_until(lambda: self.player("PlaybackStatus") == status, timeout=10,
                       what=f"a middle click on the icon to make PlaybackStatus {status}")
        self.assertIsNone(self.shown(), "the middle click opened the popover")

    def test_8_panel_restart_brings_the_icon_back(self):
        self.panel.kill()
        began = time.monotonic()
        self.panel.start()
        icon = self.wait_for_icon("the icon after the panel's restart")
        print(f"panel back with the icon in {time.monotonic() - began:.1f} s")
        wid = self.click_open(icon, "a click on the icon to open the popover after the restart")
        self.assert_at_the_icon(self.x11.geometry(wid), icon, self.panel_geometry())
        self.close_with_escape(wid)
        type(self).icon = icon
