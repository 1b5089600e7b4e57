"""The panels of three X11 desktops as tray hosts (see tray.py): Xfce's, LXQt's and KDE Plasma's,
each with its StatusNotifierItem tray at the right end of a full-width panel.

    desktop = HeadlessDesktop(tray="xfce", notifyd=False).start()
    panel = desktop.tray_host
    app = App(desktop.env, extra_env=panel.session)
    panel.panel_window()          # the panel's own window, as x11.TreeWindow
    panel.kill(); panel.start()   # the panel crashes and comes back

Each panel is configured from files written into the desktop's own config dir
($XDG_CONFIG_HOME), never the machine's: its desktop's panel, less what changes the picture by
itself (a clock) or needs more of a session (launchers, task lists). Besides the panel a host
runs the session's services the panel needs (a settings daemon, a window manager, ...): kill()
ends only the panel, as a panel crash does, and start() brings back whatever is not running. A
host is ready once its panel is mapped and a StatusNotifierItem host of its own is registered
with the desktop's watcher, so an item registered from then on is drawn.
"""

import glob
import subprocess
from pathlib import Path

import dbus

from .child import Child
from .dbus import WATCHER_NAME, WATCHER_PATH, BusClient
from .util import Spawnable
from .x11 import X11

DOCK = "_NET_WM_WINDOW_TYPE_DOCK"


def _libexec(pattern):
    """The first installed program matching a glob, else the pattern (its start then fails with
    the program's name in the error)."""
    found = sorted(glob.glob(pattern))
    return found[0] if found else pattern


class X11Panel(Spawnable):
    """A panel and the session services it needs; subclasses give what differs.

    window_class     the WM_CLASS class of the panel's window
    session          the variables a session of this desktop sets, for the panel and its apps
    startup_timeout  the least time it is given to get ready, whatever the caller gives
    """

    needs_x11 = True
    window_class = None
    session = {}
    startup_timeout = 15.0

    def __init__(self, env, name, log=None):
        self.env = dict(env)
        self.env.update(self.session)
        self.name = name
        self.log = Path(log) if log is not None else None
        self.config_home = Path(self.env["XDG_CONFIG_HOME"])
        self.x11 = X11(self.env)
        self._configured = False
        self._bus = None
        self.services = self._services()
        self.panel = self._child(None, self._panel_args(), ready=self._hosting)

    # -- what subclasses give ------------------------------------------------------------------

    def _services(self):
        """The session's services, started before the panel and kept across its restarts."""
        return []

    def _panel_args(self):
        raise NotImplementedError

    def _configure(self):
        """Writes the desktop's configuration (once, before the first start)."""

    def _host_name(self):
        """The bus name the panel's StatusNotifierHost owns, where it owns one of its own."""
        return None

    # -- the tray host interface -----------------------------------------------------------------

    def spawn(self):
        if not self._configured:
            self._configure()
            self._configured = True
        for child in self.children():
            if not child.running():
                child.spawn()
        return self

    def wait_ready(self, timeout=None):
        timeout = max(timeout or 0, self.startup_timeout)
        try:
            for child in self.children():
                child.wait_ready(timeout)
        finally:
            self._close_bus()

    def kill(self):
        """Ends the panel at once, as a crash does; the session's services keep running."""
        return self.panel.kill()

    def stop(self):
        for child in reversed(self.children()):
            child.stop()
        self._close_bus()

    def children(self):
        return [*self.services, self.panel]

    # -- what scenarios read -------------------------------------------------------------------

    def panel_window(self):
        """The panel's mapped window (of the dock type), as x11.TreeWindow, or None."""
        for window in self.x11.tree():
            if (len(window.wm_class) == 2 and window.wm_class[1] == self.window_class
                    and window.geometry.width > 1 and window.geometry.height > 1
                    and DOCK in (self.x11.property(window.wid, "_NET_WM_WINDOW_TYPE") or "")
                    and self.x11.is_mapped(window.wid)):
                return window
        return None

    def registered_items(self):
        """The watcher's RegisteredStatusNotifierItems, or [] while there is no watcher."""
        with BusClient(self.env["DBUS_SESSION_BUS_ADDRESS"]) as bus:
            try:
                return bus.get_property(WATCHER_NAME, WATCHER_PATH, WATCHER_NAME,
                                        "RegisteredStatusNotifierItems")
            except dbus.exceptions.DBusException:
                return []

    # -- helpers ---------------------------------------------------------------------------------

    def _child(self, part, args, ready=None):
        """A process of this host, `<name>-<part>` (the panel itself: `<name>`), its log beside
        the host's (kept across restarts), in the desktop's home."""
        name = f"{self.name}-{part}" if part else self.name
        log = None
        if self.log is not None:
            log = self.log if part is None else self.log.with_name(f"{self.log.stem}-{part}.log")
        return Child(args, name, env=self.env, log=log, ready=ready, append=True,
                     cwd=self.env["HOME"])

    def _write(self, relative, text):
        path = self.config_home / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)

    def _session_bus(self):
        if self._bus is None:
            self._bus = BusClient(self.env["DBUS_SESSION_BUS_ADDRESS"])
        return self._bus

    def _close_bus(self):
        if self._bus is not None:
            self._bus.close()
            self._bus = None

    def _owns(self, name):
        return self._session_bus().has_owner(name)

    def _hosting(self):
        """Ready: the watcher has a host (the panel's own, where it has a name of its own), and
        the panel is mapped."""
        bus = self._session_bus()
        if not bus.has_owner(WATCHER_NAME):
            return False
        host = self._host_name()
        if host is not None and not bus.has_owner(host):
            return False
        try:
            if not bus.get_property(WATCHER_NAME, WATCHER_PATH, WATCHER_NAME,
                                    "IsStatusNotifierHostRegistered"):
                return False
        except dbus.exceptions.DBusException:
            return False  # the name is taken before the watcher's object is there
        return self.panel_window() is not None


