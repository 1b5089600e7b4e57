#!/usr/bin/python3
"""Sharp images on a high-density screen: with Qt scaling the app by 1.5 and by 2, the popover's
logo is drawn from its drawing at the screen's resolution. Its edges are as sharp as the drawing
rendered straight at that size (the variance of the Laplacian over the logo, in a ratio close to
1), where the drawing rendered at 1x and scaled up scores clearly lower. Screenshots are kept."""
# e2e-timeout: 180

import unittest

from palmora_e2e import layout, scenario
from palmora_e2e.desktop import HeadlessDesktop
from palmora_e2e.proc import App
from palmora_e2e.sharpness import (RESOURCES, laplacian_variance, load_grey, locate, render_svg)
from palmora_e2e.station import DemoStation
from palmora_e2e.util import wait_until
from palmora_e2e.x11 import settle

LOGO = RESOURCES / "Logo.svg"
LOGO_SIZE = (200, 44)  # the drawing's own size, in logical pixels
LOGO_ALPHA = 0.4  # the player screen dims its logo
# How near the screen's logo must come to the direct rendering, and how far below it a scaled-up
# one falls (measured: 0.99 to 1.00 against 0.10 at 2x).
SHARP = (0.8, 1.25)
BLURRED_BELOW = 0.6


class HighDensity(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        scenario.require_app()
        cls.desktop = cls.enterClassContext(HeadlessDesktop(tray="trayer", notifyd=False))
        cls.station = cls.enterClassContext(DemoStation(cls.desktop.env))
        cls.x11 = cls.desktop.x11()

    def logo_on_screen(self, scale):
        """The popover's logo area from a screenshot of the app at that scale, and the direct
        rendering of the drawing at the same size."""
        name = f"popover-at-{scale}x".replace(".", "_")
        with App(self.desktop.env, self.station.app_options,
                 name=f"palmora-{name}", extra_env={"QT_SCALE_FACTOR": str(scale)}) as app:
            wid = wait_until(lambda: self.x11.popover(app.pid), timeout=15,
                             what="the popover to open by itself")
            settle(0.5)
            png = self.x11.screenshot(name, window=wid)
            geometry = self.x11.geometry(wid)
            self.assertTrue(app.running(), app.stderr()[-2000:])
        size = (round(LOGO_SIZE[0] * scale), round(LOGO_SIZE[1] * scale))
        reference = render_svg(LOGO, size, opacity=LOGO_ALPHA)
        # Centred in the top row, inside the screen's margin.
        near = ((geometry.width - size[0]) // 2, round(layout.margins()["top"] * scale))
        where, crop = locate(load_grey(png), reference, near)
        print(f"\nlogo at {scale}x: {size[0]}x{size[1]} at {where} of a "
              f"{geometry.width}x{geometry.height} popover")
        return crop, reference

    def test_logo_is_as_sharp_as_the_drawing(self):
        for scale in (1.5, 2):
            with self.subTest(scale=scale):
                crop, reference = self.logo_on_screen(scale)
                ratio = laplacian_variance(crop) / laplacian_variance(reference)
                print(f"sharpness at {scale}x: {ratio:.2f} of the direct rendering")
                self.assertTrue(SHARP[0] <= ratio <= SHARP[1],
                                f"the logo at {scale}x scores {ratio:.2f} of the drawing")

    def test_the_check_tells_a_scaled_up_logo(self):
        size = (LOGO_SIZE[0] * 2, LOGO_SIZE[1] * 2)
        reference = render_svg(LOGO, size, opacity=LOGO_ALPHA)
        scaled_up = render_svg(LOGO, size, opacity=LOGO_ALPHA, scale_from=LOGO_SIZE)
        ratio = laplacian_variance(scaled_up) / laplacian_variance(reference)
        print(f"\na 1x logo scaled up to 2x scores {ratio:.2f}")
        self.assertLess(ratio, BLURRED_BELOW)


if __name__ == "__main__":
    scenario.main()
