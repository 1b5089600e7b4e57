#!/usr/bin/python3
"""The listener's language: with LANGUAGE=de the settings menu (opened with a click on the cog)
reads "Nach Updates suchen" and "Palmora beenden", read off the screen, and no English item is
left; what Palmora prints stays in English."""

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
        cls.desktop = HeadlessDesktop(tray=True, notifyd=False).start()
        cls.station = DemoStation(cls.desktop.env)
        cls.x11 = cls.desktop.x11()

    @classmethod
    def tearDownClass(cls):
        cls.station.stop()
        cls.desktop.stop()

    def test_german_settings_menu(self):
        app = App(self.desktop.env, ["--stream-url", self.station.stream_url,
                                     "--status-url", self.station.status_url],
                  name="palmora-de", extra_env={"LANGUAGE": "de"}).start()
        self.addCleanup(app.stop)
        self.x11.wait_for_tray_icon(wm_class="palmora")
        popover = wait_until(lambda: self.x11.popover(app.pid), timeout=10,
                             what="the popover to open by itself")
        settle(0.3)

        self.x11.click(*layout.settings_button(self.x11.geometry(popover)))
        menu = wait_until(lambda: menu_of(self.x11, app, popover), timeout=5,
                          what="the settings menu")
        settle(0.3)
        lines = read_text(self.x11.screenshot("settings-menu-de"), self.x11.geometry(menu))
        for item in ("Nach Updates suchen", "Palmora beenden"):
            self.assertTrue(shows(lines, item), f"{item!r} not among {lines}")
        for item in ("Check For Updates", "Quit Palmora"):
            self.assertFalse(shows(lines, item), f"{item!r} still among {lines}")

        # What Palmora prints is not translated.
        app.wait_for_output(r"^Animation stopped$", timeout=15, stream="stdout")


if __name__ == "__main__":
    scenario.main()