# -- Xfce ------------------------------------------------------------------------------------------

# xfce4-panel's position codes: the panel's edge (and its snap), here spanning the whole edge.
XFCE_POSITIONS = {"top": "p=6;x=0;y=0", "bottom": "p=8;x=0;y=0"}

_XFCE_PANEL_XML = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="{position}"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="length" type="uint" value="100"/>
      <property name="size" type="uint" value="28"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
        <value type="int" value="2"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="separator">
      <property name="expand" type="bool" value="true"/>
      <property name="style" type="uint" value="0"/>
    </property>
    <property name="plugin-2" type="string" value="systray"/>
  </property>
</channel>
"""


class XfcePanel(X11Panel):
    """xfce4-panel 4.18 with its notification area (the systray plugin, which is also the
    desktop's StatusNotifierWatcher), xfconfd for its settings and xfwm4, which sums the panel's
    strut into the work area. About a second to start."""

    window_class = "Xfce4-panel"
    session = {"XDG_CURRENT_DESKTOP": "XFCE"}

    def __init__(self, env, name="xfce", log=None, edge="top"):
        self.edge = edge
        super().__init__(env, name, log)

    def _services(self):
        xfconfd = _libexec("/usr/lib/*/xfce4/xfconf/xfconfd")
        return [self._child("xfconfd", [xfconfd], ready=lambda: self._owns("org.xfce.Xfconf")),
                self._child("xfwm4", ["xfwm4", "--compositor=off", "--sm-client-disable"])]

    def _panel_args(self):
        return ["xfce4-panel", "--sm-client-disable"]

    def _configure(self):
        self._write("xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml",
                    _XFCE_PANEL_XML.format(position=XFCE_POSITIONS[self.edge]))

    def move(self, edge):
        """Moves the running panel to the top or the bottom, as its preferences do."""
        subprocess.run(["xfconf-query", "-c", "xfce4-panel", "-p", "/panels/panel-1/position",
                        "-s", XFCE_POSITIONS[edge]], env=self.env, check=True)
        self.edge = edge


# -- LXQt ------------------------------------------------------------------------------------------

_LXQT_PANEL_CONF = """[General]
__userfile__=true

[panel1]
alignment=-1
animation-duration=0
desktop=0
hidable=false
iconSize=22
lineCount=1
lockPanel=true
panelSize=32
plugins=spacer, statusnotifier
position=Top
width=100
widthPercent=true

[spacer]
type=spacer
expandable=true
spaceType=invisible

[statusnotifier]
type=statusnotifier
"""

_LXQT_CONF = """[General]
__userfile__=true
theme=ambiance
"""


class LxqtPanel(X11Panel):
    """lxqt-panel 1.2 along the top in LXQt's ambiance theme (a dark panel), with its Status
    Notifier plugin, which is also the desktop's StatusNotifierWatcher. No window manager: the
    panel's own strut is all that says where it is."""

    window_class = "lxqt-panel"
    session = {"XDG_CURRENT_DESKTOP": "LXQt"}

    def __init__(self, env, name="lxqt", log=None):
        super().__init__(env, name, log)

    def _panel_args(self):
        return ["lxqt-panel"]

    def _configure(self):
        self._write("lxqt/panel.conf", _LXQT_PANEL_CONF)
        self._write("lxqt/lxqt.conf", _LXQT_CONF)


# -- KDE Plasma ------------------------------------------------------------------------------------

# Plasma's layout after a first login, less what changes on its own (the clock) and what needs
# more of a session (the task manager, the launcher): a panel along the bottom with a spacer and
# the system tray, whose own containment shows only the applications' items.
_PLASMA_APPLETS = """[Containments][1]
activityId=
formfactor=2
immutability=1
lastScreen=0
location=4
plugin=org.kde.panel
wallpaperplugin=org.kde.image

[Containments][1][Applets][2]
immutability=1
plugin=org.kde.plasma.panelspacer

[Containments][1][Applets][3]
immutability=1
plugin=org.kde.plasma.systemtray

[Containments][1][Applets][3][Configuration]
SystrayContainmentId=4

[Containments][1][General]
AppletOrder=2;3

[Containments][4]
activityId=
formfactor=2
immutability=1
lastScreen=0
location=4
plugin=org.kde.plasma.private.systemtray
wallpaperplugin=org.kde.image

[Containments][4][General]
extraItems=
knownItems=
"""

# No OpenGL compositing on a virtual screen with a software renderer.
_KWIN_RC = """[Compositing]
Enabled=false
"""


class PlasmaPanel(X11Panel):
    """KDE Plasma 5.27 on X11: plasmashell's panel along the bottom with its system tray, over
    kwin_x11, kded5 (whose statusnotifierwatcher module is the desktop's watcher, so it outlives
    a panel crash) and the activity manager, without which the shell does not load. Some 460 MB
    together."""

    window_class = "plasmashell"
    session = {"XDG_CURRENT_DESKTOP": "KDE", "KDE_FULL_SESSION": "true",
               "KDE_SESSION_VERSION": "5"}
    # It takes some 2 s on an idle machine, and has taken 14 s on a busy one.
    startup_timeout = 60.0

    def __init__(self, env, name="plasma", log=None):
        super().__init__(env, name, log)

    def _services(self):
        activities = _libexec("/usr/lib/*/libexec/kactivitymanagerd")
        return [self._child("activities", [activities],
                            ready=lambda: self._owns("org.kde.ActivityManager")),
                self._child("kded", ["kded5"], ready=lambda: self._owns(WATCHER_NAME)),
                self._child("kwin", ["kwin_x11"])]

    def _panel_args(self):
        return ["plasmashell", "--no-respawn"]

    def _host_name(self):
        return f"org.kde.StatusNotifierHost-{self.panel.pid}"

    def _configure(self):
        self._write("plasma-org.kde.plasma.desktop-appletsrc", _PLASMA_APPLETS)
        self._write("kwinrc", _KWIN_RC)

