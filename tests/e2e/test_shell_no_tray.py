#!/usr/bin/python3
"""Without any tray host (no XEmbed tray, no StatusNotifierItem watcher) Palmora runs on, and
never shows its popover: the automatic show finds no button and does nothing."""
# e2e-timeout: 60

import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation

# Well past the automatic show at one second.
WATCH_SECONDS = 3.0


class NoTray(unittest.TestCase):
    def setUp(self):
        scenario.require_app()
        self.desktop = self.enterContext(HeadlessDesktop(tray=None, notifyd=False))
        self.station = self.enterContext(DemoStation(self.desktop.env))

    def test_runs_and_never_shows_the_popover(self):
        x11 = self.desktop.x11()
        app = self.enterContext(App(self.desktop.env, self.station.app_options))
        deadline = time.monotonic() + WATCH_SECONDS
        while time.monotonic() < deadline:
            self.assertEqual(x11.search(app.pid, visible=True), [])
            self.assertTrue(app.running(), f"palmora exited:\n{app.stderr()[-2000:]}")
            time.sleep(0.1)
        self.assertIsNone(x11.tray_host())
        x11.screenshot("desktop-without-tray")


if __name__ == "__main__":
    scenario.main()
