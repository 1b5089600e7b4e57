"""Recording what the sound server plays into the null sink, and analysing it.

The recorder runs parec on the null sink's monitor and notes when each chunk arrives, so a
sample's position maps back to time.monotonic(), the clock a scenario reads when it clicks.
Analysis uses sox's `stat` for level and rough frequency, and plain Python over the raw
samples for silence in 50 ms blocks.
"""

import array
import os
import re
import signal
import subprocess
import threading
import time
from dataclasses import dataclass

from .child import PIPE, Child
from .desktop import NULL_SINK
from .util import Startable, Timeout, artifact_path

RATE = 44100
CHANNELS = 2
FRAME_BYTES = 2 * CHANNELS
BYTE_RATE = RATE * FRAME_BYTES
# Peak below this fraction of full scale counts as silence (about -60 dBFS): decoders and
# resamplers leave a little noise where the source was silent.
SILENCE_PEAK = 0.001
FULL_SCALE = 32768


@dataclass(frozen=True)
class Stats:
    """sox `stat` of one channel: amplitudes are fractions of full scale."""

    length: float
    rms: float
    max_amplitude: float
    rough_frequency: float  # None when the channel is silent

    @property
    def silent(self):
        return self.max_amplitude < SILENCE_PEAK


class Recorder(Startable):
    """Records the null sink's monitor to artifact `<name>.raw` (s16le, 44100 Hz, stereo).

        with Recorder(desktop.env, "playback") as recorder:
            ... click play ...
            recorder.wait_for_sound(timeout=10)
        recording = recorder.recording
    """

    def __init__(self, env, name="recording", source=f"{NULL_SINK}.monitor"):
        self.env = env
        self.path = artifact_path(f"{name}.raw")
        self.source = source
        self.recording = None
        self._process = Child(["parec", "-d", source, "--format=s16le", f"--rate={RATE}",
                               f"--channels={CHANNELS}", "--latency-msec=20", "--raw"],
                              f"{name}-parec", env=env, stdout=PIPE, ready=self._has_data)
        self._thread = None
        self._lock = threading.Lock()
        self._chunks = []  # (arrival monotonic, end byte offset, peak of either channel)
        self._started_at = None

    def _has_data(self):
        with self._lock:
            return bool(self._chunks)

    def start(self, timeout=5.0):
        """Starts parec and returns once audio data flows (parec may be silent for a while
        after connecting), so whatever happens next is recorded."""
        self._started_at = time.monotonic()
        self._process.spawn()
        self._thread = threading.Thread(target=self._read, daemon=True)
        self._thread.start()
        try:
            self._process.wait_ready(timeout)
        except BaseException:
            self.stop()
            raise
        return self

    def stop(self):
        """Stops recording; returns the Recording (also kept as .recording)."""
        if self._thread is None:
            return self.recording
        # The reader takes what parec wrote before it ended; only then is its pipe closed.
        self._process.signal(signal.SIGTERM)
        self._thread.join(timeout=3)
        self._process.stop()
        self._thread.join(timeout=3)
        self._thread = None
        with self._lock:
            chunks = list(self._chunks)
        self.recording = Recording(self.path, chunks, self._started_at)
        return self.recording

    def _read(self):
        fd = self._process.stdout_pipe.fileno()
        total, pending = 0, b""
        with open(self.path, "wb") as out:
            while True:
                data = os.read(fd, 65536)
                if not data:
                    break
                now = time.monotonic()
                out.write(data)
                total += len(data)
                pending += data
                usable = len(pending) - len(pending) % 2
                samples = array.array("h", pending[:usable])
                pending = pending[usable:]
                peak = max(max(samples, default=0), -min(samples, default=0)) / FULL_SCALE
                with self._lock:
                    self._chunks.append((now, total, peak))

    # -- live queries ------------------------------------------------------------------------

    def _wait_for(self, found, timeout, what):
        deadline = time.monotonic() + timeout
        while True:
            with self._lock:
                chunks = list(self._chunks)
            result = found(chunks)
            if result is not None:
                return result
            if time.monotonic() >= deadline:
                raise Timeout(f"timed out after {timeout:g} s waiting for {what}")
            time.sleep(0.02)

    def wait_for_sound(self, timeout=10.0, since=None, threshold=SILENCE_PEAK):
        """Waits until a chunk louder than `threshold` arrives (after monotonic time `since`,
        if given); returns its arrival time."""
        def found(chunks):
            return next((t for t, _, peak in chunks
                         if peak >= threshold and (since is None or t >= since)), None)
        return self._wait_for(found, timeout, "sound at the null sink")

    def wait_for_silence(self, duration=0.5, timeout=10.0, since=None, threshold=SILENCE_PEAK):
        """Waits until `duration` seconds of audio in a row (after `since`) are silent; returns
        the arrival time of the first silent chunk of that run."""
        def found(chunks):
            run_start, run_bytes, prev_end = None, 0, 0
            for t, end, peak in chunks:
                size, prev_end = end - prev_end, end
                if since is not None and t < since:
                    continue
                if peak >= threshold:
                    run_start, run_bytes = None, 0
                    continue
                run_start = t if run_start is None else run_start
                run_bytes += size
                if run_bytes >= duration * BYTE_RATE:
                    return run_start
            return None
        return self._wait_for(found, timeout, f"{duration:g} s of silence at the null sink")


