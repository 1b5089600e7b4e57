#!/usr/bin/python3
"""Status documents that are JSON but for one odd value still move the title on: a number out of
a double's range elsewhere in the document, a title with bytes that are not UTF-8 (shown as
U+FFFD), and a title with right-to-left override characters (left out, so what is shown,
announced and exported reads as the text on air). The desktop's media controls and the
notifications carry each new title."""
# e2e-timeout: 90

import unittest

from palmora_e2e import scenario
from palmora_e2e.dbus import NotificationRecorder
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until
from palmora_e2e.webserver import Response, ScriptedHttpServer

MPRIS_NAME = "org.mpris.MediaPlayer2.palmora"
MPRIS_PATH = "/org/mpris/MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
JSON = {"Content-Type": "application/json"}
# (the body served, the title and artist the listener is to see), in the order served.
DOCUMENTS = [
    (b'{"current_track":{"title":"First Artist - Plain Song"}}', ("Plain Song", "First Artist")),
    (b'{"listeners":1e309,"current_track":{"title":"Big Artist - Huge Number"}}',
     ("Huge Number", "Big Artist")),
    (b'{"current_track":{"title":"Caf\xe9 Band - Latin-1 Song"}}',
     ("Latin-1 Song", "Caf\ufffd Band")),
    ('{"current_track":{"title":"Mirror - \u202egnoS\u202c Reversed"}}'.encode(),
     ("gnoS Reversed", "Mirror")),
]


class OddDocuments(unittest.TestCase):
    def test_each_odd_document_moves_the_title_on(self):
        scenario.require_app()
        # No tray: the popover never opens by itself, so every new track is announced.
        desktop = self.enterContext(HeadlessDesktop(tray=None, notifyd=False))
        notifications = self.enterContext(
            NotificationRecorder(desktop.env, capabilities=("body",)))
        station = self.enterContext(DemoStation(desktop.env))
        served = {"index": 0}
        server = self.enterContext(ScriptedHttpServer())
        server.set_handler("/status", lambda request: Response(
            200, DOCUMENTS[served["index"]][0], JSON))

        app = App(desktop.env, ["--stream-url", station.stream_url,
                                "--status-url", server.url("/status")])
        self.addCleanup(app.stop)
        app.start()
        bus = desktop.bus()
        self.addCleanup(bus.close)
        bus.wait_for_name(MPRIS_NAME, timeout=15)

        def exported():
            metadata = bus.get_property(MPRIS_NAME, MPRIS_PATH, PLAYER, "Metadata")
            return metadata.get("xesam:title"), (metadata.get("xesam:artist") or [None])[0]

        for index, (_, expected) in enumerate(DOCUMENTS):
            served["index"] = index
            wait_until(lambda: exported() == expected, timeout=10,
                       what=f"MPRIS to show {expected} (it shows {exported()})")
            announced = notifications.wait_for_notifications(index + 1, timeout=10)[-1]
            self.assertEqual((announced["summary"], announced["body"]), expected)
        print(f"\nshown in turn: {[expected for _, expected in DOCUMENTS]}")
        self.assertTrue(app.running())


if __name__ == "__main__":
    scenario.main()
