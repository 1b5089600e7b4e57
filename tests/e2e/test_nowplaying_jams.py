#!/usr/bin/python3
"""A status server that jams the connection — answers whose body stalls after the headers for
half a minute, or bodies that never end — never jams the poller: once the server answers well
again, the good track shows within 15 s, and an endless body is given up at once after about
1 MiB, as counted at the server."""
# e2e-timeout: 150

import json
import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.dbus import BusClient
from palmora_e2e.atspi import Accessibility
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.util import wait_until
from palmora_e2e.webserver import Response, ScriptedHttpServer

MPRIS_NAME = "org.mpris.MediaPlayer2.palmora"
MPRIS_PATH = "/org/mpris/MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
GOOD = Response(200, json.dumps({"current_track": {"title": "Good Artist - Good Song"}}).encode(),
                {"Content-Type": "application/json"})
STALL_SECONDS = 30.0
SHOWN_WITHIN = 15.0
MIB = 1024 * 1024
# What the client may take out of its socket of an endless body: its 1 MiB cap and a read's worth.
ENDLESS_ALLOWANCE = MIB + 64 * 1024
# At the server's 2 MiB/s the cap is reached in half a second; the client's deadline is 10 s.
LET_GO_WITHIN = 3.0


class Jams(unittest.TestCase):
    def setUp(self):
        scenario.require_app()
        self.desktop = self.enterContext(HeadlessDesktop(tray="trayer", notifyd=False, a11y=True))
        self.server = self.enterContext(ScriptedHttpServer())
        self.bus = BusClient(self.desktop.bus_address)
        self.addCleanup(self.bus.close)

    def launch(self):
        # The stream is not under test: a closed port keeps the player quietly retrying.
        app = App(self.desktop.env, ["--stream-url", self.server.url("/no-stream"),
                                     "--status-url", self.server.url("/status")])
        app.start()
        self.addCleanup(app.stop)
        self.bus.wait_for_name(MPRIS_NAME, timeout=15)
        return app

    def title(self):
        return self.bus.get_property(MPRIS_NAME, MPRIS_PATH, PLAYER, "Metadata").get(
            "xesam:title")

    def wait_for_good_track(self, since):
        wait_until(lambda: self.title() == "Good Song", timeout=SHOWN_WITHIN + 15, interval=0.2,
                   what="the good track")
        return time.monotonic() - since

    def test_stalled_answers_do_not_jam_the_poller(self):
        change = {"at": None}

        def answer(request):
            if change["at"] is None:
                return Response(200, b"{}", {"Content-Type": "application/json"}, stall=600)
            return GOOD

        self.server.set_handler("/status", answer)
        app = self.launch()
        stalled_from = time.monotonic()
        time.sleep(STALL_SECONDS)
        stalled = len(self.server.requests("/status"))
        change["at"] = time.monotonic()
        took = self.wait_for_good_track(change["at"])
        print(f"\n{stalled} stalled answers in {STALL_SECONDS:.0f} s; the good track showed "
              f"{took:.1f} s after the server mended")
        # Polling went on through the stall (six stalled answers used to take every connection).
        self.assertGreaterEqual(stalled, (change["at"] - stalled_from) / 3 - 2)
        self.assertLessEqual(took, SHOWN_WITHIN)
        x11 = self.desktop.x11()
        wid = wait_until(lambda: x11.popover(app.pid), timeout=10, what="the popover")
        x11.screenshot("good-track", window=wid)
        shown = Accessibility(self.desktop.env).shown_track(app.pid)
        self.assertEqual(shown, ("GOOD SONG", "GOOD ARTIST"))

    def test_an_endless_body_is_given_up_after_a_mebibyte(self):
        self.server.set_fault("/status", "endless")
        self.launch()
        endless_from = time.monotonic()
        time.sleep(12)
        self.server.set_handler("/status", lambda request: GOOD)
        took = self.wait_for_good_track(time.monotonic())
        # Each endless answer the client read from has been let go by now.
        time.sleep(2)
        transfers = self.server.transfers()
        sizes = [t.bytes_read for t in transfers]
        print(f"\n{len(transfers)} endless answers in {time.monotonic() - endless_from:.0f} s; "
              f"read by the client per answer (KiB): {[size // 1024 for size in sizes]}, sent "
              f"{[t.bytes_sent // 1024 for t in transfers]}, for (s): "
              f"{[round((t.ended or time.monotonic()) - t.request.time, 1) for t in transfers]}"
              f"{'' if all(t.ended for t in transfers) else ' (some not ended)'}; good track "
              f"{took:.1f} s after")
        self.assertGreaterEqual(len(transfers), 3)
        for transfer in transfers:
            self.assertIsNotNone(transfer.ended, "an endless answer is still being read")
            self.assertLessEqual(transfer.ended - transfer.request.time, LET_GO_WITHIN,
                                 "an endless answer was held on to past the cap")
            self.assertLessEqual(transfer.bytes_read, ENDLESS_ALLOWANCE, sizes)
            self.assertGreater(transfer.bytes_read, 0, "the server saw the client read nothing")
        self.assertLessEqual(took, SHOWN_WITHIN)


if __name__ == "__main__":
    scenario.main()
