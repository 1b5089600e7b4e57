#!/usr/bin/python3
"""What was that song: with the demo station changing tracks every few seconds, Recently Played
(opened from the popover with Ctrl+H, read through the accessibility bus) lists the tracks that
went on air, newest first, each with the time it played, and Escape brings the player back. The
heart likes the track on air. After a restart the history and the like are still there. Copy
Title, from the title's context menu, puts "Artist – Title" on the clipboard in the station's own
spelling, not upper-cased as the popover shows it. A one-minute sleep timer (--sleep-after 1)
keeps the sound full for half a minute, fades it out over the other half and ends with the
desktop's media controls reading Paused, at the listener's volume still. On a StatusNotifierItem
host, the tray menu's submenus come over D-Bus: Recently Played with the last track and its time
(a click copies it), and the Sleep Timer's radio choices, one of which, clicked, starts the timer
that the tooltip and the submenu's title then count down."""
# e2e-timeout: 300

import re
import shutil
import subprocess
import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.atspi import TITLE_LABEL, Accessibility
from palmora_e2e.audio import Recorder
from palmora_e2e.dbus import BusClient, StatusNotifierWatcher
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until
from palmora_e2e.x11 import settle

MPRIS_NAME = "org.mpris.MediaPlayer2.palmora"
MPRIS_PATH = "/org/mpris/MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
TRACK_SECONDS = 8
# How a history entry reads: "Artist – Title, 14:32" and ", liked" for a liked one.
ENTRY = re.compile(r"^(?P<line>.+), (?P<time>\d{1,2}:\d{2}(?::\d{2})?(?: ?[AP]M)?)"
                   r"(?P<liked>, liked)?$")
DASH = " \u2013 "


def clipboard(env):
    return subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=env,
                          capture_output=True, text=True, timeout=5).stdout


def station_line(title):
    """The demo station's "Artist - Title" as Palmora copies it: "Artist – Title"."""
    artist, _, song = title.partition(" - ")
    return artist + DASH + song


