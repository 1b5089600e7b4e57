"""The local demo station (tools/demo-station) as a scenario's stream and status source."""

import json
import subprocess
import time
import urllib.request

from . import pids
from .proc import demo_station_binary
from .util import artifact_path


class DemoStation:
    """palmora-demo-station on 127.0.0.1, on a free port or the one given. The binary is
    $PALMORA_DEMO_STATION (set by CTest) unless `binary` names it."""

    def __init__(self, env, port=0, name="demo-station", track_length=None, binary=None):
        binary = binary or demo_station_binary()
        if not binary:
            raise RuntimeError("PALMORA_DEMO_STATION is not set (CTest sets it)")
        args = [binary, "--port", str(port)]
        if track_length:
            args += ["--track-length", str(track_length)]
        self.log = open(artifact_path(f"{name}.log"), "ab")
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=self.log, env=env, text=True)
        self.started = pids.start_time(self.process.pid)
        words = self.process.stdout.readline().split()
        if words[1:3] != ["listening", "on"]:
            self.stop()
            raise RuntimeError(f"the demo station did not start: {' '.join(words)}")
        self.ready_at = time.monotonic()
        self.base = words[3].rstrip("/")
        self.station_id = words[5]
        self.port = int(self.base.rsplit(":", 1)[1])

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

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

    def stop(self):
        pids.terminate(self.process.pid, self.started, child=self.process)
        self.process.stdout.close()
        self.log.close()
