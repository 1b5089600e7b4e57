"""A headless desktop for one test run: X server, session bus, tray host, notification daemon,
a sound server whose default sink is a null sink that tests can record, and on request the
accessibility (AT-SPI) bus that screen readers use.

The display is Xvfb, or (wayland=True) a headless Wayland compositor, weston, whose XWayland
server is the X display (xwayland=False leaves that out: a Wayland-only desktop, no DISPLAY).

Everything runs on free displays, private sockets and private XDG directories, so several runs
can share the machine. Only the processes started here are stopped, by pid.

HeadlessDesktop is how a scenario gets a desktop. Under the CTest fixture e2e_desktop (the
scenario's header asks for it) start() joins the fixture's desktop when it has the components
asked for, and stop() leaves it running; otherwise the desktop is the scenario's own:

    desktop = HeadlessDesktop(tray="trayer", notifyd=False).start()
    self.addCleanup(desktop.stop)

    with HeadlessDesktop(tray=None) as desktop:
        desktop.run(["xdotool", "getdisplaygeometry"])

The fixture's commands (or by hand):

    python3 -m palmora_e2e.desktop start --state DIR [--tray HOST | --no-tray] [--no-notifyd]
                                                     [--a11y] [--wayland]
    python3 -m palmora_e2e.desktop stop --state DIR
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from . import pids
from .child import READY_FD, Child, ChildError
from .tray import HOSTS, tray_host
from .util import artifacts_dir

SCREEN = "1280x800x24"
NULL_SINK = "palmora_null"
DEFAULT_GST_REGISTRY = "/tmp/palmora-gst-registry.bin"
STARTUP_TIMEOUT = 15.0
# The accessibility bus's launcher (at-spi2-core): it owns org.a11y.Bus on the session bus and
# starts the bus, on which the registry is started on first use.
AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# The compositor's socket, in the run's own XDG_RUNTIME_DIR.
WAYLAND_SOCKET = "wayland-palmora"
# Set by CTest for a scenario under the e2e_desktop fixture: the fixture's state directory.
STATE_VARIABLE = "PALMORA_E2E_STATE"

# Variables of an enclosing desktop session that would lead children to the wrong display,
# bus or desktop integration.
UNSET_VARS = (
    "WAYLAND_DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "DESKTOP_SESSION", "XDG_CURRENT_DESKTOP",
    "XDG_SESSION_DESKTOP", "XDG_SESSION_TYPE", "XDG_SESSION_ID", "XDG_DATA_DIRS_OVERRIDE",
    "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "QT_QPA_PLATFORMTHEME", "PULSE_COOKIE",
    "PULSE_SINK", "PULSE_SOURCE",
)

_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir={socket_dir}</listen>
  <auth>EXTERNAL</auth>
  <!-- Empty on purpose: an activated service would outlive the bus. -->
  <servicedir>{service_dir}</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

# The sound server's outputs, loaded before its socket opens, and their routing after. The
# loopback keeps a low-latency reader on the null sink's monitor at all times. Without it an idle
# null sink renders in blocks of up to two seconds, so a recorder that connects gets nothing for
# that long and the audio of that gap is lost.
_PULSE_OUTPUTS = [
    f"load-module module-null-sink sink_name={NULL_SINK}"
    " sink_properties=device.description=Palmora-null",
    "load-module module-null-sink sink_name=palmora_tick"
    " sink_properties=device.description=Palmora-tick",
]
_PULSE_ROUTING = [
    f"set-default-sink {NULL_SINK}",
    f"set-default-source {NULL_SINK}.monitor",
    f"load-module module-loopback source={NULL_SINK}.monitor sink=palmora_tick latency_msec=20"
    " source_dont_move=true sink_dont_move=true",
]
_PULSE_SCRIPT = "\n".join([
    *_PULSE_OUTPUTS,
    "load-module module-native-protocol-unix auth-anonymous=1 socket={socket}",
    *_PULSE_ROUTING,
    "",
])
# What goes with the outputs when they go.
_OUTPUT_MODULES = ("module-loopback", "module-null-sink")


class DesktopError(RuntimeError):
    """The desktop could not be started; the message carries the failing component's log."""


