#!/usr/bin/python3
"""Quitting: "Quit Palmora" in the settings menu (opened with a click on the cog, the item
clicked), and Ctrl+Q while the popover has the keyboard, each end the process with status 0."""

import unittest

from palmora_e2e import layout, scenario
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until
from palmora_e2e.x11 import settle


def menus(x11, app, popover):
    """The app's mapped windows other than the tray icon and the popover, as {wid: Geometry}."""
    found = {}
    for wid in x11.search(app.pid, visible=True):
        geometry = x11.geometry(wid)
        if wid != popover and geometry and geometry.width >= 60 and geometry.height >= 40:
            found[wid] = geometry
    return found


class Quit(unittest.TestCase):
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

    def launch(self, name):
        app = self.enterContext(App(self.desktop.env, self.station.app_options, name=name))
        self.x11.wait_for_tray_icon(wm_class="palmora")
        popover = wait_until(lambda: self.x11.popover(app.pid), timeout=10,
                             what="the popover to open by itself")
        settle(0.3)
        return app, popover

    def test_quit_palmora_from_the_settings_menu(self):
        app, popover = self.launch("palmora-menu")
        self.x11.click(*layout.settings_button(self.x11.geometry(popover)))
        shown = wait_until(lambda: menus(self.x11, app, popover), timeout=5,
                           what="the settings menu")
        (menu, menu_geometry), = shown.items()
        settle(0.3)
        self.x11.screenshot("settings-menu")
        # "Quit Palmora" is the last of the menu's items.
        self.x11.click(menu_geometry.x + menu_geometry.width // 2,
                       menu_geometry.y + menu_geometry.height - 12)
        self.assertEqual(app.wait(timeout=10), 0, app.stderr()[-2000:])

    def test_ctrl_q_while_the_popover_is_open(self):
        app, _ = self.launch("palmora-ctrl-q")
        self.x11.key("ctrl+q")
        self.assertEqual(app.wait(timeout=10), 0, app.stderr()[-2000:])


if __name__ == "__main__":
    scenario.main()
