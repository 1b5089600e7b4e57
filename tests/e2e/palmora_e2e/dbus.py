"""The private session bus from a scenario: calls and properties (BusClient), and stand-in
services run as child processes: a StatusNotifierItem watcher, a notification recorder, and a
squatter that holds a name and answers nothing.
"""

import json
import sys

import dbus

from .child import Child
from .util import artifact_path, package_env, wait_until

WATCHER_NAME = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
NOTIFICATIONS_NAME = "org.freedesktop.Notifications"
NOTIFICATIONS_PATH = "/org/freedesktop/Notifications"
PROPERTIES = "org.freedesktop.DBus.Properties"


def to_python(value):
    """Plain Python values (bool, int, float, str, bytes, list, tuple, dict) from dbus types."""
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.ByteArray, bytes)):
        return bytes(value)
    if isinstance(value, dbus.Array) and value.signature == "y":
        return bytes(int(b) for b in value)
    if isinstance(value, (dbus.String, dbus.ObjectPath, dbus.Signature)):
        return str(value)
    if isinstance(value, int):
        return int(value)
    if isinstance(value, float):
        return float(value)
    if isinstance(value, dict):
        return {to_python(k): to_python(v) for k, v in value.items()}
    if isinstance(value, dbus.Struct):
        return tuple(to_python(v) for v in value)
    if isinstance(value, (list, tuple)):
        return [to_python(v) for v in value]
    return value


class BusClient:
    """Synchronous calls on one bus, with results as plain Python values.

        bus = BusClient(desktop.bus_address)
        bus.get_property("org.mpris.MediaPlayer2.palmora", "/org/mpris/MediaPlayer2",
                         "org.mpris.MediaPlayer2.Player", "PlaybackStatus")
    """

    def __init__(self, address):
        self.address = address
        self._connection = dbus.bus.BusConnection(address)

    @property
    def unique_name(self):
        """This connection's own name on the bus, e.g. ":1.12"."""
        return str(self._connection.get_unique_name())

    def close(self):
        self._connection.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def call(self, service, path, interface, method, *args, signature=None, timeout=10.0):
        """Calls a method; returns its reply (None, one value, or a tuple of values).

        `signature` is the D-Bus signature of args (e.g. "ii"); without it the types are
        guessed from the Python values. D-Bus errors raise dbus.exceptions.DBusException.
        """
        reply = self._connection.call_blocking(service, path, interface, method, signature, args,
                                               timeout=timeout)
        return to_python(reply)

    def get_property(self, service, path, interface, name):
        return self.call(service, path, PROPERTIES, "Get", interface, name, signature="ss")

    def introspect(self, service, path):
        """The introspection XML of an object."""
        return self.call(service, path, "org.freedesktop.DBus.Introspectable", "Introspect")

    def names(self):
        """Every name on the bus, unique ones included."""
        return self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "ListNames")

    def has_owner(self, name):
        return self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "NameHasOwner", name, signature="s")

    def wait_for_name(self, name, timeout=10.0):
        wait_until(lambda: self.has_owner(name), timeout=timeout, what=f"{name} on the bus")

    def owner_pid(self, name):
        """The process id of the name's owner, or None while it has none."""
        if not self.has_owner(name):
            return None
        return self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "GetConnectionUnixProcessID", name, signature="s")


def status_item_menu(bus, service, item_path="/StatusNotifierItem"):
    """The items of a StatusNotifierItem's menu (com.canonical.dbusmenu), as (id, properties),
    in order."""
    menu = bus.get_property(service, item_path, "org.kde.StatusNotifierItem", "Menu")
    _, (_, _, children) = bus.call(service, menu, "com.canonical.dbusmenu", "GetLayout", 0, -1,
                                   [], signature="iias")
    return [(child[0], child[1]) for child in children]


