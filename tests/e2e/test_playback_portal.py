#!/usr/bin/python3
"""A hotel network's login portal answers the stream address with an HTML page (200, text/html)
for ten seconds, then lets the stream through: sound returns within 8 s of that, without a
toggle."""
# e2e-timeout: 150

import unittest

from palmora_e2e import scenario
from palmora_e2e.faultstream import PORTAL
from palmora_e2e.recovery import refused_then_plays


class PortalPageForAWhile(unittest.TestCase):
    def test_sound_returns_soon_after_the_portal(self):
        scenario.require_app_and_demo_station()
        refused_then_plays(self, PORTAL, refuse_seconds=10.0, silence_at_most=8.0)


if __name__ == "__main__":
    scenario.main()
