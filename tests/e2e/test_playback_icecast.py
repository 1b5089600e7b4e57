#!/usr/bin/python3
"""Playback from a real Icecast 2 server fed by ffmpeg: an MP3 mount and an Ogg Vorbis mount
each play their tone at the null sink; a mount whose source goes for 20 s (the server answers 404
meanwhile) is heard again within 10 s of the source's return."""
# e2e-timeout: 180
# e2e-fixtures: e2e_desktop

import contextlib
import shutil
import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.audio import Recorder
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.icecast import Icecast
from palmora_e2e.proc import App
from palmora_e2e.webserver import ScriptedHttpServer

# A mount that has just started holds little audio, so the first sound takes a few seconds.
FIRST_AUDIO_SECONDS = 20.0
SOURCE_AWAY_SECONDS = 20.0
HEARD_AFTER_SOURCE_RETURNS = 10.0
MOUNTS = {
    # mount: (tone in Hz, ffmpeg output options)
    "/palmora.mp3": (440, ["-c:a", "libmp3lame", "-b:a", "128k",
                           "-content_type", "audio/mpeg", "-f", "mp3"]),
    "/palmora.ogg": (660, ["-c:a", "libvorbis", "-b:a", "128k",
                           "-content_type", "application/ogg", "-f", "ogg"]),
}


class IcecastPlayback(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        scenario.require_app()
        for tool in ("icecast2", "ffmpeg"):
            if not shutil.which(tool):
                raise unittest.SkipTest(f"{tool} is not installed")
        cls._cleanup = contextlib.ExitStack()
        try:
            cls.desktop = cls._cleanup.enter_context(HeadlessDesktop(tray="trayer",
                                                                      notifyd=True))
            cls.status = cls._cleanup.enter_context(ScriptedHttpServer())
            cls.status.set_json("/status", {"current_track": {"title": "Icecast - Sine"}})
            cls.icecast = cls._cleanup.enter_context(Icecast(cls.desktop.env))
            for mount, (frequency, output) in MOUNTS.items():
                cls.icecast.feed(mount, frequency, output)
            cls.icecast.wait_for_mounts(MOUNTS)
        except BaseException:
            cls._cleanup.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls._cleanup.close()

    def assertMountPlays(self, mount):
        frequency = MOUNTS[mount][0]
        name = mount.strip("/").replace(".", "-")
        with Recorder(self.desktop.env, name) as recorder:
            launched = time.monotonic()
            app = App(self.desktop.env, ["--stream-url", self.icecast.url(mount),
                                         "--status-url", self.status.url("/status")],
                      name=f"palmora-{name}")
            with app:
                heard = recorder.wait_for_sound(timeout=FIRST_AUDIO_SECONDS, since=launched)
                time.sleep(2)
                self.assertTrue(app.running())
        print(f"\n{mount}: first audio {heard - launched:.2f} s after launch")
        recording = recorder.recording
        start = recording.offset_at(heard)
        stats = recording.stats(start=start + 0.3, end=start + 1.8)
        self.assertGreater(stats.rms, 0.05)
        self.assertAlmostEqual(stats.rough_frequency, frequency, delta=frequency * 0.05)

    def test_mp3_mount_plays(self):
        self.assertMountPlays("/palmora.mp3")

    def test_ogg_vorbis_mount_plays(self):
        self.assertMountPlays("/palmora.ogg")

    def test_source_reconnecting(self):
        mount = "/reconnecting.mp3"
        source = self.icecast.feed(mount, 440, MOUNTS["/palmora.mp3"][1])
        self.icecast.wait_for_mounts([mount])
        with Recorder(self.desktop.env, "source-reconnecting") as recorder:
            app = App(self.desktop.env, ["--stream-url", self.icecast.url(mount),
                                         "--status-url", self.status.url("/status")],
                      name="palmora-source-reconnecting")
            with app:
                recorder.wait_for_sound(timeout=FIRST_AUDIO_SECONDS)
                source.stop()
                gone = time.monotonic()
                recorder.wait_for_silence(timeout=15, since=gone)
                time.sleep(SOURCE_AWAY_SECONDS)
                source.start()
                back = time.monotonic()
                heard = recorder.wait_for_sound(timeout=HEARD_AFTER_SOURCE_RETURNS + 20,
                                                since=back)
                self.assertTrue(app.running())
        print(f"\n{mount}: heard {heard - back:.2f} s after its source returned from "
              f"{back - gone:.0f} s away; output {app.stdout().splitlines()}")
        self.assertLessEqual(heard - back, HEARD_AFTER_SOURCE_RETURNS)


if __name__ == "__main__":
    scenario.main()
