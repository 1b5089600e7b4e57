#!/usr/bin/python3
"""Playback from a real Icecast 2 server fed by ffmpeg: an MP3 mount and an Ogg Vorbis mount
each play their tone at the null sink."""
# e2e-timeout: 180
# e2e-fixtures: e2e_desktop

import contextlib
import os
import secrets
import shutil
import socket
import subprocess
import tempfile
import time
import unittest
import urllib.error
import urllib.request
from pathlib import Path

from palmora_e2e import pids, scenario
from palmora_e2e.audio import Recorder
from palmora_e2e.desktop import session
from palmora_e2e.proc import App, ScriptedHttpServer
from palmora_e2e.util import artifact_path, wait_until

# A mount that has just started holds little audio, so the first sound takes a few seconds.
FIRST_AUDIO_SECONDS = 20.0
# Icecast drops privileges to this account when started as root; it will not run as root.
ICECAST_USER, ICECAST_GROUP = "icecast2", "icecast"

MOUNTS = {
    # mount: (tone in Hz, ffmpeg output options)
    "/palmora.mp3": (440, ["-c:a", "libmp3lame", "-b:a", "128k",
                           "-content_type", "audio/mpeg", "-f", "mp3"]),
    "/palmora.ogg": (660, ["-c:a", "libvorbis", "-b:a", "128k",
                           "-content_type", "application/ogg", "-f", "ogg"]),
}

CONFIG = """<icecast>
  <limits><clients>20</clients><sources>4</sources><source-timeout>10</source-timeout></limits>
  <authentication>
    <source-password>{password}</source-password>
    <admin-user>admin</admin-user><admin-password>{admin_password}</admin-password>
  </authentication>
  <hostname>127.0.0.1</hostname>
  <location>palmora e2e</location><admin>palmora@localhost</admin>
  <listen-socket><port>{port}</port><bind-address>127.0.0.1</bind-address></listen-socket>
  <paths>
    <basedir>/usr/share/icecast2</basedir>
    <webroot>/usr/share/icecast2/web</webroot><adminroot>/usr/share/icecast2/admin</adminroot>
    <logdir>{logdir}</logdir>
  </paths>
  <logging><accesslog>access.log</accesslog><errorlog>error.log</errorlog><loglevel>3</loglevel></logging>
  <security><chroot>0</chroot>{changeowner}</security>
</icecast>
"""


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Icecast:
    """icecast2 on 127.0.0.1 with a password made for this run, and one ffmpeg source per
    mount playing a sine."""

    def __init__(self, env):
        self.env = env
        self.port = free_port()
        self.password = secrets.token_urlsafe(18)
        self.processes = []
        self.dir = Path(tempfile.mkdtemp(prefix="palmora-icecast-"))
        os.chmod(self.dir, 0o755)
        logdir = self.dir / "log"
        logdir.mkdir()
        changeowner = ""
        if os.geteuid() == 0:
            shutil.chown(logdir, ICECAST_USER, ICECAST_GROUP)
            changeowner = (f"<changeowner><user>{ICECAST_USER}</user>"
                           f"<group>{ICECAST_GROUP}</group></changeowner>")
        config = self.dir / "icecast.xml"
        config.write_text(CONFIG.format(password=self.password,
                                        admin_password=secrets.token_urlsafe(18),
                                        port=self.port, logdir=logdir, changeowner=changeowner))
        config.chmod(0o600)
        self._spawn("icecast", ["icecast2", "-c", str(config)])
        wait_until(self._answers, timeout=10, what="icecast2 to answer")

    def url(self, mount):
        return f"http://127.0.0.1:{self.port}{mount}"

    def feed(self, mount, frequency, output):
        target = f"icecast://source:{self.password}@127.0.0.1:{self.port}{mount}"
        self._spawn(f"ffmpeg{mount.replace('/', '-')}",
                    ["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "warning", "-re",
                     "-f", "lavfi", "-i", f"sine=frequency={frequency}", "-ac", "2",
                     *output, target])

    def wait_for_mounts(self, mounts, timeout=15):
        # A mount answers 404 until its source has connected.
        def answers(mount):
            try:
                with urllib.request.urlopen(self.url(mount), timeout=2) as reply:
                    return reply.status == 200
            except (urllib.error.URLError, OSError):
                return False
        wait_until(lambda: all(answers(mount) for mount in mounts), timeout=timeout,
                   what=f"mounts {sorted(mounts)}")

    def stop(self):
        for popen, started, log in reversed(self.processes):
            pids.terminate(popen.pid, started, child=popen)
            log.close()
        for log in (self.dir / "log").glob("*.log"):
            shutil.copy(log, artifact_path(f"icecast-{log.name}"))
        shutil.rmtree(self.dir, ignore_errors=True)

    def _spawn(self, name, args):
        log = open(artifact_path(f"{name}.log"), "wb")
        popen = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                 env=self.env, start_new_session=True)
        self.processes.append((popen, pids.start_time(popen.pid), log))

    def _answers(self):
        try:
            with urllib.request.urlopen(self.url("/status-json.xsl"), timeout=1):
                return True
        except (urllib.error.URLError, OSError):
            return False


class IcecastPlayback(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        scenario.require_app()
        for tool in ("icecast2", "ffmpeg"):
            if not shutil.which(tool):
                raise unittest.SkipTest(f"{tool} is not installed")
        cls._cleanup = contextlib.ExitStack()
        try:
            cls.desktop = cls._cleanup.enter_context(session())
            cls.status = cls._cleanup.enter_context(ScriptedHttpServer())
            cls.status.set_json("/status", {"current_track": {"title": "Icecast - Sine"}})
            cls.icecast = Icecast(cls.desktop.env)
            cls._cleanup.callback(cls.icecast.stop)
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


if __name__ == "__main__":
    scenario.main()
