"""The local demo station (tools/demo-station) as a scenario's stream and status source."""

import json
import time
import urllib.request

from .child import PIPE, Child, ChildError
from .proc import demo_station_binary


def split_title(status_title):
    """(title, artist) of a status title "Artist - Title", as Palmora splits it."""
    artist, _, title = status_title.partition(" - ")
    return title, artist


class DemoStation(Child):
    """palmora-demo-station on 127.0.0.1, on a free port or the one given. The binary is
    $PALMORA_DEMO_STATION (set by CTest) unless `binary` names it. Its log, artifact
    `<name>.log`, is kept across runs.

        station = DemoStation(desktop.env, track_length=600).start()

    `icy_metaint` (audio bytes between in-band titles, 0 for none) and `burst_bytes` (the
    backlog a new listener gets at once) pass to the station's options of those names.
    """

    def __init__(self, env, port=0, name="demo-station", track_length=None, binary=None,
                 icy_metaint=None, burst_bytes=None):
        binary = binary or demo_station_binary()
        if not binary:
            raise RuntimeError("PALMORA_DEMO_STATION is not set (CTest sets it)")
        args = [binary, "--port", port]
        for option, value in (("--track-length", track_length), ("--icy-metaint", icy_metaint),
                              ("--burst-bytes", burst_bytes)):
            if value is not None:
                args += [option, value]
        super().__init__(args, name, env=env, stdout=PIPE, append=True)
        self.ready_at = None
        self.base = self.station_id = self.port = None

    def wait_ready(self, timeout=10.0):
        """Returns once the station listens: it says where on its first line."""
        words = self.read_line(timeout).split()
        if words[1:3] != ["listening", "on"]:
            raise ChildError(f"the demo station did not start: {' '.join(words)}")
        self.ready_at = time.monotonic()
        self.base = words[3].rstrip("/")
        self.station_id = words[5]
        self.port = int(self.base.rsplit(":", 1)[1])

    @property
    def stream_url(self):
        return f"{self.base}/{self.station_id}/listen"

    @property
    def status_url(self):
        return f"{self.base}/stations/{self.station_id}/status"

    @property
    def app_options(self):
        """The app's command line that plays this station and polls its status."""
        return ["--stream-url", self.stream_url, "--status-url", self.status_url]

    def status(self):
        """The status document the station serves now."""
        with urllib.request.urlopen(self.status_url, timeout=5) as reply:
            return json.load(reply)

    def on_air(self):
        """(title, artist) of the track on air now."""
        return split_title(self.status()["current_track"]["title"])

    def tone(self):
        return self.status()["current_track"]["tone_hz"]

    def answers(self, status, path=None):
        """How many answers of that HTTP status the station has logged so far, to `path` (the
        status document's by default)."""
        path = path or self.status_url.split(self.base, 1)[1]
        return self.log_text().count(f"answer {status} GET {path}\n")

    def listeners(self):
        """How many times a listener has connected so far (the log is kept across runs, so
        compare with a count taken before)."""
        return self.log_text().count("listener connected")
