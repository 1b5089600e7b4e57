#!/usr/bin/python3
"""The popover for a screen reader and the keyboard, on a desktop with the accessibility bus: an
AT-SPI client finds the popover's window and every control in it by name, each with a
description, reads the track on air from the title and artist labels, and presses play/pause by
name (the second press comes back on a new connection to the station). From the keyboard, the
open popover holds the focus, Tab walks settings, share, play/pause and shop with a visible ring,
Return and Space press the focused button, and Escape closes."""
# e2e-timeout: 240

import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.atspi import Accessibility
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until
from palmora_e2e.x11 import settle

BUTTONS = ("Settings", "Share", "Play or pause", "Shop")
# The focus ring's colour (the popover palette's highlight), and how near a pixel must come.
RING = (0x30, 0x8c, 0xc6)
RING_TOLERANCE = 40


class Accessible(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        scenario.require_app_and_demo_station()
        cls.desktop = cls.enterClassContext(
            HeadlessDesktop(tray="trayer", notifyd=False, a11y=True))
        cls.station = cls.enterClassContext(DemoStation(cls.desktop.env, track_length=600))
        cls.x11 = cls.desktop.x11()
        cls.a11y = Accessibility(cls.desktop.env)

    def setUp(self):
        self.addCleanup(wait_until, lambda: not self.x11.tray_icons(), timeout=5,
                        what="the tray icon to leave the tray")
        self.app = self.enterContext(App(self.desktop.env, self.station.app_options,
                                         name=f"palmora-{self._testMethodName}"))
        self.popover = wait_until(lambda: self.x11.popover(self.app.pid), timeout=15,
                                  interval=0.05, what="the popover to open by itself")

    def tearDown(self):
        self.assertTrue(self.app.running(), f"palmora exited:\n{self.app.stderr()[-2000:]}")

    def focused(self):
        nodes = self.a11y.tree(self.app.pid)
        return [n.name for n in nodes if "focused" in n.states]

    def test_every_control_has_a_name_and_a_description(self):
        # Qt calls a top-level window a frame, as the desktop's other Qt windows are.
        window = self.a11y.find(self.app.pid, role="frame", name="Palmora", timeout=15)
        self.assertIn("showing", window.states)
        nodes = self.a11y.tree(self.app.pid)
        for name in BUTTONS:
            button = next((n for n in nodes if n.name == name and n.role == "push button"), None)
            self.assertIsNotNone(button, f"no button {name!r} in {[n.name for n in nodes]}")
            self.assertTrue(button.description, f"{name} has no description")
            self.assertIn("showing", button.states)
            self.assertTrue(button.actions, f"{name} has no action")
        logo = next(n for n in nodes if n.name == "Palmora" and n.role == "image")
        self.assertTrue(logo.description)

        # The labels are named by what they show: the track on air, whole and upper-cased.
        title, artist = self.station.on_air()

        def reads_track():
            shown = {n.description: n.name for n in self.a11y.tree(self.app.pid)
                     if n.role == "label" and "showing" in n.states}
            return shown.get("Title of the track on air") == title.upper() and \
                shown.get("Artist of the track on air") == artist.upper()
        wait_until(reads_track, timeout=15, interval=0.5, what=f"{title} by {artist} on the bus")

    def test_play_pause_pressed_by_name(self):
        wait_until(lambda: self.station.listeners() >= 1, timeout=15, what="the stream to connect")
        before = self.station.listeners()
        self.a11y.press(self.app.pid, "Play or pause")
        wait_until(lambda: "Paused" in self.a11y.find(
            self.app.pid, name="Play or pause", role="push button").description,
            timeout=10, what="the button to say it is paused")
        # Paused: nothing reconnects while it stays so.
        time.sleep(2)
        self.assertEqual(self.station.listeners(), before)

        self.a11y.press(self.app.pid, "Play or pause")
        wait_until(lambda: self.station.listeners() == before + 1, timeout=15,
                   what="a new connection to the station after the second press")
        self.assertTrue(self.x11.is_mapped(self.popover), "pressing closed the popover")

    def ring_shown(self):
        png = self.x11.screenshot(f"focus-{self._testMethodName}", window=self.popover)
        from PIL import Image
        with Image.open(png) as image:
            rgb = image.convert("RGB")
            return any(all(abs(c - r) <= RING_TOLERANCE for c, r in zip(pixel, RING))
                       for pixel in rgb.getdata())

    def test_keyboard_walks_presses_and_closes(self):
        self.a11y.find(self.app.pid, role="push button", name="Shop", timeout=15)
        settle(0.3)
        self.assertEqual(self.focused(), ["Palmora"], "the open popover does not hold the focus")
        self.assertFalse(self.ring_shown(), "a focus ring shows before any key")
        for name in BUTTONS:
            self.x11.key("Tab")
            wait_until(lambda: self.focused() == [name], timeout=5,
                       what=f"the focus on {name} (now {self.focused()})")
        self.assertTrue(self.ring_shown(), "no focus ring around the focused button")

        # Back to play/pause: Return pauses, Space plays again on a new connection.
        self.x11.key("shift+Tab")
        wait_until(lambda: self.focused() == ["Play or pause"], timeout=5, what="play/pause")
        wait_until(lambda: self.station.listeners() >= 1, timeout=15, what="the stream to connect")
        before = self.station.listeners()
        self.x11.key("Return")
        wait_until(lambda: "Paused" in self.a11y.find(
            self.app.pid, name="Play or pause", role="push button").description,
            timeout=10, what="Return to pause")
        self.x11.key("space")
        wait_until(lambda: self.station.listeners() == before + 1, timeout=15,
                   what="Space to play again, on a new connection")

        self.x11.key("Escape")
        self.x11.wait_unmapped(self.popover, timeout=5)


if __name__ == "__main__":
    scenario.main()
