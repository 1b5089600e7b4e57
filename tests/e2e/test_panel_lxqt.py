#!/usr/bin/python3
"""Palmora on LXQt's panel (lxqt-panel 1.2 with its Status Notifier plugin, in the dark ambiance
theme, with no window manager), as a listener sees it: the icon is drawn in the tray at the right
end of the top panel; the popover opens by itself past the panel; a click on the icon opens it
under the icon and clear of the panel, and a second click or a click on the desktop closes it;
the wheel over the icon turns the volume; the icon's menu, as LXQt draws it, pauses and plays,
and so does a middle click; and the icon comes back when the panel crashes and starts again."""
# e2e-timeout: 90

import unittest

from palmora_e2e import scenario
from palmora_e2e.panel_checks import PanelChecks


class LxqtPanelShell(PanelChecks, unittest.TestCase):
    HOST = "lxqt"
    # lxqt-panel 1.2 passes a sideways turn as Scroll(delta, "vertical"), as it does an upward
    # one: no item can tell them apart.
    TELLS_SIDEWAYS = False


if __name__ == "__main__":
    scenario.main()
