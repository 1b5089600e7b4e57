"""A StatusNotifierWatcher with a host registered, for scenarios on Qt's StatusNotifierItem
path. Run by palmora_e2e.dbus.StatusNotifierWatcher; events go to --log as JSON lines."""

import dbus
import dbus.service

from .service_common import (INTROSPECTABLE, PROPERTIES, EventLog, argument_parser,
                             introspection_xml, run_until_terminated, session_bus)

NAME = "org.kde.StatusNotifierWatcher"
PATH = "/StatusNotifierWatcher"
DEFAULT_ITEM_PATH = "/StatusNotifierItem"

_INTERFACE_XML = f"""
  <interface name="{NAME}">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
    <signal name="StatusNotifierHostUnregistered"/>
  </interface>
"""


class Watcher(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, PATH)
        self._log = log
        self._items = []  # (owner bus name, "<bus name><path>")
        bus.add_signal_receiver(self._name_owner_changed, "NameOwnerChanged",
                                "org.freedesktop.DBus", "org.freedesktop.DBus",
                                "/org/freedesktop/DBus")

    def _properties(self):
        return {
            "RegisteredStatusNotifierItems": dbus.Array([i for _, i in self._items],
                                                        signature="s"),
            # The tray host is this test, which always looks.
            "IsStatusNotifierHostRegistered": dbus.Boolean(True),
            "ProtocolVersion": dbus.Int32(0),
        }

    @dbus.service.method(NAME, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        # The argument is a bus name (the item is at the default path) or an object path
        # on the caller's connection.
        if service.startswith("/"):
            owner, item = sender, f"{sender}{service}"
        else:
            owner, item = service, f"{service}{DEFAULT_ITEM_PATH}"
        if any(existing == item for _, existing in self._items):
            return
        self._items.append((owner, item))
        self._log.write(event="item-registered", item=item, sender=sender)
        self.StatusNotifierItemRegistered(item)

    @dbus.service.method(NAME, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierHost(self, service, sender=None):
        self._log.write(event="host-registered", service=service, sender=sender)
        self.StatusNotifierHostRegistered()

    @dbus.service.signal(NAME, signature="s")
    def StatusNotifierItemRegistered(self, item):
        pass

    @dbus.service.signal(NAME, signature="s")
    def StatusNotifierItemUnregistered(self, item):
        pass

    @dbus.service.signal(NAME, signature="")
    def StatusNotifierHostRegistered(self):
        pass

    @dbus.service.signal(NAME, signature="")
    def StatusNotifierHostUnregistered(self):
        pass

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        properties = self._properties()
        if interface != NAME or name not in properties:
            raise dbus.exceptions.DBusException(f"no property {interface}.{name}",
                                                name="org.freedesktop.DBus.Error.UnknownProperty")
        return properties[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self._properties() if interface == NAME else {}

    @dbus.service.method(PROPERTIES, in_signature="ssv")
    def Set(self, interface, name, value):
        raise dbus.exceptions.DBusException(f"{name} is read-only",
                                            name="org.freedesktop.DBus.Error.PropertyReadOnly")

    @dbus.service.method(INTROSPECTABLE, out_signature="s")
    def Introspect(self):
        return introspection_xml(_INTERFACE_XML)

    def _name_owner_changed(self, name, old_owner, new_owner):
        if new_owner:
            return
        for owner, item in [entry for entry in self._items if entry[0] in (name, old_owner)]:
            self._items.remove((owner, item))
            self._log.write(event="item-unregistered", item=item)
            self.StatusNotifierItemUnregistered(item)


def main():
    args = argument_parser(__doc__).parse_args()
    bus = session_bus()
    watcher = Watcher(bus, EventLog(args.log))
    run_until_terminated(bus, NAME)
    del watcher


if __name__ == "__main__":
    main()
