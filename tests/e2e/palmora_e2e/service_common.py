"""What the child-process bus services share: connecting, an event log, a main loop that ends
on SIGTERM, and introspection data that includes properties (dbus-python's own leaves them out,
and Qt's dynamic interfaces only see properties that introspection lists)."""

import argparse
import json
import signal

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

from .dbus import to_python

INTROSPECTABLE = "org.freedesktop.DBus.Introspectable"
PROPERTIES = "org.freedesktop.DBus.Properties"

_STANDARD_INTERFACES = """
  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect"><arg name="xml" type="s" direction="out"/></method>
  </interface>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get">
      <arg name="interface" type="s" direction="in"/><arg name="name" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="GetAll">
      <arg name="interface" type="s" direction="in"/>
      <arg name="values" type="a{sv}" direction="out"/>
    </method>
    <method name="Set">
      <arg name="interface" type="s" direction="in"/><arg name="name" type="s" direction="in"/>
      <arg name="value" type="v" direction="in"/>
    </method>
    <signal name="PropertiesChanged">
      <arg name="interface" type="s"/><arg name="changed" type="a{sv}"/>
      <arg name="invalidated" type="as"/>
    </signal>
  </interface>
"""


def introspection_xml(interface_xml):
    return ('<!DOCTYPE node PUBLIC "-//freedesktop//DTD D-BUS Object Introspection 1.0//EN"\n'
            ' "http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd">\n'
            f"<node>{_STANDARD_INTERFACES}{interface_xml}</node>\n")


class EventLog:
    """Appends one JSON object per line and flushes, so the test reads it while we run."""

    def __init__(self, path):
        self._file = open(path, "a", encoding="utf-8")

    def write(self, **event):
        self._file.write(json.dumps(to_python(event), default=_bytes_to_json) + "\n")
        self._file.flush()


def _bytes_to_json(value):
    if isinstance(value, bytes):
        return {"bytes": len(value)}
    raise TypeError(f"not JSON serialisable: {type(value)}")


def argument_parser(description):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--log", required=True, help="JSON lines file for events")
    return parser


def session_bus():
    DBusGMainLoop(set_as_default=True)
    return dbus.SessionBus()


def run_until_terminated(bus, name):
    """Claims `name` (exactly once, no queueing) and runs the main loop until SIGTERM/SIGINT."""
    bus_name = dbus.service.BusName(name, bus, do_not_queue=True)
    loop = GLib.MainLoop()
    for signum in (signal.SIGTERM, signal.SIGINT):
        GLib.unix_signal_add(GLib.PRIORITY_HIGH, signum, loop.quit)
    loop.run()
    del bus_name
