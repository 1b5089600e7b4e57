#!/usr/bin/python3
"""Smoke scenario of the end-to-end harness itself: each component of the headless desktop
answers, the probes see what they should, and nothing started here outlives the run."""
# e2e-run-serial: the recorder must place a tone it hears within a quarter second of its start

import os
import signal
import subprocess
import tempfile
import time
import unittest
import urllib.error
import urllib.request
from pathlib import Path
from unittest import mock

from palmora_e2e import pids, scenario
from palmora_e2e.audio import RATE, Recorder
from palmora_e2e.child import READY_FD, Child, ChildError
from palmora_e2e.dbus import (NOTIFICATIONS_NAME, NOTIFICATIONS_PATH, WATCHER_NAME, WATCHER_PATH,
                              BusClient, NotificationRecorder, StatusNotifierWatcher)
from palmora_e2e.desktop import NULL_SINK, STATE_VARIABLE, HeadlessDesktop
from palmora_e2e.proc import App, run_to_exit
from palmora_e2e.util import Timeout, artifacts_dir, wait_until
from palmora_e2e.webserver import ScriptedHttpServer

HERE = Path(__file__).resolve().parent


def play_tone(desktop, frequency, seconds):
    """Plays a sine into the default sink with pacat; returns the monotonic start time."""
    tone = artifacts_dir() / f"tone-{frequency}.raw"
    subprocess.run(["sox", "-n", "-t", "raw", "-r", str(RATE), "-e", "signed", "-b", "16",
                    "-c", "2", str(tone), "synth", str(seconds), "sine", str(frequency),
                    "vol", "0.5"], check=True)
    started = time.monotonic()
    desktop.run(["pacat", "--format=s16le", f"--rate={RATE}", "--channels=2",
                 "--latency-msec=20", str(tone)], check=True, timeout=seconds + 10)
    return started


