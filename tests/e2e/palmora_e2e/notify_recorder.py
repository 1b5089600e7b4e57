"""A notification server that records every call, for scenarios that check what Palmora
announces. Run by palmora_e2e.dbus.NotificationRecorder; events go to --log as JSON lines."""

import dbus
import dbus.service

from .service_common import argument_parser, EventLog, run_until_terminated, session_bus

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
CLOSED_BY_CALL = 3


class Recorder(dbus.service.Object):
    def __init__(self, bus, log, capabilities):
        super().__init__(bus, PATH)
        self._log = log
        self._capabilities = capabilities
        self._last_id = 0

    @dbus.service.method(NAME, out_signature="as")
    def GetCapabilities(self):
        return dbus.Array(self._capabilities, signature="s")

    @dbus.service.method(NAME, out_signature="ssss")
    def GetServerInformation(self):
        return ("palmora-e2e-recorder", "palmora", "1.0", "1.2")

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u",
                         sender_keyword="sender")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints,
               expire_timeout, sender=None):
        if replaces_id:
            notification_id = int(replaces_id)
        else:
            self._last_id += 1
            notification_id = self._last_id
        self._log.write(event="notify", id=notification_id, app_name=app_name,
                        replaces_id=replaces_id, app_icon=app_icon, summary=summary, body=body,
                        actions=actions, hints=hints, expire_timeout=expire_timeout,
                        sender=sender)
        return dbus.UInt32(notification_id)

    @dbus.service.method(NAME, in_signature="u")
    def CloseNotification(self, notification_id):
        self._log.write(event="close", id=notification_id)
        self.NotificationClosed(notification_id, CLOSED_BY_CALL)

    @dbus.service.signal(NAME, signature="uu")
    def NotificationClosed(self, notification_id, reason):
        pass

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, notification_id, action_key):
        pass


def main():
    parser = argument_parser(__doc__)
    parser.add_argument("--capabilities", default="body,body-markup",
                        help="comma-separated list returned by GetCapabilities")
    args = parser.parse_args()
    bus = session_bus()
    capabilities = [c for c in args.capabilities.split(",") if c]
    recorder = Recorder(bus, EventLog(args.log), capabilities)
    run_until_terminated(bus, NAME)
    del recorder


if __name__ == "__main__":
    main()
