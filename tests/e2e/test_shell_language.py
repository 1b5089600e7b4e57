#!/usr/bin/python3
"""The listener's language: with LANGUAGE=de the settings menu (opened with a click on the cog)
reads "Nach Updates suchen" and "Palmora beenden", and the tray icon's menu (a right click)
"Pausieren" (or "Wiedergeben"), "Bei Anmeldung starten", "Bei neuem Titel benachrichtigen" and
"Palmora beenden", read off the screen, with no English item left; what Palmora prints stays in
English."""

import unittest

from palmora_e2e import layout, scenario
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.ocr import read_text, shows
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until
from palmora_e2e.x11 import settle


def menu_of(x11, app, popover):
    """The app's one mapped window besides the tray icon and the popover: the settings menu."""
    found = [wid for wid in x11.search(app.pid, visible=True)
             if wid != popover and (g := x11.geometry(wid)) and g.width >= 60 and g.height >= 40]
    return found[0] if len(found) == 1 else None


class Language(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        scenario.require_app()
        cls.desktop = HeadlessDesktop(tray="trayer", notifyd=False).start()
        cls.station = DemoStation(cls.desktop.env).start()
        cls.x11 = cls.desktop.x11()

    @classmethod
    def tearDownClass(cls):
        cls.station.stop()
        cls.desktop.stop()

    def launch_in_german(self, name):
        app = self.enterContext(App(self.desktop.env, self.station.app_options,
                                    name=name, extra_env={"LANGUAGE": "de"}))
        icon = self.x11.wait_for_tray_icon(wm_class="palmora")
        popover = wait_until(lambda: self.x11.popover(app.pid), timeout=10,
                             what="the popover to open by itself")
        settle(0.3)
        return app, icon, popover

    def assert_german(self, lines, german, english):
        for item in german:
            self.assertTrue(shows(lines, item), f"{item!r} not among {lines}")
        for item in english:
            self.assertFalse(shows(lines, item), f"{item!r} still among {lines}")

    def test_german_settings_menu(self):
        app, _, popover = self.launch_in_german("palmora-de")

        self.x11.click(*layout.settings_button(self.x11.geometry(popover)))
        menu = wait_until(lambda: menu_of(self.x11, app, popover), timeout=5,
                          what="the settings menu")
        settle(0.3)
        lines = read_text(self.x11.screenshot("settings-menu-de"), self.x11.geometry(menu))
        self.assert_german(lines, ("Nach Updates suchen", "Palmora beenden"),
                           ("Check For Updates", "Quit Palmora"))

        # What Palmora prints is not translated.
        app.wait_for_output(r"^Animation stopped$", timeout=15, stream="stdout")

    def test_german_tray_menu(self):
        app, icon, popover = self.launch_in_german("palmora-de-tray")
        self.x11.key("Escape")
        self.x11.wait_unmapped(popover, timeout=5)
        self.x11.click(*self.x11.geometry(icon.wid).centre, button=3)
        menu = wait_until(lambda: self.x11.popup_menu(app.pid), timeout=5,
                          what="the tray icon's menu to open on a right click")
        settle(0.3)
        lines = read_text(self.x11.screenshot("tray-menu-de"), self.x11.geometry(menu))
        self.assert_german(
            lines,
            ("Bei Anmeldung starten", "Bei neuem Titel benachrichtigen", "Palmora beenden"),
            ("Pause", "Play", "Start at Login", "Notify on New Track", "Quit Palmora"))
        # Pause while the station plays, play before it does.
        self.assertTrue(shows(lines, "Pausieren") or shows(lines, "Wiedergeben"), lines)
        self.x11.key("Escape")


if __name__ == "__main__":
    scenario.main()
