#!/usr/bin/python3
"""A status server that goes bad for a minute — errors, bodies that are not JSON, documents of
the wrong shape, a connection that never answers, a 2 MiB body — changes nothing a listener can
see on a station that sends no titles in its stream: Palmora keeps running, keeps showing the last
good track, announces nothing, and its memory does not grow."""
# e2e-timeout: 240

import itertools
import json
import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.atspi import Accessibility
from palmora_e2e.dbus import NotificationRecorder
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until
from palmora_e2e.webserver import Response, ScriptedHttpServer


GOOD = {"current_track": {"title": "Good Artist - Good Song"}}
BAD_MINUTE = 60.0


def json_response(document, status=200):
    return Response(status, json.dumps(document).encode(), {"Content-Type": "application/json"})


BAD_ANSWERS = [
    json_response({"error": "down"}, status=500),
    Response(200, b"<html><body>maintenance</body></html>", {"Content-Type": "text/html"}),
    json_response({"current_track": None}),
    json_response({"current_track": {"title": 42}}),
    json_response([GOOD]),
    json_response("Other Artist - Other Song"),
    json_response({"Current_Track": {"title": "Other Artist - Other Song"}}),
    Response(200, b"", {}, delay=20.0),  # longer than the client's time-out
    Response(200, b'{"current_track":{"title":"' + b"x" * (2 * 1024 * 1024) + b'"}}',
             {"Content-Type": "application/json"}),
]


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS")


class BadStatusServer(unittest.TestCase):
    def test_a_bad_minute_changes_nothing(self):
        scenario.require_app()
        desktop = self.enterContext(HeadlessDesktop(tray="trayer", notifyd=False, a11y=True))
        notifications = self.enterContext(
            NotificationRecorder(desktop.env, capabilities=("body",)))
        # With titles in the stream, those would stand in for the status (see
        # test_nowplaying_stream_titles).
        station = self.enterContext(DemoStation(desktop.env, icy_metaint=0))

        bad = itertools.cycle(BAD_ANSWERS)
        state = {"good_left": 2}

        def answer(request):
            if state["good_left"] > 0:
                state["good_left"] -= 1
                return json_response(GOOD)
            return next(bad)

        server = self.enterContext(ScriptedHttpServer())
        server.set_handler("/status", answer)

        app = App(desktop.env, ["--stream-url", station.stream_url,
                                "--status-url", server.url("/status")])
        app.start()
        self.addCleanup(app.stop)
        x11 = desktop.x11()

        # The good answers come first; then the popover is closed so a new title would be
        # announced.
        wait_until(lambda: x11.popover(app.pid), timeout=10, what="the popover")
        server.wait_for_requests("/status", count=3, timeout=10)
        x11.click(200, 600)
        wait_until(lambda: x11.popover(app.pid) is None, timeout=5, what="popover closed")
        announced = notifications.notifications()
        self.assertLessEqual(len(announced), 1, announced)

        time.sleep(10)
        settled = resident_kib(app.pid)
        deadline = time.monotonic() + BAD_MINUTE
        while time.monotonic() < deadline:
            self.assertTrue(app.running(), "Palmora ended during the bad minute")
            time.sleep(1)
        grown = resident_kib(app.pid) - settled
        requests = len(server.requests("/status"))

        self.assertGreaterEqual(requests, BAD_MINUTE / 3 - 2, "polling went on")
        self.assertEqual(notifications.notifications(), announced)
        self.assertLess(grown, 8 * 1024, f"resident memory grew by {grown} KiB")

        # The popover, opened again from the tray, still reads the last good track.
        icon = x11.wait_for_tray_icon(timeout=5)
        x11.click(*icon.geometry.centre)
        wid = wait_until(lambda: x11.popover(app.pid), timeout=5, what="the popover")
        x11.screenshot("popover-after-bad-minute", window=wid)
        shown = Accessibility(desktop.env).shown_track(app.pid)
        self.assertEqual(shown, ("GOOD SONG", "GOOD ARTIST"))
        print(f"\n{requests} status requests in the bad minute; resident memory "
              f"{settled} KiB, then {grown:+d} KiB")


if __name__ == "__main__":
    scenario.main()
