#!/usr/bin/python3
"""A clean end on SIGTERM (a logout, kill) and SIGINT (Ctrl+C): the process ends through its
normal termination, with status 0, its bus names released and no crash report written."""

import signal
import time
import unittest
from pathlib import Path

from palmora_e2e import scenario
from palmora_e2e.dbus import BusClient
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation

MPRIS_NAME = "org.mpris.MediaPlayer2.palmora"
INSTANCE_NAME = "fm.palmora.Palmora"


class Signals(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        scenario.require_app()
        cls.desktop = HeadlessDesktop(tray="trayer", notifyd=False).start()
        cls.station = DemoStation(cls.desktop.env).start()
        cls.bus = BusClient(cls.desktop.bus_address)
        cls.crashes = Path(cls.desktop.env["XDG_STATE_HOME"]) / "palmora" / "crashes"

    @classmethod
    def tearDownClass(cls):
        cls.bus.close()
        cls.station.stop()
        cls.desktop.stop()

    def ends_cleanly_on(self, signum):
        app = App(self.desktop.env, ["--stream-url", self.station.stream_url,
                                     "--status-url", self.station.status_url],
                  name=f"palmora-{signal.Signals(signum).name}").start()
        self.addCleanup(app.stop)
        self.bus.wait_for_name(MPRIS_NAME, timeout=15)
        self.assertTrue(self.bus.has_owner(INSTANCE_NAME))
        time.sleep(1)
        app.signal(signum)
        self.assertEqual(app.wait(timeout=10), 0, app.stderr()[-2000:])
        self.assertFalse(self.bus.has_owner(MPRIS_NAME))
        self.assertFalse(self.bus.has_owner(INSTANCE_NAME))
        reports = list(self.crashes.glob("*")) if self.crashes.exists() else []
        self.assertEqual(reports, [], "a crash report was written")

    def test_sigterm(self):
        self.ends_cleanly_on(signal.SIGTERM)

    def test_sigint(self):
        self.ends_cleanly_on(signal.SIGINT)


if __name__ == "__main__":
    scenario.main()
