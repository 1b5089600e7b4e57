#!/usr/bin/python3
"""The installed package on the headless desktop: /usr/bin/palmora ($PALMORA_BIN) shows its icon
in the tray and plays the demo station, heard at the null sink's monitor."""

import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.audio import Recorder
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation

STARTUP_SECONDS = 10.0


class InstalledApp(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        scenario.require_app()
        cls.desktop = HeadlessDesktop(tray="trayer", notifyd=True).start()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.stop()

    def test_tray_icon_and_sound(self):
        station = DemoStation(self.desktop.env, track_length=600).start()
        self.addCleanup(station.stop)
        with Recorder(self.desktop.env, "package-playback") as recorder:
            launched = time.monotonic()
            app = App(self.desktop.env, ["--stream-url", station.stream_url,
                                         "--status-url", station.status_url])
            self.addCleanup(app.stop)
            app.start()
            icon = self.desktop.x11().wait_for_tray_icon(timeout=STARTUP_SECONDS,
                                                         wm_class="palmora")
            heard = recorder.wait_for_sound(timeout=STARTUP_SECONDS, since=launched)
            time.sleep(1.5)
        print(f"\ntray icon {icon.wm_class}; first audio {heard - launched:.2f} s after launch")
        stats = recorder.recording.stats(start=recorder.recording.offset_at(heard) + 0.2,
                                         end=recorder.recording.offset_at(heard) + 1.2)
        self.assertGreater(stats.rms, 0.05)
        self.assertTrue(app.running())


if __name__ == "__main__":
    scenario.main()
