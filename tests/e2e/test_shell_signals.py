#!/usr/bin/python3
"""A clean end on SIGTERM (a logout, kill), SIGINT (Ctrl+C) and SIGHUP (the terminal or the
session going away): the process ends through its normal termination, with status 0, its bus
names released and no crash report written; also for a signal sent while it is still starting,
before the shell is there to handle it."""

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

# (row, signal, the name on the bus after which it is sent): the media controls' once Palmora
# runs; the session's instance, which the launcher claims before it starts the stream and loads
# the shell.
ROWS = [
    ("SIGTERM", signal.SIGTERM, MPRIS_NAME),
    ("SIGINT", signal.SIGINT, MPRIS_NAME),
    ("SIGHUP", signal.SIGHUP, MPRIS_NAME),
    ("SIGHUP while starting", signal.SIGHUP, INSTANCE_NAME),
]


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

    def ends_cleanly_on(self, row, signum, sent_after):
        app = self.enterContext(App(self.desktop.env, self.station.app_options,
                                    name="palmora-" + row.replace(" ", "-")))
        self.bus.wait_for_name(sent_after, timeout=15)
        if sent_after == MPRIS_NAME:
            self.assertTrue(self.bus.has_owner(INSTANCE_NAME))
            time.sleep(1)
        app.signal(signum)
        self.assertEqual(app.wait(timeout=10), 0, app.stderr()[-2000:])
        self.assertFalse(self.bus.has_owner(MPRIS_NAME))
        self.assertFalse(self.bus.has_owner(INSTANCE_NAME))
        reports = list(self.crashes.glob("*")) if self.crashes.exists() else []
        self.assertEqual(reports, [], "a crash report was written")

    def test_each_signal_ends_cleanly(self):
        for row, signum, sent_after in ROWS:
            with self.subTest(row):
                self.ends_cleanly_on(row, signum, sent_after)


if __name__ == "__main__":
    scenario.main()
