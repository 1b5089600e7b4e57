#!/usr/bin/python3
"""The demo station's in-band titles beside a real Icecast 2 server fed by ffmpeg, whose song is
set to the title the station has on air: both send the same metadata block for it, and GStreamer's
HTTP source and title reader report the same title from both."""

import contextlib
import os
import shutil
import socket
import time
import unittest
import urllib.parse

import gi

gi.require_version("Gst", "1.0")
from gi.repository import Gst  # noqa: E402

from palmora_e2e.icecast import Icecast  # noqa: E402
from palmora_e2e.station import DemoStation  # noqa: E402

MOUNT = "/palmora.mp3"
MP3 = ["-c:a", "libmp3lame", "-b:a", "128k", "-content_type", "audio/mpeg", "-f", "mp3"]
# Long enough that the station's title stays while both are read.
TRACK_SECONDS = 600


def title_block(url, title, timeout=15):
    """Asks `url` for in-band titles and returns the first metadata block (its length byte, text
    and padding) that carries `title`."""
    parts = urllib.parse.urlsplit(url)
    wanted = f"StreamTitle='{title}';".encode()
    deadline = time.monotonic() + timeout
    with socket.create_connection((parts.hostname, parts.port), timeout=timeout) as connection:
        connection.sendall(f"GET {parts.path} HTTP/1.0\r\nIcy-MetaData: 1\r\n\r\n".encode())
        data = b""
        while b"\r\n\r\n" not in data:
            data += connection.recv(4096)
        head, data = data.split(b"\r\n\r\n", 1)
        metaint = next(int(line.split(b":", 1)[1]) for line in head.split(b"\r\n")
                       if line.lower().startswith(b"icy-metaint:"))
        while time.monotonic() < deadline:
            while len(data) > metaint:
                end = metaint + 1 + 16 * data[metaint]
                if len(data) < end:
                    break
                block, data = data[metaint:end], data[end:]
                if block[1:].startswith(wanted):
                    return block
            data += connection.recv(65536)
    raise AssertionError(f"{url} sent no block with {title!r}")


def titles_read(url, title, timeout=15):
    """The titles GStreamer reports from `url` until it reports `title`."""
    pipeline = Gst.parse_launch(
        f"souphttpsrc iradio-mode=true location={url} ! icydemux ! fakesink")
    bus = pipeline.get_bus()
    pipeline.set_state(Gst.State.PLAYING)
    titles = []
    deadline = time.monotonic() + timeout
    try:
        while time.monotonic() < deadline and title not in titles:
            message = bus.timed_pop_filtered(200 * Gst.MSECOND,
                                             Gst.MessageType.TAG | Gst.MessageType.ERROR)
            if not message:
                continue
            if message.type == Gst.MessageType.ERROR:
                raise AssertionError(f"{url}: {message.parse_error()[0].message}")
            found, text = message.parse_tag().get_string(Gst.TAG_TITLE)
            if found:
                titles.append(text)
    finally:
        pipeline.set_state(Gst.State.NULL)
    return titles


class TitlesBesideIcecast(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for tool in ("icecast2", "ffmpeg"):
            if not shutil.which(tool):
                raise unittest.SkipTest(f"{tool} is not installed")
        Gst.init(None)
        cls._cleanup = contextlib.ExitStack()
        try:
            env = dict(os.environ)
            cls.station = cls._cleanup.enter_context(DemoStation(env, track_length=TRACK_SECONDS))
            cls.title = cls.station.status()["current_track"]["title"]
            cls.icecast = cls._cleanup.enter_context(Icecast(env))
            cls.icecast.feed(MOUNT, 440, MP3)
            cls.icecast.wait_for_mounts([MOUNT])
            cls.icecast.set_song(MOUNT, cls.title)
        except BaseException:
            cls._cleanup.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls._cleanup.close()

    def test_same_block(self):
        self.assertEqual(title_block(self.station.stream_url, self.title),
                         title_block(self.icecast.url(MOUNT), self.title))

    def test_same_title_in_gstreamer(self):
        self.assertEqual(titles_read(self.station.stream_url, self.title)[-1:], [self.title])
        self.assertEqual(titles_read(self.icecast.url(MOUNT), self.title)[-1:], [self.title])


if __name__ == "__main__":
    unittest.main()
