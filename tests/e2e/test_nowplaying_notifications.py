#!/usr/bin/python3
"""Track notifications as the desktop keeps them, with dunst as the notification daemon and the
bus watched from outside: five changes of track leave one Palmora notification (each Notify
replaces the last one's id, with low urgency, the music category and the desktop entry); with
announcements turned off in the settings file (by hand, NotifyOnNewTrack=No) no Notify is sent
at all; and quitting (through MPRIS Quit, and on SIGTERM and SIGHUP) withdraws the notification on
show."""
# e2e-timeout: 240

import json
import signal
import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.bus_monitor import BusMonitor
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until

TRACK_SECONDS = 5  # longer than the 3 s poll, so every track is seen
MPRIS_NAME = "org.mpris.MediaPlayer2.palmora"
MPRIS_PATH = "/org/mpris/MediaPlayer2"
NOTIFICATIONS = "org.freedesktop.Notifications"
RULES = [f"type='method_call',interface='{NOTIFICATIONS}'", "type='method_return'",
         "type='error'"]


class Notifications(unittest.TestCase):
    def setUp(self):
        scenario.require_app_and_demo_station()
        # No tray: the popover never opens by itself, so every new track is announced.
        self.desktop = self.enterContext(HeadlessDesktop(tray=None, notifyd=True))
        self.station = self.enterContext(DemoStation(self.desktop.env, track_length=TRACK_SECONDS))
        self.bus = self.desktop.bus()
        self.addCleanup(self.bus.close)
        self.monitor = self.enterContext(
            BusMonitor(self.desktop.env, f"bus-{self._testMethodName}", RULES))

    def launch(self, name="palmora"):
        app = App(self.desktop.env, self.station.app_options, name=name)
        self.addCleanup(app.stop)
        app.start()
        self.bus.wait_for_name(MPRIS_NAME)
        return app

    def title_on_mpris(self):
        metadata = self.bus.get_property(MPRIS_NAME, MPRIS_PATH, "org.mpris.MediaPlayer2.Player",
                                         "Metadata")
        return metadata.get("xesam:title")

    def wait_for_titles(self, count):
        """Waits until the app has stored `count` different tracks; returns them in order."""
        titles = []

        def seen():
            title = self.title_on_mpris()
            if title and (not titles or titles[-1] != title):
                titles.append(title)
            return len(titles) >= count
        wait_until(seen, timeout=count * TRACK_SECONDS + 15, interval=0.25,
                   what=f"{count} tracks on MPRIS")
        return titles

    def dunst_entries(self):
        """Every notification dunst holds (shown ones are closed first, into its history)."""
        self.desktop.run(["dunstctl", "close-all"], check=True, timeout=10)
        time.sleep(0.3)
        result = self.desktop.run(["dunstctl", "history"], capture_output=True, text=True,
                                  check=True, timeout=10)
        entries = json.loads(result.stdout)["data"][0]
        return [{key: value["data"] for key, value in entry.items()} for entry in entries]

    def test_five_track_changes_leave_one_notification(self):
        self.launch()
        titles = self.wait_for_titles(6)
        last = titles[-1]
        wait_until(lambda: any(f'string "{last}"' in call.text
                               for call in self.monitor.calls("Notify")),
                   timeout=5, what=f"the notification of {last}")
        time.sleep(0.5)

        calls = self.monitor.calls("Notify")
        self.assertGreaterEqual(len(calls), 6, [c.text for c in calls])
        first_id = self.monitor.reply_to(calls[0]).uint32s[0]
        self.assertNotEqual(first_id, 0)
        # Arguments: app_name, replaces_id, ..., expire_timeout; replaces_id is the first uint32.
        self.assertEqual([c.uint32s[0] for c in calls], [0] + [first_id] * (len(calls) - 1))
        for call in calls:
            self.assertIn('string "Palmora"', call.text)
            self.assertRegex(call.text, r'string "urgency"\s+variant\s+byte 0')
            self.assertRegex(call.text, r'string "category"\s+variant\s+string "x-gnome.music"')
            self.assertRegex(call.text,
                             r'string "desktop-entry"\s+variant\s+string "fm.palmora.Palmora"')

        ours = [e for e in self.dunst_entries() if e.get("appname") == "Palmora"]
        self.assertEqual(len(ours), 1, ours)
        self.assertEqual(ours[0]["summary"], last)

    def test_turned_off_in_the_settings_no_notify_is_sent(self):
        config = self.desktop.run_dir / "config" / "palmora"
        config.mkdir(parents=True, exist_ok=True)
        # As a listener writes it by hand.
        (config / "palmora.conf").write_text("[General]\nNotifyOnNewTrack=No\n")
        self.launch()
        self.wait_for_titles(3)
        time.sleep(1)
        self.assertEqual(self.monitor.calls("Notify"), [])
        self.assertEqual([e for e in self.dunst_entries() if e.get("appname") == "Palmora"], [])

    def test_quitting_withdraws_the_notification(self):
        quits = {
            "mpris-quit": lambda app: self.bus.call(MPRIS_NAME, MPRIS_PATH,
                                                    "org.mpris.MediaPlayer2", "Quit"),
            "sigterm": lambda app: app.signal(signal.SIGTERM),
            "sighup": lambda app: app.signal(signal.SIGHUP),
        }
        for how, quit_app in quits.items():
            with self.subTest(how=how):
                notifies = len(self.monitor.calls("Notify"))
                closes = len(self.monitor.calls("CloseNotification"))
                app = self.launch(f"palmora-{how}")
                notify = wait_until(lambda: self.monitor.calls("Notify")[notifies:], timeout=15,
                                    what="a notification")[0]
                reply = wait_until(lambda: self.monitor.reply_to(notify), timeout=5,
                                   what="the server's id")
                quit_app(app)
                self.assertEqual(app.wait(timeout=10), 0, app.stderr()[-2000:])
                # Sent before the process ended: it is on the bus by now.
                time.sleep(0.3)
                withdrawn = self.monitor.calls("CloseNotification")[closes:]
                self.assertEqual([c.uint32s for c in withdrawn], [reply.uint32s],
                                 [c.text for c in withdrawn])

if __name__ == "__main__":
    scenario.main()
