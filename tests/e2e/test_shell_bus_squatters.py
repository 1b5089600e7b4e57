#!/usr/bin/python3
"""A name on the session bus held by someone else never keeps Palmora from playing. With a
squatter on fm.palmora.Palmora that is another program, and with one that passes for a Palmora
but answers nothing, a launch says so in one line and plays the station, and takes the name once
the squatter leaves. With a squatter on org.mpris.MediaPlayer2.palmora, playerctl finds the player
under its instance name, then under the plain name alone once the squatter leaves."""
# e2e-timeout: 180

import shutil
import sys
import tempfile
import time
import unittest
from pathlib import Path

from palmora_e2e import scenario
from palmora_e2e.audio import Recorder
from palmora_e2e.dbus import NameSquatter
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until

APP_ID = "fm.palmora.Palmora"
MPRIS_NAME = "org.mpris.MediaPlayer2.palmora"


class BusSquatters(unittest.TestCase):
    def setUp(self):
        scenario.require_app_and_demo_station()
        self.desktop = self.enterContext(HeadlessDesktop(tray=None, notifyd=False))
        self.station = self.enterContext(DemoStation(self.desktop.env, track_length=600))
        self.bus = self.desktop.bus()
        self.addCleanup(self.bus.close)

    def launch(self, name):
        app = App(self.desktop.env, self.station.app_options, name=name)
        self.addCleanup(app.stop)
        return app.start()

    def squat(self, bus_name, name, python=sys.executable):
        return self.enterContext(
            NameSquatter(self.desktop.env, bus_name, name=name, python=python))

    def test_application_name(self):
        folder = Path(tempfile.mkdtemp(prefix="palmora-squatter-"))
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        # The interpreter under Palmora's program name: /proc/<pid>/exe says "palmora".
        look_alike = shutil.copy2(sys.executable, folder / "palmora")
        cases = {
            "another program": (sys.executable, "which is not Palmora"),
            "a Palmora that hangs": (look_alike, "did not answer within a second"),
        }
        for case, (python, said) in cases.items():
            with self.subTest(case):
                squatter = self.squat(APP_ID, f"squatter-{len(said)}", python)
                with Recorder(self.desktop.env, f"squatted-{len(said)}") as recorder:
                    launched = time.monotonic()
                    app = self.launch(f"palmora-{len(said)}")
                    heard = recorder.wait_for_sound(timeout=20, since=launched)
                line = app.wait_for_output(rf"^Palmora: .*{APP_ID}.*; starting anyway$").group(0)
                print(f"\n{case}: sound after {heard - launched:.1f} s; {line}")
                self.assertIn(said, line)
                said_lines = [l for l in app.stderr().splitlines() if "starting anyway" in l]
                self.assertEqual(len(said_lines), 1, app.stderr())

                # The squatter leaves: the name is Palmora's, and a later launch reaches it.
                squatter.stop()
                wait_until(lambda: self.bus.owner_pid(APP_ID) == app.pid, timeout=10,
                           what=f"{APP_ID} taken by Palmora")
                second = App(self.desktop.env, ["--stream-url", self.station.stream_url],
                             name=f"palmora-second-{len(said)}").start()
                self.assertEqual(second.wait(10), 0, second.stderr())
                self.assertTrue(app.running())
                app.stop()

    def test_media_player_name(self):
        squatter = self.squat(MPRIS_NAME, "mpris-squatter")
        app = self.launch("palmora")
        instance = f"palmora.instance{app.pid}"
        players = lambda: self.desktop.playerctl("--list-all", player=None)  # noqa: E731
        wait_until(lambda: instance in players(), timeout=15, what=f"playerctl listing {instance}")
        wait_until(lambda: self.desktop.playerctl("status", player=instance) == ["Playing"],
                   timeout=15, what="the player's status under its instance name")

        squatter.stop()
        wait_until(lambda: players() == ["palmora"], timeout=10,
                   what="the player under the plain name alone")
        self.assertEqual(self.desktop.playerctl("status"), ["Playing"])
        self.desktop.playerctl("pause")
        wait_until(lambda: self.desktop.playerctl("status") == ["Paused"],
                   timeout=10, what="a pause through the plain name")
        self.assertTrue(app.running())


if __name__ == "__main__":
    scenario.main()
