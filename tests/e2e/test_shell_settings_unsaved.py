#!/usr/bin/python3
"""Settings that cannot be saved are told, never lost in silence. With the settings folder on a
read-only mount, a volume set through playerctl holds and is read back for the rest of the run,
one notification says the setting was not saved and why (the read-only file system), and one
line on standard error says the same, however often the volume changes; the file on disk stays
as it was. With the whole configuration folder read-only, Start at Login checked in the tray
icon's menu is told the same way, and its check shows what is on disk: off. A pipe where the
settings file belongs no longer holds the launch: it is moved aside and Palmora plays."""
# e2e-timeout: 120

import os
import shutil
import stat
import time
import unittest
from pathlib import Path

from palmora_e2e import scenario
from palmora_e2e.dbus import BusClient, NotificationRecorder, StatusNotifierWatcher
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App, palmora_binary
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until

MPRIS_NAME = "org.mpris.MediaPlayer2.palmora"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
STORED = b"[General]\nVolume=0.5\n"
# Run in a mount namespace of its own, so the read-only mount is Palmora's alone.
READ_ONLY = 'mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" && exec "$@"'


class UnsavedSettings(unittest.TestCase):
    def setUp(self):
        scenario.require_app_and_demo_station()
        self.desktop = self.enterContext(HeadlessDesktop(tray=None, notifyd=False))
        self.notifications = self.enterContext(
            NotificationRecorder(self.desktop.env, capabilities=("body",)))
        self.station = self.enterContext(DemoStation(self.desktop.env, track_length=600))
        self.bus = self.desktop.bus()
        self.addCleanup(self.bus.close)
        self.folder = Path(self.desktop.env["XDG_CONFIG_HOME"]) / "palmora"
        self.folder.mkdir(parents=True, exist_ok=True)
        self.settings = self.folder / "palmora.conf"

    def args(self):
        return self.station.app_options

    def mpris_volume(self):
        return float(self.desktop.playerctl("volume")[0])

    def launch_read_only(self, folder, name):
        """Palmora with `folder` mounted read-only for it alone."""
        if os.geteuid() != 0 or not shutil.which("unshare"):
            self.skipTest("needs root and unshare for a read-only mount of its own")
        app = App(self.desktop.env, ["-m", "sh", "-c", READ_ONLY, folder, palmora_binary(),
                                     *self.args()], binary="unshare", name=name)
        self.addCleanup(app.stop)
        return app.start()

    def told(self, summary):
        """The notifications with this summary, once any that follow have had a moment."""
        self.notifications.wait_for_notifications(1, timeout=10)
        time.sleep(1)
        return [n for n in self.notifications.notifications() if n["summary"] == summary]

    def test_read_only_folder(self):
        self.settings.write_bytes(STORED)
        app = self.launch_read_only(self.folder, "palmora-read-only")
        self.bus.wait_for_name(MPRIS_NAME, timeout=15)
        self.assertEqual(self.mpris_volume(), 0.5)

        for volume in (0.25, 0.3, 0.35):
            self.desktop.playerctl("volume", str(volume))
            wait_until(lambda: abs(self.mpris_volume() - volume) < 1e-9, timeout=5,
                       what=f"MPRIS Volume at {volume}")
        told = self.told("Setting not saved")
        self.assertEqual(len(told), 1, self.notifications.notifications())
        print(f"\ntold: {told[0]['summary']!r}: {told[0]['body']!r}")
        self.assertIn("Read-only file system", told[0]["body"])
        self.assertIn(str(self.folder), told[0]["body"])
        lines = [line for line in app.stderr().splitlines() if "could not save" in line]
        self.assertEqual(len(lines), 1, app.stderr())
        # Nothing lost for the run, and nothing written.
        self.assertAlmostEqual(self.mpris_volume(), 0.35)
        self.assertEqual(self.settings.read_bytes(), STORED)
        self.assertTrue(app.running())

    def test_start_at_login_on_a_read_only_folder(self):
        host = self.enterContext(StatusNotifierWatcher(self.desktop.env))
        config = Path(self.desktop.env["XDG_CONFIG_HOME"])
        app = self.launch_read_only(config, "palmora-start-at-login")
        service, path = host.wait_for_item()
        with BusClient(self.desktop.bus_address) as bus:
            menu = bus.get_property(service, path, ITEM, "Menu")

            def start_at_login():
                _, (_, _, children) = bus.call(service, menu, MENU, "GetLayout", 0, -1, [],
                                               signature="iias")
                return next((child[0], child[1]) for child in children
                            if child[1].get("label") == "Start at Login")

            item, _ = start_at_login()
            bus.call(service, menu, MENU, "Event", item, "clicked", 0, 0, signature="isvu")
            told = self.told("Start at Login not turned on")
            self.assertEqual(len(told), 1, self.notifications.notifications())
            print(f"\ntold: {told[0]['summary']!r}: {told[0]['body']!r}")
            self.assertIn("Read-only file system", told[0]["body"])
            self.assertEqual(start_at_login()[1].get("toggle-state"), 0)
        self.assertFalse((config / "autostart").exists())
        self.assertEqual(len([l for l in app.stderr().splitlines() if "Start at Login" in l]), 1)

    def test_pipe_at_the_settings_path(self):
        os.mkfifo(self.settings)
        app = App(self.desktop.env, self.args(), name="palmora-pipe")
        self.addCleanup(app.stop)
        app.start()
        self.bus.wait_for_name(MPRIS_NAME, timeout=15)
        line = app.wait_for_output(r"^Palmora: .*palmora\.conf was not a settings file; moved it "
                                   r"to .*$").group(0)
        print(f"\n{line}")
        aside = list(self.folder.glob("palmora.conf.not-a-file-*"))
        self.assertEqual(len(aside), 1)
        self.assertTrue(stat.S_ISFIFO(aside[0].stat().st_mode))
        self.desktop.playerctl("volume", "0.4")
        wait_until(lambda: b"Volume=0.4" in self.settings.read_bytes()
                   if self.settings.is_file() else False, timeout=5, what="the volume saved")


if __name__ == "__main__":
    scenario.main()
