#!/usr/bin/python3
"""The only sound output goes mid-play (its sink unloaded, as when a USB or Bluetooth output is
unplugged) and comes back: Palmora retries as it does for a sound server that left, rather than
taking the restarts without an output for a stream it cannot decode, and is heard again within
the back-off's next steps of the output's return, with one line for the outage."""
# e2e-timeout: 120

import subprocess
import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.audio import Recorder
from palmora_e2e.desktop import NULL_SINK, HeadlessDesktop
from palmora_e2e.proc import App, demo_station_binary
from palmora_e2e.station import DemoStation

BANNER_LINE = "Animation stopped"
ABSENT_SECONDS = 5.0
# The back-off's steps are 1, 2, 4 and 8 s: an output back 5 s after it went is tried by the
# step that ends within 8 s of its return. A stream taken as undecodable waits 60 s instead.
RETURN_WITHIN = 12.0
SINK_MODULES = ("module-loopback", "module-null-sink")


class SinkUnloaded(unittest.TestCase):
    def setUp(self):
        scenario.require_app()
        if not demo_station_binary():
            self.skipTest("the demo station is not built")
        self.desktop = HeadlessDesktop(tray="trayer", notifyd=False).start()
        self.addCleanup(self.desktop.stop)
        self.station = DemoStation(self.desktop.env, track_length=600).start()
        self.addCleanup(self.station.stop)

    def pactl(self, *args):
        return subprocess.run(["pactl", *args], env=self.desktop.env, check=True,
                              capture_output=True, text=True).stdout

    def unload_sinks(self):
        """Unloads every sink (and the loopback between them): nothing is left to play on.
        Returns the modules' load lines, in the order they were loaded."""
        modules = [line.split("\t") for line in self.pactl("list", "short", "modules").splitlines()]
        ours = [(int(index), name, args) for index, name, args, *_ in modules
                if name in SINK_MODULES]
        for index, _, _ in sorted(ours, key=lambda module: SINK_MODULES.index(module[1])):
            self.pactl("unload-module", str(index))
        self.assertNotIn(NULL_SINK, self.pactl("list", "short", "sinks"))
        return [(name, args) for _, name, args in sorted(ours)]

    def load_sinks(self, modules):
        for name, args in modules:
            self.pactl("load-module", name, *args.split())
        self.pactl("set-default-sink", NULL_SINK)

    def test_output_unloaded_mid_play_and_back(self):
        app = App(self.desktop.env, ["--stream-url", self.station.stream_url,
                                     "--status-url", self.station.status_url])
        app.start()
        self.addCleanup(app.stop)
        with Recorder(self.desktop.env, "before-unload") as recorder:
            recorder.wait_for_sound(timeout=15)
            time.sleep(2)
            modules = self.unload_sinks()
        time.sleep(ABSENT_SECONDS)
        self.assertTrue(app.running())
        self.load_sinks(modules)
        returned = time.monotonic()
        with Recorder(self.desktop.env, "after-return") as recorder:
            heard = recorder.wait_for_sound(timeout=RETURN_WITHIN + 10, since=returned)
        print(f"\nheard {heard - returned:.2f} s after the output returned")
        self.assertLessEqual(heard - returned, RETURN_WITHIN)
        lines = [line for line in app.stdout().splitlines()
                 if line.strip() and line != BANNER_LINE]
        self.assertEqual(len(lines), 1, f"one line for the outage: {lines}")


if __name__ == "__main__":
    scenario.main()
