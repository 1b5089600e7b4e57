#!/usr/bin/python3
"""Palmora on GNOME Shell 43 (Wayland, headless) with the AppIndicator extension, as a listener
uses it with a mouse (a remote-desktop session of Mutter's). Palmora runs on the shell's
XWayland, its icon in the top bar's status area:
- the extension's watcher lists the item, and the top bar draws it in colour (not "..."), which
  the screenshot's crop shows enlarged;
- the popover opens by itself at launch past the top bar, over the icon;
- while it is shown, a click on the icon closes it, as a click beside any popup does: the click
  goes no further, so the extension's menu does not open;
- a click on the icon opens the extension's menu (it opens menus on a click), whose first item,
  Show Palmora, opens the popover at the icon;
- a double click activates the item with the click's screen position: the popover opens under
  it, past the bar;
- after either, no busy pointer is left (the shell hands over an activation token each time);
- a click elsewhere closes it: on the empty desktop, on the top bar away from the icon, and on
  another X client's window; while it is shown, the top bar stays drawn and the desktop beside it
  looks as it does without it;
- the wheel over the icon turns MPRIS Volume, 5 % a notch; the menu's Pause and Play work;
- the extension turned off and on again (the panel restarting) brings the icon back.
The popover is an override-redirect X window, which the shell never gives the keyboard, so
Escape does not reach it here."""
# e2e-timeout: 180
# e2e-run-serial: GNOME Shell is heavy, and the extension tells a double click by its timing

import time
import unittest

from PIL import Image, ImageChops

from palmora_e2e import scenario
from palmora_e2e.ocr import locate
from palmora_e2e.panels_wayland import WIDTH
from palmora_e2e.real_panel import RealPanel, find_icon
from palmora_e2e.util import artifact_path, wait_until

# Longer than GNOME's double click (400 ms): the next click is a click of its own.
BETWEEN_CLICKS = 0.8
# Where the pointer rests when its picture is compared: on the empty desktop.
REST = (600, 500)


class OnGnome(RealPanel, unittest.TestCase):
    HOST = "gnome"
    PROGRAMS = ("gnome-shell", "xprop", "xev")

    def click_icon(self, double=False):
        icon = self.icon()
        centre = (icon.x + icon.width // 2, icon.y + icon.height // 2)
        self.host.click(*centre)
        if double:
            self.host.click(*centre)
        time.sleep(BETWEEN_CLICKS)
        return icon

    def open_popover(self):
        self.click_icon(double=True)
        return self.wait_popover("a double click on the icon to open the popover")

    def close_menu(self):
        self.host.input.command("keysym", hex(self.host.ESCAPE))
        time.sleep(0.3)

    @classmethod
    def pointer_picture(cls, name):
        """The pointer as drawn at REST, on the empty desktop (artifact `name`-pointer.png)."""
        cls.host.move(*REST)
        time.sleep(0.3)
        box = (REST[0] - 8, REST[1] - 8, REST[0] + 40, REST[1] + 40)
        drawn = Image.open(cls.host.screenshot(f"{name}-pointer", cursor=True)).crop(box)
        drawn.save(artifact_path(f"{name}-pointer-crop.png"))
        return drawn.convert("RGB")

    def assert_no_busy_pointer(self, name):
        # The launch the shell began with the activation token it handed over has ended: the
        # pointer is the arrow it was, not the busy one.
        time.sleep(1)
        self.assertIsNone(ImageChops.difference(self.arrow, self.pointer_picture(name)).getbbox(),
                          f"the pointer is not the arrow it was (see {name}-pointer-crop.png)")

    def test_1_icon_registered_and_drawn(self):
        self.check_icon_registered_and_drawn()

    def test_2_opens_by_itself_past_the_bar(self):
        self.check_opens_by_itself()

    def test_3_click_opens_the_menu_whose_show_palmora_opens_it(self):
        type(self).arrow = self.pointer_picture("arrow")
        self.click_icon()
        self.wait_no_popover("a click on the icon to close the popover")
        self.click_icon()
        self.click_menu_item("Show", "menu-show-palmora")
        icon = self.icon()
        popover = self.wait_popover("Show Palmora to open the popover")
        self.assert_at_the_icon(popover, icon)
        self.host.screenshot("popover-from-show-palmora")
        self.assert_no_busy_pointer("after-show-palmora")

    def test_4_second_click_closes_it(self):
        if self.popover() is None:
            self.skipTest("the popover did not open")
        self.click_icon()
        self.wait_no_popover("a click on the icon to close the popover")
        # The click closed the popover and went no further: no menu is shown.
        self.assertIsNone(locate(self.host.screenshot("after-second-click"), "Show",
                                 self.menu_region()), "the click opened the menu")

    def test_5_double_click_opens_it_under_the_click(self):
        self.assertIsNone(self.popover())
        icon = self.click_icon(double=True)
        popover = self.wait_popover("a double click on the icon to open the popover")
        print(f"\npopover at {popover} for a double click on the icon at {icon}")
        self.assert_at_the_icon(popover, icon)
        self.host.screenshot("popover-from-double-click")
        self.assert_no_busy_pointer("after-double-click")

    def test_6_click_elsewhere_closes(self):
        if self.popover():
            self.host.click(*REST)
            self.wait_no_popover("a click on the desktop to close the popover")
        self.check_click_closes(REST, "the desktop", see_through=True)
        # The top bar is drawn over the click catcher: the shell does not take it for a
        # fullscreen window, before which it would hide the bar.
        self.assertIsNotNone(find_icon(artifact_path("beside-the-popover.png"), self.panel))
        self.check_click_closes((WIDTH // 4, self.panel.height // 2), "the bar away from the icon")
        self.check_x_client_click_closes()

    def test_7_wheel_turns_the_volume(self):
        self.check_wheel_turns_the_volume(self.icon())

    def test_8_menu_pauses_and_plays(self):
        for item, wanted in (("Pause", "Paused"), ("Play", "Playing")):
            self.click_icon()
            self.click_menu_item(item, f"menu-to-{wanted.lower()}")
            wait_until(lambda: self.status() == wanted, timeout=5,
                       what=f"the menu's {item} to make it {wanted}")

    def test_9_panel_restart_brings_the_icon_back(self):
        self.check_panel_restart()


if __name__ == "__main__":
    scenario.main()
