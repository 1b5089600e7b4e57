#!/usr/bin/python3
"""Palmora on a Wayland desktop: a headless weston compositor. With XWayland there, and no
QT_QPA_PLATFORM set, Palmora runs as an X client of XWayland: its tray icon is a
StatusNotifierItem, its popover an X window on the XWayland display, its sound reaches the sound
server and MPRIS answers. Without XWayland it runs as a Wayland client and says once, on
standard error, what that costs; it still plays and answers MPRIS."""
# e2e-timeout: 180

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
PLAYER = "org.mpris.MediaPlayer2.Player"
WAYLAND_ONLY_NOTICE = "Wayland without XWayland"
SOUND_TIMEOUT = 15


class OnWayland:
    """A desktop, the tray watcher stand-in, the demo station, a recorder and the app."""

    xwayland = True

    @classmethod
    def setUpClass(cls):
        scenario.require_app_and_demo_station()
        cls.desktop = HeadlessDesktop(tray="sni-watcher", notifyd=False, wayland=True,
                                      xwayland=cls.xwayland).start()
        cls.watcher = cls.desktop.tray_host
        try:
            cls.station = DemoStation(cls.desktop.env, track_length=600).start()
            cls.bus = BusClient(cls.desktop.bus_address)
            cls.recorder = Recorder(cls.desktop.env, f"{cls.__name__}-sound").start()
            cls.app = App(cls.desktop.env, cls.station.app_options,
                          name=f"palmora-{cls.__name__}").start()
            cls.bus.wait_for_name(MPRIS_NAME, timeout=15)
        except BaseException:
            cls.desktop.save_logs()
            cls.desktop.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        for part in ("recorder", "app", "station", "bus"):
            thing = getattr(cls, part, None)
            if thing is not None:
                (thing.close if part == "bus" else thing.stop)()
        cls.desktop.save_logs()
        cls.desktop.stop()

    def status(self):
        return self.bus.get_property(MPRIS_NAME, MPRIS_PATH, PLAYER, "PlaybackStatus")

    def playerctl(self, command):
        subprocess.run(["playerctl", "-p", "palmora", command], env=self.desktop.env, check=True,
                       capture_output=True, timeout=10)

    def check_plays_and_answers_mpris(self):
        self.recorder.wait_for_sound(timeout=SOUND_TIMEOUT)
        wait_until(lambda: self.status() == "Playing", timeout=5, what="PlaybackStatus Playing")
        paused_at = time.monotonic()
        self.playerctl("pause")
        self.recorder.wait_for_silence(0.5, timeout=5, since=paused_at)
        wait_until(lambda: self.status() == "Paused", timeout=5, what="PlaybackStatus Paused")
        resumed_at = time.monotonic()
        self.playerctl("play")
        self.recorder.wait_for_sound(timeout=SOUND_TIMEOUT, since=resumed_at)
        wait_until(lambda: self.status() == "Playing", timeout=5, what="PlaybackStatus Playing")


class WaylandWithXWayland(OnWayland, unittest.TestCase):
    def test_1_tray_icon_is_a_status_notifier_item(self):
        service, path = self.watcher.wait_for_item()
        title = self.bus.get_property(service, path, "org.kde.StatusNotifierItem", "ToolTip")
        self.assertIn("Palmora", str(title))

    def test_2_popover_is_a_window_on_the_xwayland_display(self):
        x11 = self.desktop.x11()
        wid = wait_until(lambda: x11.popover(self.app.pid), timeout=10,
                         what="the popover on the XWayland display")
        geometry = x11.geometry(wid)
        print(f"\npopover on {self.desktop.display} at {geometry}")
        width, height = (int(n) for n in self.desktop.screen.split("x")[:2])
        self.assertTrue(0 <= geometry.x and geometry.x + geometry.width <= width, geometry)
        self.assertTrue(0 <= geometry.y and geometry.y + geometry.height <= height, geometry)
        x11.screenshot("wayland-popover", window=wid)
        self.assertNotIn(WAYLAND_ONLY_NOTICE, self.app.stderr())

    def test_3_plays_and_answers_mpris(self):
        self.check_plays_and_answers_mpris()
        self.assertTrue(self.app.running())


class WaylandOnly(OnWayland, unittest.TestCase):
    xwayland = False

    def test_1_says_once_what_wayland_alone_costs(self):
        self.assertNotIn("DISPLAY", self.desktop.env)
        self.app.wait_for_output(WAYLAND_ONLY_NOTICE, timeout=10)
        self.assertEqual(self.app.stderr().count(WAYLAND_ONLY_NOTICE), 1, self.app.stderr())
        # The tray icon does not need X11.
        self.watcher.wait_for_item()

    def test_2_plays_and_answers_mpris(self):
        self.check_plays_and_answers_mpris()
        self.assertTrue(self.app.running())


if __name__ == "__main__":
    scenario.main()
