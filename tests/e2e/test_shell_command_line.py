#!/usr/bin/python3
"""The command line is read before any display is opened: with neither DISPLAY nor
WAYLAND_DISPLAY, --help and --version print and exit 0, and an unknown option or a stream
address that is not an http(s) address exits with status 2 and one line on standard error. A
launch with no display to open exits with status 1 and one line that says so."""
# e2e-timeout: 60

import os
import unittest

from palmora_e2e import scenario
from palmora_e2e.proc import run_to_exit


def no_display_env():
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    return env


class CommandLine(unittest.TestCase):
    def setUp(self):
        scenario.require_app()

    def run_app(self, name, *args):
        return run_to_exit(no_display_env(), args, name=name)

    def test_refused_arguments(self):
        cases = {
            "bad-option": (["--bad-option"], "bad-option"),
            "stream-url": (["--stream-url", "nonsense"], "nonsense"),
            "status-url-scheme": (["--status-url", "ftp://127.0.0.1/status"], "status-url"),
            "positional": (["extra"], "extra"),
        }
        for name, (args, mentioned) in cases.items():
            with self.subTest(name):
                app = self.run_app(f"refused-{name}", *args)
                self.assertEqual(app.returncode, 2)
                lines = app.stderr().splitlines()
                self.assertEqual(len(lines), 1, app.stderr())
                self.assertIn(mentioned, lines[0])
                self.assertEqual(app.stdout(), "")

    def test_help_and_version(self):
        app = self.run_app("version", "--version")
        self.assertEqual((app.returncode, app.stderr()), (0, ""))
        self.assertRegex(app.stdout(), r"^palmora \d+\.\d+\.\d+\n$")

        app = self.run_app("help", "--help")
        self.assertEqual((app.returncode, app.stderr()), (0, ""))
        self.assertIn("--stream-url <url>", app.stdout())

    def test_no_display(self):
        app = self.run_app("no-display", "--stream-url", "http://127.0.0.1:9/listen")
        self.assertEqual(app.returncode, 1)
        self.assertEqual(app.stderr(), "palmora: no display: set DISPLAY or WAYLAND_DISPLAY, or "
                                       "run from a desktop session\n")


if __name__ == "__main__":
    scenario.main()