class RecentlyPlayed(unittest.TestCase):
    def setUp(self):
        scenario.require_app_and_demo_station()
        self.assertIsNotNone(shutil.which("xclip"), "xclip is missing")
        self.desktop = self.enterContext(HeadlessDesktop(tray="trayer", notifyd=False, a11y=True))
        self.station = self.enterContext(DemoStation(self.desktop.env, track_length=TRACK_SECONDS))
        self.x11 = self.desktop.x11()
        self.a11y = Accessibility(self.desktop.env)
        self.bus = self.desktop.bus()
        self.addCleanup(self.bus.close)

    def launch(self, name, *extra):
        app = self.enterContext(App(self.desktop.env, [*self.station.app_options, *extra],
                                    name=name))
        popover = wait_until(lambda: self.x11.popover(app.pid), timeout=15, interval=0.05,
                             what="the popover to open by itself")
        return app, popover

    def entries(self, app):
        """The Recently Played list as a screen reader reads it: (line, time, liked), in order."""
        nodes = self.a11y.tree(app.pid)
        items = [n.name for n in nodes if n.role == "list item"]
        read = [ENTRY.match(name) for name in items]
        self.assertTrue(all(read), f"entries not read as 'track, time': {items}")
        return [(m["line"], m["time"], bool(m["liked"])) for m in read]

    def open_recently_played(self, app, at_least):
        self.x11.key("ctrl+h")
        self.a11y.find(app.pid, role="list", name="Recently played tracks")
        return wait_until(lambda: len(self.entries(app)) >= at_least and self.entries(app),
                          timeout=15, what=f"Recently Played to list {at_least} tracks")

    def tracks_on_air(self, count):
        """Waits for `count` tracks to go on air, and returns them in the order they played."""
        seen = []

        def enough():
            line = station_line(self.station.status()["current_track"]["title"])
            if not seen or seen[-1] != line:
                seen.append(line)
            return len(seen) > count
        wait_until(enough, timeout=count * TRACK_SECONDS + 20, interval=0.5,
                   what=f"{count} tracks to go on air")
        return seen

    def copied_title(self, app):
        title = self.a11y.find(app.pid, role="label", description=TITLE_LABEL)
        x, y, width, height = title.extents
        self.x11.click(x + width // 2, y + height // 2, button=3)
        menu = wait_until(lambda: self.x11.popup_menu(app.pid), timeout=5,
                          what="the title's context menu")
        settle(0.3)
        self.x11.key("Down", "Return")
        self.x11.wait_unmapped(menu, timeout=5)
        return wait_until(lambda: clipboard(self.desktop.env), timeout=5,
                          what="a text on the clipboard")

    def playback_status(self):
        return self.bus.get_property(MPRIS_NAME, MPRIS_PATH, PLAYER, "PlaybackStatus")

    def test_history_likes_copy_and_sleep(self):
        app, _ = self.launch("palmora-history")
        schedule = self.tracks_on_air(3)

        # The heart likes the track on air, and says so while it plays.
        title = schedule[-1].partition(DASH)[2]
        wait_until(lambda: self.a11y.shown_track(app.pid)[0] == title.upper(), timeout=5,
                   what=f"the popover to show {title!r}")
        self.a11y.press(app.pid, "Like")
        self.a11y.find(app.pid, role="push button", name="Unlike", timeout=3)

        copied = self.copied_title(app)
        everything = schedule + [line for line in self.tracks_on_air(1) if line != schedule[-1]]
        self.assertIn(copied, everything)
        self.assertNotEqual(copied, copied.upper())

        played = self.open_recently_played(app, at_least=3)
        print("\nRecently Played:\n  " + "\n  ".join(map(str, played)))
        lines = [line for line, _, _ in played]
        # Newest first: each entry went on air just before the one above it.
        newest_first = list(reversed(everything))
        start = newest_first.index(lines[0])
        self.assertEqual(lines, newest_first[start:start + len(lines)])
        times = [t for _, t, _ in played]
        self.assertEqual(times, sorted(times, reverse=True))
        self.assertEqual(sum(liked for _, _, liked in played), 1, played)

        # Escape brings the player back, in the same popover.
        self.x11.key("Escape")
        self.a11y.find(app.pid, role="push button", name="Play or pause")
        self.assertTrue(self.x11.popover(app.pid), "the popover closed on Escape")
        self.assertNotIn("history", app.stderr())
        app.stop()

        # A restart keeps it all, the like too; this run sleeps after a minute.
        with Recorder(self.desktop.env, "sleep-timer") as recorder:
            started = time.monotonic()
            app, _ = self.launch("palmora-history-again", "--sleep-after", "1")
            again = self.open_recently_played(app, at_least=len(played))
            self.assertEqual(again[-len(played):], played)
            self.x11.key("Escape")
            recorder.wait_for_sound(timeout=15)

            self.bus.wait_for_name(MPRIS_NAME)
            wait_until(lambda: time.monotonic() - started > 45, timeout=60,
                       what="most of the minute")
            self.assertEqual(self.playback_status(), "Playing")
            wait_until(lambda: self.playback_status() == "Paused", timeout=30,
                       what="the sleep timer to pause")
            slept = time.monotonic() - started
            settle(1.0)
        recording = recorder.recording
        self.assertTrue(55 <= slept <= 75, f"paused {slept:.1f} s after the start")
        # The volume the listener set is back for the next play.
        self.assertEqual(round(self.bus.get_property(MPRIS_NAME, MPRIS_PATH, PLAYER,
                                                     "Volume"), 3), 1.0)

        def rms(first, last):
            return recording.stats(start=recording.offset_at(started + first),
                                   end=recording.offset_at(started + last)).rms
        full, fading = rms(20, 28), rms(slept - 10, slept - 3)
        print(f"sound before the fade {full:.4f} rms, in its last seconds {fading:.4f}")
        self.assertGreater(full, 0.01)
        self.assertLess(fading, full * 0.5)
        self.assertTrue(app.running(), app.stderr()[-2000:])


class TrayMenuOverDBus(unittest.TestCase):
    def setUp(self):
        scenario.require_app_and_demo_station()
        self.desktop = self.enterContext(HeadlessDesktop(tray=None, notifyd=False))
        watcher = self.enterContext(StatusNotifierWatcher(self.desktop.env))
        self.station = self.enterContext(DemoStation(self.desktop.env, track_length=600))
        self.app = self.enterContext(App(self.desktop.env, self.station.app_options))
        self.service, self.path = watcher.wait_for_item()
        self.bus = BusClient(self.desktop.bus_address)
        self.addCleanup(self.bus.close)
        self.menu = self.bus.get_property(self.service, self.path, ITEM, "Menu")

    def submenu(self, label_start):
        """(id, properties, children) of the submenu whose label starts so, children as
        (id, properties)."""
        _, (_, _, children) = self.bus.call(self.service, self.menu, MENU, "GetLayout",
                                            0, -1, [], signature="iias")
        for item_id, properties, grandchildren in children:
            if str(properties.get("label", "")).startswith(label_start):
                self.assertEqual(properties.get("children-display"), "submenu")
                return item_id, properties, [(c[0], c[1]) for c in grandchildren]
        self.fail(f"no submenu {label_start!r} in {[c[1].get('label') for c in children]}")

    def click(self, item_id):
        self.bus.call(self.service, self.menu, MENU, "Event", item_id, "clicked", 0, 0,
                      signature="isvu")

    def tooltip(self):
        return self.bus.get_property(self.service, self.path, ITEM, "ToolTip")[3]

    def test_submenus_and_radio_choices_work_over_dbus(self):
        title = station_line(self.station.status()["current_track"]["title"])

        def last_track():
            shown = [p for _, p in self.submenu("Recently Played")[2] if p.get("visible")]
            return shown and str(shown[0]["label"]).startswith(title + "  (") and shown
        shown = wait_until(last_track, timeout=15, what=f"{title!r} in Recently Played")
        self.assertEqual(len(shown), 1, shown)
        first_id = next(i for i, p in self.submenu("Recently Played")[2] if p.get("visible"))
        self.click(first_id)
        wait_until(lambda: clipboard(self.desktop.env) == title, timeout=5,
                   what=f"{title!r} on the clipboard")

        _, sleep, choices = self.submenu("Sleep Timer")
        self.assertEqual(sleep["label"], "Sleep Timer")
        self.assertEqual([p["label"] for _, p in choices],
                         ["Off", "15 minutes", "30 minutes", "45 minutes", "60 minutes",
                          "90 minutes"])
        self.assertEqual({p["toggle-type"] for _, p in choices}, {"radio"})
        self.assertEqual([p["toggle-state"] for _, p in choices], [1, 0, 0, 0, 0, 0])
        self.click(choices[1][0])
        wait_until(lambda: self.tooltip() == "Sleep timer: 15 min left", timeout=5,
                   what=f"the tooltip to count the minutes (now {self.tooltip()!r})")
        _, sleep, choices = self.submenu("Sleep Timer")
        self.assertEqual(sleep["label"], "Sleep Timer (15 min left)")
        self.assertEqual([p["toggle-state"] for _, p in choices], [0, 1, 0, 0, 0, 0])

        self.click(choices[0][0])
        wait_until(lambda: self.tooltip() == "", timeout=5, what="Off to end the timer")
        self.assertTrue(self.app.running(), self.app.stderr()[-2000:])


if __name__ == "__main__":
    scenario.main()
