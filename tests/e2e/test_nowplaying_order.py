#!/usr/bin/python3
"""Answers that arrive out of order, and a track whose artist alone changes: a slow answer with an
older track, arriving after a newer one, never puts the older track back (the labels end on the
newer one, and it is announced once, never followed by the older); a new artist for the same
title reaches the media controls' metadata without being announced."""
# e2e-timeout: 120

import json
import threading
import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.dbus import BusClient, NotificationRecorder
from palmora_e2e.atspi import Accessibility
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.util import wait_until
from palmora_e2e.webserver import Response, ScriptedHttpServer

MPRIS_NAME = "org.mpris.MediaPlayer2.palmora"
MPRIS_PATH = "/org/mpris/MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
# Longer than the 3 s between polls, shorter than the client's 10 s time-out.
SLOW_ANSWER = 5.0


def answer(status_title, delay=0.0):
    return Response(200, json.dumps({"current_track": {"title": status_title}}).encode(),
                    {"Content-Type": "application/json"}, delay=delay)


class Order(unittest.TestCase):
    def setUp(self):
        scenario.require_app()
        self.desktop = self.enterContext(HeadlessDesktop(tray="trayer", notifyd=False, a11y=True))
        self.notifications = self.enterContext(
            NotificationRecorder(self.desktop.env, capabilities=("body",)))
        self.server = self.enterContext(ScriptedHttpServer())
        self.bus = BusClient(self.desktop.bus_address)
        self.addCleanup(self.bus.close)
        self.x11 = self.desktop.x11()
        self.lock = threading.Lock()
        self.script = [answer("First Artist - First Song")]
        self.slow_sent = None  # when the slow answer's request came

    def serve(self, request):
        """Answers from the script in turn; its last entry answers every later request."""
        with self.lock:
            response = self.script.pop(0) if len(self.script) > 1 else self.script[0]
            if response.delay:
                self.slow_sent = request.time
            return response

    def play(self, *answers):
        with self.lock:
            self.script = list(answers)

    def metadata(self):
        return self.bus.get_property(MPRIS_NAME, MPRIS_PATH, PLAYER, "Metadata")

    def wait_for_metadata(self, title, artist):
        wait_until(lambda: (self.metadata().get("xesam:title"),
                            self.metadata().get("xesam:artist")) == (title, [artist]),
                   timeout=15, interval=0.2, what=f"Metadata {title!r} by {artist!r} "
                   f"(now {self.metadata()})")

    def launch_and_close_popover(self):
        self.server.set_handler("/status", self.serve)
        self.app = App(self.desktop.env, ["--stream-url", self.server.url("/no-stream"),
                                          "--status-url", self.server.url("/status")])
        self.app.start()
        self.addCleanup(self.app.stop)
        self.bus.wait_for_name(MPRIS_NAME, timeout=15)
        self.wait_for_metadata("First Song", "First Artist")
        # Closed, so that a new track is announced.
        wait_until(lambda: self.x11.popover(self.app.pid), timeout=10, what="the popover")
        self.x11.click(200, 600)
        wait_until(lambda: self.x11.popover(self.app.pid) is None, timeout=5,
                   what="the popover to close")
        return len(self.notifications.notifications())

    def announced_since(self, count):
        return [(n["summary"], n["body"]) for n in self.notifications.notifications()[count:]]

    def test_an_older_answer_never_replaces_a_newer_one(self):
        before = self.launch_and_close_popover()
        self.play(answer("Old Artist - Old Song", delay=SLOW_ANSWER),
                  answer("New Artist - New Song"))
        self.wait_for_metadata("New Song", "New Artist")
        self.assertIsNotNone(self.slow_sent)
        # The slow answer has arrived by now.
        time.sleep(max(0.0, self.slow_sent + SLOW_ANSWER + 1.5 - time.monotonic()))
        announced = self.announced_since(before)
        self.assertEqual(self.metadata().get("xesam:title"), "New Song")
        self.assertIn(announced, ([("New Song", "New Artist")],
                                  [("Old Song", "Old Artist"), ("New Song", "New Artist")]),
                      announced)

        icon = self.x11.wait_for_tray_icon(timeout=5)
        self.x11.click(*icon.geometry.centre)
        wid = wait_until(lambda: self.x11.popover(self.app.pid), timeout=5, what="the popover")
        self.x11.screenshot("labels-at-the-end", window=wid)
        shown = Accessibility(self.desktop.env).shown_track(self.app.pid)
        print(f"\nannounced {announced}; the popover reads {shown}")
        self.assertEqual(shown, ("NEW SONG", "NEW ARTIST"))

    def test_a_new_artist_alone_reaches_the_metadata_unannounced(self):
        before = self.launch_and_close_popover()
        self.play(answer("Second Artist - First Song"))
        self.wait_for_metadata("First Song", "Second Artist")
        # Two more polls: still nothing announced.
        count = len(self.server.requests("/status"))
        self.server.wait_for_requests("/status", count=count + 2, timeout=10)
        self.assertEqual(self.announced_since(before), [])


if __name__ == "__main__":
    scenario.main()
