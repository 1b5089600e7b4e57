#!/usr/bin/python3
"""A stream address's user name and password never show: with every diagnostic turned on, a
station at such an address that answers 404 leaves them out of standard output and standard
error (the streaming line, the pipeline's error, the line printed for the failure), and a refused
address on the command line is quoted without them."""
# e2e-timeout: 60

import unittest

from palmora_e2e import scenario
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.faultstream import FaultyStream, Refuse
from palmora_e2e.proc import App, demo_station_binary, run_to_exit
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until

SECRET = "s3cret"


class Credentials(unittest.TestCase):
    def test_left_out_of_every_line(self):
        scenario.require_app()
        if not demo_station_binary():
            self.skipTest("the demo station is not built")
        desktop = HeadlessDesktop(tray=None, notifyd=False).start()
        self.addCleanup(desktop.stop)
        station = DemoStation(desktop.env).start()
        self.addCleanup(station.stop)
        front = FaultyStream(station.port, lambda index, age: Refuse(404, "Not Found"))
        self.addCleanup(front.close)
        address = front.url(f"/{station.station_id}/listen").replace("://", f"://ann:{SECRET}@")

        app = App(desktop.env, ["--stream-url", address, "--status-url", station.status_url],
                  extra_env={"QT_LOGGING_RULES": "palmora.*.debug=true"})
        self.addCleanup(app.stop)
        app.start()
        app.wait_for_output(r"^Not Found", stream="stdout")
        app.wait_for_output(r"pipeline error:.*\*\*\*@127\.0\.0\.1")
        wait_until(lambda: "streaming" in app.stderr(), timeout=5, what="the streaming line")
        self.assertNotIn(SECRET, app.stdout())
        self.assertNotIn(SECRET, app.stderr())

        env = {k: v for k, v in desktop.env.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM")}
        refused = run_to_exit(env, ["--stream-url", f"ftp://ann:{SECRET}@127.0.0.1/listen"],
                              name="refused")
        self.assertEqual(refused.returncode, 2)
        self.assertIn("ftp://***@127.0.0.1/listen", refused.stderr())
        self.assertNotIn(SECRET, refused.stderr())


if __name__ == "__main__":
    scenario.main()
