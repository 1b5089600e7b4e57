#!/usr/bin/python3
"""The shell on an XEmbed tray (trayer): the icon is embedded in the tray, the popover opens by
itself about a second after launch without any input, under the icon, white and drawn; a click on
the icon closes it and the next click opens it under the icon again; a click elsewhere closes it,
and so does Escape. A screenshot of the open popover is kept as an artifact."""

import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until
from palmora_e2e.x11 import colour_count, pixel, settle

# Longer than the app's same-click window (300 ms), so a click after a close is a new click.
BETWEEN_CLICKS = 0.6
WHITE = (255, 255, 255)


class TrayShell(unittest.TestCase):
    """Each test launches the app on the class's desktop and starts from the popover it shows by
    itself."""

    @classmethod
    def setUpClass(cls):
        scenario.require_app()
        cls.desktop = cls.enterClassContext(HeadlessDesktop(tray="trayer", notifyd=False))
        cls.station = cls.enterClassContext(DemoStation(cls.desktop.env))
        cls.x11 = cls.desktop.x11()

    def setUp(self):
        # The next test starts from an empty tray: no icon of this run is taken for its own.
        self.addCleanup(wait_until, lambda: not self.x11.tray_icons(), timeout=5,
                        what="the tray icon to leave the tray")
        launched = time.monotonic()
        self.app = self.enterContext(App(self.desktop.env, self.station.app_options,
                                         name=f"palmora-{self._testMethodName}"))
        self.icon = self.x11.wait_for_tray_icon(wm_class="palmora")
        self.icon_seen = time.monotonic() - launched
        self.popover = wait_until(lambda: self.x11.popover(self.app.pid), timeout=10,
                                  interval=0.02, what="the popover to open by itself")
        self.popover_seen = time.monotonic() - launched

    def tearDown(self):
        self.assertTrue(self.app.running(), f"palmora exited:\n{self.app.stderr()[-2000:]}")

    def icon_geometry(self):
        return self.x11.geometry(self.icon.wid)

    def assert_under_the_icon(self, wid):
        icon = self.icon_geometry()
        popover = self.x11.geometry(wid)
        self.assertGreaterEqual(popover.y, icon.y + icon.height)
        self.assertLess(popover.y, icon.y + icon.height + 20)
        self.assertTrue(popover.x <= icon.centre[0] < popover.x + popover.width,
                        f"popover {popover} is not under the icon {icon}")

    def close_and_wait(self):
        self.x11.wait_unmapped(self.popover, timeout=5)
        time.sleep(BETWEEN_CLICKS)

    def click_icon(self):
        self.x11.click(*self.icon_geometry().centre)

    def open_by_click(self):
        self.click_icon()
        self.popover = wait_until(lambda: self.x11.popover(self.app.pid), timeout=5,
                                  what="the popover to open on a click")

    def test_icon_is_embedded_in_the_tray(self):
        print(f"\ntray icon after {self.icon_seen:.2f} s")
        self.assertEqual(self.icon.wm_class, ("palmora", "palmora"))
        icon = self.icon_geometry()
        self.assertGreaterEqual(min(icon.width, icon.height), 16)
        self.assertTrue(self.x11.is_mapped(self.x11.tray_host()))

    def test_popover_opens_by_itself_after_a_second_under_the_icon(self):
        print(f"\npopover after {self.popover_seen:.2f} s")
        # Its timer starts after the process does: it cannot be earlier than a second.
        self.assertGreaterEqual(self.popover_seen, 0.95)
        self.assert_under_the_icon(self.popover)
        settle(0.3)
        png = self.x11.screenshot("popover", window=self.popover)
        self.x11.screenshot("desktop-with-popover")
        geometry = self.x11.geometry(self.popover)
        # White to the corners (the backdrop), with the logo, labels and buttons drawn on it.
        for x, y in ((1, 1), (geometry.width - 2, 1), (1, geometry.height - 2),
                     (geometry.width - 2, geometry.height - 2)):
            self.assertEqual(pixel(png, x, y), WHITE, f"pixel {x},{y}")
        self.assertGreater(colour_count(png), 20)

    def test_click_on_the_icon_closes_and_the_next_opens_under_it(self):
        self.click_icon()
        self.close_and_wait()
        self.assertFalse(self.x11.is_mapped(self.popover), "the closing click reopened it")

        self.open_by_click()
        self.assert_under_the_icon(self.popover)

    def test_click_elsewhere_closes(self):
        self.x11.click(300, 500)
        self.close_and_wait()
        self.assertIsNone(self.x11.popover(self.app.pid))

    def test_escape_closes_the_popover_opened_by_a_click(self):
        self.x11.key("Escape")
        self.close_and_wait()
        self.open_by_click()
        settle(0.2)
        self.x11.key("Escape")
        self.close_and_wait()
        self.assertIsNone(self.x11.popover(self.app.pid))


if __name__ == "__main__":
    scenario.main()
