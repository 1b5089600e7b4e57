#!/usr/bin/python3
"""The tray item's tooltip names the cause in the listener's words while a refused stream is
retried: a 404 is "station not found", a 401 or 403 "access denied", a portal's page "not an
audio stream", a refused connection "connection lost", and a station's name that does not resolve
"no network".

The name runs in a network and mount namespace of its own (unshare -mn, which needs root; see
netns.py) whose name server knows another name only, so that no lookup leaves the machine. The
namespace has an address besides 127.0.0.1, as a machine on a network has, so that glibc asks."""

import os
import signal
import socket
import subprocess
import sys
import time
import unittest

from palmora_e2e import netns, scenario
from palmora_e2e.dbus import BusClient, StatusNotifierWatcher
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.faultstream import PORTAL, FaultyStream, Refuse
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until

ITEM = "org.kde.StatusNotifierItem"
UNKNOWN_NAME = "nowhere.palmora.test"


def inside_namespace(resolv_conf):
    """In the new namespaces: the app on a station whose name the name server does not know.
    Prints when it launched; runs until SIGTERM, then says how many queries the server had."""
    from palmora_e2e.dns import OneNameDns
    from palmora_e2e.proc import App

    netns.enter(resolv_conf)
    subprocess.run(["ip", "address", "add", "127.0.0.2/8", "dev", "lo"], check=True)
    dns = OneNameDns("radio.palmora.test")
    base = f"http://{UNKNOWN_NAME}:8000"
    app = App(dict(os.environ), ["--stream-url", f"{base}/station/listen",
                                 "--status-url", f"{base}/stations/station/status"])
    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(True))
    try:
        app.start()
        print(f"launched {time.monotonic()}", flush=True)
        while not stopping:
            time.sleep(0.1)
        print(f"queries {dns.queries}", flush=True)
    finally:
        app.stop()


def closed_port():
    """A loopback port that nothing listens on."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class CausesInTheToolTip(unittest.TestCase):
    def setUp(self):
        scenario.require_app_and_demo_station()
        self.desktop = self.enterContext(HeadlessDesktop(tray=None, notifyd=False))
        self.watcher = self.enterContext(StatusNotifierWatcher(self.desktop.env))
        self.station = self.enterContext(DemoStation(self.desktop.env))
        self.bus = BusClient(self.desktop.bus_address)
        self.addCleanup(self.bus.close)

    def assert_told(self, refusal, reason):
        front = FaultyStream(self.station.port, lambda index, age: refusal)
        self.addCleanup(front.close)
        self.launch(front.url(f"/{self.station.station_id}/listen"))
        self.wait_for_tool_tip(refusal.status, reason)

    def launch(self, stream_url):
        self.enterContext(App(self.desktop.env, ["--stream-url", stream_url,
                                                 "--status-url", self.station.status_url]))

    def tool_tip(self):
        return str(self.bus.get_property(*self.watcher.wait_for_item(), ITEM, "ToolTip"))

    def wait_for_tool_tip(self, what, reason):
        """Waits for the tooltip to name the reason; what it says is printed after `what`."""
        expected = f"Reconnecting: {reason}"
        said = wait_until(lambda: self.tool_tip() if expected in self.tool_tip() else None,
                          timeout=15, what=expected)
        print(f"\n{what}: {said}")

    def test_404_is_station_not_found(self):
        self.assert_told(Refuse(404, "Not Found"), "station not found")

    def test_401_is_access_denied(self):
        self.assert_told(Refuse(401, "Unauthorized"), "access denied")

    def test_403_is_access_denied(self):
        self.assert_told(Refuse(403, "Forbidden"), "access denied")

    def test_portal_page_is_not_audio(self):
        self.assert_told(PORTAL, "not an audio stream")

    def test_refused_connection_is_connection_lost(self):
        self.launch(f"http://127.0.0.1:{closed_port()}/{self.station.station_id}/listen")
        self.wait_for_tool_tip("refused", "connection lost")
        # The host's check answers within milliseconds on loopback, and finds it there.
        time.sleep(1.0)
        self.assertIn("Reconnecting: connection lost", self.tool_tip())

    def test_name_that_does_not_resolve_is_no_network(self):
        child, said = netns.start_inside(self, self.desktop, __file__, ("launched",), timeout=15)
        self.wait_for_tool_tip(UNKNOWN_NAME, "no network")
        print(f"said {time.monotonic() - said['launched']:.2f} s after launch")
        # The retries that follow within seconds fail the same way, and say so from the start.
        until = time.monotonic() + 4.0
        while time.monotonic() < until:
            self.assertIn("Reconnecting: no network", self.tool_tip())
            time.sleep(0.05)
        tail = netns.tail(child)
        self.assertGreater(int(tail.get("queries", "0")), 0, "the name server was asked")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == netns.INSIDE:
        inside_namespace(sys.argv[2])
    else:
        scenario.main()
