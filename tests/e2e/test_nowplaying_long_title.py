#!/usr/bin/python3
"""A station that sends a 2,000-character title: the popover stays within the screen, and every
one of its buttons can still be clicked (share, play/pause, shop, settings)."""
# e2e-timeout: 120

import tempfile
import textwrap
import time
import unittest
from pathlib import Path

from palmora_e2e import layout, scenario
from palmora_e2e.dbus import BusClient
from palmora_e2e.desktop import SCREEN, HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.util import wait_until
from palmora_e2e.webserver import ScriptedHttpServer

MPRIS_NAME = "org.mpris.MediaPlayer2.palmora"
MPRIS_PATH = "/org/mpris/MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
WORDS = "a very long title that goes on and on "
LONG_TITLE = (WORDS * (2000 // len(WORDS) + 1))[:2000]
STORE_URL = "https://shop.palmora.example/"


def link_recorder(root):
    """Private XDG directories in which one script handles http and https links, recording each
    into a file; returns (environment overrides, that file)."""
    root = Path(root)
    applications = root / "data" / "applications"
    applications.mkdir(parents=True)
    (root / "config").mkdir()
    (root / "system-data").mkdir()
    record = root / "links"
    script = root / "record-link"
    script.write_text(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >> '{record}'\n")
    script.chmod(0o755)
    (applications / "links.desktop").write_text(textwrap.dedent(f"""\
        [Desktop Entry]
        Type=Application
        Name=Link Recorder
        Exec={script} %u
        MimeType=x-scheme-handler/http;x-scheme-handler/https;
        NoDisplay=true
        """))
    (root / "config" / "mimeapps.list").write_text(
        "[Default Applications]\nx-scheme-handler/http=links.desktop\n"
        "x-scheme-handler/https=links.desktop\n")
    overrides = {"XDG_DATA_HOME": str(root / "data"), "XDG_DATA_DIRS": str(root / "system-data"),
                 "XDG_CONFIG_HOME": str(root / "config"),
                 "XDG_CONFIG_DIRS": str(root / "config"),
                 "GSETTINGS_SCHEMA_DIR": "/usr/share/glib-2.0/schemas", "BROWSER": ""}
    return overrides, record


class LongTitle(unittest.TestCase):
    def test_popover_fits_and_every_button_works(self):
        scenario.require_app()
        desktop = self.enterContext(HeadlessDesktop(tray="trayer", notifyd=False))
        server = self.enterContext(ScriptedHttpServer())
        server.set_json("/status", {"current_track": {"title": f"Long Artist - {LONG_TITLE}"}})
        folder = tempfile.TemporaryDirectory(prefix="palmora-long-")
        self.addCleanup(folder.cleanup)
        overrides, record = link_recorder(folder.name)
        bus = BusClient(desktop.bus_address)
        self.addCleanup(bus.close)
        x11 = desktop.x11()

        app = App(desktop.env, ["--stream-url", server.url("/no-stream"),
                                "--status-url", server.url("/status"),
                                "--store-url", STORE_URL], extra_env=overrides)
        app.start()
        self.addCleanup(app.stop)
        bus.wait_for_name(MPRIS_NAME, timeout=15)
        wait_until(lambda: bus.get_property(MPRIS_NAME, MPRIS_PATH, PLAYER, "Metadata").get(
            "xesam:title") == LONG_TITLE, timeout=15, what="the long title")
        width, height = (int(v) for v in SCREEN.split("x")[:2])

        def open_popover(name):
            wid = x11.popover(app.pid)
            if wid is None:
                # A click on the icon just after the popover closed elsewhere counts as the click
                # that closed it, so the next one comes after that window.
                time.sleep(0.4)
                icon = x11.wait_for_tray_icon(timeout=5)
                x11.click(*icon.geometry.centre)
                wid = wait_until(lambda: x11.popover(app.pid), timeout=5, what="the popover")
            time.sleep(0.5)  # laid out with the long title
            geometry = x11.geometry(wid)
            x11.screenshot(name)
            self.assertGreaterEqual(geometry.x, 0, geometry)
            self.assertGreaterEqual(geometry.y, 0, geometry)
            self.assertLessEqual(geometry.x + geometry.width, width, geometry)
            self.assertLessEqual(geometry.y + geometry.height, height, geometry)
            return geometry

        def links():
            return record.read_text().splitlines() if record.exists() else []

        # Share: a link for the web share page, and the popover closes.
        wait_until(lambda: x11.popover(app.pid), timeout=10, what="the popover to show itself")
        x11.click(*layout.share_button(open_popover("share")))
        wait_until(lambda: links(), timeout=10, what="the share link")
        wait_until(lambda: x11.popover(app.pid) is None, timeout=5, what="the popover to close")
        self.assertIn("share", links()[0])

        # Shop: the bottom row's last button, against the right margin.
        geometry = open_popover("shop")
        x, y = layout.share_button(geometry)
        x11.click(geometry.x + geometry.width - (x - geometry.x), y)
        wait_until(lambda: len(links()) == 2, timeout=10, what="the shop link")
        self.assertEqual(links()[1], STORE_URL)

        # Play/pause: the middle of the bottom row.
        geometry = open_popover("play-pause")
        x11.click(geometry.x + geometry.width // 2, y)
        wait_until(lambda: bus.get_property(MPRIS_NAME, MPRIS_PATH, PLAYER,
                                            "PlaybackStatus") == "Paused",
                   timeout=5, what="the pause")

        # Settings: its menu opens, a window of the app's own beside the popover.
        geometry = open_popover("settings")
        before = set(x11.search(app.pid, visible=True))
        x11.click(*layout.settings_button(geometry))
        menu = wait_until(lambda: set(x11.search(app.pid, visible=True)) - before, timeout=5,
                          what="the settings menu")
        x11.screenshot("settings-menu")
        x11.key("Escape")
        print(f"\npopover {geometry}; {len(links())} links; menu windows {sorted(menu)}")
        self.assertTrue(app.running())


if __name__ == "__main__":
    scenario.main()
