#!/usr/bin/python3
"""Palmora on sway 1.7 with waybar, headless, as a listener uses it with a mouse and a keyboard
(the compositor's own virtual devices). Palmora runs on sway's XWayland, its icon in waybar's
tray at the right end of the bar:
- waybar's watcher lists the item, and waybar draws the colour icon;
- the popover opens by itself at launch in the top right corner, past the bar, over the icon
  (waybar's clicks give no screen position, so that corner is the best evidence there is);
- a click on the icon opens it there; a second click closes it; Escape closes it too;
- a click elsewhere closes it, and goes no further: on the desktop, on the bar away from the
  icon, on a Wayland client's window (weston-terminal) and on another X client's (xev); once it
  is closed, a click on that window reaches it; while it is shown, the desktop beside it looks
  as it does without it;
- the wheel over the icon turns MPRIS Volume, 5 % a notch;
- a right click opens waybar's own menu of the item, whose first item (Pause: waybar activates
  on a click, so the menu offers no Show Palmora) pauses, and then plays;
- waybar crashing and starting again brings the icon back.
XWayland tells no X client of clicks on Wayland surfaces: what the clicks beside the popover land
on is Palmora's click catcher, a see-through X window over the screen while the popover shows."""
# e2e-timeout: 150
# e2e-run-serial: a compositor and its panel, clicks timed as a person's

import time
import unittest

from palmora_e2e import scenario
from palmora_e2e.child import Child
from palmora_e2e.panels_wayland import KEY_ESC, LEFT, RIGHT
from palmora_e2e.real_panel import RealPanel
from palmora_e2e.util import wait_until

# Longer than a double click: the next click is a click of its own.
BETWEEN_CLICKS = 0.6


class OnSway(RealPanel, unittest.TestCase):
    HOST = "sway"
    PROGRAMS = ("sway", "waybar", "grim", "swaymsg", "xhost", "weston-terminal", "xev")
    TERMINAL_TITLE = "Wayland Terminal"

    def click_icon(self, button=LEFT):
        icon = self.icon()
        self.host.click(icon.x + icon.width // 2, icon.y + icon.height // 2, button)
        time.sleep(BETWEEN_CLICKS)
        return icon

    def open_popover(self):
        self.click_icon()
        return self.wait_popover("a click on the icon to open the popover")

    def close_with_escape(self):
        self.host.key(KEY_ESC)
        self.wait_no_popover("Escape to close the popover")

    def test_1_icon_registered_and_drawn(self):
        self.check_icon_registered_and_drawn()

    def test_2_opens_by_itself_past_the_bar(self):
        self.check_opens_by_itself()
        self.close_with_escape()

    def test_3_click_opens_at_the_icon_and_a_second_closes(self):
        icon = self.click_icon()
        popover = self.wait_popover("a click on the icon to open the popover")
        print(f"\npopover at {popover} for the icon at {icon}")
        self.assert_at_the_icon(popover, icon)
        self.host.screenshot("popover-at-the-icon")
        self.click_icon()
        self.wait_no_popover("a second click on the icon to close the popover")

    def test_4_click_elsewhere_closes(self):
        self.check_click_closes((400, 500), "the desktop", see_through=True)
        self.check_click_closes((200, self.panel.height // 2), "the bar away from the icon")
        env = {**self.desktop.env, "WAYLAND_DISPLAY": self.host.wayland_display}
        self.enterContext(Child(["weston-terminal"], "weston-terminal", env=env))
        window = wait_until(lambda: self.host.window_rect(self.TERMINAL_TITLE), timeout=10,
                            what="weston-terminal's window")
        self.check_click_closes(window.centre, "weston-terminal's window")
        self.check_x_client_click_closes()

    def test_5_wheel_turns_the_volume(self):
        self.check_wheel_turns_the_volume(self.icon())

    def test_6_menu_pauses_and_plays(self):
        for item, wanted in (("Pause", "Paused"), ("Play", "Playing")):
            self.click_icon(RIGHT)
            self.click_menu_item(item, f"menu-to-{wanted.lower()}")
            wait_until(lambda: self.status() == wanted, timeout=5,
                       what=f"the menu's {item} to make it {wanted}")
        self.assertIsNone(self.popover())

    def test_7_panel_restart_brings_the_icon_back(self):
        self.check_panel_restart()


if __name__ == "__main__":
    scenario.main()
