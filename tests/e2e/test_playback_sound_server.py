#!/usr/bin/python3
"""The sound server comes and goes: Palmora started before it is heard once it starts, and a sound
server killed mid-play and started again is heard again within 10 s of its return, with no
toggle."""
# e2e-timeout: 150

import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.audio import Recorder
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App, demo_station_binary
from palmora_e2e.station import DemoStation

BANNER_LINE = "Animation stopped"
ABSENT_SECONDS = 5.0
# Without a stated bound for the first case: the back-off's step after ABSENT_SECONDS (8 s, less
# jitter) and a busy machine's start-up.
FOLLOWS_WITHIN = 15.0
RETURN_WITHIN = 10.0


class SoundServer(unittest.TestCase):
    def setUp(self):
        scenario.require_app()
        if not demo_station_binary():
            self.skipTest("the demo station is not built")
        self.desktop = HeadlessDesktop(tray="trayer", notifyd=False).start()
        self.addCleanup(self.desktop.stop)
        self.station = DemoStation(self.desktop.env, track_length=600).start()
        self.addCleanup(self.station.stop)

    def launch(self):
        app = App(self.desktop.env, ["--stream-url", self.station.stream_url,
                                     "--status-url", self.station.status_url],
                  name=f"palmora-{self._testMethodName}")
        app.start()
        self.addCleanup(app.stop)
        return app

    def assert_one_line(self, app):
        lines = [line for line in app.stdout().splitlines()
                 if line.strip() and line != BANNER_LINE]
        self.assertEqual(len(lines), 1, f"one line for the outage: {lines}")

    def test_started_before_the_sound_server(self):
        self.desktop.stop_sound_server(kill=False)
        app = self.launch()
        time.sleep(ABSENT_SECONDS)
        self.assertTrue(app.running())
        self.desktop.start_sound_server()
        returned = time.monotonic()
        with Recorder(self.desktop.env, "after-start") as recorder:
            heard = recorder.wait_for_sound(timeout=FOLLOWS_WITHIN + 10, since=returned)
        print(f"\nheard {heard - returned:.2f} s after the sound server started")
        self.assertLessEqual(heard - returned, FOLLOWS_WITHIN)
        self.assert_one_line(app)

    def test_sound_server_killed_mid_play(self):
        with Recorder(self.desktop.env, "before-kill") as recorder:
            app = self.launch()
            recorder.wait_for_sound(timeout=15)
            time.sleep(2)
            self.desktop.stop_sound_server(kill=True)
        time.sleep(ABSENT_SECONDS)
        self.assertTrue(app.running())
        self.desktop.start_sound_server()
        returned = time.monotonic()
        with Recorder(self.desktop.env, "after-return") as recorder:
            heard = recorder.wait_for_sound(timeout=RETURN_WITHIN + 10, since=returned)
        print(f"\nheard {heard - returned:.2f} s after the sound server returned")
        self.assertLessEqual(heard - returned, RETURN_WITHIN)
        self.assert_one_line(app)


if __name__ == "__main__":
    scenario.main()