class FullDesktop(unittest.TestCase):
    """A desktop with tray host and notification daemon."""

    @classmethod
    def setUpClass(cls):
        cls.desktop = HeadlessDesktop(tray="trayer", notifyd=True).start()
        print(f"\ndesktop up in {cls.desktop.startup_seconds:.2f} s on {cls.desktop.display}")

    @classmethod
    def tearDownClass(cls):
        started = {name: (process.pid, process.started)
                   for name, process in cls.desktop.processes.items()}
        run_dir = cls.desktop.run_dir
        cls.desktop.stop()
        left = [name for name, (pid, st) in started.items() if pids.is_alive(pid, st)]
        assert not left, f"still running after stop: {left}"
        assert not run_dir.exists(), f"run dir left behind: {run_dir}"
        # The display number is free again: a scenario running beside this one may take it at
        # once, so only a lock naming our X server would be left behind.
        lock = Path(f"/tmp/.X{cls.desktop.display[1:]}-lock")
        try:
            holder = int(lock.read_text().strip())
        except (OSError, ValueError):
            holder = None
        assert holder != started["xvfb"][0], f"{lock} left behind"

    def test_display_answers_with_the_screen_size(self):
        out = self.desktop.run(["xdotool", "getdisplaygeometry"], capture_output=True,
                               text=True, check=True).stdout
        self.assertEqual(out.split(), ["1280", "800"])

    def test_tray_host_is_mapped_at_the_top_right(self):
        x11 = self.desktop.x11()
        host = x11.tray_host()
        self.assertIsNotNone(host)
        self.assertTrue(x11.is_mapped(host))
        geometry = x11.geometry(host)
        self.assertEqual((geometry.y, geometry.x + geometry.width), (0, 1280))
        self.assertEqual(x11.tray_icons(), [])

    def test_screenshot_is_saved_as_artifact(self):
        path = self.desktop.x11().screenshot("harness-root")
        size = subprocess.run(["identify", "-format", "%wx%h", str(path)], capture_output=True,
                              text=True, check=True).stdout
        self.assertEqual(size, "1280x800")

    def test_bus_answers_and_notification_daemon_owns_its_name(self):
        with self.desktop.bus() as bus:
            self.assertIn("org.freedesktop.DBus", bus.names())
            self.assertTrue(bus.has_owner(NOTIFICATIONS_NAME))
            name, *_ = bus.call(NOTIFICATIONS_NAME, NOTIFICATIONS_PATH, NOTIFICATIONS_NAME,
                                "GetServerInformation")
            self.assertEqual(name, "dunst")

    def test_null_sink_is_the_default(self):
        out = self.desktop.run(["pactl", "info"], capture_output=True, text=True,
                               check=True).stdout
        self.assertIn(f"Default Sink: {NULL_SINK}", out)

    def test_outputs_go_and_come_back_as_they_were(self):
        def sinks():
            return self.desktop.run(["pactl", "list", "short", "sinks"], capture_output=True,
                                    text=True, check=True).stdout
        self.desktop.remove_outputs()
        self.assertEqual(sinks().strip(), "")
        self.desktop.restore_outputs()
        self.assertIn(NULL_SINK, sinks())
        self.test_null_sink_is_the_default()
        tone = artifacts_dir() / "tone-outputs.raw"
        subprocess.run(["sox", "-n", "-t", "raw", "-r", str(RATE), "-e", "signed", "-b", "16",
                        "-c", "2", str(tone), "synth", "3", "sine", "440"], check=True)
        with Child(["pacat", "--format=s16le", f"--rate={RATE}", "--channels=2", str(tone)],
                   "harness-pacat", env=self.desktop.env):
            streams = wait_until(self.desktop.streams_into_null_sink, timeout=5,
                                 what="pacat's stream in the null sink")
        self.assertEqual(streams, ["pacat"])

    def test_recording_hears_silence_then_a_tone_when_it_plays(self):
        with Recorder(self.desktop.env, "harness-tone") as recorder:
            time.sleep(0.5)
            played_at = play_tone(self.desktop, 440, 1)
            recorder.wait_for_sound(timeout=5)
            recorder.wait_for_silence(0.3, timeout=5, since=played_at + 1)
        recording = recorder.recording
        self.assertTrue(recording.stats(end=0.4).silent)
        onset = recording.first_sound()
        self.assertIsNotNone(onset)
        # Arrival timing maps the onset back to when pacat started, within a few chunks.
        self.assertAlmostEqual(recording.time_at(onset), played_at, delta=0.25)
        tone = recording.stats(start=onset + 0.1, end=onset + 0.9)
        self.assertAlmostEqual(tone.rough_frequency, 440, delta=20)
        self.assertAlmostEqual(tone.rms, 0.5 / 2 ** 0.5, delta=0.05)
        blocks = len(recording.block_peaks())
        loud = blocks - recording.silent_blocks()
        self.assertAlmostEqual(loud, 20, delta=2)


