#!/usr/bin/python3
"""A stream that answers 404 for ten seconds, as a mount does while its source reconnects, then
plays: sound returns on the next slow retry, without a toggle."""
# e2e-timeout: 150

import unittest

from palmora_e2e import scenario
from palmora_e2e.faultstream import Refuse
from palmora_e2e.proc import demo_station_binary
from palmora_e2e.recovery import refused_then_plays


class NotFoundForAWhile(unittest.TestCase):
    def test_sound_returns_on_the_slow_retry(self):
        scenario.require_app()
        if not demo_station_binary():
            self.skipTest("the demo station is not built")
        refused_then_plays(self, Refuse(404, "Not Found"))


if __name__ == "__main__":
    scenario.main()
