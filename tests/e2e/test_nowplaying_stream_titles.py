#!/usr/bin/python3
"""Titles from the stream itself. While the station's status page answers 500, the popover, the
media controls and the notifications follow the titles the demo station sends inside its stream,
each song change shown within a second of its being heard; once the page answers again, it wins,
however the stream's title goes on changing. Against the station's own status page, a poll while
the track stays is answered "304 Not Modified" (counted in the station's log), and a song change
still shows within a second of its being heard. A real Icecast 2 server's titles, set through its
admin API, are followed the same way while the status page fails."""
# e2e-timeout: 240
# e2e-run-serial: song changes read off the media controls and the sink to within a second

import json
import shutil
import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.atspi import Accessibility
from palmora_e2e.audio import Recorder
from palmora_e2e.dbus import BusClient, NotificationRecorder
from palmora_e2e.icecast import Icecast
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation, split_title
from palmora_e2e.util import wait_until
from palmora_e2e.webserver import Response, ScriptedHttpServer

MPRIS_NAME = "org.mpris.MediaPlayer2.palmora"
MPRIS_PATH = "/org/mpris/MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
TRACK_SECONDS = 6
# A title every eighth of a second of the station's 128 kbit/s, and no backlog on connecting, so
# what is heard is close to what the station sends now.
ICY_METAINT = 2000
STATUS_TITLE = "Status Artist - Status Song"
# How far a change shown may be from the change heard.
SHOWN_WITHIN = 1.0


