"""A real Icecast 2 server on 127.0.0.1, fed by ffmpeg, for scenarios and benchmarks."""

import base64
import os
import secrets
import shutil
import socket
import tempfile
import urllib.error
import urllib.parse
import urllib.request
from pathlib import Path

from .child import Child
from .util import Startable, artifact_path, wait_until

# The server's own default burst-on-connect.
DEFAULT_BURST_SIZE = 65535
# Icecast drops privileges to this account when started as root; it will not run as root.
ICECAST_USER, ICECAST_GROUP = "icecast2", "icecast"

CONFIG = """<icecast>
  <limits><clients>20</clients><sources>4</sources><source-timeout>10</source-timeout>
    <burst-on-connect>1</burst-on-connect><burst-size>{burst_size}</burst-size></limits>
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


class Icecast(Startable):
    """icecast2 on 127.0.0.1 with a password made for this run, and one ffmpeg source per
    mount playing a sine. `burst_size` is the recent stream a new listener gets at once
    (the server's default is 65535 bytes; 0 sends none). Each process logs to artifact
    `<name>[-ffmpeg-<mount>].log`, and stop() keeps the server's own logs beside them.

        icecast = Icecast(desktop.env).start()
        icecast.feed("/radio.mp3", 440, ["-c:a", "libmp3lame", "-f", "mp3"])
        icecast.wait_for_mounts(["/radio.mp3"])
    """

    def __init__(self, env, burst_size=DEFAULT_BURST_SIZE, name="icecast"):
        self.env = env
        self.name = name
        self.burst_size = int(burst_size)
        self.port = None
        self.password = None
        self.dir = None
        self.processes = []

    def start(self, timeout=10.0):
        """Starts the server; returns once it answers."""
        self.port = free_port()
        self.password = secrets.token_urlsafe(18)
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
                                        port=self.port, logdir=logdir, changeowner=changeowner,
                                        burst_size=self.burst_size))
        config.chmod(0o600)
        self._start(Child(["icecast2", "-c", config], self.name, env=self.env,
                          ready=self._answers), timeout)
        return self

    def url(self, mount):
        return f"http://127.0.0.1:{self.port}{mount}"

    def feed(self, mount, frequency, output):
        """Starts the mount's source; returns it (a Child), which a scenario may stop and start
        again, as a source that reconnects."""
        target = f"icecast://source:{self.password}@127.0.0.1:{self.port}{mount}"
        source = Child(["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "warning", "-re",
                        "-f", "lavfi", "-i", f"sine=frequency={frequency}", "-ac", "2",
                        *output, target],
                       f"{self.name}-ffmpeg{mount.replace('/', '-')}", env=self.env, append=True)
        self._start(source)
        return source

    def set_song(self, mount, song):
        """Sets the song the mount sends as its in-band title, through the admin metadata API
        with the source's credentials, as a playout system does."""
        query = urllib.parse.urlencode({"mount": mount, "mode": "updinfo", "song": song})
        request = urllib.request.Request(self.url(f"/admin/metadata?{query}"))
        credentials = base64.b64encode(f"source:{self.password}".encode()).decode()
        request.add_header("Authorization", f"Basic {credentials}")
        with urllib.request.urlopen(request, timeout=5) as reply:
            if b"successful" not in reply.read():
                raise RuntimeError(f"icecast2 refused the song {song!r}")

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
        for process in reversed(self.processes):
            process.stop()
        self.processes = []
        if self.dir is None:
            return
        for log in (self.dir / "log").glob("*.log"):
            shutil.copy(log, artifact_path(f"{self.name}-{log.name}"))
        shutil.rmtree(self.dir, ignore_errors=True)
        self.dir = None

    def _start(self, process, timeout=10.0):
        self.processes.append(process)
        try:
            process.start(timeout)
        except BaseException:
            self.stop()
            raise

    def _answers(self):
        try:
            with urllib.request.urlopen(self.url("/status-json.xsl"), timeout=1):
                return True
        except (urllib.error.URLError, OSError):
            return False
