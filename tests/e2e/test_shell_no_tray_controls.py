#!/usr/bin/python3
"""Without any tray host Palmora can still be controlled through the desktop's media controls:
one line on standard error says so 10 s after launch; an MPRIS client pauses it; MPRIS Raise
shows the popover at the top right of the screen; MPRIS Quit ends the process with status 0."""
# e2e-timeout: 120

import subprocess
import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.audio import Recorder
from palmora_e2e.dbus import BusClient
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until

MPRIS_NAME = "org.mpris.MediaPlayer2.palmora"
MPRIS_PATH = "/org/mpris/MediaPlayer2"
ROOT = "org.mpris.MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
NOTICE_AFTER = 10.0
SCREEN_WIDTH = 1280


class NoTrayControls(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        scenario.require_app()
        cls.desktop = HeadlessDesktop(tray=None, notifyd=False).start()
        cls.station = DemoStation(cls.desktop.env, track_length=600).start()
        cls.x11 = cls.desktop.x11()
        cls.bus = BusClient(cls.desktop.bus_address)
        cls.recorder = Recorder(cls.desktop.env, "no-tray").start()
        cls.launched = time.monotonic()
        cls.app = App(cls.desktop.env, cls.station.app_options).start()
        cls.bus.wait_for_name(MPRIS_NAME, timeout=15)

    @classmethod
    def tearDownClass(cls):
        cls.recorder.stop()
        cls.bus.close()
        cls.app.stop()
        cls.station.stop()
        cls.desktop.stop()

    def root_property(self, name):
        return self.bus.get_property(MPRIS_NAME, MPRIS_PATH, ROOT, name)

    def status(self):
        return self.bus.get_property(MPRIS_NAME, MPRIS_PATH, PLAYER, "PlaybackStatus")

    def test_1_one_line_says_how_to_control_it(self):
        match = self.app.wait_for_output(r"^.*media controls.*$", timeout=NOTICE_AFTER + 5)
        after = time.monotonic() - self.launched
        print(f"\nnotice after {after:.1f} s: {match.group(0)}")
        self.assertGreaterEqual(after, NOTICE_AFTER - 0.5)
        time.sleep(1)
        self.assertEqual(self.app.stderr().count("media controls"), 1)

    def test_2_can_quit_and_raise(self):
        self.assertTrue(self.root_property("CanQuit"))
        self.assertTrue(self.root_property("CanRaise"))

    def test_3_playerctl_pauses(self):
        self.recorder.wait_for_sound(timeout=15)
        paused_at = time.monotonic()
        subprocess.run(["playerctl", "-p", "palmora", "pause"], env=self.desktop.env, check=True,
                       capture_output=True, timeout=10)
        self.recorder.wait_for_silence(0.5, timeout=5, since=paused_at)
        wait_until(lambda: self.status() == "Paused", timeout=5, what="PlaybackStatus Paused")

    def test_4_raise_shows_the_popover_at_the_top_right(self):
        self.assertIsNone(self.x11.popover(self.app.pid))
        self.bus.call(MPRIS_NAME, MPRIS_PATH, ROOT, "Raise")
        wid = wait_until(lambda: self.x11.popover(self.app.pid), timeout=5,
                         what="the popover on Raise")
        geometry = self.x11.geometry(wid)
        print(f"\npopover at {geometry}")
        self.assertLess(geometry.y, 40)
        self.assertGreater(geometry.x + geometry.width, SCREEN_WIDTH - 40)
        self.x11.screenshot("raised-without-tray")

    def test_5_quit_ends_with_status_0(self):
        self.bus.call(MPRIS_NAME, MPRIS_PATH, ROOT, "Quit")
        self.assertEqual(self.app.wait(timeout=10), 0, self.app.stderr()[-2000:])


if __name__ == "__main__":
    scenario.main()
