"""Watching the private session bus from outside: dbus-monitor writes what it sees to an artifact,
and the calls and their replies are read back as plain records."""

import re
from dataclasses import dataclass, field

from .child import Child
from .util import artifact_path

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


class BusMonitor(Child):
    """dbus-monitor on a desktop's session bus, for the match rules given, into artifact
    `<name>.txt`. Start it before what it should see: it is ready once it reports its own name.

        with BusMonitor(desktop.env, "notify", ["interface='org.freedesktop.Notifications'"]) as m:
            ...
            calls = m.calls("Notify")
    """

    def __init__(self, env, name, rules):
        super().__init__(["dbus-monitor", "--address", env["DBUS_SESSION_BUS_ADDRESS"], *rules],
                         name, env=env, log=artifact_path(f"{name}.txt"),
                         ready=lambda: "NameLost" in self.log_text())

    def messages(self):
        found = []
        for line in self.log_text().splitlines():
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