class BareDesktop(unittest.TestCase):
    """A desktop without tray host and notification daemon, where the test's own stand-ins
    take those names."""

    @classmethod
    def setUpClass(cls):
        cls.desktop = HeadlessDesktop(tray=None, notifyd=False).start()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.stop()

    def test_no_tray_host_and_no_notification_daemon(self):
        self.assertEqual(set(self.desktop.processes), {"xvfb", "dbus", "pulseaudio"})
        self.assertIsNone(self.desktop.x11().tray_host())
        with self.desktop.bus() as bus:
            self.assertFalse(bus.has_owner(NOTIFICATIONS_NAME))

    def test_notification_recorder_records_calls_and_counts_ids(self):
        with NotificationRecorder(self.desktop.env, capabilities=["body"]) as recorder, \
                self.desktop.bus() as bus:
            self.assertEqual(bus.call(NOTIFICATIONS_NAME, NOTIFICATIONS_PATH, NOTIFICATIONS_NAME,
                                      "GetCapabilities"), ["body"])
            notify = ("palmora", 0, "palmora", "Now playing", "Artist - Song", [],
                      {"urgency": 1}, 5000)
            first = bus.call(NOTIFICATIONS_NAME, NOTIFICATIONS_PATH, NOTIFICATIONS_NAME, "Notify",
                             *notify, signature="susssasa{sv}i")
            second = bus.call(NOTIFICATIONS_NAME, NOTIFICATIONS_PATH, NOTIFICATIONS_NAME,
                              "Notify", *notify, signature="susssasa{sv}i")
            replaced = bus.call(NOTIFICATIONS_NAME, NOTIFICATIONS_PATH, NOTIFICATIONS_NAME,
                                "Notify", "palmora", first, "", "Again", "", [], {}, -1,
                                signature="susssasa{sv}i")
            self.assertEqual((first, second, replaced), (1, 2, 1))
            bus.call(NOTIFICATIONS_NAME, NOTIFICATIONS_PATH, NOTIFICATIONS_NAME,
                     "CloseNotification", 2, signature="u")
            calls = recorder.wait_for_notifications(3)
            self.assertEqual(calls[0]["summary"], "Now playing")
            self.assertEqual(calls[0]["body"], "Artist - Song")
            self.assertEqual(calls[0]["hints"], {"urgency": 1})
            self.assertEqual(calls[0]["expire_timeout"], 5000)
            self.assertEqual(recorder.wait_for_events("close")[0]["id"], 2)
        self.assertFalse(recorder.running())

    def test_watcher_registers_items_and_drops_them_with_their_owner(self):
        with StatusNotifierWatcher(self.desktop.env) as watcher:
            with BusClient(self.desktop.bus_address) as item_owner:
                # Qt's dynamic interface sees only properties that introspection lists.
                xml = item_owner.introspect(WATCHER_NAME, WATCHER_PATH)
                self.assertIn('name="IsStatusNotifierHostRegistered"', xml)
                self.assertTrue(item_owner.get_property(
                    WATCHER_NAME, WATCHER_PATH, WATCHER_NAME, "IsStatusNotifierHostRegistered"))
                item_owner.call(WATCHER_NAME, WATCHER_PATH, WATCHER_NAME,
                                "RegisterStatusNotifierItem", "/StatusNotifierItem")
                self.assertEqual(watcher.wait_for_item(),
                                 (item_owner.unique_name, "/StatusNotifierItem"))
            watcher.wait_for_events("item-unregistered")
            self.assertEqual(watcher.items(), [])


class FixtureCommandLine(unittest.TestCase):
    """The `start`/`stop` commands CTest fixtures use, in a throwaway state dir, and the
    desktops that scenarios under the fixture get."""

    def test_start_writes_state_joins_alike_desktops_and_stop_ends_everything(self):
        env = dict(os.environ, PYTHONPATH=str(HERE))
        command = ["/usr/bin/python3", "-m", "palmora_e2e.desktop"]
        with tempfile.TemporaryDirectory() as state:
            subprocess.run(command + ["start", "--state", state, "--no-notifyd"], env=env,
                           check=True, timeout=30, capture_output=True)
            entries = [line.split() for line in Path(state, "pids").read_text().splitlines()]
            self.assertEqual([e[0] for e in entries], ["xvfb", "dbus", "pulseaudio", "trayer"])
            with mock.patch.dict(os.environ, {STATE_VARIABLE: state}):
                shared = HeadlessDesktop(tray="trayer", notifyd=False).start()
                other = HeadlessDesktop(tray="trayer", notifyd=True).start()
            other.stop()
            self.assertEqual((shared.shared, other.shared), (True, False))
            self.assertNotEqual(other.display, shared.display)
            self.assertTrue(shared.x11().tray_host())
            out = shared.run(["pactl", "list", "short", "sinks"], capture_output=True, text=True,
                             check=True).stdout
            self.assertIn(NULL_SINK, out)
            shared.stop()
            self.assertEqual([e[0] for e in entries if not pids.is_alive(int(e[1]), int(e[2]))],
                             [], "a joined desktop is left running")
            subprocess.run(command + ["stop", "--state", state], env=env, check=True, timeout=30,
                           capture_output=True)
            left = [e[0] for e in entries if pids.is_alive(int(e[1]), int(e[2]))]
            self.assertEqual(left, [])
            self.assertFalse(shared.run_dir.exists())


