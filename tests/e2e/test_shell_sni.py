#!/usr/bin/python3
"""The shell on a StatusNotifierItem host: a watcher on the session bus with a host registered, and
a panel along the top that reserves its space (trayer with a strut, an XEmbed tray too). The icon
is Palmora's own StatusNotifierItem, not an XEmbed one, and the calls a host makes reach it:
- the popover opens by itself in the top right corner, past the panel, since nothing says where
  the icon is and the pointer is elsewhere; Escape closes it;
- until the host has activated it, the menu starts with "Show Palmora", which opens the popover;
- Activate with a point on the panel opens the popover under that point and clear of the panel,
  and toggles it; when a click outside has just closed it, the activation the host sends for that
  same click (about 100 ms later) does not open it again; the host activating on a click takes
  "Show Palmora" out of the menu;
- Scroll turns the volume MPRIS shows, 5 % a notch; SecondaryActivate plays and pauses."""
# e2e-run-serial: a host's activation must reach the app within its 300 ms same-click window

import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.dbus import BusClient, StatusNotifierWatcher, status_item_menu
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.popover import LATER, PopoverProbe
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation
from palmora_e2e.tray import Trayer
from palmora_e2e.util import wait_until

ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
MPRIS_NAME = "org.mpris.MediaPlayer2.palmora"
MPRIS_PATH = "/org/mpris/MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
SCREEN_WIDTH = 1280
PANEL_DEPTH = 24  # trayer's height, reserved along the top
# Where the pointer rests: far from the panel, so it says nothing of where the icon is.
POINTER = (640, 500)
# A click on the panel, as GNOME's and Plasma's hosts give it: in the screen's pixels.
ICON_POINT = (1000, 12)
# What a host takes from the click's release to its activation call, as measured on this stack.
HOST_DELAY = 0.1


