"""The check shared by the scenarios where the stream is refused for a while and then plays: the
app keeps trying on its slow schedule (once a minute, not in a tight loop), says so in one line,
and is heard once the station answers with audio again, without any toggle."""

import time

from .audio import Recorder
from .desktop import HeadlessDesktop
from .faultstream import FaultyStream, Forward
from .proc import App
from .station import DemoStation

# Banner output, written whatever the stream does.
BANNER_LINE = "Animation stopped"
# A failure a retry rarely mends soon is tried again after this long.
SLOW_RETRY = 60.0
# Slack for a busy machine: a retry's start-up and the first audio reaching the sink.
MARGIN = 10.0


def refused_then_plays(test, refusal, refuse_seconds=10.0):
    """Runs the app against a stream that answers `refusal` (a faultstream.Refuse) for
    `refuse_seconds`, then plays; asserts on `test` (a unittest.TestCase)."""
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
        heard = recorder.wait_for_sound(timeout=SLOW_RETRY + refuse_seconds + MARGIN)
        time.sleep(1.0)
    connections = front.snapshot()
    refused = [c for c in connections if c.action == refusal]
    played = [c for c in connections if isinstance(c.action, Forward)]
    lines = [line for line in app.stdout().splitlines() if line.strip() and line != BANNER_LINE]
    print(f"\n{len(refused)} refused connection(s), then audio {heard - refused[0].opened:.1f} s "
          f"after the first; output {lines}")
    test.assertTrue(app.running())
    test.assertEqual(len(refused), 1, "the refusal is retried on the slow schedule, not sooner")
    test.assertEqual(len(played), 1, [c.request_line for c in connections])
    waited = played[0].opened - refused[0].opened
    test.assertGreaterEqual(waited, SLOW_RETRY - 1.0)
    test.assertLessEqual(heard - refused[0].opened, SLOW_RETRY + MARGIN)
    test.assertGreater(heard, played[0].opened)
    test.assertEqual(len(lines), 1, f"one line for the outage: {lines}")