class ChildService(Child):
    """A helper process on the bus that logs events as JSON lines into artifact `<name>.jsonl`;
    its own output goes to `log`, else to artifact `<name>.log`. Ready once it owns its name.

    Subclasses give `module` (run with python3 -m), `bus_name` and extra arguments.
    """

    module = None
    bus_name = None

    def __init__(self, env, name, args=(), log=None):
        self.events_path = artifact_path(f"{name}.jsonl")
        super().__init__([sys.executable, "-m", self.module, "--log", self.events_path, *args],
                         name, env=package_env(env), log=log, ready=self._owns_name)
        self._bus = None

    def spawn(self):
        self.events_path.write_text("")
        return super().spawn()

    def wait_ready(self, timeout=10.0):
        try:
            super().wait_ready(timeout)
        finally:
            if self._bus is not None:
                self._bus.close()
                self._bus = None

    def _owns_name(self):
        if self._bus is None:
            self._bus = BusClient(self.env["DBUS_SESSION_BUS_ADDRESS"])
        return self._bus.has_owner(self.bus_name)

    def events(self, kind=None):
        """Logged events (dicts with an "event" key), optionally only those of `kind`."""
        events = []
        for line in self.events_path.read_text().splitlines():
            if line.strip():
                event = json.loads(line)
                if kind is None or event.get("event") == kind:
                    events.append(event)
        return events

    def wait_for_events(self, kind, count=1, timeout=10.0):
        """Waits until at least `count` events of `kind` are logged; returns them all."""
        return wait_until(lambda: (lambda found: found if len(found) >= count else None)(
            self.events(kind)), timeout=timeout, what=f"{count} '{kind}' event(s) from "
                                                         f"{self.module}")


class StatusNotifierWatcher(ChildService):
    """Owns org.kde.StatusNotifierWatcher and reports a registered host, so Qt puts its tray
    icon on the bus as a StatusNotifierItem. Start it before the app.

    Events: {"event": "item-registered", "item": "<service>/<path>", "sender": ":1.7"},
    "item-unregistered", "host-registered".
    """

    module = "palmora_e2e.sni_watcher"
    bus_name = WATCHER_NAME
    # As a tray host (palmora_e2e.tray): it runs on the bus alone.
    needs_x11 = False

    def __init__(self, env, name="sni-watcher", log=None):
        super().__init__(env, name, log=log)

    def items(self):
        """RegisteredStatusNotifierItems, e.g. [":1.7/StatusNotifierItem"]."""
        with BusClient(self.env["DBUS_SESSION_BUS_ADDRESS"]) as bus:
            return bus.get_property(WATCHER_NAME, WATCHER_PATH, WATCHER_NAME,
                                    "RegisteredStatusNotifierItems")

    def wait_for_item(self, timeout=10.0):
        """The first registered item, split into (bus name, object path)."""
        item = wait_until(self.items, timeout=timeout, what="a registered StatusNotifierItem")[0]
        slash = item.index("/")
        return item[:slash], item[slash:]


class NotificationRecorder(ChildService):
    """Owns org.freedesktop.Notifications and records every call.

    Events: {"event": "notify", "id", "app_name", "replaces_id", "app_icon", "summary", "body",
    "actions", "hints", "expire_timeout", "sender"} and {"event": "close", "id"}.
    Ids count up from 1; a non-zero replaces_id is returned as the id.
    """

    module = "palmora_e2e.notify_recorder"
    bus_name = NOTIFICATIONS_NAME

    def __init__(self, env, name="notifications", capabilities=("body", "body-markup")):
        super().__init__(env, name, ["--capabilities", ",".join(capabilities)])

    def notifications(self):
        return self.events("notify")

    def wait_for_notifications(self, count=1, timeout=10.0):
        return self.wait_for_events("notify", count, timeout)


class NameSquatter(Child):
    """Holds `bus_name` on the session bus and serves nothing there, not even an error: calls to
    it go unanswered until they time out. `python` is the interpreter to run it with: a copy
    named like another program passes for that program in /proc/<pid>/exe. Ready once it owns
    the name; stop() gives the name back."""

    def __init__(self, env, bus_name, name="squatter", python=sys.executable):
        self.bus_name = bus_name
        super().__init__([python, "-m", "palmora_e2e.squatter", bus_name], name,
                         env=package_env(env), ready=self._owns_name)

    def _owns_name(self):
        with BusClient(self.env["DBUS_SESSION_BUS_ADDRESS"]) as bus:
            return bus.owner_pid(self.bus_name) == self.pid
