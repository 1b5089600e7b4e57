#!/usr/bin/python3
"""Now playing against the demo station with short tracks: the popover shows the track on air,
upper-cased, in place of the loading banner; with the popover closed every new track is announced
by exactly one desktop notification carrying the title and artist as the station sent them; with
the popover open, none is."""
# e2e-timeout: 180
# e2e-run-serial

import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.atspi import ARTIST_LABEL, LOADING_LABEL, TITLE_LABEL, Accessibility
from palmora_e2e.dbus import NotificationRecorder
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until

TRACK_SECONDS = 5  # longer than the 3 s poll, so every track is seen


class NowPlaying(unittest.TestCase):
    def setUp(self):
        scenario.require_app()
        self.desktop = self.enterContext(HeadlessDesktop(tray="trayer", notifyd=False, a11y=True))
        # Announces plain bodies only, so each body arrives exactly as the app sent it.
        self.notifications = self.enterContext(
            NotificationRecorder(self.desktop.env, capabilities=("body",)))
        self.station = self.enterContext(DemoStation(self.desktop.env, track_length=TRACK_SECONDS))
        self.x11 = self.desktop.x11()
        self.a11y = Accessibility(self.desktop.env)

    def on_air(self):
        return self.station.on_air()

    def wait_until_shown(self, title, artist, name):
        """Waits until the popover's labels read the track, upper-cased, as a screen reader reads
        them; returns all the labels it shows then. A screenshot is kept."""
        found = {}

        def reads_track():
            labels = found["labels"] = self.a11y.labels(self.app.pid)
            return (labels.get(TITLE_LABEL), labels.get(ARTIST_LABEL)) == \
                (title.upper(), artist.upper())
        try:
            wait_until(reads_track, timeout=10, interval=0.5, what=f"{title} by {artist}")
        except AssertionError:
            self.fail(f"the popover never read {title!r} / {artist!r}; last read {found}")
        wid = self.x11.popover(self.app.pid)
        if wid is not None:
            self.x11.screenshot(name, window=wid)
        return found["labels"]

    def test_track_on_air_is_shown_and_announced_only_while_closed(self):
        self.app = App(self.desktop.env, self.station.app_options)
        self.app.start()
        self.addCleanup(self.app.stop)

        # The popover opens by itself and shows the track on air instead of the banner.
        title, artist = self.on_air()
        labels = self.wait_until_shown(title, artist, "popover-first-track")
        self.assertNotIn(LOADING_LABEL, labels, "the banner still shows")
        # The first answer may land before the popover opened (announced) or after (not).
        before_open = self.notifications.notifications()
        self.assertLessEqual(len(before_open), 1, before_open)

        # Open: a change of track is shown, and not announced.
        wait_until(lambda: self.on_air()[0] != title, timeout=TRACK_SECONDS + 2,
                   what="the next track")
        shown_title, shown_artist = self.on_air()
        self.wait_until_shown(shown_title, shown_artist, "popover-second-track")
        self.assertEqual(self.notifications.notifications(), before_open)

        # Closed by a click elsewhere: every later track is announced once, as sent.
        self.x11.click(200, 600)
        wait_until(lambda: self.x11.popover(self.app.pid) is None, timeout=5,
                   what="the popover to close")
        # The track on air as the popover closed may have been stored while it was open.
        at_close = self.on_air()
        heard = set()
        deadline = time.monotonic() + 3 * TRACK_SECONDS + 2
        while time.monotonic() < deadline:
            heard.add(self.on_air())
            time.sleep(0.5)
        time.sleep(3.5)  # one more poll for the last track
        announced = self.notifications.notifications()[len(before_open):]
        pairs = [(n["summary"], n["body"]) for n in announced]

        self.assertEqual(len(pairs), len(set(pairs)), f"a track announced twice: {pairs}")
        self.assertNotIn((shown_title, shown_artist), pairs, "the track seen while open")
        started_after_close = heard - {(shown_title, shown_artist), at_close}
        self.assertGreaterEqual(len(started_after_close), 2, heard)
        for pair in started_after_close:
            self.assertIn(pair, pairs)
        for note in announced:
            self.assertEqual(note["app_name"], "Palmora")
            self.assertEqual(note["hints"].get("desktop-entry"), "fm.palmora.Palmora")


if __name__ == "__main__":
    scenario.main()
