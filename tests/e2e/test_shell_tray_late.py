#!/usr/bin/python3
"""The tray whenever it comes: Palmora started on a desktop without a tray host shows its icon
once a host starts later, and its popover opens by itself once, a second after the icon; a host
that crashes and starts again gets the icon back. On the XEmbed path with trayer, and on the
StatusNotifierItem path with a watcher that registers late and later restarts."""
# e2e-timeout: 180

import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.dbus import StatusNotifierWatcher
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation
from palmora_e2e.tray import Trayer
from palmora_e2e.util import wait_until

# How long the desktop runs without a tray host before one starts.
HOST_LATE = 3.0
# How long to watch that the automatic show does not come a second time.
WATCH = 3.0
POINTER = (900, 300)


class LateTray(unittest.TestCase):
    def setUp(self):
        scenario.require_app()
        self.desktop = self.enterContext(HeadlessDesktop(tray=None, notifyd=False))
        self.station = self.enterContext(
            DemoStation(self.desktop.env, name=f"station-{self._testMethodName}"))
        self.x11 = self.desktop.x11()
        self.x11.move_mouse(*POINTER)

    def launch(self):
        app = self.enterContext(App(self.desktop.env, self.station.app_options,
                                    name=f"palmora-{self._testMethodName}"))
        time.sleep(HOST_LATE)
        self.assertTrue(app.running(), app.stderr()[-2000:])
        self.assertEqual(self.x11.search(pid=app.pid, visible=True), [],
                         "something showed before there was a tray")
        return app

    def assert_shows_by_itself_once(self, app, host_started):
        """The automatic show: a second after the icon, which comes after the host started."""
        popover = wait_until(lambda: self.x11.popover(app.pid), timeout=10, interval=0.02,
                             what="the popover to open by itself")
        shown_after = time.monotonic() - host_started
        print(f"\npopover {shown_after:.2f} s after the tray host started")
        self.assertGreaterEqual(shown_after, 0.95)
        self.x11.key("Escape")
        self.x11.wait_unmapped(popover, timeout=5)
        time.sleep(WATCH)
        self.assertIsNone(self.x11.popover(app.pid), "the automatic show came again")

    def test_xembed_tray_that_starts_late_and_restarts(self):
        app = self.launch()
        host_started = time.monotonic()
        tray = self.enterContext(Trayer(self.desktop.env, name="trayer-first"))
        icon = self.x11.wait_for_tray_icon(wm_class="palmora", timeout=10)
        self.assertGreaterEqual(min(icon.geometry.width, icon.geometry.height), 16)
        self.assert_shows_by_itself_once(app, host_started)

        # The panel crashes and comes back.
        tray.kill()
        wait_until(lambda: self.x11.tray_host() is None, timeout=5, what="the tray to go")
        self.enterContext(Trayer(self.desktop.env, name="trayer-again"))
        self.x11.wait_for_tray_icon(wm_class="palmora", timeout=10)
        self.x11.screenshot("icon-back-in-the-restarted-tray")
        time.sleep(WATCH)
        self.assertIsNone(self.x11.popover(app.pid), "the restart brought an automatic show")
        self.assertTrue(app.running())

    def test_status_notifier_watcher_that_registers_late_and_restarts(self):
        app = self.launch()
        host_started = time.monotonic()
        watcher = self.enterContext(
            StatusNotifierWatcher(self.desktop.env, name="sni-watcher-first"))
        service, _ = watcher.wait_for_item(timeout=10)
        self.assertTrue(service)
        self.assertEqual(self.x11.tray_icons(), [])
        self.assert_shows_by_itself_once(app, host_started)

        watcher.stop()
        again = self.enterContext(StatusNotifierWatcher(self.desktop.env, name="sni-watcher-again"))
        again.wait_for_item(timeout=10)
        self.assertTrue(app.running())


if __name__ == "__main__":
    scenario.main()
