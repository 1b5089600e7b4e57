#!/usr/bin/python3
"""A server's text never drives the terminal: a stream whose HTTP status line carries escape
sequences (a window title, a bell, a clear screen, colours) is refused, and the line Palmora
prints for it shows each control character as \\xHH, on one line."""
# e2e-timeout: 60

import unittest

from palmora_e2e import scenario
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.faultstream import FaultyStream, Refuse
from palmora_e2e.proc import App, demo_station_binary
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until

HOSTILE = Refuse(403, "Forbidden\x1b]0;owned\x07\x1b[2J\x1b[31mred\x1b[0m")


class ServerEscapes(unittest.TestCase):
    def test_status_line_is_printed_escaped(self):
        scenario.require_app()
        if not demo_station_binary():
            self.skipTest("the demo station is not built")
        desktop = HeadlessDesktop(tray=None, notifyd=False).start()
        self.addCleanup(desktop.stop)
        station = DemoStation(desktop.env).start()
        self.addCleanup(station.stop)
        front = FaultyStream(station.port, lambda index, age: HOSTILE)
        self.addCleanup(front.close)

        app = App(desktop.env, ["--stream-url", front.url(f"/{station.station_id}/listen"),
                                "--status-url", station.status_url])
        self.addCleanup(app.stop)
        app.start()
        line = app.wait_for_output(r"^Forbidden.*$", stream="stdout").group(0)
        print(f"\nprinted: {line!r}")
        self.assertEqual(line, r"Forbidden\x1b]0;owned\x07\x1b[2J\x1b[31mred\x1b[0m")
        self.assertNotIn("\x1b", app.stdout())
        self.assertNotIn("\x07", app.stdout())
        self.assertTrue(app.running())


if __name__ == "__main__":
    scenario.main()
