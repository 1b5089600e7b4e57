#!/usr/bin/python3
"""The shell on a StatusNotifierItem host: with a watcher on the session bus (and no XEmbed tray)
the icon is a StatusNotifierItem, clicked here through its Activate method as a host does. The
host gives no icon geometry, so the popover opens at the pointer. Activate toggles the popover;
and when a click outside has just closed it, the activation that the host sends for that same
click (about 100 ms later) does not open it again."""
# e2e-run-serial: a host's activation must reach the app within its 300 ms same-click window

import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.dbus import BusClient
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until

ITEM_INTERFACE = "org.kde.StatusNotifierItem"
POINTER = (900, 300)
# What a host takes from the click's release to its activation call, as measured on this stack.
HOST_DELAY = 0.1
# Longer than the app's same-click window (300 ms).
LATER = 0.6


class StatusNotifierShell(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        scenario.require_app()
        cls.desktop = HeadlessDesktop(tray="sni-watcher", notifyd=False).start()
        cls.watcher = cls.desktop.tray_host
        cls.station = DemoStation(cls.desktop.env).start()
        cls.x11 = cls.desktop.x11()
        cls.x11.move_mouse(*POINTER)
        cls.app = App(cls.desktop.env, ["--stream-url", cls.station.stream_url,
                                        "--status-url", cls.station.status_url]).start()
        cls.service, cls.path = cls.watcher.wait_for_item()
        cls.bus = BusClient(cls.desktop.bus_address)

    @classmethod
    def tearDownClass(cls):
        cls.bus.close()
        cls.app.stop()
        cls.station.stop()
        cls.desktop.stop()

    def activate(self):
        self.bus.call(self.service, self.path, ITEM_INTERFACE, "Activate", 0, 0,
                      signature="ii")

    def shown(self):
        return self.x11.popover(self.app.pid)

    def wait_shown(self, what):
        return wait_until(self.shown, timeout=5, what=what)

    def wait_hidden(self, what):
        wait_until(lambda: not self.shown(), timeout=5, what=what)

    def test_item_is_registered_and_there_is_no_xembed_icon(self):
        self.assertTrue(self.service.startswith(("org.kde.StatusNotifierItem-", ":")))
        self.assertEqual(self.x11.tray_icons(), [])
        title = self.bus.get_property(self.service, self.path, ITEM_INTERFACE, "ToolTip")
        self.assertIn("Palmora", str(title))

    def test_activate_toggles_and_the_closing_click_does_not_reopen(self):
        wid = self.wait_shown("the popover to open by itself")
        geometry = self.x11.geometry(wid)
        # At the pointer: no icon geometry under this host.
        self.assertTrue(geometry.x <= POINTER[0] < geometry.x + geometry.width, geometry)
        self.assertTrue(POINTER[1] <= geometry.y <= POINTER[1] + 20, geometry)
        self.x11.screenshot("popover-at-pointer")

        self.activate()
        self.wait_hidden("Activate to close the shown popover")
        time.sleep(LATER)
        self.assertIsNone(self.shown())

        self.activate()
        self.wait_shown("Activate to open the popover")

        # The click on the host's icon: the popup closes on the press, then the host activates.
        self.x11.click(40, 700)
        self.wait_hidden("the click outside to close the popover")
        time.sleep(HOST_DELAY)
        self.activate()
        time.sleep(LATER)
        self.assertIsNone(self.shown(), "the host's activation for the closing click reopened it")

        # A later click is a click of its own.
        self.activate()
        self.wait_shown("a later Activate to open the popover")
        self.assertTrue(self.app.running())


if __name__ == "__main__":
    scenario.main()
