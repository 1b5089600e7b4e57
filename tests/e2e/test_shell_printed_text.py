#!/usr/bin/python3
"""What Palmora prints of a server's text or a station's address is safe to read in a terminal
and a log. A stream whose HTTP status line carries escape sequences (a window title, a bell, a
clear screen, colours) is refused, and the line printed for it shows each control character as
\\xHH. A stream address's user name and password never show: with every diagnostic on, a station
at such an address that answers 404 leaves them out of standard output and standard error (the
streaming line, the pipeline's error, the failure's line), and a refused address on the command
line is quoted without them."""
# e2e-timeout: 60

import unittest

from palmora_e2e import scenario
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.faultstream import FaultyStream, Refuse
from palmora_e2e.proc import App, run_to_exit
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until

HOSTILE = Refuse(403, "Forbidden\x1b]0;owned\x07\x1b[2J\x1b[31mred\x1b[0m")
SECRET = "s3cret"


class PrintedText(unittest.TestCase):
    def setUp(self):
        scenario.require_app_and_demo_station()
        self.desktop = self.enterContext(HeadlessDesktop(tray=None, notifyd=False))
        self.station = self.enterContext(DemoStation(self.desktop.env))

    def launch_refused(self, refusal, credentials="", extra_env=None):
        """Palmora at a stream front that answers every connection with `refusal`."""
        front = FaultyStream(self.station.port, lambda index, age: refusal)
        self.addCleanup(front.close)
        address = front.url(f"/{self.station.station_id}/listen")
        app = App(self.desktop.env,
                  ["--stream-url", address.replace("://", f"://{credentials}"),
                   "--status-url", self.station.status_url], extra_env=extra_env)
        self.addCleanup(app.stop)
        return app.start()

    def test_status_line_is_printed_escaped(self):
        app = self.launch_refused(HOSTILE)
        line = app.wait_for_output(r"^Forbidden.*$", stream="stdout").group(0)
        print(f"\nprinted: {line!r}")
        self.assertEqual(line, r"Forbidden\x1b]0;owned\x07\x1b[2J\x1b[31mred\x1b[0m")
        self.assertNotIn("\x1b", app.stdout())
        self.assertNotIn("\x07", app.stdout())
        self.assertTrue(app.running())

    def test_credentials_are_left_out_of_every_line(self):
        app = self.launch_refused(Refuse(404, "Not Found"), credentials=f"ann:{SECRET}@",
                                  extra_env={"QT_LOGGING_RULES": "palmora.*.debug=true"})
        app.wait_for_output(r"^Not Found", stream="stdout")
        app.wait_for_output(r"pipeline error:.*\*\*\*@127\.0\.0\.1")
        wait_until(lambda: "streaming" in app.stderr(), timeout=5, what="the streaming line")
        self.assertNotIn(SECRET, app.stdout())
        self.assertNotIn(SECRET, app.stderr())

        env = {k: v for k, v in self.desktop.env.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM")}
        refused = run_to_exit(env, ["--stream-url", f"ftp://ann:{SECRET}@127.0.0.1/listen"],
                              name="refused")
        self.assertEqual(refused.returncode, 2)
        self.assertIn("ftp://***@127.0.0.1/listen", refused.stderr())
        self.assertNotIn(SECRET, refused.stderr())


if __name__ == "__main__":
    scenario.main()
