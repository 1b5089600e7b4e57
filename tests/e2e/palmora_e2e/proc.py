"""Running the binary under test inside a desktop, with its output kept as artifacts."""

import os
import re
import shutil
from pathlib import Path

from .child import Child
from .util import Timeout, artifact_path, wait_until

__all__ = ["App", "copy_palmora", "demo_station_binary", "palmora_binary", "run_to_exit"]


def palmora_binary():
    """$PALMORA_BIN (set by CTest to the built app); raises if unset."""
    binary = os.environ.get("PALMORA_BIN")
    if not binary:
        raise RuntimeError("PALMORA_BIN is not set (CTest sets it once the palmora target exists)")
    return binary


def copy_palmora(folder):
    """Copies the app into `folder`; returns the copy's path."""
    binary = Path(palmora_binary())
    copy = Path(folder) / binary.name
    shutil.copy2(binary, copy)
    return copy


def demo_station_binary():
    """$PALMORA_DEMO_STATION, or None when the demo station is not built."""
    return os.environ.get("PALMORA_DEMO_STATION") or None


class App(Child):
    """One run of a program (the app by default) in a desktop's environment.

    stdout and stderr go to artifacts `<name>.stdout` and `<name>.stderr`.

        with App(desktop.env, ["--status-url", server.url("/status")]) as app:
            app.wait_for_output("ready")
    """

    def __init__(self, env, args=(), binary=None, name="palmora", extra_env=None, cwd=None):
        env = dict(env)
        env.update(extra_env or {})
        self.stdout_path = artifact_path(f"{name}.stdout")
        super().__init__([binary or palmora_binary(), *args], name, env=env,
                         log=artifact_path(f"{name}.stderr"), stdout=self.stdout_path, cwd=cwd)

    def stop(self, grace=5.0):
        return super().stop(grace)

    def stdout(self):
        return self.stdout_path.read_text(errors="replace")

    def stderr(self):
        return self.log_text()

    def wait_for_output(self, pattern, timeout=10.0, stream="stderr"):
        """Waits until a line of stderr (or stdout) matches regex `pattern`; returns the match.
        Fails at once if the program exits first."""
        regex = re.compile(pattern, re.M)
        read = self.stderr if stream == "stderr" else self.stdout

        def found():
            match = regex.search(read())
            if match is None and not self.running():
                raise AssertionError(f"{self.name} exited ({self.stop()}) before "
                                     f"printing /{pattern}/:\n{read()[-2000:]}")
            return match
        return wait_until(found, timeout=timeout, what=f"/{pattern}/ on {self.name}'s {stream}")


def run_to_exit(env, args=(), timeout=10.0, **kwargs):
    """Starts App(env, args, **kwargs) and waits for it to exit; returns the finished App."""
    app = App(env, args, **kwargs).start()
    try:
        app.wait(timeout)
    except Timeout:
        app.stop()
        raise
    return app
