"""NetworkManager and logind stand-ins on a private system bus, driven by the scenario through
standard input, one command a line, each answered with "ok" on standard output:

    network <NM state>   e.g. 20 (disconnected) or 70 (connected to the internet)
    sleep                logind's PrepareForSleep(true)
    wake                 logind's PrepareForSleep(false)

Run by palmora_e2e.system_bus.FakeSystemServices; events go to --log as JSON lines."""

import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

from .service_common import INTROSPECTABLE, PROPERTIES, EventLog, argument_parser, introspection_xml

NM_NAME = "org.freedesktop.NetworkManager"
NM_PATH = "/org/freedesktop/NetworkManager"
LOGIN_NAME = "org.freedesktop.login1"
LOGIN_PATH = "/org/freedesktop/login1"
LOGIN_MANAGER = "org.freedesktop.login1.Manager"
# NetworkManager's connectivity for a state: full at 70 (connected globally), none below.
CONNECTED_GLOBAL = 70
CONNECTIVITY_FULL = 4
CONNECTIVITY_NONE = 1

_NM_XML = f"""
  <interface name="{NM_NAME}">
    <property name="State" type="u" access="read"/>
    <property name="Connectivity" type="u" access="read"/>
  </interface>
"""

_LOGIN_XML = f"""
  <interface name="{LOGIN_MANAGER}">
    <signal name="PrepareForSleep"><arg name="start" type="b"/></signal>
  </interface>
"""


class NetworkManager(dbus.service.Object):
    def __init__(self, bus, state):
        super().__init__(bus, NM_PATH)
        self.state = state

    def _properties(self):
        connectivity = CONNECTIVITY_FULL if self.state == CONNECTED_GLOBAL else CONNECTIVITY_NONE
        return {"State": dbus.UInt32(self.state), "Connectivity": dbus.UInt32(connectivity)}

    def set_state(self, state):
        self.state = state
        self.PropertiesChanged(NM_NAME, dbus.Dictionary(self._properties(), signature="sv"),
                               dbus.Array([], signature="s"))

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        properties = self._properties()
        if interface != NM_NAME or name not in properties:
            raise dbus.exceptions.DBusException(f"no property {interface}.{name}",
                                                name="org.freedesktop.DBus.Error.UnknownProperty")
        return properties[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self._properties() if interface == NM_NAME else {}

    @dbus.service.signal(PROPERTIES, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass

    @dbus.service.method(INTROSPECTABLE, out_signature="s")
    def Introspect(self):
        return introspection_xml(_NM_XML)


class Logind(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, LOGIN_PATH)

    @dbus.service.signal(LOGIN_MANAGER, signature="b")
    def PrepareForSleep(self, start):
        pass

    @dbus.service.method(INTROSPECTABLE, out_signature="s")
    def Introspect(self):
        return introspection_xml(_LOGIN_XML)


def main():
    parser = argument_parser(__doc__)
    parser.add_argument("--address", required=True, help="the system bus to serve")
    parser.add_argument("--network", type=int, default=CONNECTED_GLOBAL,
                        help="NetworkManager's state at start")
    args = parser.parse_args()
    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(args.address)
    log = EventLog(args.log)
    network = NetworkManager(bus, args.network)
    logind = Logind(bus)
    names = [dbus.service.BusName(name, bus, do_not_queue=True) for name in (NM_NAME, LOGIN_NAME)]
    loop = GLib.MainLoop()

    def command(source, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        words = line.split()
        if words[:1] == ["network"]:
            network.set_state(int(words[1]))
        elif words == ["sleep"]:
            logind.PrepareForSleep(True)
        elif words == ["wake"]:
            logind.PrepareForSleep(False)
        log.write(event="command", words=words)
        print("ok", flush=True)
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, command)
    print("ready", flush=True)
    loop.run()
    del names


if __name__ == "__main__":
    main()
