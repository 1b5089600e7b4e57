"""A private system bus for a scenario, with stand-ins for the system services Palmora follows
(NetworkManager's reachability, logind's sleep and wake). The app sees the bus through
DBUS_SYSTEM_BUS_ADDRESS:

    with SystemBus() as system, FakeSystemServices(system) as services:
        app = App(desktop.env, args, extra_env=system.env)
        services.network(20)   # disconnected
        services.sleep()
"""

import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from . import pids
from .util import artifact_path

_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:dir={socket_dir}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class SystemBus:
    """A dbus-daemon of our own standing in for the system bus."""

    def __init__(self):
        self.dir = None
        self.address = None
        self.pid = None
        self._started = None
        self._popen = None

    @property
    def env(self):
        return {"DBUS_SYSTEM_BUS_ADDRESS": self.address}

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self):
        self.dir = Path(tempfile.mkdtemp(prefix="palmora-system-bus-"))
        (self.dir / "bus.conf").write_text(_CONFIG.format(socket_dir=self.dir))
        self._popen = subprocess.Popen(
            ["dbus-daemon", f"--config-file={self.dir / 'bus.conf'}", "--print-address",
             "--nofork", "--nopidfile", "--nosyslog"],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            text=True, start_new_session=True)
        self.pid = self._popen.pid
        self._started = pids.start_time(self.pid)
        self.address = self._popen.stdout.readline().strip()
        if not self.address:
            self.stop()
            raise RuntimeError("the private system bus did not start")
        return self

    def stop(self):
        if self.pid is not None:
            pids.terminate(self.pid, self._started, child=self._popen)
            self._popen.stdout.close()
            self.pid = None
        if self.dir is not None:
            shutil.rmtree(self.dir, ignore_errors=True)
            self.dir = None


class FakeSystemServices:
    """NetworkManager and logind stand-ins (palmora_e2e.fake_system) on a SystemBus."""

    def __init__(self, system_bus, network=70, name="fake-system"):
        self.system_bus = system_bus
        self.initial_network = network
        self.log_path = artifact_path(f"{name}.jsonl")
        self.stderr_path = artifact_path(f"{name}.log")
        self.pid = None
        self._started = None
        self._popen = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self):
        env = dict(os.environ)
        package_root = str(Path(__file__).resolve().parent.parent)
        env["PYTHONPATH"] = os.pathsep.join(p for p in (package_root, env.get("PYTHONPATH")) if p)
        self.log_path.write_text("")
        with open(self.stderr_path, "wb") as err:
            self._popen = subprocess.Popen(
                [sys.executable, "-m", "palmora_e2e.fake_system", "--log", str(self.log_path),
                 "--address", self.system_bus.address, "--network", str(self.initial_network)],
                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=err, env=env, text=True,
                start_new_session=True)
        self.pid = self._popen.pid
        self._started = pids.start_time(self.pid)
        if self._popen.stdout.readline().strip() != "ready":
            self.stop()
            raise RuntimeError(f"fake system services failed: {self.stderr_path.read_text()}")
        return self

    def _command(self, line):
        self._popen.stdin.write(line + "\n")
        self._popen.stdin.flush()
        if self._popen.stdout.readline().strip() != "ok":
            raise RuntimeError(f"fake system services: no answer to {line!r}: "
                               f"{self.stderr_path.read_text()}")

    def network(self, state):
        """Sets NetworkManager's state (20 disconnected, 70 connected to the internet)."""
        self._command(f"network {int(state)}")

    def sleep(self):
        self._command("sleep")

    def wake(self):
        self._command("wake")

    def stop(self):
        if self.pid is not None:
            self._popen.stdin.close()
            pids.terminate(self.pid, self._started, child=self._popen)
            self._popen.stdout.close()
            self.pid = None
