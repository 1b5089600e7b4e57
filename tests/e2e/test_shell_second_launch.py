#!/usr/bin/python3
"""One instance per desktop session: a second launch finds the first on the session bus, asks it
to show its popover and exits with status 0, opening neither a stream nor an icon. One process
remains, the station saw one listener, and the first instance's popover is shown."""

import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App, run_to_exit
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until

# Long enough for a second stream or icon to show itself, had one been opened.
WATCH = 3.0


class SecondLaunch(unittest.TestCase):
    def setUp(self):
        scenario.require_app()
        self.desktop = self.enterContext(HeadlessDesktop(tray="trayer", notifyd=False))
        self.station = self.enterContext(DemoStation(self.desktop.env))
        self.x11 = self.desktop.x11()

    def test_second_launch_raises_the_first_and_exits(self):
        args = self.station.app_options
        before = self.station.listeners()
        first = self.enterContext(App(self.desktop.env, args, name="palmora-first"))
        self.x11.wait_for_tray_icon(wm_class="palmora")
        popover = wait_until(lambda: self.x11.popover(first.pid), timeout=10,
                             what="the first instance's automatic show")
        self.x11.key("Escape")
        self.x11.wait_unmapped(popover, timeout=5)
        wait_until(lambda: self.station.listeners() == before + 1, timeout=10,
                   what="the first listener")

        second = run_to_exit(self.desktop.env, args, timeout=10, name="palmora-second")
        self.assertEqual(second.returncode, 0, second.stderr()[-2000:])
        wait_until(lambda: self.x11.popover(first.pid), timeout=5,
                   what="the first instance's popover on the second launch")

        time.sleep(WATCH)
        self.assertTrue(first.running())
        self.assertEqual(self.station.listeners(), before + 1, "the second launch opened a stream")
        self.assertEqual(len(self.x11.tray_icons()), 1, "the second launch made an icon")
        self.assertEqual(self.x11.search(pid=second.pid), [])
        self.x11.screenshot("first-instance-raised")


if __name__ == "__main__":
    scenario.main()
