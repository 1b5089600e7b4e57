"""Tray hosts: what shows the app's icon on a desktop. A desktop starts the host it is given
(HeadlessDesktop(tray="trayer")), and a scenario can start one later, or kill one and start it
again, as a panel that comes up after the app or crashes:

    tray = tray_host("trayer", desktop.env, name="trayer-late").start()
    tray.kill()
    tray.start()

A host is a Child (or several) with this interface: spawn() starts it and returns at once,
wait_ready() returns once it takes icons, start() does both, kill() ends it as a crash does,
stop() ends it, children() lists its processes (the same Child objects across restarts, so
whoever stops the desktop stops what runs), and `needs_x11` says whether it needs an X display.
HOSTS maps the names a desktop knows to their classes.
"""

import subprocess

from .child import Child
from .dbus import StatusNotifierWatcher
from .panels_x11 import LxqtPanel, PlasmaPanel, XfcePanel
from .panels_wayland import GnomeShellPanel, SwayPanel


class Trayer(Child):
    """trayer, an XEmbed tray, at the top right of the display; ready once its panel is mapped.
    Its output goes to `log`, else to artifact `<name>.log` (kept across restarts)."""

    needs_x11 = True
    ARGS = ["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
            "--height", "24", "--transparent", "false"]
    # A panel that reserves its space along the top (EWMH struts), as desktop panels do.
    STRUT_ARGS = ["--SetDockType", "true", "--SetPartialStrut", "true"]

    def __init__(self, env, name="trayer", log=None, strut=False):
        super().__init__(self.ARGS + (self.STRUT_ARGS if strut else []), name, env=env, log=log,
                         ready=self._panel_mapped, append=True)

    def _panel_mapped(self):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "trayer"],
                                env=self.env, capture_output=True, text=True)
        return result.returncode == 0 and result.stdout.strip() != ""


HOSTS = {
    "trayer": Trayer,
    # A StatusNotifierItem host as a stand-in that records what registers.
    "sni-watcher": StatusNotifierWatcher,
    # Real desktops' panels on X11 (palmora_e2e.panels_x11), for the real-panel scenarios.
    "xfce": XfcePanel,
    "lxqt": LxqtPanel,
    "plasma": PlasmaPanel,
    # Real Wayland desktops, compositor and panel (palmora_e2e.panels_wayland).
    "sway": SwayPanel,
    "gnome": GnomeShellPanel,
}


def tray_host(kind, env, name=None, log=None):
    """An unstarted host of `kind` (a key of HOSTS) for the desktop whose environment is `env`;
    `name` names its log (the kind by default), `log` puts that log elsewhere."""
    try:
        host = HOSTS[kind]
    except KeyError:
        raise ValueError(f"unknown tray host {kind!r}; one of {sorted(HOSTS)}") from None
    return host(env, name=name or kind, log=log)
