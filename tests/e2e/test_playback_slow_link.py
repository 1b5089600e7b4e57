#!/usr/bin/python3
"""A link slower than the stream (80 % of its rate, as congested Wi-Fi or a train's mobile link
gives): the station is heard at least half the time, in stretches, with no silence over 8 s, on
the one connection. While it waits for more of the stream the tray's tooltip says "Buffering…",
and the media controls still say Playing, the listener's wish."""
# e2e-timeout: 120
# e2e-run-serial: what is measured is how long the sound lasts and how long it stops

import threading
import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.audio import Recorder
from palmora_e2e.dbus import BusClient, StatusNotifierWatcher
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.faultstream import FaultyStream, Forward
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation

MPRIS = ("org.mpris.MediaPlayer2.palmora", "/org/mpris/MediaPlayer2",
         "org.mpris.MediaPlayer2.Player")
ITEM = "org.kde.StatusNotifierItem"
STREAM_BYTES_PER_SECOND = 128000 / 8
LINK = 0.8
PLAYED_FOR = 45.0
AUDIBLE_AT_LEAST = 0.5
LONGEST_SILENCE = 8.0


class SlowLink(unittest.TestCase):
    def test_heard_in_stretches_and_buffering_is_said(self):
        scenario.require_app_and_demo_station()
        desktop = self.enterContext(HeadlessDesktop(tray=None, notifyd=False))
        watcher = self.enterContext(StatusNotifierWatcher(desktop.env))
        station = self.enterContext(DemoStation(desktop.env, track_length=600))
        relay = FaultyStream(station.port, lambda _index, _age: Forward(
            bytes_per_second=STREAM_BYTES_PER_SECOND * LINK))
        self.addCleanup(relay.close)
        bus = BusClient(desktop.bus_address)
        self.addCleanup(bus.close)

        tooltips, statuses, watching = set(), set(), threading.Event()

        def watch(service, path):
            while not watching.is_set():
                # (icon name, pixmaps, title, text): the text when it is more than the title.
                _, _, title, text = bus.get_property(service, path, ITEM, "ToolTip")
                tooltips.add(text or title)
                statuses.add(bus.get_property(*MPRIS, "PlaybackStatus"))
                time.sleep(0.1)

        with Recorder(desktop.env, "slow-link") as recorder:
            launched = time.monotonic()
            app = App(desktop.env, ["--stream-url", relay.url(f"/{station.station_id}/listen"),
                                    "--status-url", station.status_url])
            self.addCleanup(app.stop)
            app.start()
            service, path = watcher.wait_for_item()
            bus.wait_for_name(MPRIS[0])
            watcher_thread = threading.Thread(target=watch, args=(service, path), daemon=True)
            watcher_thread.start()
            time.sleep(max(0.0, launched + PLAYED_FOR - time.monotonic()))
            watching.set()
            watcher_thread.join(timeout=5)
        recording = recorder.recording
        start = recording.offset_at(launched)
        end = min(recording.duration, start + PLAYED_FOR)
        first = recording.first_sound(start=start)
        self.assertIsNotNone(first, "never heard")
        blocks = int((end - first) * 20)
        audible = 1.0 - recording.silent_blocks(start=first, end=end) / blocks
        longest = max((length for _, length in recording.silences(start=first, end=end)),
                      default=0.0)
        print(f"\nat {LINK:.0%} of the stream's rate: heard {audible:.0%} of the time after the "
              f"first sound ({first - start:.1f} s after launch), longest silence {longest:.1f} "
              f"s, {len(relay.snapshot())} connection(s); tooltips {sorted(tooltips)}, "
              f"media controls {sorted(statuses)}")
        self.assertTrue(app.running())
        self.assertGreaterEqual(audible, AUDIBLE_AT_LEAST)
        self.assertLessEqual(longest, LONGEST_SILENCE)
        self.assertIn("Buffering…", tooltips)
        self.assertEqual(statuses, {"Playing"})
        self.assertEqual(len(relay.snapshot()), 1, "a slow link is no reason to reconnect")


if __name__ == "__main__":
    scenario.main()
