"""Real Wayland desktops as tray hosts: sway 1.7 with waybar, and GNOME Shell 43 with the
AppIndicator extension. Each is the desktop's compositor as well as its panel, so a
HeadlessDesktop(tray="sway") or (tray="gnome") starts it in place of Xvfb or weston: its
XWayland server is the desktop's X display, where Palmora runs as an X client, as it does on
these desktops.

Both hosts hold an input helper, so that a scenario clicks, turns the wheel and types as a
listener does, and both take screenshots with the compositor's own tools:

    host = desktop.tray_host
    host.click(x, y)                 # the left button; MIDDLE and RIGHT too
    host.wheel(x, y, -1)             # one notch up
    host.key(KEY_ESC)
    host.screenshot("name")          # artifact name.png
    host.panel_rect()                # the panel's Geometry, as the compositor tells it
    host.restart_panel()             # the panel ends as in a crash, and starts again
    host.window_rect("title")        # sway: the Geometry of its window of that title

sway refuses to run as root, so sway and waybar run as a throwaway system user (made on first
use), in dirs of their own; the session bus admits that user, and XWayland admits ours.
GNOME Shell runs headless on a virtual monitor, with a private system bus (with logind and
NetworkManager stand-ins), a session bus that starts the services it asks for, and the extension
enabled in its own settings file; its panel restarts as the extension does (disabled and
enabled again), since the shell's own restart would take XWayland and every X client with it.
"""

import json
import pwd
import re
import subprocess
import sys
import time
from pathlib import Path

from .child import PIPE, Child, ChildError
from .system_bus import FakeSystemServices, SystemBus
from .util import artifact_path, package_env, wait_until
from .x11 import Geometry, pixel

# The desktop's screen (HeadlessDesktop's default), which both compositors are given.
WIDTH, HEIGHT = 1280, 800
# Linux input codes, as both helpers take them.
LEFT, RIGHT, MIDDLE = 272, 273, 274
KEY_ESC, KEY_ENTER, KEY_DOWN = 1, 28, 108
STARTUP_TIMEOUT = 30.0
WATCHER = "org.kde.StatusNotifierWatcher"
PANEL_USER = "palmora-e2e"


class InputHelper(Child):
    """A helper process that takes one command a line and answers each with "ok"
    (palmora_e2e.virtual_input, palmora_e2e.shell_remote)."""

    def __init__(self, module, args, name, env, log):
        super().__init__([sys.executable, "-m", module, *args], name, env=package_env(env),
                         log=log, stdin=PIPE, stdout=PIPE)

    def wait_ready(self, timeout=10.0):
        line = self.read_line(timeout)
        if line != "ready":
            raise ChildError(f"{self.name} said {line!r} in place of ready{self._log_tail()}")

    def command(self, *words, timeout=15.0):
        self.write_line(" ".join(str(word) for word in words))
        answer = self.read_line(timeout)
        if answer != "ok":
            raise RuntimeError(f"{self.name}: {' '.join(map(str, words))}: {answer}")


class CompositorHost:
    """What both hosts share: the compositor's processes, the panel's, the input helper, and
    the desktop-facing attributes (`display`, `wayland_display` as a full path, `client_env`
    for the apps of the desktop). Constructed as tray hosts are, (env, name, log): its dirs are
    made beside the desktop's own, in the parent of the desktop's XDG_RUNTIME_DIR."""

    # The desktop starts it in place of its display server, with a bus made for it.
    compositor = True
    needs_x11 = False
    bus_admits_other_users = False
    bus_starts_services = False

    def __init__(self, env, name, log=None):
        self.env = dict(env)
        self.name = name
        self.log_dir = Path(log).parent if log else artifact_path(name).parent
        self.dir = Path(env["XDG_RUNTIME_DIR"]).parent / name
        self.display = None
        self.wayland_display = None
        self.client_env = {}
        self.input = None
        self.panel = None

    def _log(self, part):
        return self.log_dir / f"{self.name}-{part}.log"

    def start(self, timeout=STARTUP_TIMEOUT):
        self.spawn()
        self.wait_ready(timeout)
        return self

    def stop(self):
        for child in reversed(self.children()):
            child.stop()

    def kill(self):
        for child in reversed(self.children()):
            child.kill()

    # -- input and pictures ------------------------------------------------------------------

    def move(self, x, y):
        self.input.command("move", int(x), int(y))

    def click(self, x, y, button=LEFT):
        self.move(x, y)
        self.input.command("press", button)
        self.input.command("release", button)

    def wheel(self, x, y, steps):
        """Turns the wheel over (x, y): `steps` notches, down positive."""
        self.move(x, y)
        self.input.command("wheel", steps)

    def key(self, code):
        self.input.command("key", code)

    def restart_panel(self):
        """The panel ends at once, as in a crash, and starts again; returns once it is ready."""
        self.panel.kill()
        self.panel.start(STARTUP_TIMEOUT)


