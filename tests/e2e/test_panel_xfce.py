#!/usr/bin/python3
"""Palmora on Xfce's panel (xfce4-panel 4.18 with its notification area, xfwm4), as a listener
sees it: the icon is drawn in the tray at the right end of the top panel; the popover opens by
itself past the panel; a click on the icon opens it under the icon and clear of the panel, and a
second click or a click on the desktop closes it; the wheel over the icon turns the volume; the
icon's menu, as Xfce draws it, pauses and plays, and so does a middle click; the icon comes back
when the panel crashes and starts again; and with the panel moved to the bottom, the popover
opens above it."""
# e2e-timeout: 120

import unittest

from palmora_e2e import scenario
from palmora_e2e.panel_checks import PanelChecks
from palmora_e2e.util import wait_until


class XfcePanelShell(PanelChecks, unittest.TestCase):
    HOST = "xfce"

    def test_9_bottom_panel_opens_above_it(self):
        top = self.panel_geometry()
        offset = (self.icon.x - top.x, self.icon.y - top.y)
        self.panel.move("bottom")
        panel = wait_until(lambda: (lambda g: g if g.y > top.y else None)(self.panel_geometry()),
                           timeout=5, what="the panel to move to the bottom")
        icon = type(self.icon)(panel.x + offset[0], panel.y + offset[1], self.icon.width,
                               self.icon.height)
        wid = self.click_open(icon, "a click on the icon on the bottom panel")
        geometry = self.x11.geometry(wid)
        print(f"\npopover for a click on {icon} at {geometry}, panel at {panel}")
        self.x11.screenshot("popover-at-the-icon-on-xfce-bottom")
        self.assert_at_the_icon(geometry, icon, panel)
        self.close_with_escape(wid)


if __name__ == "__main__":
    scenario.main()
