#!/usr/bin/python3
"""A station whose server hangs up after every 5 s of audio, as an overloaded relay does: each
drop is mended at once, so over a minute no gap in the sound lasts 1.5 s. ./test runs it on a build
with a distribution package's linker flags, which break a signal connected across two copies of a
class: the warning Qt gives for a connection it could not make ("No such signal" for a signal
named in a string, "signal not found" for one named by its member function) fails it."""
# e2e-timeout: 150
# e2e-run-serial

import re
import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.audio import Recorder
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.faultstream import FaultyStream, Forward
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation

DROP_EVERY = 5.0
LISTEN_SECONDS = 60.0
MAX_GAP = 1.5
BLOCK_MS = 50


def silent_runs(peaks, threshold=0.001):
    """(first block, length in blocks) of each run of silent blocks."""
    runs, start = [], None
    for index, peak in enumerate(peaks + [1.0]):
        if peak < threshold:
            start = index if start is None else start
        elif start is not None:
            runs.append((start, index - start))
            start = None
    return runs


class Drops(unittest.TestCase):
    def test_each_drop_is_mended_within_a_second_and_a_half(self):
        scenario.require_app_and_demo_station()
        desktop = self.enterContext(HeadlessDesktop(tray="trayer", notifyd=False))
        station = self.enterContext(DemoStation(desktop.env, track_length=600))
        front = FaultyStream(station.port, lambda index, age: Forward(close_after=DROP_EVERY))
        self.addCleanup(front.close)

        with Recorder(desktop.env, "drops") as recorder:
            app = App(desktop.env, ["--stream-url", front.url(f"/{station.station_id}/listen"),
                                    "--status-url", station.status_url])
            app.start()
            self.addCleanup(app.stop)
            first = recorder.wait_for_sound(timeout=15)
            time.sleep(LISTEN_SECONDS)
        recording = recorder.recording
        start = recording.offset_at(first)
        peaks = recording.block_peaks(block_ms=BLOCK_MS)[int(start * 1000 // BLOCK_MS):]
        # The last half second may be cut by the recorder's end.
        peaks = peaks[:len(peaks) - 500 // BLOCK_MS]
        gaps = [length * BLOCK_MS / 1000 for _, length in silent_runs(peaks)]
        connections = front.snapshot()
        # Where a gap's time goes: from the hang-up to the next connection, and from there to
        # its first sound.
        redial = [later.opened - earlier.closed for earlier, later in
                  zip(connections, connections[1:]) if earlier.closed]
        to_sound = []
        for first_block, length in silent_runs(peaks):
            ended = recording.time_at(start + (first_block + length) * BLOCK_MS / 1000)
            opened = [c.opened for c in connections if c.opened <= ended]
            if opened:
                to_sound.append(ended - opened[-1])
        print(f"\n{len(connections)} connections in {LISTEN_SECONDS:.0f} s; gaps (s): "
              f"{', '.join(f'{gap:.2f}' for gap in gaps) or 'none'}; hang-up to next "
              f"connection (s): {', '.join(f'{d:.2f}' for d in redial)}; connection to sound "
              f"(s): {', '.join(f'{d:.2f}' for d in to_sound)}")
        self.assertTrue(app.running())
        unconnected = re.findall(r".*(?:No such signal|signal not found).*", app.log_text())
        self.assertEqual(unconnected, [], "connections Qt could not make")
        # Every drop was noticed and mended, not only the first few.
        self.assertGreaterEqual(len(connections), LISTEN_SECONDS / (2 * DROP_EVERY))
        self.assertLess(max(gaps, default=0.0), MAX_GAP, f"gaps: {gaps}")


if __name__ == "__main__":
    scenario.main()