class Recording:
    """A finished recording: the raw file plus when its chunks arrived."""

    def __init__(self, path, chunks, started_at):
        self.path = path
        self.started_at = started_at
        self._chunks = [(t, end) for t, end, _ in chunks]
        self._channels = {}  # channel -> its samples, read from the file once

    @property
    def duration(self):
        return self._chunks[-1][1] / BYTE_RATE if self._chunks else 0.0

    def time_at(self, offset):
        """time.monotonic() at which the sample `offset` seconds into the recording played."""
        byte = offset * BYTE_RATE
        for arrival, end in self._chunks:
            if end >= byte:
                return arrival - (end - byte) / BYTE_RATE
        return None

    def offset_at(self, when):
        """Seconds into the recording of the sample that played at monotonic time `when`."""
        for arrival, end in self._chunks:
            if arrival >= when:
                return max(0.0, (end - (arrival - when) * BYTE_RATE) / BYTE_RATE)
        return self.duration

    def stats(self, channel=1, start=None, end=None):
        """sox `stat` of one channel (1 = left), optionally of [start, end) seconds only."""
        return sox_stat(self.path, channel, start, end)

    def block_peaks(self, channel=1, block_ms=50):
        """Peak amplitude (fraction of full scale) of each `block_ms` block of one channel."""
        samples = self._samples(channel)
        size = RATE * block_ms // 1000
        peaks = []
        for first in range(0, len(samples) - size + 1, size):
            block = samples[first:first + size]
            peaks.append(max(max(block), -min(block)) / FULL_SCALE)
        return peaks

    def silent_blocks(self, channel=1, block_ms=50, threshold=SILENCE_PEAK, start=None,
                      end=None):
        """How many whole `block_ms` blocks in [start, end) seconds are silent."""
        peaks = self._window(self.block_peaks(channel, block_ms), block_ms, start, end)
        return sum(1 for peak in peaks if peak < threshold)

    def silences(self, channel=1, block_ms=50, threshold=SILENCE_PEAK, start=None, end=None):
        """The silent stretches in [start, end) seconds, as (offset, length) in seconds, to the
        block; a stretch that runs to `end` is counted up to there."""
        peaks = self._window(self.block_peaks(channel, block_ms), block_ms, start, end)
        first = 0.0 if start is None else int(start * 1000 // block_ms) * block_ms / 1000
        stretches, run_from = [], None
        for index, peak in enumerate(peaks + [1.0]):
            if peak < threshold and run_from is None:
                run_from = index
            elif peak >= threshold and run_from is not None:
                stretches.append((first + run_from * block_ms / 1000,
                                  (index - run_from) * block_ms / 1000))
                run_from = None
        return stretches

    def first_sound(self, channel=1, block_ms=50, threshold=SILENCE_PEAK, start=None):
        """Offset in seconds of the first non-silent block (at or after `start`), or None."""
        peaks = self.block_peaks(channel, block_ms)
        first = 0 if start is None else int(start * 1000 // block_ms)
        for index in range(first, len(peaks)):
            if peaks[index] >= threshold:
                return index * block_ms / 1000
        return None

    def onset(self, channel=1, threshold=SILENCE_PEAK, start=None):
        """Offset in seconds of the first sample at or above `threshold` (at or after `start`),
        or None: to the sample, where first_sound() is to the block."""
        samples = self._samples(channel)
        limit = threshold * FULL_SCALE
        first = 0 if start is None else int(start * RATE)
        for index in range(first, len(samples)):
            if abs(samples[index]) >= limit:
                return index / RATE
        return None

    def _samples(self, channel):
        if channel not in self._channels:
            self._channels[channel] = read_channel(self.path, channel)
        return self._channels[channel]

    @staticmethod
    def _window(peaks, block_ms, start, end):
        first = 0 if start is None else int(start * 1000 // block_ms)
        last = len(peaks) if end is None else int(end * 1000 // block_ms)
        return peaks[first:last]


def read_channel(path, channel=1):
    """The samples of one channel (1 = left) of a raw s16le stereo file, as array('h')."""
    data = path.read_bytes() if hasattr(path, "read_bytes") else open(path, "rb").read()
    samples = array.array("h", data[:len(data) - len(data) % FRAME_BYTES])
    return samples[channel - 1::CHANNELS]


def sox_stat(path, channel=1, start=None, end=None):
    """Runs `sox ... remix <channel> [trim] stat` on a raw recording; returns Stats."""
    args = ["sox", "-t", "raw", "-r", str(RATE), "-e", "signed", "-b", "16",
            "-c", str(CHANNELS), str(path), "-n", "remix", str(channel)]
    if start is not None or end is not None:
        args += ["trim", f"{start or 0:.3f}"]
        if end is not None:
            args.append(f"={end:.3f}")
    args.append("stat")
    result = subprocess.run(args, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"sox failed: {result.stderr}")

    def field(label):
        match = re.search(rf"^{label}:\s+(-?[\d.]+)", result.stderr, re.M)
        return float(match.group(1)) if match else 0.0

    rms = field(r"RMS\s+amplitude")
    return Stats(length=field(r"Length \(seconds\)"), rms=rms,
                 max_amplitude=max(field(r"Maximum amplitude"), -field(r"Minimum amplitude")),
                 rough_frequency=field(r"Rough\s+frequency") if rms > 0 else None)
