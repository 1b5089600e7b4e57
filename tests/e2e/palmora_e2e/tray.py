"""A tray host that a scenario starts and stops by itself, on a desktop started without one: for
a panel that comes up after the app (at login) or crashes and comes back."""

import subprocess

from . import pids
from .util import artifact_path, wait_until

TRAYER_ARGS = ["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
               "--height", "24", "--transparent", "false"]
# A panel that reserves its space along the top (EWMH struts), as desktop panels do.
STRUT_ARGS = ["--SetDockType", "true", "--SetPartialStrut", "true"]


class Trayer:
    """trayer (an XEmbed tray) on the desktop's display, with a strut when asked; its output goes
    to artifact `<name>.log`.

        with Trayer(desktop.env) as tray:
            desktop.x11().wait_for_tray_icon(wm_class="palmora")
    """

    def __init__(self, env, name="trayer", strut=False):
        self.env = env
        self.args = TRAYER_ARGS + (STRUT_ARGS if strut else [])
        self.log_path = artifact_path(f"{name}.log")
        self.pid = None
        self._started = None
        self._popen = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self, timeout=10.0):
        """Starts trayer; returns once its panel is mapped."""
        with open(self.log_path, "ab") as log:
            self._popen = subprocess.Popen(self.args, stdin=subprocess.DEVNULL, stdout=log,
                                           stderr=log, env=self.env, start_new_session=True)
        self.pid = self._popen.pid
        self._started = pids.start_time(self.pid)

        def ready():
            if self._popen.poll() is not None:
                raise RuntimeError(f"trayer exited: {self.log_path.read_text()}")
            result = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "trayer"],
                                    env=self.env, capture_output=True, text=True)
            return result.returncode == 0 and result.stdout.strip() != ""
        wait_until(ready, timeout=timeout, what="trayer's panel")
        return self

    def kill(self):
        """Ends trayer at once (SIGKILL), as a panel that crashes."""
        if self.pid is not None and pids.is_alive(self.pid, self._started):
            self._popen.kill()
        self.stop()

    def stop(self):
        if self.pid is not None:
            pids.terminate(self.pid, self._started, child=self._popen)
            self.pid = None
