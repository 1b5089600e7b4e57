#!/usr/bin/python3
"""Network and sleep, from a NetworkManager and a logind of our own on a private system bus:
when the network is back after an outage, the stream's pending retry comes within a second
instead of at the end of its back-off; before sleep the stream stops (the sink falls silent), and on waking
it restarts at once on a fresh connection, with sound following. The listener's wish to play
("Playing" on the desktop's media controls) never changes."""
# e2e-timeout: 270

import socket
import threading
import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.audio import Recorder
from palmora_e2e.dbus import BusClient
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.station import DemoStation
from palmora_e2e.system_bus import FakeSystemServices, SystemBus
from palmora_e2e.util import wait_until

MPRIS_NAME = "org.mpris.MediaPlayer2.palmora"
MPRIS_PATH = "/org/mpris/MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
NM_DISCONNECTED = 20
NM_CONNECTED_GLOBAL = 70
SOUND_TIMEOUT = 15.0
# Attempts closer together than this are one attempt (the stream source retries by itself).
SAME_ATTEMPT = 0.5
# A gap this long means the back-off's step has reached 5 s: steps only grow during an outage, and
# a wait is at least half its step, so the next attempt would come 2 s later at the earliest.
LONG_GAP = 5.0
BACKOFF_AT_LEAST = LONG_GAP / 2 - SAME_ATTEMPT
# How soon the reaction must come: on waking at once; on the network's return at a random moment
# within a second (so that a city's listeners do not all reconnect in the same instant).
AT_ONCE = 1.0
NETWORK_BACK_WITHIN = 1.5
# How long a sleeping app must stay silent.
ASLEEP_SECONDS = 3.0


class GatedProxy:
    """Forwards connections to the station while open; while closed it cuts the connections it
    carries and drops each new one at once, as a network that is down. Notes when each
    connection came."""

    def __init__(self, upstream_port):
        self.upstream_port = upstream_port
        self.arrivals = []  # (monotonic time, forwarded)
        self.open = True
        self._live = []
        self._lock = threading.Lock()
        self._listener = socket.create_server(("127.0.0.1", 0))
        self.port = self._listener.getsockname()[1]
        threading.Thread(target=self._accept, daemon=True).start()

    def close_gate(self):
        with self._lock:
            self.open = False
            live, self._live = self._live, []
        for connection in live:
            try:
                connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def open_gate(self):
        with self._lock:
            self.open = True

    def attempts(self, since=0.0):
        """Start times of the connection attempts after `since`, bursts counted once."""
        with self._lock:
            times = [t for t, _ in self.arrivals if t >= since]
        starts = []
        for index, when in enumerate(times):
            if index == 0 or when - times[index - 1] > SAME_ATTEMPT:
                starts.append(when)
        return starts

    def forwarded_since(self, since):
        with self._lock:
            return [t for t, forwarded in self.arrivals if forwarded and t >= since]

    def _accept(self):
        while True:
            try:
                client, _ = self._listener.accept()
            except OSError:
                return
            with self._lock:
                forwarded = self.open
                self.arrivals.append((time.monotonic(), forwarded))
                if forwarded:
                    self._live.append(client)
            if not forwarded:
                client.close()
                continue
            threading.Thread(target=self._serve, args=(client,), daemon=True).start()

    def _serve(self, client):
        try:
            upstream = socket.create_connection(("127.0.0.1", self.upstream_port))
        except OSError:
            client.close()
            return
        with self._lock:
            self._live.append(upstream)
        threading.Thread(target=self._pipe, args=(client, upstream), daemon=True).start()
        self._pipe(upstream, client)

    @staticmethod
    def _pipe(source, sink):
        try:
            while data := source.recv(65536):
                sink.sendall(data)
        except OSError:
            pass
        try:
            sink.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        # Each socket is the source of exactly one direction, which closes it.
        source.close()

    def close(self):
        self._listener.close()


