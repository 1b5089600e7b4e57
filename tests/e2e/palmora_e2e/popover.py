"""The app's popover as a scenario watches it: a mixin for a unittest.TestCase that has `x11`
(palmora_e2e.x11.X11) and `app` (palmora_e2e.proc.App).

    class TrayShell(PopoverProbe, unittest.TestCase):
        ...
        wid = self.wait_shown("a click on the icon to open the popover")
        self.close_with_escape(wid)
"""

import time

from .util import wait_until

# Longer than the app's same-click window (300 ms): a tray host's activation for the click that
# closed the popover has come by then.
LATER = 0.6


class PopoverProbe:
    def shown(self):
        """The popover's window while it is shown, else None."""
        return self.x11.popover(self.app.pid)

    def wait_shown(self, what):
        return wait_until(self.shown, timeout=5, what=what)

    def wait_hidden(self, what):
        wait_until(lambda: not self.shown(), timeout=5, what=what)

    def close_with_escape(self, wid):
        """Closes the shown popover with Escape, and waits out the same-click window."""
        self.x11.key("Escape")
        self.x11.wait_unmapped(wid, timeout=5)
        time.sleep(LATER)
