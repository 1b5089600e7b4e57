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
import sys
import tempfile
from pathlib import Path

from .child import PIPE, READY_FD, Child, ChildError
from .util import Startable, artifact_path, package_env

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


class SystemBus(Startable):
    """A dbus-daemon of our own standing in for the system bus; its output goes to artifact
    `<name>.log`. Its socket is in a temporary dir of its own, made in `parent` when given."""

    def __init__(self, name="system-bus", parent=None):
        self.name = name
        self.parent = parent
        self.dir = None
        self.address = None
        self._daemon = None

    @property
    def env(self):
        return {"DBUS_SYSTEM_BUS_ADDRESS": self.address}

    def start(self, timeout=10.0):
        self.dir = Path(tempfile.mkdtemp(prefix="palmora-system-bus-", dir=self.parent))
        (self.dir / "bus.conf").write_text(_CONFIG.format(socket_dir=self.dir))
        self._daemon = Child(["dbus-daemon", f"--config-file={self.dir / 'bus.conf'}",
                              f"--print-address={READY_FD}", "--nofork", "--nopidfile",
                              "--nosyslog"], self.name).spawn()
        try:
            self.address = self._daemon.read_line(timeout)
        except BaseException:
            self.stop()
            raise
        return self

    def children(self):
        """Its one process, for a desktop that stops what it runs by pid."""
        return [self._daemon] if self._daemon is not None else []

    def stop(self):
        if self._daemon is not None:
            self._daemon.stop()
        if self.dir is not None:
            shutil.rmtree(self.dir, ignore_errors=True)
            self.dir = None


class FakeSystemServices(Child):
    """NetworkManager and logind stand-ins (palmora_e2e.fake_system) on a SystemBus. Events go to
    artifact `<name>.jsonl`, its own output to `<name>.log`."""

    def __init__(self, system_bus, network=70, name="fake-system"):
        self.events_path = artifact_path(f"{name}.jsonl")
        super().__init__([sys.executable, "-m", "palmora_e2e.fake_system",
                          "--log", self.events_path, "--address", system_bus.address,
                          "--network", int(network)],
                         name, env=package_env(os.environ), stdin=PIPE, stdout=PIPE)

    def spawn(self):
        self.events_path.write_text("")
        return super().spawn()

    def wait_ready(self, timeout=10.0):
        self._expect("ready", "start", timeout)

    def _command(self, line):
        self.write_line(line)
        self._expect("ok", line)

    def _expect(self, answer, what, timeout=10.0):
        line = self.read_line(timeout).strip()
        if line != answer:
            raise ChildError(f"fake system services answered {line!r} to {what!r}: "
                             f"{self.log_text()}")

    def network(self, state):
        """Sets NetworkManager's state (20 disconnected, 70 connected to the internet)."""
        self._command(f"network {int(state)}")

    def sleep(self):
        self._command("sleep")

    def wake(self):
        self._command("wake")
