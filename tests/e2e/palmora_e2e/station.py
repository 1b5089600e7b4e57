"""The local demo station (tools/demo-station) as a scenario's stream and status source."""

import json
import time
import urllib.request

from .child import PIPE, Child, ChildError
from .proc import demo_station_binary


class DemoStation(Child):
    """palmora-demo-station on 127.0.0.1, on a free port or the one given. The binary is
    $PALMORA_DEMO_STATION (set by CTest) unless `binary` names it. Its log, artifact
    `<name>.log`, is kept across runs.

        station = DemoStation(desktop.env, track_length=600).start()
    """

    def __init__(self, env, port=0, name="demo-station", track_length=None, binary=None):
        binary = binary or demo_station_binary()
        if not binary:
            raise RuntimeError("PALMORA_DEMO_STATION is not set (CTest sets it)")
        args = [binary, "--port", port]
        if track_length:
            args += ["--track-length", track_length]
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

    def status(self):
        """The status document the station serves now."""
        with urllib.request.urlopen(self.status_url, timeout=5) as reply:
            return json.load(reply)

    def tone(self):
        return self.status()["current_track"]["tone_hz"]

    def listeners(self):
        """How many times a listener has connected so far (the log is kept across runs, so
        compare with a count taken before)."""
        return self.log_text().count("listener connected")
