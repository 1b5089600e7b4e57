#!/usr/bin/python3
"""The sound server and its outputs come and go: Palmora started before the sound server is heard
within 5 s of its start; a sound server killed mid-play, gone for 30 s and started again is heard
within 5 s of its return; every output unloaded mid-play (the only USB or Bluetooth output going)
and loaded again is heard within 5 s of its return. No toggle, and one line for each outage."""
# e2e-timeout: 200

import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.audio import Recorder
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until

BANNER_LINE = "Animation stopped"
ABSENT_AT_LAUNCH = 10.0
ABSENT_MID_PLAY = 30.0
OUTPUTS_ABSENT = 10.0
# The watch sees the server or the output at once; the rest is a stream starting afresh.
HEARD_WITHIN = 5.0


class SoundServer(unittest.TestCase):
    def setUp(self):
        scenario.require_app_and_demo_station()
        self.desktop = self.enterContext(HeadlessDesktop(tray="trayer", notifyd=False))
        self.station = self.enterContext(DemoStation(self.desktop.env, track_length=600))

    def launch(self):
        app = App(self.desktop.env, self.station.app_options,
                  name=f"palmora-{self._testMethodName}")
        app.start()
        self.addCleanup(app.stop)
        return app

    def assert_one_line(self, app):
        lines = [line for line in app.stdout().splitlines()
                 if line.strip() and line != BANNER_LINE]
        self.assertEqual(len(lines), 1, f"one line for the outage: {lines}")

    def heard_after(self, returned, what):
        """Asserts that Palmora's stream plays into the null sink, and is heard there, within
        HEARD_WITHIN of `returned`. A recorder on a new sink gets its first audio some 2 s late,
        so the stream's own start is read off the sound server."""
        wait_until(lambda: self.desktop.streams_into_null_sink(), timeout=HEARD_WITHIN + 15,
                   interval=0.02, what="a stream playing into the null sink")
        playing = time.monotonic()
        with Recorder(self.desktop.env, f"after-{self._testMethodName}") as recorder:
            heard = recorder.wait_for_sound(timeout=HEARD_WITHIN + 15, since=returned)
        print(f"\nplaying into the sink {playing - returned:.2f} s and heard at the recorder "
              f"{heard - returned:.2f} s after {what}")
        self.assertLessEqual(heard - returned, HEARD_WITHIN)

    def play_then(self, outage):
        """Launches the app, waits for its sound, then runs `outage`."""
        with Recorder(self.desktop.env, f"before-{self._testMethodName}") as recorder:
            app = self.launch()
            recorder.wait_for_sound(timeout=15)
            time.sleep(2)
            outage()
        return app

    def test_started_before_the_sound_server(self):
        self.desktop.stop_sound_server(kill=False)
        app = self.launch()
        time.sleep(ABSENT_AT_LAUNCH)
        self.assertTrue(app.running())
        self.desktop.start_sound_server()
        self.heard_after(time.monotonic(), f"the sound server started ({ABSENT_AT_LAUNCH:.0f} s "
                                           "after Palmora)")
        self.assert_one_line(app)

    def test_sound_server_killed_mid_play(self):
        app = self.play_then(lambda: self.desktop.stop_sound_server(kill=True))
        time.sleep(ABSENT_MID_PLAY)
        self.assertTrue(app.running())
        self.desktop.start_sound_server()
        self.heard_after(time.monotonic(),
                         f"the sound server returned from a {ABSENT_MID_PLAY:.0f}-s outage")
        self.assert_one_line(app)

    def test_outputs_unloaded_mid_play(self):
        app = self.play_then(self.desktop.remove_outputs)
        time.sleep(OUTPUTS_ABSENT)
        self.assertTrue(app.running())
        self.desktop.restore_outputs()
        self.heard_after(time.monotonic(),
                         f"the outputs returned from a {OUTPUTS_ABSENT:.0f}-s absence")
        self.assert_one_line(app)


if __name__ == "__main__":
    scenario.main()
