#!/usr/bin/python3
"""Started before the network can resolve names (autostart before the Wi-Fi is up): the station's
name does not resolve at first, and a name server appears 6 s later. The tone is heard within the
back-off's next step, with no toggle.

The app and the station run in a network and mount namespace of their own (unshare -mn, which
needs root), with a resolv.conf naming a server on 127.0.0.1 that this scenario starts late. The
desktop stays outside: X, the session bus and the sound server are reached through their socket
files. When the network "comes up", the namespace also gets an address besides 127.0.0.1, as a
machine does when it joins a network: glibc answers a lookup for one address family only while
the machine has an address of that family other than 127.0.0.1, and GLib asks per family."""
# e2e-timeout: 90
# e2e-run-serial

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
DNS_AFTER = 6.0
# Attempts come 1 to 2 s apart until the waits add up to 10 s: a server up at 6 s is found by an
# attempt within 2.5 s; the rest is slack for a busy machine.
HEARD_WITHIN = 2.5 + 4.0


def inside_namespace(resolv_conf):
    """In the new namespaces: loopback up, our resolv.conf in place, the station and the app
    started, then the name server after DNS_AFTER s. Prints what it did; runs until SIGTERM."""
    from palmora_e2e.dns import OneNameDns
    from palmora_e2e.proc import App
    from palmora_e2e.station import DemoStation

    netns.enter(resolv_conf)
    env = dict(os.environ)
    station = DemoStation(env, track_length=600).start()
    base = f"http://{STATION_NAME}:{station.port}"
    app = App(env, ["--stream-url", f"{base}/{station.station_id}/listen",
                    "--status-url", f"{base}/stations/{station.station_id}/status"])
    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(True))
    try:
        print(f"tone {station.tone()}", flush=True)
        app.start()
        print(f"launched {time.monotonic()}", flush=True)
        time.sleep(DNS_AFTER)
        subprocess.run(["ip", "address", "add", "127.0.0.2/8", "dev", "lo"], check=True)
        dns = OneNameDns(STATION_NAME)
        print(f"dns {time.monotonic()}", flush=True)
        while not stopping:
            time.sleep(0.1)
        print(f"queries {dns.queries}", flush=True)
        print(f"running {app.running()}", flush=True)
    finally:
        app.stop()
        station.stop()


class NameResolution(unittest.TestCase):
    def test_heard_once_the_name_resolves(self):
        scenario.require_app_and_demo_station()
        desktop = self.enterContext(HeadlessDesktop(tray="trayer", notifyd=False))

        with Recorder(desktop.env, "name-resolution") as recorder:
            child, said = netns.start_inside(self, desktop, __file__, ("tone", "launched", "dns"),
                                             timeout=DNS_AFTER + 15)
            heard = recorder.wait_for_sound(timeout=HEARD_WITHIN + 10, since=said["launched"])
            time.sleep(1.2)
            tail = netns.tail(child)
        recording = recorder.recording
        stats = recording.stats(start=recording.offset_at(heard) + 0.1,
                                end=recording.offset_at(heard) + 1.1)
        print(f"\nname server up {said['dns'] - said['launched']:.1f} s after launch; tone heard "
              f"{heard - said['dns']:.2f} s after that; {tail.get('queries', '?')} "
              f"queries")
        self.assertEqual(tail.get("running", ""), "True", "the app kept running")
        self.assertGreater(heard, said["dns"], "heard before the name could resolve")
        self.assertLessEqual(heard - said["dns"], HEARD_WITHIN)
        self.assertLess(abs(stats.rough_frequency - said["tone"]), max(15, said["tone"] * 0.05))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == netns.INSIDE:
        inside_namespace(sys.argv[2])
    else:
        scenario.main()