class StatusNotifierShell(PopoverProbe, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        scenario.require_app()
        cls.desktop = cls.enterClassContext(HeadlessDesktop(tray=None, notifyd=False))
        cls.watcher = cls.enterClassContext(StatusNotifierWatcher(cls.desktop.env))
        cls.panel = cls.enterClassContext(Trayer(cls.desktop.env, strut=True))
        cls.station = cls.enterClassContext(DemoStation(cls.desktop.env))
        cls.x11 = cls.desktop.x11()
        cls.x11.move_mouse(*POINTER)
        cls.app = cls.enterClassContext(App(cls.desktop.env, cls.station.app_options))
        cls.service, cls.path = cls.watcher.wait_for_item()
        cls.bus = BusClient(cls.desktop.bus_address)
        cls.addClassCleanup(cls.bus.close)

    def tearDown(self):
        self.assertTrue(self.app.running(), f"palmora exited:\n{self.app.stderr()[-2000:]}")

    def item(self, method, *args, signature):
        self.bus.call(self.service, self.path, ITEM, method, *args, signature=signature)

    def activate(self, x=ICON_POINT[0], y=ICON_POINT[1]):
        self.item("Activate", x, y, signature="ii")

    def menu_path(self):
        return self.bus.get_property(self.service, self.path, ITEM, "Menu")

    def menu_items(self):
        return status_item_menu(self.bus, self.service, self.path)

    def assert_clear_of_the_panel(self, geometry):
        self.assertGreaterEqual(geometry.y, PANEL_DEPTH, f"{geometry} covers the panel")
        self.assertLess(geometry.y, PANEL_DEPTH + 20, f"{geometry} is not by the panel")
        self.assertLessEqual(geometry.x + geometry.width, SCREEN_WIDTH, geometry)

    def test_1_item_is_ours_and_there_is_no_xembed_icon(self):
        self.assertTrue(self.service.startswith(("org.kde.StatusNotifierItem-", ":")))
        self.assertEqual(self.x11.tray_icons(), [])
        prop = lambda name: self.bus.get_property(self.service, self.path, ITEM, name)  # noqa
        self.assertEqual(prop("Category"), "ApplicationStatus")
        self.assertEqual(prop("Id"), "palmora")
        self.assertFalse(prop("ItemIsMenu"))
        self.assertIn("Palmora", str(prop("ToolTip")))
        self.assertEqual([width for width, _, _ in prop("IconPixmap")], [16, 22, 24, 32, 48])
        _, first = self.menu_items()[0]
        self.assertEqual((first["label"], first["visible"]), ("Show Palmora", True))

    def test_2_opens_by_itself_in_the_corner_past_the_panel(self):
        wid = wait_until(self.shown, timeout=10, what="the popover to open by itself")
        geometry = self.x11.geometry(wid)
        print(f"\npopover by itself at {geometry}")
        self.assert_clear_of_the_panel(geometry)
        self.assertEqual(geometry.x + geometry.width, SCREEN_WIDTH, geometry)
        self.x11.screenshot("popover-by-the-panel")
        self.close_with_escape(wid)

    def test_3_show_palmora_opens_it(self):
        show_id, _ = self.menu_items()[0]
        self.bus.call(self.service, self.menu_path(), MENU, "Event", show_id, "clicked", 0, 0,
                      signature="isvu")
        wid = self.wait_shown("Show Palmora to open the popover")
        self.assert_clear_of_the_panel(self.x11.geometry(wid))
        self.close_with_escape(wid)

    def test_4_activate_opens_under_its_point_and_toggles(self):
        self.activate()
        wid = self.wait_shown("Activate to open the popover")
        geometry = self.x11.geometry(wid)
        print(f"\npopover for Activate{ICON_POINT} at {geometry}")
        self.assert_clear_of_the_panel(geometry)
        self.assertTrue(geometry.x <= ICON_POINT[0] < geometry.x + geometry.width, geometry)
        self.x11.screenshot("popover-at-the-host-point")

        self.activate()
        self.wait_hidden("Activate to close the shown popover")
        time.sleep(LATER)
        self.assertIsNone(self.shown())

        # The click on the host's icon: the popup closes on the press, then the host activates.
        self.activate()
        self.wait_shown("Activate to open the popover")
        self.x11.click(40, 700)
        self.wait_hidden("the click outside to close the popover")
        time.sleep(HOST_DELAY)
        self.activate()
        time.sleep(LATER)
        self.assertIsNone(self.shown(), "the host's activation for the closing click reopened it")

        # A host that activates on a click needs no Show Palmora.
        wait_until(lambda: not self.menu_items()[0][1]["visible"], timeout=5,
                   what="Show Palmora to leave the menu")

    def volume(self):
        return round(self.bus.get_property(MPRIS_NAME, MPRIS_PATH, PLAYER, "Volume"), 3)

    def test_5_scroll_turns_the_volume(self):
        self.assertEqual(self.volume(), 1.0)
        # As KDE Plasma sends the wheel: Qt's angle, 120 a notch, up positive.
        for delta, expected in ((-120, 0.95), (-240, 0.85), (120, 0.9)):
            self.item("Scroll", delta, "Vertical", signature="is")
            wait_until(lambda: self.volume() == expected, timeout=5,
                       what=f"the volume to be {expected} after Scroll({delta})")

    def test_6_middle_click_plays_and_pauses(self):
        status = lambda: self.bus.get_property(MPRIS_NAME, MPRIS_PATH, PLAYER,  # noqa
                                               "PlaybackStatus")
        wait_until(lambda: status() == "Playing", timeout=10, what="PlaybackStatus Playing")
        self.item("SecondaryActivate", *ICON_POINT, signature="ii")
        wait_until(lambda: status() == "Paused", timeout=5, what="SecondaryActivate to pause")
        self.item("SecondaryActivate", *ICON_POINT, signature="ii")
        wait_until(lambda: status() == "Playing", timeout=5, what="SecondaryActivate to play")
        self.assertIsNone(self.shown())


if __name__ == "__main__":
    scenario.main()
