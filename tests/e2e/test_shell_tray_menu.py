#!/usr/bin/python3
"""The tray icon's context menu on an XEmbed tray (trayer): a right click on the icon opens it.
Checking Start at Login writes the autostart entry, which desktop-file-validate accepts and whose
Exec, read back by the Desktop Entry rules, is the running binary; here a copy of it in a folder
whose name needs quoting (a space, a quote and a dollar sign). Unchecking removes the entry. The
items are chosen with the keyboard once the menu is open; a screenshot of it is kept. The mouse
wheel over the icon turns the volume in 5 % steps, as the desktop's media controls read it."""

import re
import shutil
import subprocess
import unittest
from pathlib import Path

from palmora_e2e import scenario
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App, copy_palmora
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until
from palmora_e2e.x11 import settle

APP_ID = "fm.palmora.Palmora"
MPRIS_NAME = "org.mpris.MediaPlayer2.palmora"
MPRIS_PATH = "/org/mpris/MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
# xdotool's buttons for one notch of the wheel.
WHEEL_UP, WHEEL_DOWN = 4, 5
# Keys from the menu's top: Play/Pause, then (past a separator) Start at Login.
TO_START_AT_LOGIN = ("Down", "Down")


def exec_argument(value):
    """The one argument of an Exec value, read by the Desktop Entry rules: the string escapes,
    then the quoting, then %%."""
    value = re.sub(r"\\(.)", lambda m: {"s": " ", "n": "\n", "t": "\t", "r": "\r"}.get(
        m.group(1), m.group(1)), value)
    if value.startswith('"') and value.endswith('"'):
        value = re.sub(r'\\([\\"`$])', r"\1", value[1:-1])
    return value.replace("%%", "%")


class TrayMenuStartAtLogin(unittest.TestCase):
    def setUp(self):
        scenario.require_app()
        validator = shutil.which("desktop-file-validate")
        self.assertIsNotNone(validator, "desktop-file-validate (desktop-file-utils) is missing")
        self.desktop = self.enterContext(HeadlessDesktop(tray="trayer", notifyd=False))
        self.station = self.enterContext(DemoStation(self.desktop.env))
        self.x11 = self.desktop.x11()

        folder = self.desktop.run_dir / "Ann's apps $HOME"
        folder.mkdir()
        self.binary = copy_palmora(folder)
        self.entry = Path(self.desktop.env["XDG_CONFIG_HOME"]) / "autostart" / f"{APP_ID}.desktop"

        self.app = self.enterContext(App(self.desktop.env, self.station.app_options,
                                         binary=str(self.binary)))
        self.icon = self.x11.wait_for_tray_icon(wm_class="palmora")
        # The popover shows by itself once; it is closed so that it takes no part in the clicks.
        popover = wait_until(lambda: self.x11.popover(self.app.pid), timeout=10,
                             what="the popover to open by itself")
        self.x11.key("Escape")
        self.x11.wait_unmapped(popover, timeout=5)

    def choose_start_at_login(self, screenshot=None):
        icon = self.x11.geometry(self.icon.wid)
        self.x11.click(*icon.centre, button=3)
        menu = wait_until(lambda: self.x11.popup_menu(self.app.pid), timeout=5,
                          what="the context menu to open on a right click")
        settle(0.3)
        if screenshot:
            self.x11.screenshot(screenshot)
        # Away from the menu, so no item is under the pointer: the keys start from the top.
        self.x11.move_mouse(100, 600)
        settle(0.2)
        self.x11.key(*TO_START_AT_LOGIN, "Return")
        self.x11.wait_unmapped(menu, timeout=5)

    def test_start_at_login_writes_a_valid_entry_and_unchecking_removes_it(self):
        self.assertFalse(self.entry.exists())
        self.choose_start_at_login(screenshot="tray-menu")
        wait_until(self.entry.exists, timeout=5, what=f"{self.entry} to be written")

        text = self.entry.read_text()
        print(f"\n{text}")
        check = subprocess.run(["desktop-file-validate", str(self.entry)], capture_output=True,
                               text=True)
        self.assertEqual((check.returncode, check.stdout.strip()), (0, ""), check.stdout)
        exec_value = re.search(r"^Exec=(.*)$", text, re.M).group(1)
        self.assertEqual(exec_argument(exec_value), str(self.binary))

        self.choose_start_at_login()
        wait_until(lambda: not self.entry.exists(), timeout=5,
                   what=f"{self.entry} to be removed")
        self.assertTrue(self.app.running(), f"palmora exited:\n{self.app.stderr()[-2000:]}")
        self.assertNotIn("Start at Login", self.app.stderr())

    def test_wheel_over_the_icon_turns_the_volume(self):
        bus = self.desktop.bus()
        self.addCleanup(bus.close)
        bus.wait_for_name(MPRIS_NAME)

        def volume():
            return round(bus.get_property(MPRIS_NAME, MPRIS_PATH, PLAYER, "Volume"), 3)
        self.assertEqual(volume(), 1.0)
        icon = self.x11.geometry(self.icon.wid)
        for button, expected in ((WHEEL_DOWN, 0.95), (WHEEL_DOWN, 0.9), (WHEEL_UP, 0.95)):
            self.x11.click(*icon.centre, button=button)
            wait_until(lambda: volume() == expected, timeout=5,
                       what=f"the volume to be {expected} after wheel button {button}")


if __name__ == "__main__":
    scenario.main()
