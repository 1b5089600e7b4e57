#!/usr/bin/python3
"""Volume, heard at the null sink's monitor: `playerctl volume 0.25` lowers the station's tone by
what a volume slider's cubic curve gives for a quarter (0.25^3, about -36 dB), the desktop's media
controls read the new volume, a stream paused and played again keeps it, and Palmora started again
reads the same and plays at it from its first sample. And the desktop's mixer is the truth: a
mixer volume of 30 % set on Palmora's stream (as pavucontrol sets it) is what the media controls
read, and a pause and play keeps it, at the sound server and in what is heard."""
# e2e-timeout: 180

import json
import math
import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.audio import Recorder
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until

MPRIS_NAME = "org.mpris.MediaPlayer2.palmora"
MPRIS_PATH = "/org/mpris/MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
VOLUME = 0.25
EXPECTED_DB = 20 * math.log10(VOLUME ** 3)
TOLERANCE_DB = 2.0
# The mixer's percent is the cubic slider's: 30 % is 0.3 over MPRIS, 0.3^3 of the amplitude.
MIXER_PERCENT = 30


def decibels(quiet, loud):
    return 20 * math.log10(quiet / loud)


class Volume(unittest.TestCase):
    def setUp(self):
        scenario.require_app_and_demo_station()
        # A desktop of its own: the volume is saved in this desktop's settings.
        self.desktop = self.enterContext(HeadlessDesktop(tray=None, notifyd=False))
        self.station = self.enterContext(DemoStation(self.desktop.env, track_length=600))
        self.bus = self.desktop.bus()
        self.addCleanup(self.bus.close)

    def launch(self, name):
        app = App(self.desktop.env, self.station.app_options, name=name)
        self.addCleanup(app.stop)
        app.start()
        self.bus.wait_for_name(MPRIS_NAME)
        return app

    def mpris_volume(self):
        return self.bus.get_property(MPRIS_NAME, MPRIS_PATH, PLAYER, "Volume")

    def sink_input_volume(self, app, percent=None):
        """The percent of the app's stream at the sound server (its first channel's), after
        setting it to `percent` if given, as a desktop mixer does; None while it has none."""
        listed = self.desktop.run(["pactl", "--format=json", "list", "sink-inputs"],
                                  capture_output=True, text=True, timeout=10)
        self.assertEqual(listed.returncode, 0, listed.stderr)
        for stream in json.loads(listed.stdout or "[]"):
            if stream.get("properties", {}).get("application.process.id") != str(app.pid):
                continue
            if percent is not None:
                self.desktop.run(["pactl", "set-sink-input-volume", str(stream["index"]),
                                  f"{percent}%"], check=True, timeout=10)
                return percent
            channel = next(iter(stream["volume"].values()))
            return int(channel["value_percent"].rstrip("%"))
        return None

    def pause_and_play(self, recorder):
        """Paused and played again: a new item, started afresh at the live point, heard for a
        while. Returns when the play was asked."""
        self.playerctl("pause")
        recorder.wait_for_silence(0.5, timeout=10, since=time.monotonic())
        replayed = time.monotonic()
        self.playerctl("play")
        recorder.wait_for_sound(timeout=15, since=replayed)
        time.sleep(2.5)
        return replayed

    def playerctl(self, *args):
        result = self.desktop.run(["playerctl", "-p", "palmora", *args], capture_output=True,
                                  text=True, timeout=10)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_playerctl_volume_lowers_the_level_and_survives_a_restart(self):
        with Recorder(self.desktop.env, "volume") as recorder:
            app = self.launch("palmora-first")
            recorder.wait_for_sound(timeout=15)
            time.sleep(2.5)
            self.assertEqual(self.mpris_volume(), 1.0)
            asked = time.monotonic()
            self.playerctl("volume", str(VOLUME))
            time.sleep(3)
            replayed = self.pause_and_play(recorder)
        recording = recorder.recording
        at = recording.offset_at(asked)
        loud = recording.stats(start=at - 2.0, end=at - 0.2)
        # The sound server's buffer still holds what was played at the old volume.
        quiet = recording.stats(start=at + 1.0, end=at + 2.8)
        change = decibels(quiet.rms, loud.rms)
        print(f"\nloud rms {loud.rms:.4f}, quiet rms {quiet.rms:.4f}: {change:.1f} dB "
              f"(expected {EXPECTED_DB:.1f} dB)")
        self.assertGreater(loud.rms, 0.05)
        self.assertLessEqual(abs(change - EXPECTED_DB), TOLERANCE_DB)
        onset = recording.first_sound(start=recording.offset_at(replayed))
        self.assertIsNotNone(onset)
        change = decibels(recording.stats(start=onset + 0.2, end=onset + 2.2).rms, loud.rms)
        print(f"after pause and play: {change:.1f} dB")
        self.assertLessEqual(abs(change - EXPECTED_DB), TOLERANCE_DB)
        self.assertAlmostEqual(self.mpris_volume(), VOLUME)
        app.stop()

        with Recorder(self.desktop.env, "volume-after-restart") as recorder:
            launched = time.monotonic()
            self.launch("palmora-again")
            recorder.wait_for_sound(timeout=15, since=launched)
            time.sleep(3)
        self.assertAlmostEqual(self.mpris_volume(), VOLUME)
        again = recorder.recording
        onset = again.first_sound(start=again.offset_at(launched))
        self.assertIsNotNone(onset)
        restarted = again.stats(start=onset + 0.2, end=onset + 2.2)
        change = decibels(restarted.rms, loud.rms)
        print(f"after the restart: rms {restarted.rms:.4f}, {change:.1f} dB")
        self.assertLessEqual(abs(change - EXPECTED_DB), TOLERANCE_DB)
        # Quiet from the first sample: no burst at full volume before the saved one applies.
        first_peaks = again.block_peaks()[int(onset * 20):int(onset * 20) + 10]
        self.assertLess(max(first_peaks), loud.max_amplitude * VOLUME ** 3 * 2, first_peaks)

    def test_a_mixer_volume_is_kept_and_read(self):
        with Recorder(self.desktop.env, "mixer-volume") as recorder:
            app = self.launch("palmora-mixer")
            recorder.wait_for_sound(timeout=15)
            time.sleep(2.5)
            asked = time.monotonic()
            self.sink_input_volume(app, MIXER_PERCENT)
            wait_until(lambda: abs(self.mpris_volume() - MIXER_PERCENT / 100) < 0.01,
                       timeout=5, what="MPRIS Volume to follow the mixer")
            time.sleep(1.5)
            replayed = self.pause_and_play(recorder)
            after_play = self.sink_input_volume(app)
        recording = recorder.recording
        loud = recording.stats(start=recording.offset_at(asked) - 2.0,
                               end=recording.offset_at(asked) - 0.2)
        onset = recording.first_sound(start=recording.offset_at(replayed))
        self.assertIsNotNone(onset)
        change = decibels(recording.stats(start=onset + 0.2, end=onset + 2.2).rms, loud.rms)
        expected = 20 * math.log10((MIXER_PERCENT / 100) ** 3)
        print(f"\nmixer {MIXER_PERCENT} %: MPRIS {self.mpris_volume():.3f}, the stream after "
              f"pause and play {after_play} %, heard {change:.1f} dB (expected {expected:.1f})")
        self.assertAlmostEqual(self.mpris_volume(), MIXER_PERCENT / 100, delta=0.01)
        self.assertEqual(after_play, MIXER_PERCENT)
        self.assertLessEqual(abs(change - expected), TOLERANCE_DB)


if __name__ == "__main__":
    scenario.main()
