#!/usr/bin/python3
"""The station's name moves to a new address while it plays (a DNS fail-over, a new CDN node):
its old server goes down, first closing connections unanswered, then refusing them, and two
seconds after it went down the name resolves to 127.0.0.2. Palmora looks the name up again at
each reconnection and is heard from the new address within 15 s of the move, with no toggle.

As in the name-resolution scenario, the app, the station and a name server run in a network and
mount namespace of their own (unshare -mn, which needs root), with a resolv.conf naming the
server on 127.0.0.1; the desktop stays outside. Both addresses are fronts on the same port in
front of the one station."""
# e2e-timeout: 120
# e2e-run-serial: its figure is a time to sound again

import os
import signal
import subprocess
import sys
import time
import unittest

from palmora_e2e import netns, scenario
from palmora_e2e.audio import Recorder
from palmora_e2e.desktop import HeadlessDesktop

STATION_NAME = "radio.palmora.test"
OLD, NEW = "127.0.0.1", "127.0.0.2"
DOWN_AFTER = 8.0  # seconds of playing before the old server goes down
MOVED_AFTER = 2.0  # the name moves this long after it went down
HANGS_UP_FOR = 4.0  # from going down; then the old address refuses
HEARD_WITHIN = 15.0
WATCHED_FOR = HEARD_WITHIN + 5.0


def inside_namespace(resolv_conf):
    """In the new namespaces: the name server, the station behind a front at each address, and
    the app; the old server down after DOWN_AFTER s and the name moved MOVED_AFTER s later. Prints what it did; runs until SIGTERM."""
    from palmora_e2e.dns import OneNameDns
    from palmora_e2e.faultstream import FaultyStream, Forward, HangUp
    from palmora_e2e.proc import App
    from palmora_e2e.station import DemoStation

    netns.enter(resolv_conf)
    # An address besides 127.0.0.1, so that glibc answers GLib's per-family lookups.
    subprocess.run(["ip", "address", "add", f"{NEW}/8", "dev", "lo"], check=True)
    env = dict(os.environ)
    dns = OneNameDns(STATION_NAME, address=OLD)
    station = DemoStation(env, track_length=600).start()
    down = []

    def old_policy(_index, _age):
        return HangUp() if down else Forward()

    old = FaultyStream(station.port, old_policy, host=OLD)
    new = FaultyStream(station.port, lambda _index, _age: Forward(), host=NEW, port=old.port)
    base = f"http://{STATION_NAME}:{old.port}"
    app = App(env, ["--stream-url", f"{base}/{station.station_id}/listen",
                    "--status-url", f"http://{OLD}:{station.port}/stations/"
                                    f"{station.station_id}/status"])
    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(True))
    try:
        print(f"tone {station.tone()}", flush=True)
        app.start()
        print(f"launched {time.monotonic()}", flush=True)
        time.sleep(DOWN_AFTER)
        # The old server goes down: what it was sending stops, new connections are closed
        # unanswered, and then nothing listens there.
        down.append(time.monotonic())
        old.stop_forwarding()
        print(f"down {down[0]}", flush=True)
        time.sleep(MOVED_AFTER)
        dns.address = NEW
        moved = time.monotonic()
        print(f"moved {moved}", flush=True)
        time.sleep(max(0.0, down[0] + HANGS_UP_FOR - time.monotonic()))
        old.close()
        while not stopping:
            time.sleep(0.1)
        after = [c for c in old.snapshot() if c.opened >= down[0]]
        reached = [c.opened for c in new.snapshot()]
        print(f"reached {reached[0] if reached else 'none'}", flush=True)
        print(f"old {len(after)}", flush=True)
        print(f"queries {dns.queries}", flush=True)
        print(f"running {app.running()}", flush=True)
    finally:
        app.stop()
        new.close()
        old.close()
        station.stop()


class NameMoves(unittest.TestCase):
    def test_heard_from_the_new_address(self):
        scenario.require_app_and_demo_station()
        desktop = self.enterContext(HeadlessDesktop(tray="trayer", notifyd=False))

        with Recorder(desktop.env, "name-moves") as recorder:
            child, said = netns.start_inside(self, desktop, __file__,
                                             ("tone", "launched", "down", "moved"),
                                             timeout=DOWN_AFTER + 15)
            time.sleep(max(0.0, said["moved"] + WATCHED_FOR - time.monotonic()))
            tail = netns.tail(child)
        recording = recorder.recording
        moved_at = recording.offset_at(said["moved"])
        down_at = recording.offset_at(said["down"])
        before = recording.stats(start=down_at - 3.0, end=down_at - 0.5)
        # Heard again: the end of the last silence after the move, or the move itself when the
        # sound never stopped.
        silences = [s for s in recording.silences(start=moved_at) if s[1] >= 0.2]
        ends = [offset + length for offset, length in silences]
        heard_again = max(ends, default=moved_at)
        end = recording.offset_at(said["moved"] + WATCHED_FOR)
        reached = tail.get("reached", "none")
        print(f"\nthe old server went down {said['down'] - said['launched']:.1f} s after launch "
              f"and the name moved {said['moved'] - said['down']:.1f} s later; "
              f"the new address was reached "
              f"{float(reached) - said['moved']:.2f} s after the move"
              if reached != "none" else "\nthe new address was never reached")
        print(f"heard again {heard_again - moved_at:.2f} s after the move; silences after it: "
              f"{[(round(o - moved_at, 2), l) for o, l in silences]}; "
              f"{tail.get('old', '?')} connections to the old address once down, "
              f"{tail.get('queries', '?')} name queries")
        self.assertEqual(tail.get("running", ""), "True", "the app kept running")
        self.assertFalse(before.silent, "the station was not heard before its server went down")
        self.assertNotEqual(reached, "none", "the new address was never tried")
        self.assertLessEqual(heard_again - moved_at, HEARD_WITHIN)
        after = recording.stats(start=max(heard_again, end - 4.0), end=end)
        self.assertFalse(after.silent, "silent at the end")
        self.assertLess(abs(after.rough_frequency - said["tone"]), max(15, said["tone"] * 0.05))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == netns.INSIDE:
        inside_namespace(sys.argv[2])
    else:
        scenario.main()
