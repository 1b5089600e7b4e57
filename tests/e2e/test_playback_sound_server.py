#!/usr/bin/python3
"""The sound server comes and goes: Palmora started before it is heard once it starts, and a sound
server killed mid-play and started again is heard again within 10 s of its return, with no
toggle. So does the only sound output (its sink unloaded, as when a USB or Bluetooth output is
unplugged): it is retried as a sound server that left is, rather than taking the restarts without
an output for a stream it cannot decode, and is heard again within the back-off's next steps of
its return."""
# e2e-timeout: 150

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
# Without a stated bound for the first case: the back-off's step after ABSENT_SECONDS (8 s, less
# jitter) and a busy machine's start-up.
FOLLOWS_WITHIN = 15.0
RETURN_WITHIN = 10.0
# The back-off's steps are 1, 2, 4 and 8 s: an output back 5 s after it went is tried by the
# step that ends within 8 s of its return. A stream taken as undecodable would wait 60 s.
OUTPUT_RETURN_WITHIN = 12.0
SINK_MODULES = ("module-loopback", "module-null-sink")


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

    def assert_back_after_outage(self, what, stop, restart, within):
        """Plays, calls `stop` mid-play and, ABSENT_SECONDS later, `restart` with what `stop`
        returned: the station is heard again within `within` s, with one line for the outage."""
        with Recorder(self.desktop.env, f"before-{what.replace(' ', '-')}") as recorder:
            app = self.launch()
            recorder.wait_for_sound(timeout=15)
            time.sleep(2)
            stopped = stop()
        time.sleep(ABSENT_SECONDS)
        self.assertTrue(app.running())
        restart(stopped)
        returned = time.monotonic()
        with Recorder(self.desktop.env, f"after-{what.replace(' ', '-')}") as recorder:
            heard = recorder.wait_for_sound(timeout=within + 10, since=returned)
        print(f"\nheard {heard - returned:.2f} s after the {what} returned")
        self.assertLessEqual(heard - returned, within)
        self.assert_one_line(app)

    def test_sound_server_killed_mid_play(self):
        self.assert_back_after_outage(
            "sound server", lambda: self.desktop.stop_sound_server(kill=True),
            lambda _: self.desktop.start_sound_server(), RETURN_WITHIN)

    def pactl(self, *args):
        return subprocess.run(["pactl", *args], env=self.desktop.env, check=True,
                              capture_output=True, text=True).stdout

    def unload_sinks(self):
        """Unloads every sink (and the loopback between them): nothing is left to play on.
        Returns the modules' names and arguments, in the order they were loaded."""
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
        self.assert_back_after_outage("output", self.unload_sinks, self.load_sinks,
                                      OUTPUT_RETURN_WITHIN)

if __name__ == "__main__":
    scenario.main()