class SwayPanel(CompositorHost):
    """sway on its headless backend (pixman renderer, XWayland on) with waybar along the top,
    its tray at the right end. waybar is a process of its own, so that it can crash and come
    back while sway runs."""

    bus_admits_other_users = True
    BAR_HEIGHT = 26

    def __init__(self, env, name="sway", log=None):
        super().__init__(env, name, log)
        self.user = None
        self.sway = None
        self.ipc_socket = None

    def spawn(self):
        self.user = _panel_user()
        for sub in ("home", "config/sway", "config/waybar"):
            (self.dir / sub).mkdir(parents=True, exist_ok=True)
        runtime = self.dir / "runtime"
        runtime.mkdir(mode=0o700, exist_ok=True)
        (self.dir / "config/sway/config").write_text(
            f"output HEADLESS-1 mode {WIDTH}x{HEIGHT} position 0 0\n"
            "xwayland force\n"
            "default_border none\n")
        (self.dir / "config/waybar/config").write_text(
            '{"layer": "top", "position": "top", "height": %d, "modules-left": [],'
            ' "modules-center": ["clock"], "modules-right": ["tray"],'
            ' "tray": {"icon-size": 18, "spacing": 6}}\n' % self.BAR_HEIGHT)
        subprocess.run(["chown", "-R", f"{self.user.pw_uid}:{self.user.pw_gid}", self.dir],
                       check=True)
        self.dir.parent.chmod(0o711)
        self.user_env = {
            "PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "LANG": "C.UTF-8",
            "HOME": str(self.dir / "home"), "XDG_CONFIG_HOME": str(self.dir / "config"),
            "XDG_RUNTIME_DIR": str(runtime), "XDG_CURRENT_DESKTOP": "sway",
            "DBUS_SESSION_BUS_ADDRESS": self.env["DBUS_SESSION_BUS_ADDRESS"],
            "WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1",
            "NO_AT_BRIDGE": "1", "GSETTINGS_BACKEND": "memory",
        }
        self.sway = Child(self._as_user(["sway"]), f"{self.name}-sway", env=self.user_env,
                          log=self._log("sway"), ready=self._sway_ready)
        self.panel = Child(self._as_user(["waybar"]), f"{self.name}-waybar", env=self.user_env,
                           log=self._log("waybar"), ready=self._watcher_ready, append=True)
        self.sway.spawn()
        return self

    def wait_ready(self, timeout=STARTUP_TIMEOUT):
        self.sway.wait_ready(timeout)
        # XWayland admits only the compositor's user until told otherwise.
        subprocess.run(self._as_user(["xhost", f"+SI:localuser:{pwd.getpwuid(0).pw_name}"]),
                       env={**self.user_env, "DISPLAY": self.display}, check=True,
                       capture_output=True, timeout=10)
        self.user_env["WAYLAND_DISPLAY"] = Path(self.wayland_display).name
        self.user_env["DISPLAY"] = self.display
        self.panel.start(timeout)
        self.input = InputHelper("palmora_e2e.virtual_input",
                                 ["--display", self.wayland_display, "--width", WIDTH,
                                  "--height", HEIGHT], f"{self.name}-input", self.env,
                                 self._log("input"))
        self.input.start(timeout)
        self.client_env = {"XDG_CURRENT_DESKTOP": "sway", "SWAYSOCK": self.ipc_socket}

    def children(self):
        return [child for child in (self.sway, self.panel, self.input) if child is not None]

    def _as_user(self, args):
        return ["setpriv", f"--reuid={self.user.pw_uid}", f"--regid={self.user.pw_gid}",
                "--clear-groups", *args]

    def _sway_ready(self):
        runtime = self.dir / "runtime"
        sockets = [p for p in runtime.glob("wayland-*") if not p.name.endswith(".lock")]
        ipc = list(runtime.glob("sway-ipc.*.sock"))
        display = _x_display_of(self.sway.pid)
        if not (sockets and ipc and display):
            return False
        self.wayland_display, self.ipc_socket, self.display = str(sockets[0]), str(ipc[0]), display
        return True

    def _watcher_ready(self):
        return _has_owner(self.env, WATCHER)

    def swaymsg(self, kind):
        """sway's answer to one IPC query (get_outputs, get_workspaces, get_tree) as JSON."""
        out = subprocess.run(["swaymsg", "-s", self.ipc_socket, "-r", "-t", kind],
                             capture_output=True, text=True, check=True, timeout=10).stdout
        return json.loads(out)

    def window_rect(self, title):
        """The Geometry of sway's window of that title, or None while it has none."""
        nodes = [self.swaymsg("get_tree")]
        while nodes:
            node = nodes.pop()
            if node.get("type") in ("con", "floating_con") and node.get("name") == title:
                rect = node["rect"]
                return Geometry(rect["x"], rect["y"], rect["width"], rect["height"])
            nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        return None

    def panel_rect(self):
        """waybar's band along the top: the output less the focused workspace's area, which
        sway shrinks by the layer surface's exclusive zone."""
        output = self.swaymsg("get_outputs")[0]["rect"]
        workspace = next(w for w in self.swaymsg("get_workspaces") if w["focused"])["rect"]
        return Geometry(output["x"], output["y"], output["width"], workspace["y"] - output["y"])

    def screenshot(self, name):
        path = artifact_path(name if name.endswith(".png") else f"{name}.png")
        subprocess.run(["grim", str(path)], env={**self.env, "WAYLAND_DISPLAY":
                                                 self.wayland_display},
                       check=True, capture_output=True, timeout=15)
        return path


