#!/usr/bin/python3
"""A stream that answers 404 for a while, as a mount does while its source reconnects, then
plays: after a 404 of 3 s sound returns within 4 s of its end, after one of 20 s within 10 s,
without a toggle."""
# e2e-timeout: 150

import unittest

from palmora_e2e import scenario
from palmora_e2e.faultstream import Refuse
from palmora_e2e.recovery import refused_then_plays

NOT_FOUND = Refuse(404, "Not Found")


class NotFoundForAWhile(unittest.TestCase):
    def setUp(self):
        scenario.require_app_and_demo_station()

    def test_a_source_reconnecting_costs_seconds(self):
        refused_then_plays(self, NOT_FOUND, refuse_seconds=3.0, silence_at_most=4.0)

    def test_twenty_seconds_of_not_found(self):
        refused_then_plays(self, NOT_FOUND, refuse_seconds=20.0, silence_at_most=10.0)


if __name__ == "__main__":
    scenario.main()
