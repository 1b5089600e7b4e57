#!/usr/bin/python3
"""A flaky key, or a script, sends MPRIS PlayPause at random gaps of 0 to 250 ms for rounds of
several seconds: every play tears the last run down and starts a new one while the old one may
still be connecting or reading. Palmora stays alive and on the bus through it all, and after the
last round, with the wish left at playing, the station's tone is heard again.

PALMORA_E2E_STORM_ROUNDS and PALMORA_E2E_STORM_SECONDS make the storm longer, for a hunt under a
sanitizer build (PALMORA_BIN pointing at it); PALMORA_E2E_STORM_STATION=icecast plays a real
Icecast server instead of the demo station, which answers a new listener later."""
# e2e-timeout: 240
# e2e-run-serial: hundreds of pipeline starts and stops a minute, timed to a quarter second

import os
import random
import time
import unittest

import dbus

from palmora_e2e import scenario
from palmora_e2e.audio import Recorder
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.icecast import Icecast
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation

MPRIS_NAME = "org.mpris.MediaPlayer2.palmora"
MPRIS_PATH = "/org/mpris/MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
ROUNDS = int(os.environ.get("PALMORA_E2E_STORM_ROUNDS", "3"))
ROUND_SECONDS = float(os.environ.get("PALMORA_E2E_STORM_SECONDS", "20"))
LONGEST_GAP = 0.25
HEARD_WITHIN = 10.0
ICECAST_TONE = 440
MP3 = ["-c:a", "libmp3lame", "-b:a", "128k", "-content_type", "audio/mpeg", "-f", "mp3"]


class ToggleStorm(unittest.TestCase):
    def test_alive_and_playing_after_rounds_of_fast_play_pause(self):
        scenario.require_app_and_demo_station()
        desktop = self.enterContext(HeadlessDesktop(tray=None, notifyd=False))
        station = self.enterContext(DemoStation(desktop.env, track_length=600))
        stream, tone = station.stream_url, station.tone()
        if os.environ.get("PALMORA_E2E_STORM_STATION") == "icecast":
            icecast = self.enterContext(Icecast(desktop.env))
            icecast.feed("/storm.mp3", ICECAST_TONE, MP3)
            icecast.wait_for_mounts(["/storm.mp3"])
            stream, tone = icecast.url("/storm.mp3"), ICECAST_TONE
        bus = desktop.bus()
        self.addCleanup(bus.close)
        app = App(desktop.env, ["--stream-url", stream, "--status-url", station.status_url])
        self.addCleanup(app.stop)
        app.start()
        bus.wait_for_name(MPRIS_NAME)

        def status():
            return bus.get_property(MPRIS_NAME, MPRIS_PATH, PLAYER, "PlaybackStatus")

        chance = random.Random(int(os.environ.get("PALMORA_E2E_STORM_SEED", time.time_ns())))
        calls, slowest = 0, 0.0
        for round_number in range(ROUNDS):
            ends = time.monotonic() + ROUND_SECONDS
            while time.monotonic() < ends:
                asked = time.monotonic()
                try:
                    bus.call(MPRIS_NAME, MPRIS_PATH, PLAYER, "PlayPause", timeout=5)
                    slowest = max(slowest, time.monotonic() - asked)
                except dbus.exceptions.DBusException as error:
                    self.fail(f"PlayPause {calls + 1} failed in round {round_number + 1}, "
                              f"app {'running' if app.running() else 'gone'}: {error}")
                calls += 1
                time.sleep(chance.uniform(0, LONGEST_GAP))
            self.assertTrue(app.running(), f"Palmora died in round {round_number + 1}")
            # Each round ends with the wish at playing, as the next one starts.
            if status() != "Playing":
                bus.call(MPRIS_NAME, MPRIS_PATH, PLAYER, "PlayPause", timeout=5)
                calls += 1
            self.assertEqual(status(), "Playing")
            time.sleep(1.0)

        with Recorder(desktop.env, "toggle-storm") as recorder:
            since = time.monotonic()
            heard = recorder.wait_for_sound(timeout=HEARD_WITHIN, since=since)
            time.sleep(2.2)
        stats = recorder.recording.stats(start=recorder.recording.offset_at(heard) + 0.5,
                                         end=recorder.recording.offset_at(heard) + 2.0)
        print(f"\n{calls} PlayPause calls in {ROUNDS} rounds of {ROUND_SECONDS:g} s, the slowest "
              f"answered in {slowest * 1000:.0f} ms; tone heard {heard - since:.2f} s after the "
              f"last round")
        self.assertTrue(app.running(), "Palmora died after the storm")
        self.assertTrue(bus.has_owner(MPRIS_NAME))
        self.assertLess(abs(stats.rough_frequency - tone), max(15, tone * 0.05))


if __name__ == "__main__":
    scenario.main()
