"""The check shared by the scenarios where the stream is refused for a while and then plays: the
app keeps trying on its back-off (the first retries within seconds, never two closer than a
second), says so in one line, and is heard soon after the station answers with audio again,
without any toggle."""

import time

from .audio import Recorder
from .desktop import HeadlessDesktop
from .faultstream import FaultyStream, Forward
from .proc import App
from .station import DemoStation

# Banner output, written whatever the stream does.
BANNER_LINE = "Animation stopped"
# The shortest wait of the back-off: half its first step of 2 s.
SHORTEST_WAIT = 1.0
# Slack for a busy machine: a retry's start-up and the first audio reaching the sink.
MARGIN = 10.0


def refused_then_plays(test, refusal, refuse_seconds, silence_at_most):
    """Runs the app against a stream that answers `refusal` (a faultstream.Refuse) for
    `refuse_seconds`, then plays; asserts on `test` (a unittest.TestCase) that sound is heard
    within `silence_at_most` seconds of the refusals' end."""
    desktop = HeadlessDesktop(tray="trayer", notifyd=False).start()
    test.addCleanup(desktop.stop)
    station = DemoStation(desktop.env, track_length=600).start()
    test.addCleanup(station.stop)
    front = FaultyStream(station.port,
                         lambda index, age: refusal if age < refuse_seconds else Forward())
    test.addCleanup(front.close)

    with Recorder(desktop.env, "refused") as recorder:
        app = App(desktop.env, ["--stream-url", front.url(f"/{station.station_id}/listen"),
                                "--status-url", station.status_url])
        app.start()
        test.addCleanup(app.stop)
        heard = recorder.wait_for_sound(timeout=refuse_seconds + silence_at_most + MARGIN)
        time.sleep(1.0)
    ended = front.started + refuse_seconds
    connections = front.snapshot()
    refused = [c for c in connections if c.action == refusal]
    played = [c for c in connections if isinstance(c.action, Forward)]
    gaps = [later.opened - earlier.opened for earlier, later in zip(connections, connections[1:])]
    lines = [line for line in app.stdout().splitlines() if line.strip() and line != BANNER_LINE]
    print(f"\n{len(refused)} refused connection(s), at "
          f"{[round(c.opened - front.started, 1) for c in refused]} s; audio "
          f"{heard - ended:.2f} s after the refusals ended; output {lines}")
    test.assertTrue(app.running())
    test.assertTrue(refused, "the stream was refused at first")
    test.assertEqual(len(played), 1, [c.request_line for c in connections])
    test.assertGreaterEqual(min(gaps), SHORTEST_WAIT - 0.1, f"never a tight loop: {gaps}")
    test.assertLessEqual(heard - ended, silence_at_most)
    test.assertGreater(heard, played[0].opened)
    test.assertEqual(len(lines), 1, f"one line for the outage: {lines}")
