"""Watching the private session bus from outside: dbus-monitor writes what it sees to an artifact,
and the calls and their replies are read back as plain records."""

import re
import subprocess
from dataclasses import dataclass, field

from . import pids
from .util import artifact_path, wait_until

_HEADER = re.compile(r"^(method call|method return|error|signal) (.*)$")
_FIELD = re.compile(r"(\w+)=([^ ;]+)")
_UINT32 = re.compile(r"^ {3}uint32 (\d+)$")


@dataclass
class Message:
    """One message as dbus-monitor printed it: kind ("method call", "method return", ...), the
    header's fields (serial, reply_serial, member, ...), the values of its top-level uint32
    arguments in order, and its printed body (for anything else)."""

    kind: str
    fields: dict
    uint32s: list = field(default_factory=list)
    text: str = ""

    @property
    def member(self):
        return self.fields.get("member")


class BusMonitor:
    """dbus-monitor on a desktop's session bus, for the match rules given, into artifact
    `<name>.txt`. Start it before what it should see.

        with BusMonitor(desktop.env, "notify", ["interface='org.freedesktop.Notifications'"]) as m:
            ...
            calls = m.calls("Notify")
    """

    def __init__(self, env, name, rules):
        self.env = env
        self.path = artifact_path(f"{name}.txt")
        self.rules = list(rules)
        self._popen = None
        self._started = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self, timeout=10.0):
        """Starts dbus-monitor; returns once it is watching (it reports its own name first)."""
        with open(self.path, "wb") as out:
            self._popen = subprocess.Popen(
                ["dbus-monitor", "--address", self.env["DBUS_SESSION_BUS_ADDRESS"], *self.rules],
                stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT, env=self.env,
                start_new_session=True)
        self._started = pids.start_time(self._popen.pid)
        wait_until(lambda: "NameLost" in self.path.read_text(errors="replace")
                   or self._popen.poll() is not None, timeout=timeout, what="dbus-monitor")
        if self._popen.poll() is not None:
            raise RuntimeError(f"dbus-monitor exited: {self.path.read_text(errors='replace')}")
        return self

    def stop(self):
        if self._popen is not None:
            pids.terminate(self._popen.pid, self._started, child=self._popen)
            self._popen = None

    def messages(self):
        found = []
        for line in self.path.read_text(errors="replace").splitlines():
            header = _HEADER.match(line)
            if header:
                found.append(Message(header.group(1), dict(_FIELD.findall(header.group(2)))))
                continue
            if not found:
                continue
            found[-1].text += line + "\n"
            value = _UINT32.match(line)
            if value:
                found[-1].uint32s.append(int(value.group(1)))
        return found

    def calls(self, member):
        """The method calls of that name, oldest first."""
        return [m for m in self.messages() if m.kind == "method call" and m.member == member]

    def reply_to(self, call):
        """The method return (or error) that answers `call`, or None."""
        return next((m for m in self.messages() if m.kind in ("method return", "error")
                     and m.fields.get("reply_serial") == call.fields.get("serial")
                     and m.fields.get("destination") == call.fields.get("sender")), None)