class StreamTitles(unittest.TestCase):
    def setUp(self):
        scenario.require_app()
        self.desktop = self.enterContext(HeadlessDesktop(tray="trayer", notifyd=False, a11y=True))
        self.notifications = self.enterContext(
            NotificationRecorder(self.desktop.env, capabilities=("body",)))
        self.station = self.enterContext(DemoStation(self.desktop.env, track_length=TRACK_SECONDS,
                                                     icy_metaint=ICY_METAINT, burst_bytes=0))
        self.bus = BusClient(self.desktop.bus_address)
        self.addCleanup(self.bus.close)
        self.x11 = self.desktop.x11()
        self.a11y = Accessibility(self.desktop.env)

    def launch(self, status_url):
        self.app = App(self.desktop.env, ["--stream-url", self.station.stream_url,
                                          "--status-url", status_url],
                       name=f"palmora-{self._testMethodName}")
        self.app.start()
        self.addCleanup(self.app.stop)
        self.bus.wait_for_name(MPRIS_NAME, timeout=15)

    def mpris_track(self):
        metadata = self.bus.get_property(MPRIS_NAME, MPRIS_PATH, PLAYER, "Metadata")
        return metadata.get("xesam:title"), (metadata.get("xesam:artist") or [None])[0]

    def on_air(self):
        current = self.station.status()["current_track"]
        return split_title(current["title"]), current["tone_hz"]

    def wait_for_popover(self, track, name):
        title, artist = track
        wait_until(lambda: self.a11y.shown_track(self.app.pid) == (title.upper(), artist.upper()),
                   timeout=10, interval=0.3, what=f"the popover to read {track}")
        wid = self.x11.popover(self.app.pid)
        if wid is not None:
            self.x11.screenshot(name, window=wid)

    def next_change(self, timeout=TRACK_SECONDS + 5):
        """Waits for the media controls' track to change, and checks it is the station's track on
        air; returns (when, that track, its tone)."""
        before = self.mpris_track()
        wait_until(lambda: self.mpris_track() != before, timeout=timeout, interval=0.02,
                   what=f"a track after {before}")
        when = time.monotonic()
        shown = self.mpris_track()
        on_air, tone = self.on_air()
        self.assertEqual(shown, on_air)
        return when, shown, tone

    def assert_heard_near(self, recording, changes):
        """Each change shown was heard, as its track's tone, within SHOWN_WITHIN of it."""
        gaps = []
        for shown_at, track, tone in changes:
            centre = recording.offset_at(shown_at)
            heard_at = None
            start = max(0.0, centre - 3.0)
            heard = []
            while start < centre + 3.0:
                frequency = recording.stats(start=start, end=start + 0.1).rough_frequency
                heard.append(f"{start - centre:+.2f}: {frequency}")
                if frequency and abs(frequency - tone) <= max(15, tone * 0.05):
                    heard_at = recording.time_at(start)
                    break
                start += 0.05
            self.assertIsNotNone(heard_at, f"{track}'s tone of {tone} Hz was never heard "
                                 f"near its showing: {heard}")
            gaps.append(shown_at - heard_at)
            self.assertLessEqual(abs(shown_at - heard_at), SHOWN_WITHIN,
                                 f"{track} shown {shown_at - heard_at:+.2f} s from being heard")
        return gaps

    def failing_status_page(self):
        """A status page that answers 500 until page["up"] is set, then a fixed document; returns
        (its URL, page)."""
        server = self.enterContext(ScriptedHttpServer())
        page = {"up": False}

        def status(request):
            if page["up"]:
                return Response(200, json.dumps({"current_track": {"title": STATUS_TITLE}})
                                .encode(), {"Content-Type": "application/json"})
            return Response(500, b'{"error":"down"}', {"Content-Type": "application/json"})
        server.set_handler("/status", status)
        return server.url("/status"), page

    def test_stream_titles_stand_in_while_the_status_page_fails(self):
        status_url, page = self.failing_status_page()
        with Recorder(self.desktop.env, "stream-titles") as recorder:
            self.launch(status_url)
            # The popover opens by itself and reads the stream's title, not the banner.
            track, _ = self.on_air()
            wait_until(lambda: self.mpris_track() == track, timeout=15,
                       what=f"the media controls to show {track}")
            self.wait_for_popover(self.on_air()[0], "popover-stream-title")

            # Closed: the next songs are shown by the media controls and announced.
            self.x11.click(200, 600)
            wait_until(lambda: self.x11.popover(self.app.pid) is None, timeout=5,
                       what="the popover to close")
            changes = [self.next_change(), self.next_change()]
            announced = [(n["summary"], n["body"]) for n in self.notifications.notifications()]
            for _, shown, _ in changes:
                self.assertIn(shown, announced)

            # Opened again, the popover reads the latest of them.
            icon = self.x11.wait_for_tray_icon(timeout=5)
            self.x11.click(*icon.geometry.centre)
            self.wait_for_popover(changes[-1][1], "popover-later-stream-title")

            # The status page is back: it wins, and a new song in the stream changes nothing.
            page["up"] = True
            wait_until(lambda: self.mpris_track() == split_title(STATUS_TITLE), timeout=5,
                       what="the status page's track")
            self.wait_for_popover(split_title(STATUS_TITLE), "popover-status-page-back")
            before = self.on_air()[0]
            wait_until(lambda: self.on_air()[0] != before, timeout=TRACK_SECONDS + 2,
                       what="the next song")
            time.sleep(2)
            self.assertEqual(self.mpris_track(), split_title(STATUS_TITLE))
            self.assertEqual(self.a11y.shown_track(self.app.pid),
                             tuple(text.upper() for text in split_title(STATUS_TITLE)))
        gaps = self.assert_heard_near(recorder.recording, changes)
        print("\nstream titles shown " + ", ".join(f"{gap:+.2f} s" for gap in gaps) +
              " from the change heard")

    def test_titles_from_a_real_icecast_server(self):
        if not (shutil.which("icecast2") and shutil.which("ffmpeg")):
            self.skipTest("icecast2 or ffmpeg is not installed")
        mount = "/palmora.mp3"
        icecast = self.enterContext(Icecast(self.desktop.env))
        icecast.feed(mount, 440, ["-c:a", "libmp3lame", "-b:a", "128k", "-content_type",
                                  "audio/mpeg", "-f", "mp3"])
        icecast.wait_for_mounts([mount])
        icecast.set_song(mount, "Real Artist - First Song")
        status_url, _ = self.failing_status_page()
        self.app = App(self.desktop.env, ["--stream-url", icecast.url(mount),
                                          "--status-url", status_url],
                       name="palmora-icecast")
        self.app.start()
        self.addCleanup(self.app.stop)
        self.bus.wait_for_name(MPRIS_NAME, timeout=15)
        # The server's burst puts the listener some seconds behind the live point, and the title
        # comes with the audio it belongs to.
        for song in ("First Song", "Second Song"):
            icecast.set_song(mount, f"Real Artist - {song}")
            wait_until(lambda: self.mpris_track() == (song, "Real Artist"), timeout=15,
                       what=f"the media controls to show {song}")
            self.wait_for_popover((song, "Real Artist"), f"popover-icecast-{song.split()[0]}")

    def test_status_page_polled_conditionally(self):
        with Recorder(self.desktop.env, "conditional") as recorder:
            unchanged_before = self.station.answers(304)
            self.launch(self.station.status_url)
            track, _ = self.on_air()
            wait_until(lambda: self.mpris_track() == track, timeout=15,
                       what=f"the media controls to show {track}")
            changes = [self.next_change(), self.next_change()]
            self.wait_for_popover(changes[-1][1], "popover-conditional")
            # The status page may name the song a moment before it is heard.
            time.sleep(2)
        unchanged = self.station.answers(304) - unchanged_before
        # Two songs of 6 s, polled every 3 s, and at each change one poll more: most polls find
        # the page as it was.
        self.assertGreaterEqual(unchanged, 2, self.station.log_text()[-2000:])
        gaps = self.assert_heard_near(recorder.recording, changes)
        print(f"\n{unchanged} polls answered 304 Not Modified; song changes shown " +
              ", ".join(f"{gap:+.2f} s" for gap in gaps) + " from the change heard")


if __name__ == "__main__":
    scenario.main()
