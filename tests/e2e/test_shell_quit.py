#!/usr/bin/python3
"""Quitting: "Quit Palmora" in the settings menu (opened with a click on the cog, the item
clicked), and Ctrl+Q while the popover has the keyboard, each end the process with status 0."""

import unittest

from palmora_e2e import scenario
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until
from palmora_e2e.x11 import settle

# Where the settings button sits in the popover: the top-right corner inside the 14 px margin.
SETTINGS_FROM_TOP_RIGHT = (14 + 10, 14 + 10)


def app_windows(x11, app):
    """The app's mapped top-level windows other than the tray icon, as {wid: Geometry}."""
    found = {}
    for wid in x11.search(pid=app.pid, visible=True):
        geometry = x11.geometry(wid)
        if geometry and geometry.width >= 60 and geometry.height >= 40:
            found[wid] = geometry
    return found


class Quit(unittest.TestCase):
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

    def launch(self, name):
        app = App(self.desktop.env, ["--stream-url", self.station.stream_url,
                                     "--status-url", self.station.status_url], name=name).start()
        self.addCleanup(app.stop)
        self.x11.wait_for_tray_icon(wm_class="palmora")
        windows = wait_until(lambda: app_windows(self.x11, app), timeout=10,
                             what="the popover to open by itself")
        (popover, geometry), = windows.items()
        settle(0.3)
        return app, popover, geometry

    def test_quit_palmora_from_the_settings_menu(self):
        app, popover, geometry = self.launch("palmora-menu")
        dx, dy = SETTINGS_FROM_TOP_RIGHT
        self.x11.click(geometry.x + geometry.width - dx, geometry.y + dy)
        menus = wait_until(lambda: {w: g for w, g in app_windows(self.x11, app).items()
                                    if w != popover}, timeout=5, what="the settings menu")
        (menu, menu_geometry), = menus.items()
        settle(0.3)
        self.x11.screenshot("settings-menu")
        # "Quit Palmora" is the last of the menu's items.
        self.x11.click(menu_geometry.x + menu_geometry.width // 2,
                       menu_geometry.y + menu_geometry.height - 12)
        self.assertEqual(app.wait(timeout=10), 0, app.stderr()[-2000:])

    def test_ctrl_q_while_the_popover_is_open(self):
        app, popover, _ = self.launch("palmora-ctrl-q")
        self.x11.key("ctrl+q")
        self.assertEqual(app.wait(timeout=10), 0, app.stderr()[-2000:])


if __name__ == "__main__":
    scenario.main()