class HeadlessDesktop:
    """One desktop session. `tray` names its tray host (a key of palmora_e2e.tray.HOSTS), or is
    None for a desktop without one. Attributes once started:

    env          full environment for child processes (os.environ plus `overrides`)
    overrides    only the variables this desktop sets
    display      e.g. ":3" (None on a Wayland-only desktop)
    wayland_display  the compositor's socket name on a Wayland desktop, else None
    bus_address  the private session bus address
    pulse_server "unix:<run dir>/pulse/native"
    run_dir      the run's private directory (removed on stop unless keep_run_dir)
    processes    {name: Child} of what this desktop started, in the order started
    tray_host    the tray host this desktop started (palmora_e2e.tray), else None
    shared       True when this is the CTest fixture's desktop, joined rather than started

    With a11y, Qt applications started in `env` join the accessibility bus (as they would under a
    screen reader), and palmora_e2e.atspi reads and drives them there.
    """

    def __init__(self, tray="trayer", notifyd=True, a11y=False, wayland=False, xwayland=True,
                 screen=SCREEN, keep_run_dir=None):
        if tray is not None and tray not in HOSTS:
            raise ValueError(f"unknown tray host {tray!r}; one of {sorted(HOSTS)}")
        if wayland and not xwayland and (notifyd or (tray and HOSTS[tray].needs_x11)):
            raise ValueError("the notification daemon and an X tray host need XWayland")
        self.tray = tray
        self.notifyd = notifyd
        self.a11y = a11y
        self.wayland = wayland
        self.xwayland = xwayland
        self.screen = screen
        if keep_run_dir is None:
            keep_run_dir = os.environ.get("PALMORA_E2E_KEEP_RUN") == "1"
        self.keep_run_dir = keep_run_dir
        self.shared = False
        self.run_dir = None
        self.display = None
        self.wayland_display = None
        self.bus_address = None
        self.pulse_server = None
        self.overrides = {}
        self.env = {}
        self.processes = {}
        self.tray_host = None
        self.startup_seconds = None

    # -- lifecycle ---------------------------------------------------------------------------

    def __enter__(self):
        return self.start()

    def __exit__(self, exc_type, exc, tb):
        if exc_type is not None:
            self.save_logs()
        self.stop()
        return False

    def start(self):
        """Joins the CTest fixture's desktop when the scenario runs under it and it has the
        components asked for, else starts a desktop of its own; returns self."""
        state = os.environ.get(STATE_VARIABLE)
        if state and self._join(Path(state)):
            return self
        return self._launch()

    def stop(self):
        """Stops what this desktop started, newest first, and removes the run dir. A joined
        desktop is left running."""
        if self.shared:
            return
        for name in reversed(list(self.processes)):
            process = self.processes.pop(name)
            process.stop()
            if name in X_SERVERS:
                _remove_stale_x_lock(self.display, process.pid)
        if self.run_dir is not None and not self.keep_run_dir:
            shutil.rmtree(self.run_dir, ignore_errors=True)

    def save_logs(self, dest=None):
        """Copies the components' logs into the artifacts dir (or `dest`); returns that dir."""
        if self.run_dir is None or not (self.run_dir / "logs").is_dir():
            return None
        dest = Path(dest) if dest else artifacts_dir() / "desktop-logs"
        shutil.copytree(self.run_dir / "logs", dest, dirs_exist_ok=True)
        return dest

    def _options(self):
        return {"tray": self.tray, "notifyd": self.notifyd, "a11y": self.a11y,
                "wayland": self.wayland, "xwayland": self.xwayland, "screen": self.screen}

    def _join(self, state_dir):
        """Takes the fixture's desktop described in `state_dir` if it is up and alike."""
        try:
            options = json.loads((state_dir / "options").read_text())
            overrides = _read_env_file(state_dir)
            run_dir = Path((state_dir / "run_dir").read_text().strip())
        except (OSError, ValueError):
            return False
        if options != self._options():
            return False
        self.shared = True
        self.keep_run_dir = True
        self.overrides = overrides
        self.env = _clean_environ()
        self.env.update(overrides)
        self.display = self.env.get("DISPLAY")
        self.wayland_display = self.env.get("WAYLAND_DISPLAY")
        self.bus_address = self.env["DBUS_SESSION_BUS_ADDRESS"]
        self.pulse_server = self.env["PULSE_SERVER"]
        self.run_dir = run_dir
        return True

    # -- the sound server --------------------------------------------------------------------

    def stop_sound_server(self, kill=True):
        """Ends the sound server as a crash would (SIGKILL), or by SIGTERM if not `kill`.
        Only for a desktop of this run's own (not one joined from the fixture)."""
        if self.shared:
            raise RuntimeError("the shared desktop's sound server is not this scenario's to stop")
        server = self.processes["pulseaudio"]
        server.kill() if kill else server.stop()
        # A killed server leaves its socket behind; the new one must not find it in use.
        (self.run_dir / "pulse" / "native").unlink(missing_ok=True)

    def start_sound_server(self):
        """Starts the sound server again, with the same sinks and socket; returns once ready."""
        self.processes["pulseaudio"].start(STARTUP_TIMEOUT)

    def remove_outputs(self):
        """Unloads every output of the sound server (the null sinks and the loopback), as when
        the only USB or Bluetooth output goes; the server stays."""
        if self.shared:
            raise RuntimeError("the shared desktop's outputs are not this scenario's to remove")
        modules = self._pactl("list", "short", "modules").splitlines()
        for kind in _OUTPUT_MODULES:
            for line in modules:
                index, name, *_ = line.split("\t")
                if name == kind:
                    self._pactl("unload-module", index)

    def restore_outputs(self):
        """Loads the outputs again as the desktop started with them, the null sink the default."""
        for command in (*_PULSE_OUTPUTS, *_PULSE_ROUTING):
            self._pactl(*command.split())

    def streams_into_null_sink(self):
        """The application names of the streams that play (uncorked) into the null sink."""
        sinks = [line.split("\t") for line in self._pactl("list", "short", "sinks").splitlines()]
        index = next((fields[0] for fields in sinks if fields[1] == NULL_SINK), None)
        names = []
        for block in self._pactl("list", "sink-inputs").split("\n\n"):
            fields = dict(re.findall(r"^\s*([\w.]+)(?::| =) \"?(.*?)\"?$", block, re.M))
            if index is not None and fields.get("Sink") == index and fields.get("Corked") == "no":
                names.append(fields.get("application.name", ""))
        return names

    def _pactl(self, *args):
        return subprocess.run(["pactl", *args], env=self.env, capture_output=True, text=True,
                              check=True).stdout

    # -- conveniences ------------------------------------------------------------------------

    def x11(self):
        from .x11 import X11
        return X11(self.env)

    def bus(self):
        from .dbus import BusClient
        return BusClient(self.bus_address)

    def run(self, args, **kwargs):
        """subprocess.run inside this desktop's environment."""
        kwargs.setdefault("env", self.env)
        return subprocess.run(args, **kwargs)

    # -- starting ----------------------------------------------------------------------------

    def _launch(self):
        began = time.monotonic()
        self.run_dir = Path(tempfile.mkdtemp(prefix="palmora-e2e-"))
        try:
            self._make_dirs()
            if self.wayland:
                self._start_compositor_and_bus()
            else:
                self._start_xvfb_and_bus()
            self._build_env()
            # Spawned together, then waited for: they get ready side by side.
            parts = []
            if self.a11y:
                parts.append(self._child("at-spi", [AT_SPI_BUS_LAUNCHER, "--launch-immediately"],
                                         ready=self._a11y_ready))
            parts.append(self._child("pulseaudio", self._sound_server_args(),
                                     ready=self._pulse_ready))
            if self.tray:
                self.tray_host = tray_host(self.tray, self.env, log=self._log(self.tray))
                parts.append(self.tray_host)
            if self.notifyd:
                parts.append(self._child("dunst", ["dunst"], ready=self._notifyd_ready))
            for part in parts:
                self._spawn(part)
            for part in parts:
                part.wait_ready(STARTUP_TIMEOUT)
        except BaseException as error:
            self.save_logs()
            self.stop()
            if isinstance(error, ChildError):
                raise DesktopError(str(error)) from None
            raise
        self.startup_seconds = time.monotonic() - began
        return self

    def _make_dirs(self):
        for sub in ("home", "config", "data", "state", "cache", "pulse", "dbus", "dbus-services",
                    "logs"):
            (self.run_dir / sub).mkdir()
        (self.run_dir / "runtime").mkdir(mode=0o700)
        os.chmod(self.run_dir / "runtime", 0o700)
        (self.run_dir / "bus.conf").write_text(_BUS_CONFIG.format(
            socket_dir=self.run_dir / "dbus", service_dir=self.run_dir / "dbus-services"))
        (self.run_dir / "session.pa").write_text(_PULSE_SCRIPT.format(
            socket=self.run_dir / "pulse" / "native"))
        # Clients must never spawn a sound server of their own.
        (self.run_dir / "pulse-client.conf").write_text("autospawn = no\n")

    def _start_xvfb_and_bus(self):
        # The X server and the bus start side by side; each prints one line when ready.
        xvfb = self._spawn(self._child("xvfb", ["Xvfb", "-displayfd", READY_FD, "-screen", "0",
                                                self.screen, "-nolisten", "tcp", "-noreset"],
                                       env=_clean_environ()))
        bus = self._spawn(self._bus_daemon())
        self.display = ":" + xvfb.read_line(STARTUP_TIMEOUT)
        self.bus_address = bus.read_line(STARTUP_TIMEOUT)

    def _start_compositor_and_bus(self):
        """weston on its headless backend, with XWayland unless left out. weston starts the
        X server itself on the first X client, on a display it names in its log."""
        width, height = self.screen.split("x")[:2]
        env = _clean_environ()
        env.pop("DISPLAY", None)
        env["XDG_RUNTIME_DIR"] = str(self.run_dir / "runtime")
        log = self._log("weston")
        socket = self.run_dir / "runtime" / WAYLAND_SOCKET
        listening = re.compile(r"xserver listening on display (:\d+)")

        def ready():
            if not socket.exists():
                return False
            if not self.xwayland:
                return True
            match = listening.search(log.read_text(errors="replace")) if log.exists() else None
            if match:
                self.display = match.group(1)
            return match is not None

        weston = self._spawn(self._child(
            "weston", ["weston", "--backend=headless-backend.so", "--no-config",
                       f"--socket={WAYLAND_SOCKET}", f"--width={width}", f"--height={height}",
                       "--idle-time=0", f"--log={log}"]
            + (["--xwayland"] if self.xwayland else []), env=env, ready=ready))
        bus = self._spawn(self._bus_daemon())
        weston.wait_ready(STARTUP_TIMEOUT)
        self.wayland_display = WAYLAND_SOCKET
        self.bus_address = bus.read_line(STARTUP_TIMEOUT)

    def _bus_daemon(self):
        return self._child("dbus", ["dbus-daemon", f"--config-file={self.run_dir / 'bus.conf'}",
                                    f"--print-address={READY_FD}", "--nofork", "--nopidfile",
                                    "--nosyslog"], env=_clean_environ())

    def _sound_server_args(self):
        return ["pulseaudio", "-n", "--daemonize=no", "--system=false", "--exit-idle-time=-1",
                "--disallow-exit", "--disable-shm=yes", "--use-pid-file=no",
                "-F", self.run_dir / "session.pa"]

    def _spawn(self, part):
        """Spawns a component (or the tray host) and keeps its processes, which stop() ends."""
        part.spawn()
        self.processes.update((child.name, child) for child in part.children())
        return part

    def _child(self, name, args, env=None, ready=None):
        """A component of this desktop, logging into the run's logs/ (env: this desktop's)."""
        return Child(args, name, env=self.env if env is None else env, log=self._log(name),
                     cwd=self.run_dir, ready=ready)

    def _log(self, name):
        return self.run_dir / "logs" / f"{name}.log"

    def _pulse_ready(self):
        result = subprocess.run(["pactl", "info"], env=self.env, capture_output=True, text=True)
        return result.returncode == 0 and f"Default Sink: {NULL_SINK}" in result.stdout

    def _notifyd_ready(self):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.freedesktop.Notifications"], env=self.env, capture_output=True, text=True)
        return "boolean true" in result.stdout

    def _a11y_ready(self):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True, text=True)
        return result.returncode == 0 and "unix:" in result.stdout

    def _build_env(self):
        run = self.run_dir
        self.pulse_server = f"unix:{run / 'pulse' / 'native'}"
        self.overrides = {
            "DBUS_SESSION_BUS_ADDRESS": self.bus_address,
            "PULSE_SERVER": self.pulse_server,
            "PULSE_CLIENTCONFIG": str(run / "pulse-client.conf"),
            "NO_AT_BRIDGE": "1",
            "GSETTINGS_BACKEND": "memory",
            "QT_QPA_PLATFORM": "xcb",
            "HOME": str(run / "home"),
            "XDG_CONFIG_HOME": str(run / "config"),
            "XDG_DATA_HOME": str(run / "data"),
            "XDG_STATE_HOME": str(run / "state"),
            "XDG_CACHE_HOME": str(run / "cache"),
            "XDG_RUNTIME_DIR": str(run / "runtime"),
            "GST_REGISTRY": os.environ.get("PALMORA_GST_REGISTRY") or DEFAULT_GST_REGISTRY,
        }
        if self.a11y:
            # Qt joins the bus only when a screen reader is said to run; here one always may.
            self.overrides["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        if self.display:
            self.overrides["DISPLAY"] = self.display
        if self.wayland:
            # As a Wayland session sets it: the platform is left for the app to choose.
            del self.overrides["QT_QPA_PLATFORM"]
            self.overrides["WAYLAND_DISPLAY"] = self.wayland_display
            self.overrides["XDG_SESSION_TYPE"] = "wayland"
        self.env = _clean_environ()
        for name in ("DISPLAY", "QT_QPA_PLATFORM"):
            self.env.pop(name, None)
        self.env.update(self.overrides)


def _clean_environ():
    env = dict(os.environ)
    for name in UNSET_VARS:
        env.pop(name, None)
    return env


# What holds an X display's lock file: Xvfb, or weston for its XWayland server.
X_SERVERS = ("xvfb", "weston")


def _remove_stale_x_lock(display, pid):
    # The server removes its lock itself unless it had to be killed.
    if not display:
        return
    number = display.lstrip(":")
    lock = Path(f"/tmp/.X{number}-lock")
    try:
        if int(lock.read_text().strip()) == pid:
            lock.unlink()
            Path(f"/tmp/.X11-unix/X{number}").unlink(missing_ok=True)
    except (OSError, ValueError):
        pass


# -- fixture state on disk ------------------------------------------------------------------


def _read_env_file(state_dir):
    values = {}
    for line in (Path(state_dir) / "env").read_text().splitlines():
        key, sep, value = line.partition("=")
        if sep:
            values[key] = value
    return values


def _write_state(desktop, state_dir):
    state_dir.mkdir(parents=True, exist_ok=True)
    (state_dir / "env").write_text(
        "".join(f"{key}={value}\n" for key, value in desktop.overrides.items()))
    (state_dir / "pids").write_text("".join(f"{name} {process.pid} {process.started}\n"
                                            for name, process in desktop.processes.items()))
    (state_dir / "run_dir").write_text(f"{desktop.run_dir}\n")
    (state_dir / "options").write_text(json.dumps(desktop._options()) + "\n")


def _stop_from_state(state_dir):
    pids_file = state_dir / "pids"
    if not pids_file.exists():
        return
    entries = [line.split() for line in pids_file.read_text().splitlines() if line.strip()]
    env = (state_dir / "env").read_text() if (state_dir / "env").exists() else ""
    display = next((line[8:] for line in env.splitlines() if line.startswith("DISPLAY=")), None)
    for name, pid, started in reversed(entries):
        pids.terminate(int(pid), int(started))
        if name in X_SERVERS:
            _remove_stale_x_lock(display, int(pid))
    run_file = state_dir / "run_dir"
    run_dir = run_file.read_text().strip() if run_file.exists() else ""
    if run_dir.startswith(tempfile.gettempdir() + "/palmora-e2e-") and \
            os.environ.get("PALMORA_E2E_KEEP_RUN") != "1":
        shutil.rmtree(run_dir, ignore_errors=True)
    for name in ("env", "pids", "run_dir", "options"):
        (state_dir / name).unlink(missing_ok=True)


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m palmora_e2e.desktop")
    parser.add_argument("command", choices=("start", "stop"))
    parser.add_argument("--state", required=True, type=Path, help="dir for env, pids, run_dir")
    parser.add_argument("--tray", default="trayer", choices=sorted(HOSTS),
                        help="the tray host (default: trayer)")
    parser.add_argument("--no-tray", action="store_true", help="start without a tray host")
    parser.add_argument("--no-notifyd", action="store_true",
                        help="start without a notification daemon")
    parser.add_argument("--a11y", action="store_true",
                        help="start the accessibility bus, and let Qt apps join it")
    parser.add_argument("--wayland", action="store_true",
                        help="a headless Wayland compositor with XWayland in place of Xvfb")
    args = parser.parse_args(argv)
    if args.command == "stop":
        _stop_from_state(args.state)
        print(f"headless desktop stopped ({args.state})")
        return 0
    # A leftover from an aborted run would otherwise be forgotten.
    _stop_from_state(args.state)
    desktop = HeadlessDesktop(tray=None if args.no_tray else args.tray,
                              notifyd=not args.no_notifyd, a11y=args.a11y, wayland=args.wayland)
    try:
        # Started, never joined: this is the desktop others join.
        desktop._launch()
    except DesktopError as error:
        print(f"headless desktop failed to start: {error}", file=sys.stderr)
        return 1
    _write_state(desktop, args.state)
    print(f"headless desktop ready in {desktop.startup_seconds:.2f} s: DISPLAY={desktop.display} "
          f"state={args.state}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
