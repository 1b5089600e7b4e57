#!/usr/bin/python3
"""Palmora on KDE Plasma 5.27 on X11 (plasmashell's panel along the bottom with its system tray,
kwin_x11, kded5), as a listener sees it: the icon is drawn in the system tray at the right end of
the panel; the popover opens by itself past the panel; a click on the icon opens it above the
icon and clear of the panel, and a second click or a click on the desktop closes it; the wheel
over the icon turns the volume; the icon's menu, as Plasma draws it, pauses and plays, and so
does a middle click; and the icon comes back when plasmashell crashes and starts again (kded5's
watcher keeps the item)."""
# e2e-timeout: 180
# e2e-run-serial: its desktop takes some 460 MB, and the CPU of several light ones to start

import unittest

from palmora_e2e import scenario
from palmora_e2e.panel_checks import PanelChecks


class PlasmaPanelShell(PanelChecks, unittest.TestCase):
    HOST = "plasma"


if __name__ == "__main__":
    scenario.main()
