#!/usr/bin/python3
"""Sharing from the popover goes to the desktop's URL handlers: the Tweetbot link to the handler
of tweetbot: links when a Tweetbot application is installed, the web share link to the https
handler when none is. The handlers are scripts of this test that record the link they get,
registered through private XDG data and config directories the way any desktop would see them
(desktop entries plus mimeapps.list), with no desktop environment named."""
# e2e-fixtures: e2e_desktop
# e2e-timeout: 180

import os
import re
import tempfile
import textwrap
import time
import unittest
from pathlib import Path

from palmora_e2e import layout, scenario
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.util import wait_until
from palmora_e2e.webserver import ScriptedHttpServer

STATUS = {"current_track": {"title": "A+B - Rock & Roll"}}
SITE_URL = "http://palmora.example"
# "Now Playing: Rock & Roll - A+B on @palmora 🌴", encoded as the share links carry it.
SHARE_TEXT = "Now%20Playing%3A%20Rock%20%26%20Roll%20-%20A%2BB%20on%20%40palmora%20%F0%9F%8C%B4"
ENCODED_SITE = "http%3A%2F%2Fpalmora.example"
TWEETBOT_LINK = f"tweetbot:///post?text={SHARE_TEXT}%20{ENCODED_SITE}"
WEB_LINK = re.compile(r"https://(?P<host>[A-Za-z0-9.-]+(?::\d+)?)" +
                      re.escape(f"/share?text={SHARE_TEXT}&url={ENCODED_SITE}"))


class XdgSetup:
    """Private XDG directories with recording URL handlers. `env` is what the app runs with:
    nothing of the machine's own applications or defaults is visible through it."""

    def __init__(self, root):
        self.root = Path(root)
        self.data = self.root / "data"
        self.config = self.root / "config"
        for path in (self.data / "applications", self.root / "system-data" / "applications",
                     self.config, self.root / "system-config", self.root / "bin"):
            path.mkdir(parents=True)
        self.defaults = {}

    def add_handler(self, desktop_id, name, scheme):
        """Installs an application named `name` that handles `scheme`: links and makes it the
        default for them. Returns the file it records each link it gets into, one per line."""
        record = self.root / f"{desktop_id}.links"
        script = self.root / "bin" / f"record-{desktop_id}"
        script.write_text(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >> '{record}'\n")
        script.chmod(0o755)
        (self.data / "applications" / f"{desktop_id}.desktop").write_text(textwrap.dedent(f"""\
            [Desktop Entry]
            Type=Application
            Name={name}
            Exec={script} %u
            MimeType=x-scheme-handler/{scheme};
            NoDisplay=true
            """))
        self.defaults[f"x-scheme-handler/{scheme}"] = f"{desktop_id}.desktop"
        (self.config / "mimeapps.list").write_text(
            "[Default Applications]\n" +
            "".join(f"{mime}={entry}\n" for mime, entry in self.defaults.items()))
        return record

    def env(self, base):
        env = dict(base)
        env.update({
            "XDG_DATA_HOME": str(self.data),
            "XDG_DATA_DIRS": str(self.root / "system-data"),
            "XDG_CONFIG_HOME": str(self.config),
            "XDG_CONFIG_DIRS": str(self.root / "system-config"),
            # GLib finds its schemas through XDG_DATA_DIRS, which no longer leads to them.
            "GSETTINGS_SCHEMA_DIR": "/usr/share/glib-2.0/schemas",
        })
        # A browser named here would take links before the scheme handlers do.
        env.pop("BROWSER", None)
        return env


def links(record):
    return record.read_text().splitlines() if record.exists() else []


class ShareRoutes(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        scenario.require_app()
        cls.desktop = cls.enterClassContext(HeadlessDesktop(tray="trayer", notifyd=True))

    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory(prefix="palmora-share-")
        self.xdg = XdgSetup(self._tmp.name)
        self.server = ScriptedHttpServer().start()
        self.server.set_json("/status", STATUS)
        # The stream never answers: sharing needs only the status document.
        self.server.set_fault("/stream", "hang")

    def tearDown(self):
        self.server.stop()
        self._tmp.cleanup()

    def share(self, name):
        """Runs the app until the track is known, clicks the share button in the popover and
        returns once some handler recorded a link (or a timeout)."""
        args = ["--status-url", self.server.url("/status"), "--stream-url",
                self.server.url("/stream"), "--site-url", SITE_URL]
        x11 = self.desktop.x11()
        with App(self.xdg.env(self.desktop.env), args, name=name) as app:
            self.server.wait_for_requests("/status", timeout=15)
            popover = wait_until(lambda: x11.popover(app.pid), timeout=15,
                                 what="the popover to show")
            time.sleep(0.5)  # the status answer is on its way to the labels
            x11.screenshot(f"{name}-before-share", window=popover)
            x11.click(*layout.share_button(x11.geometry(popover)))
            try:
                wait_until(lambda: any(links(r) for r in self.xdg.root.glob("*.links")),
                           timeout=15, what="a handler to receive a link")
            finally:
                x11.screenshot(f"{name}-after-share")
            time.sleep(1)  # a second, wrong link would arrive about as fast as the first
            self.assertTrue(app.running(), app.stderr()[-2000:])

    def test_tweetbot_installed_gets_the_tweetbot_link(self):
        tweetbot = self.xdg.add_handler("tweetbot", "Tweetbot", "tweetbot")
        web = self.xdg.add_handler("web-recorder", "Web Recorder", "https")
        self.share("share-tweetbot")
        self.assertEqual(links(tweetbot), [TWEETBOT_LINK])
        self.assertEqual(links(web), [])

    def test_without_tweetbot_the_web_page_gets_the_link(self):
        web = self.xdg.add_handler("web-recorder", "Web Recorder", "https")
        self.share("share-web")
        received = links(web)
        self.assertEqual(len(received), 1, received)
        match = WEB_LINK.fullmatch(received[0])
        self.assertIsNotNone(match, f"{received[0]!r} is not the web share link")
        expected_host = os.environ.get("PALMORA_SHARE_HOST")
        if expected_host:
            self.assertEqual(match["host"], expected_host)


if __name__ == "__main__":
    scenario.main()
