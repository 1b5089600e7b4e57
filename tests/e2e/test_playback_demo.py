#!/usr/bin/python3
"""Playback against the local demo station, heard at the null sink's monitor: start-up plays
the station's tone, a station that goes away and comes back is heard again without a click,
and a stream that is not there is reported once and asked for again every second or two at
first, never in a tight loop."""
# e2e-timeout: 240
# e2e-fixtures: e2e_desktop
# e2e-run-serial

import socket
import threading
import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.audio import Recorder
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation

# The loading banner's line, which the app writes whatever the stream does.
BANNER_LINE = "Animation stopped"
# Audio must reach the sink this soon after launch, and after the station's return.
STARTUP_SECONDS = 6.0
RETURN_SECONDS = 5.0
OUTAGE_SECONDS = 5.0


class CountingProxy:
    """Forwards TCP connections to a server and records each request line it passes on."""

    def __init__(self, upstream_port):
        self.upstream_port = upstream_port
        self.request_lines = []
        self._listener = socket.create_server(("127.0.0.1", 0))
        self.port = self._listener.getsockname()[1]
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                client, _ = self._listener.accept()
            except OSError:
                return
            threading.Thread(target=self._serve, args=(client,), daemon=True).start()

    def _serve(self, client):
        with client, socket.create_connection(("127.0.0.1", self.upstream_port)) as upstream:
            first = client.recv(65536)
            self.request_lines.append(first.split(b"\r\n", 1)[0].decode(errors="replace"))
            upstream.sendall(first)
            threading.Thread(target=self._pipe, args=(client, upstream), daemon=True).start()
            self._pipe(upstream, client)

    @staticmethod
    def _pipe(source, sink):
        try:
            while data := source.recv(65536):
                sink.sendall(data)
        except OSError:
            pass

    def close(self):
        self._listener.close()


def playback_lines(app):
    """The app's standard output lines, less the loading banner's."""
    return [line for line in app.stdout().splitlines() if line.strip() and line != BANNER_LINE]


class DemoStationPlayback(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        scenario.require_app_and_demo_station()
        cls.desktop = cls.enterClassContext(HeadlessDesktop(tray="trayer", notifyd=True))

    def launch(self, station, stream_url=None, name="palmora"):
        app = App(self.desktop.env, ["--stream-url", stream_url or station.stream_url,
                                     "--status-url", station.status_url], name=name)
        self.addCleanup(app.stop)
        return app.start()

    def assertTone(self, recording, start, tones):
        """The second after `start` is one of the station's tones, clearly audible."""
        stats = recording.stats(start=start + 0.2, end=start + 1.2)
        self.assertGreater(stats.rms, 0.05)
        self.assertTrue(any(abs(stats.rough_frequency - tone) <= max(15, tone * 0.05)
                            for tone in tones),
                        f"heard {stats.rough_frequency:.0f} Hz, the station played {tones}")

    def test_start_up_plays_the_station(self):
        station = self.enterContext(DemoStation(self.desktop.env, track_length=600))
        with Recorder(self.desktop.env, "start-up") as recorder:
            launched = time.monotonic()
            self.launch(station)
            heard = recorder.wait_for_sound(timeout=STARTUP_SECONDS + 5, since=launched)
            time.sleep(1.5)
        recording = recorder.recording
        onset = recording.first_sound(start=recording.offset_at(launched))
        print(f"\nfirst audio {heard - launched:.2f} s after launch")
        self.assertLessEqual(heard - launched, STARTUP_SECONDS)
        self.assertTone(recording, onset, [station.tone()])
        self.assertEqual(recording.silent_blocks(start=onset, end=recording.duration - 0.1), 0)

    def test_station_that_comes_back_is_heard_again(self):
        station = DemoStation(self.desktop.env, name="demo-station-first").start()
        with Recorder(self.desktop.env, "station-return") as recorder:
            app = self.launch(station)
            recorder.wait_for_sound(timeout=STARTUP_SECONDS + 5)
            time.sleep(2)
            port = station.port
            stopped = time.monotonic()
            station.stop()
            gap = recorder.wait_for_silence(0.5, timeout=OUTAGE_SECONDS + 5, since=stopped)
            time.sleep(max(0.0, stopped + OUTAGE_SECONDS - time.monotonic()))
            station = self.enterContext(
                DemoStation(self.desktop.env, port=port, name="demo-station-again"))
            back = station.ready_at
            heard = recorder.wait_for_sound(timeout=RETURN_SECONDS + 10, since=max(gap, back))
            time.sleep(1.5)
        print(f"\nsilent {gap - stopped:.2f} s after the station stopped; audio back "
              f"{heard - back:.2f} s after it returned")
        self.assertLess(gap, back, "the station's outage was never heard as silence")
        self.assertLessEqual(heard - back, RETURN_SECONDS,
                             f"audio came back {heard - back:.1f} s after the station did")
        recording = recorder.recording
        self.assertTone(recording, recording.offset_at(heard), [station.tone()])
        self.assertTrue(app.running())
        # One line for the outage, however many attempts it took.
        self.assertEqual(len(playback_lines(app)), 1, f"standard output: {playback_lines(app)}")

    def test_missing_stream_is_reported_once_and_retried_on_the_back_off(self):
        station = self.enterContext(DemoStation(self.desktop.env))
        proxy = CountingProxy(station.port)
        self.addCleanup(proxy.close)
        missing = f"http://127.0.0.1:{proxy.port}/no-such-station/listen"
        app = self.launch(station, stream_url=missing)
        app.wait_for_output(r"\S", timeout=10, stream="stdout")
        # The first waits are 1 to 2 s each (a 404 is what a mount answers while its source
        # reconnects), so in 8 s the stream is asked for three to nine times.
        time.sleep(8)
        lines = playback_lines(app)
        self.assertEqual(len(lines), 1, f"standard output: {lines}")
        self.assertIn("Not Found", lines[0])
        requests = proxy.request_lines
        self.assertEqual(set(requests), {"GET /no-such-station/listen HTTP/1.1"})
        self.assertGreaterEqual(len(requests), 3, requests)
        self.assertLessEqual(len(requests), 9, requests)
        self.assertTrue(app.running())


if __name__ == "__main__":
    scenario.main()