class NetworkAndSleep(unittest.TestCase):
    def setUp(self):
        scenario.require_app_and_demo_station()
        self.desktop = self.enterContext(HeadlessDesktop(tray="trayer", notifyd=False))
        self.system_bus = self.enterContext(SystemBus())
        self.services = self.enterContext(FakeSystemServices(
            self.system_bus, name=f"fake-system-{self._testMethodName}"))
        self.bus = BusClient(self.desktop.bus_address)
        self.addCleanup(self.bus.close)

    def launch(self, station, stream_url=None):
        app = App(self.desktop.env, ["--stream-url", stream_url or station.stream_url,
                                     "--status-url", station.status_url],
                  name=f"palmora-{self._testMethodName}", extra_env=self.system_bus.env)
        self.addCleanup(app.stop)
        app.start()
        self.bus.wait_for_name(MPRIS_NAME, timeout=15)
        return app

    def status(self):
        return self.bus.get_property(MPRIS_NAME, MPRIS_PATH, PLAYER, "PlaybackStatus")

    def test_network_back_retries_at_once(self):
        station = self.enterContext(
            DemoStation(self.desktop.env, name="station-network", track_length=600))
        proxy = GatedProxy(station.port)
        self.addCleanup(proxy.close)
        with Recorder(self.desktop.env, "network") as recorder:
            app = self.launch(station, f"http://127.0.0.1:{proxy.port}/{station.station_id}/listen")
            recorder.wait_for_sound(timeout=SOUND_TIMEOUT)

            # The outage: the stream drops and every retry fails, until the back-off has grown.
            down_at = time.monotonic()
            proxy.close_gate()
            self.services.network(NM_DISCONNECTED)

            def long_wait_pending():
                starts = proxy.attempts(since=down_at)
                gaps = [b - a for a, b in zip(starts, starts[1:])]
                return gaps and gaps[-1] >= LONG_GAP and starts[-1]
            last_attempt = wait_until(long_wait_pending, timeout=70, interval=0.05,
                                      what="the retry back-off to reach 5 s")
            print(f"\nretries during the outage at "
                  f"{[round(t - down_at, 1) for t in proxy.attempts(since=down_at)]} s")

            proxy.open_gate()
            online_at = time.monotonic()
            self.services.network(NM_CONNECTED_GLOBAL)
            wait_until(lambda: proxy.forwarded_since(online_at), timeout=NETWORK_BACK_WITHIN,
                       interval=0.02, what="a connection soon after the network's return")
            connected = proxy.forwarded_since(online_at)[0] - online_at
            heard = recorder.wait_for_sound(timeout=SOUND_TIMEOUT, since=online_at)
        print(f"connection {connected:.2f} s and sound {heard - online_at:.2f} s after the "
              f"network came back; the back-off would have waited until "
              f"{last_attempt + BACKOFF_AT_LEAST - online_at:.1f} s or later")
        # Without the network's word the next attempt could not have come so soon.
        self.assertLess(online_at, last_attempt + BACKOFF_AT_LEAST - NETWORK_BACK_WITHIN)
        self.assertEqual(self.status(), "Playing")
        self.assertTrue(app.running())

    def test_sleep_stops_the_stream_and_waking_restarts_it(self):
        station = self.enterContext(
            DemoStation(self.desktop.env, name="station-sleep", track_length=600))
        with Recorder(self.desktop.env, "sleep") as recorder:
            app = self.launch(station)
            recorder.wait_for_sound(timeout=SOUND_TIMEOUT)
            before = station.listeners()

            asleep_at = time.monotonic()
            self.services.sleep()
            silent = recorder.wait_for_silence(0.5, timeout=5, since=asleep_at)
            time.sleep(ASLEEP_SECONDS)
            with self.assertRaises(AssertionError, msg="sound while asleep"):
                recorder.wait_for_sound(timeout=0, since=silent + 0.5)
            self.assertEqual(station.listeners(), before, "a reconnection while asleep")
            self.assertEqual(self.status(), "Playing")

            woke_at = time.monotonic()
            self.services.wake()
            wait_until(lambda: station.listeners() > before, timeout=AT_ONCE, interval=0.02,
                       what="a new request to the station within a second of waking")
            connected = time.monotonic() - woke_at
            heard = recorder.wait_for_sound(timeout=SOUND_TIMEOUT, since=woke_at)
        print(f"\nsilent {silent - asleep_at:.2f} s after PrepareForSleep(true); new request "
              f"{connected:.2f} s and sound {heard - woke_at:.2f} s after waking")
        self.assertEqual(station.listeners(), before + 1)
        self.assertEqual(self.status(), "Playing")
        self.assertTrue(app.running())


if __name__ == "__main__":
    scenario.main()
