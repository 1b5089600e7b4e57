"""A real Icecast 2 server on 127.0.0.1, fed by ffmpeg, for scenarios and benchmarks."""

import os
import secrets
import shutil
import socket
import subprocess
import tempfile
import urllib.error
import urllib.request
from pathlib import Path

from . import pids
from .util import artifact_path, wait_until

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


class Icecast:
    """icecast2 on 127.0.0.1 with a password made for this run, and one ffmpeg source per
    mount playing a sine. `burst_size` is the recent stream a new listener gets at once
    (the server's default is 65535 bytes; 0 sends none)."""

    def __init__(self, env, burst_size=DEFAULT_BURST_SIZE, name="icecast"):
        self.env = env
        self.name = name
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
                                        port=self.port, logdir=logdir, changeowner=changeowner,
                                        burst_size=int(burst_size)))
        config.chmod(0o600)
        self._spawn(name, ["icecast2", "-c", str(config)])
        wait_until(self._answers, timeout=10, what="icecast2 to answer")

    def url(self, mount):
        return f"http://127.0.0.1:{self.port}{mount}"

    def feed(self, mount, frequency, output):
        target = f"icecast://source:{self.password}@127.0.0.1:{self.port}{mount}"
        self._spawn(f"{self.name}-ffmpeg{mount.replace('/', '-')}",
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
            shutil.copy(log, artifact_path(f"{self.name}-{log.name}"))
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
