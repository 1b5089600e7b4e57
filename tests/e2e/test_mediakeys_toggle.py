#!/usr/bin/python3
"""Media keys against the demo station, heard at the null sink: an MPRIS client's play-pause
pauses (silence, PlaybackStatus "Paused") and the next one resumes on a fresh connection to the
station; on the bare desktop the play/pause key itself does the same; where a desktop component
routes the key over the bus, the app leaves the key to it, so one press toggles once."""
# e2e-timeout: 240

import subprocess
import time
import unittest

import dbus

from palmora_e2e import scenario
from palmora_e2e.audio import Recorder
from palmora_e2e.dbus import BusClient
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until

MPRIS_NAME = "org.mpris.MediaPlayer2.palmora"
MPRIS_PATH = "/org/mpris/MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
# A desktop daemon that routes the media keys to MPRIS players, as the app knows it.
ROUTER_NAME = "org.gnome.SettingsDaemon.MediaKeys"
SOUND_TIMEOUT = 15.0
# How long a paused app must stay silent: longer than a reconnection would take to be heard.
STAYS_PAUSED_SECONDS = 3.0


class MediaKeys(unittest.TestCase):
    def setUp(self):
        scenario.require_app_and_demo_station()
        self.desktop = self.enterContext(HeadlessDesktop(tray="trayer", notifyd=False))
        self.station = self.enterContext(DemoStation(
            self.desktop.env, name=f"station-{self._testMethodName}", track_length=600))
        self.bus = BusClient(self.desktop.bus_address)
        self.addCleanup(self.bus.close)

    def launch(self):
        app = App(self.desktop.env, self.station.app_options,
                  name=f"palmora-{self._testMethodName}")
        self.addCleanup(app.stop)
        app.start()
        self.bus.wait_for_name(MPRIS_NAME, timeout=15)
        return app

    def status(self):
        return self.bus.get_property(MPRIS_NAME, MPRIS_PATH, PLAYER, "PlaybackStatus")

    def wait_for_status(self, status):
        wait_until(lambda: self.status() == status, timeout=10,
                   what=f"PlaybackStatus {status!r} (now {self.status()!r})")

    def playerctl_play_pause(self):
        subprocess.run(["playerctl", "--player=palmora", "play-pause"], env=self.desktop.env,
                       check=True, capture_output=True, timeout=10)

    def press_play_key(self):
        subprocess.run(["xdotool", "key", "XF86AudioPlay"], env=self.desktop.env, check=True,
                       timeout=10)

    def assert_toggles(self, toggle, recorder):
        """`toggle` pauses: the sink falls silent and stays so, the status says "Paused" and
        nothing reconnects; `toggle` again resumes, on a new connection to the station."""
        recorder.wait_for_sound(timeout=SOUND_TIMEOUT)
        self.wait_for_status("Playing")
        listeners = self.station.listeners()

        paused_at = time.monotonic()
        toggle()
        silent_from = recorder.wait_for_silence(0.5, timeout=10, since=paused_at)
        self.wait_for_status("Paused")
        time.sleep(STAYS_PAUSED_SECONDS)
        with self.assertRaises(AssertionError, msg="sound came back after one toggle"):
            recorder.wait_for_sound(timeout=0, since=silent_from + 0.5)
        self.assertEqual(self.station.listeners(), listeners)

        resumed_at = time.monotonic()
        toggle()
        heard = recorder.wait_for_sound(timeout=SOUND_TIMEOUT, since=resumed_at)
        self.wait_for_status("Playing")
        wait_until(lambda: self.station.listeners() == listeners + 1, timeout=5,
                   what="a new listener at the station")
        print(f"\nsilent {silent_from - paused_at:.2f} s after the pause; sound "
              f"{heard - resumed_at:.2f} s after the resume")

    def test_mpris_play_pause_pauses_and_resumes(self):
        with Recorder(self.desktop.env, "mpris") as recorder:
            self.launch()
            self.assert_toggles(self.playerctl_play_pause, recorder)

    def test_mpris_metadata_is_the_track_on_air(self):
        self.launch()
        artist, _, title = self.station.status()["current_track"]["title"].partition(" - ")

        def metadata():
            return self.bus.get_property(MPRIS_NAME, MPRIS_PATH, PLAYER, "Metadata")
        wait_until(lambda: metadata().get("xesam:title") == title, timeout=15,
                   what=f"Metadata with the title {title!r} (now {metadata()})")
        shown = metadata()
        self.assertEqual(shown.get("xesam:artist"), [artist])
        self.assertTrue(shown.get("mpris:trackid", "").startswith("/org/palmora/"))

    def test_play_key_toggles_on_a_bare_desktop(self):
        with Recorder(self.desktop.env, "play-key") as recorder:
            self.launch()
            self.assert_toggles(self.press_play_key, recorder)

    def test_play_key_is_left_to_a_desktop_that_routes_it(self):
        router = dbus.bus.BusConnection(self.desktop.bus_address)
        self.addCleanup(router.close)
        self.assertEqual(router.request_name(ROUTER_NAME),
                         dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER)
        with Recorder(self.desktop.env, "routed-key") as recorder:
            self.launch()
            recorder.wait_for_sound(timeout=SOUND_TIMEOUT)
            # The key is not the app's to take: a press reaches it only through the router,
            # which here routes nothing.
            pressed_at = time.monotonic()
            self.press_play_key()
            time.sleep(STAYS_PAUSED_SECONDS)
            self.assertEqual(self.status(), "Playing")
            with self.assertRaises(AssertionError, msg="the key press paused the app"):
                recorder.wait_for_silence(0.5, timeout=0, since=pressed_at)
            # What a router does with the press: one MPRIS call, one toggle.
            self.assert_toggles(self.playerctl_play_pause, recorder)


if __name__ == "__main__":
    scenario.main()