class ChildProcesses(unittest.TestCase):
    """The one way the harness runs a program: readiness, a stop that ends only its own
    process, and failures that say what the program said."""

    def test_exit_while_starting_fails_at_once_with_the_log(self):
        child = Child(["sh", "-c", "echo no display here >&2; exit 3"], "harness-broken",
                      ready=lambda: False)
        began = time.monotonic()
        with self.assertRaises(ChildError) as error:
            child.start(timeout=10)
        self.assertLess(time.monotonic() - began, 5)
        self.assertIn("no display here", str(error.exception))
        self.assertEqual(child.returncode, 3)

    def test_ready_line_on_a_descriptor_of_its_own(self):
        with Child(["sh", "-c", f"echo :42 >&{READY_FD}; exec sleep 60"], "harness-fd") as child:
            self.assertEqual(child.read_line(timeout=5), ":42")
            self.assertTrue(child.running())
        self.assertEqual(child.returncode, -signal.SIGTERM)
        with Child(["sh", "-c", f": {READY_FD}; exec sleep 60"], "harness-silent") as child, \
                self.assertRaises(ChildError):
            child.read_line(timeout=0.3)

    def test_stop_kills_what_ignores_sigterm_and_kill_is_a_crash(self):
        stubborn = Child(["sh", "-c", "trap '' TERM; echo up; exec sleep 60"], "harness-stubborn")
        stubborn.ready = lambda: "up" in stubborn.log_text()
        stubborn.start()
        self.assertEqual(stubborn.stop(grace=0.3), -signal.SIGKILL)
        crashing = Child(["sleep", "60"], "harness-crash").start()
        self.assertEqual(crashing.kill(), -signal.SIGKILL)
        self.assertFalse(pids.is_alive(crashing.pid, crashing.started))


class AppAndServer(unittest.TestCase):
    """Process and HTTP helpers, with the shell standing in for the app."""

    def test_app_output_exit_status_and_stop(self):
        env = dict(os.environ)
        finished = run_to_exit(env, ["-c", "echo out; echo err >&2; exit 3"], binary="/bin/sh",
                               name="harness-exit")
        self.assertEqual((finished.returncode, finished.stdout(), finished.stderr()),
                         (3, "out\n", "err\n"))
        with App(env, ["-c", "echo ready >&2; exec sleep 60"], binary="/bin/sh",
                 name="harness-long") as app:
            app.wait_for_output("^ready$")
            with self.assertRaises(Timeout):
                app.wait(timeout=0.2)
            pid = app.pid
        self.assertLess(app.returncode, 0)
        self.assertFalse(pids.is_alive(pid))

    def test_scripted_responses_and_faults(self):
        with ScriptedHttpServer(huge_size=1 << 20) as server:
            server.set_json("/status", {"title": "A - B"})
            server.set_fault("/error", "500")
            server.set_fault("/huge", "huge")
            server.set_fault("/hang", "hang")
            with urllib.request.urlopen(server.url("/status"), timeout=5) as reply:
                self.assertEqual(reply.read(), b'{"title": "A - B"}')
            with self.assertRaises(urllib.error.HTTPError) as error:
                urllib.request.urlopen(server.url("/error"), timeout=5)
            self.assertEqual(error.exception.code, 500)
            with urllib.request.urlopen(server.url("/huge"), timeout=5) as reply:
                self.assertEqual(len(reply.read()), 1 << 20)
            with self.assertRaises(OSError):
                urllib.request.urlopen(server.url("/hang"), timeout=0.3)
            self.assertEqual(len(server.wait_for_requests("/status")), 1)
            self.assertEqual(server.url("/")[:17], "http://127.0.0.1:")


if __name__ == "__main__":
    scenario.main()