class GnomeShellPanel(CompositorHost):
    """GNOME Shell headless on a 1280x800 virtual monitor, with the AppIndicator extension."""

    bus_starts_services = True
    EXTENSION = "ubuntu-appindicators@ubuntu.com"
    SHELL_PATH = "/org/gnome/Shell"
    EXTENSIONS = "org.gnome.Shell.Extensions"
    ESCAPE = 0xff1b

    def __init__(self, env, name="gnome", log=None):
        super().__init__(env, name, log)
        self.system_bus = SystemBus(f"{name}-system-bus")
        self.services = None
        self.shell = None

    def spawn(self):
        for sub in ("home", "config/glib-2.0/settings", "data", "cache"):
            (self.dir / sub).mkdir(parents=True, exist_ok=True)
        runtime = self.dir / "runtime"
        runtime.mkdir(mode=0o700, exist_ok=True)
        # GLib's key-file settings: no dconf service needed to set them beforehand.
        (self.dir / "config/glib-2.0/settings/keyfile").write_text(
            "[org/gnome/shell]\n"
            f"enabled-extensions=['{self.EXTENSION}']\n"
            "disable-user-extensions=false\n"
            "welcome-dialog-last-shown-version='999'\n")
        self.system_bus.parent = self.dir
        self.system_bus.start()
        self.services = FakeSystemServices(self.system_bus, name=f"{self.name}-system-services")
        self.services.log_path = self._log("system-services")
        self.services.start()
        self.shell_env = {
            **self.env, "HOME": str(self.dir / "home"), "XDG_CONFIG_HOME": str(self.dir / "config"),
            "XDG_DATA_HOME": str(self.dir / "data"), "XDG_CACHE_HOME": str(self.dir / "cache"),
            "XDG_RUNTIME_DIR": str(runtime), "GSETTINGS_BACKEND": "keyfile",
            "XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": "GNOME",
            **self.system_bus.env,
        }
        self.shell_env.pop("DISPLAY", None)
        self.shell = Child(["gnome-shell", "--headless", "--virtual-monitor", f"{WIDTH}x{HEIGHT}",
                            "--wayland", "--wayland-display=wayland-palmora"],
                           f"{self.name}-shell", env=self.shell_env, log=self._log("shell"),
                           ready=self._shell_ready)
        self.input = InputHelper("palmora_e2e.shell_remote",
                                 ["--address", self.env["DBUS_SESSION_BUS_ADDRESS"],
                                  "--width", WIDTH, "--height", HEIGHT],
                                 f"{self.name}-input", self.env, self._log("input"))
        self.shell.spawn()
        return self

    def wait_ready(self, timeout=STARTUP_TIMEOUT):
        self.shell.wait_ready(timeout)
        self.input.start(timeout)
        # The shell starts in its overview, where windows are not shown as they are.
        wait_until(self._overview_left, timeout=15, interval=0.5, what="the overview to close")
        self.client_env = {"XDG_CURRENT_DESKTOP": "GNOME", "XAUTHORITY": self.xauthority,
                           **self.system_bus.env}

    def children(self):
        return [*self.system_bus.children(),
                *(child for child in (self.services, self.shell, self.input) if child)]

    def _shell_ready(self):
        display = re.search(r"Using public X11 display (:\d+)", self.shell.log_text())
        auth = list((self.dir / "runtime").glob(".mutter-Xwaylandauth.*"))
        if not (display and auth and self._watcher_ready()):
            return False
        self.display, self.xauthority = display.group(1), str(auth[0])
        self.wayland_display = str(self.dir / "runtime" / "wayland-palmora")
        return True

    def _watcher_ready(self):
        return _has_owner(self.env, WATCHER)

    def _overview_left(self):
        self.input.command("keysym", hex(self.ESCAPE))
        time.sleep(0.3)
        # Outside the overview the top bar is black; in it, the bar is see-through.
        return pixel(self.screenshot("gnome-startup"), WIDTH // 4, 4) == (0, 0, 0)

    def screenshot(self, name, cursor=False):
        path = artifact_path(name if name.endswith(".png") else f"{name}.png")
        self.input.command("screenshot", path, int(cursor))
        return path

    def panel_rect(self):
        """The top bar: the band above the work area the shell gives X clients."""
        out = subprocess.run(["xprop", "-root", "_NET_WORKAREA"], capture_output=True, text=True,
                             env={**self.env, "DISPLAY": self.display,
                                  "XAUTHORITY": self.xauthority}, check=True).stdout
        x, y, width, _ = (int(n) for n in re.findall(r"\d+", out.split("=", 1)[1])[:4])
        return Geometry(0, 0, WIDTH, y)

    def restart_panel(self):
        """The extension disabled and enabled again: its watcher and host go and come back."""
        # The shell takes a restart within its first minute for a crash, and would turn its
        # extensions off for good.
        (self.dir / "runtime" / "gnome-shell-disable-extensions").unlink(missing_ok=True)
        for method in ("DisableExtension", "EnableExtension"):
            subprocess.run(["gdbus", "call", "--session", "--dest", "org.gnome.Shell",
                            "--object-path", self.SHELL_PATH, "--method",
                            f"{self.EXTENSIONS}.{method}", self.EXTENSION],
                           env=self.env, check=True, capture_output=True, timeout=10)
            if method == "DisableExtension":
                wait_until(lambda: not self._watcher_ready(), timeout=10,
                           what="the extension's watcher to go")
        wait_until(self._watcher_ready, timeout=10, what="the extension's watcher to come back")


def _has_owner(env, name):
    result = subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
         "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
        env=env, capture_output=True, text=True)
    return "boolean true" in result.stdout


def _x_display_of(pid):
    """The X display whose lock file names process `pid` (wlroots writes its own pid there for
    its XWayland server), or None."""
    for lock in Path("/tmp").glob(".X*-lock"):
        try:
            if int(lock.read_text().strip(" \n\0")) == pid:
                return ":" + lock.name[2:-5]
        except (OSError, ValueError):
            continue
    return None


def _panel_user():
    """The throwaway system user the sway host runs as, made on first use."""
    try:
        return pwd.getpwnam(PANEL_USER)
    except KeyError:
        pass
    # Another scenario may be making it at the same moment: useradd then fails on its lock.
    for _ in range(20):
        result = subprocess.run(["useradd", "--system", "--no-create-home", "--home-dir",
                                 "/nonexistent", "--shell", "/usr/sbin/nologin", PANEL_USER],
                                capture_output=True, text=True)
        try:
            return pwd.getpwnam(PANEL_USER)
        except KeyError:
            time.sleep(0.2)
    raise ChildError(f"could not make the user {PANEL_USER}: {result.stderr}")

