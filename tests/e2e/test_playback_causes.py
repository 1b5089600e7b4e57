#!/usr/bin/python3
"""The tray item's tooltip names the cause in the listener's words while a refused stream is
retried: a 404 is "station not found", a 401 or 403 "access denied", a portal's page "not an
audio stream"."""

import unittest

from palmora_e2e import scenario
from palmora_e2e.dbus import BusClient, StatusNotifierWatcher
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.faultstream import PORTAL, FaultyStream, Refuse
from palmora_e2e.proc import App, demo_station_binary
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until

ITEM = "org.kde.StatusNotifierItem"


class CausesInTheToolTip(unittest.TestCase):
    def setUp(self):
        scenario.require_app()
        if not demo_station_binary():
            self.skipTest("the demo station is not built")
        self.desktop = HeadlessDesktop(tray=None, notifyd=False).start()
        self.addCleanup(self.desktop.stop)
        self.watcher = StatusNotifierWatcher(self.desktop.env).start()
        self.addCleanup(self.watcher.stop)
        self.station = DemoStation(self.desktop.env).start()
        self.addCleanup(self.station.stop)
        self.bus = BusClient(self.desktop.bus_address)
        self.addCleanup(self.bus.close)

    def assert_told(self, refusal, reason):
        front = FaultyStream(self.station.port, lambda index, age: refusal)
        self.addCleanup(front.close)
        stream_url = front.url(f"/{self.station.station_id}/listen")
        app = App(self.desktop.env, ["--stream-url", stream_url,
                                     "--status-url", self.station.status_url]).start()
        self.addCleanup(app.stop)
        service, path = self.watcher.wait_for_item()
        expected = f"Reconnecting: {reason}"

        def tool_tip():
            text = str(self.bus.get_property(service, path, ITEM, "ToolTip"))
            return text if expected in text else None
        print(f"\n{refusal.status}: {wait_until(tool_tip, timeout=15, what=expected)}")

    def test_404_is_station_not_found(self):
        self.assert_told(Refuse(404, "Not Found"), "station not found")

    def test_401_is_access_denied(self):
        self.assert_told(Refuse(401, "Unauthorized"), "access denied")

    def test_403_is_access_denied(self):
        self.assert_told(Refuse(403, "Forbidden"), "access denied")

    def test_portal_page_is_not_audio(self):
        self.assert_told(PORTAL, "not an audio stream")


if __name__ == "__main__":
    scenario.main()
