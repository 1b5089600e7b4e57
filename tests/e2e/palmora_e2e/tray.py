"""A tray host that a scenario starts and stops by itself, on a desktop started without one: for
a panel that comes up after the app (at login) or crashes and comes back."""

import subprocess

from .child import Child


class Trayer(Child):
    """trayer (an XEmbed tray) on the desktop's display, ready once its panel is mapped; its
    output goes to artifact `<name>.log`, kept across restarts.

        with Trayer(desktop.env) as tray:
            desktop.x11().wait_for_tray_icon(wm_class="palmora")
    """

    ARGS = ["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
            "--height", "24", "--transparent", "false"]

    def __init__(self, env, name="trayer"):
        super().__init__(self.ARGS, name, env=env, ready=self._panel_mapped, append=True)

    def _panel_mapped(self):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "trayer"],
                                env=self.env, capture_output=True, text=True)
        return result.returncode == 0 and result.stdout.strip() != ""
