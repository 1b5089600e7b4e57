"""Waiting with a deadline, and where test artifacts go."""

import os
import re
import sys
import time
from pathlib import Path


class Timeout(AssertionError):
    """A condition did not come true before its deadline (a test failure, not an error)."""


class Startable:
    """What a scenario starts and stops: start() returns self, stop() may come more than once,
    and `with` does both."""

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False


class Spawnable(Startable):
    """A Startable that starts in two steps, spawn() and wait_ready(timeout), so that several can
    get ready side by side; start() takes both."""

    def start(self, timeout=10.0):
        """Spawns it and returns once it is ready; stops it again if it fails to."""
        self.spawn()
        try:
            self.wait_ready(timeout)
        except BaseException:
            self.stop()
            raise
        return self


def wait_until(predicate, timeout=10.0, interval=0.05, what="condition"):
    """Polls `predicate` until it returns a truthy value, which is returned.

    Raises Timeout naming `what` when `timeout` seconds pass first.
    """
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise Timeout(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def serve_commands(handle, answerable=(ValueError,)):
    """The loop of a helper process that takes one command a line on standard input: prints
    "ready", then calls handle(words) for each line and answers "ok", or "error: ..." for an
    exception of the `answerable` kinds (any other ends the helper). Returns 0 at the input's end.
    """
    print("ready", flush=True)
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        try:
            handle(words)
        except answerable as error:
            print(f"error: {error}", flush=True)
            continue
        print("ok", flush=True)
    return 0


def package_env(env):
    """`env` with this package on PYTHONPATH, for a child Python that imports it."""
    env = dict(env)
    package_root = str(Path(__file__).resolve().parent.parent)
    env["PYTHONPATH"] = os.pathsep.join(p for p in (package_root, env.get("PYTHONPATH")) if p)
    return env


def scenario_name():
    """$PALMORA_E2E_SCENARIO, else the running script's name without '.py', else "e2e"."""
    script = Path(sys.argv[0])
    return os.environ.get("PALMORA_E2E_SCENARIO") or (
        script.stem if script.suffix == ".py" else "e2e")


def artifacts_dir():
    """<root>/<scenario>, where root is $PALMORA_E2E_ARTIFACTS, else ./e2e-artifacts.

    One directory per scenario keeps parallel scenarios from overwriting each other's files.
    CTest runs tests from their binary dir, so the fallback stays out of the source tree.
    """
    root = Path(os.environ.get("PALMORA_E2E_ARTIFACTS") or Path.cwd() / "e2e-artifacts")
    path = root / scenario_name()
    path.mkdir(parents=True, exist_ok=True)
    return path


def artifact_path(name):
    """A path for artifact `name` (characters outside [A-Za-z0-9._-] become '_')."""
    return artifacts_dir() / re.sub(r"[^A-Za-z0-9._-]", "_", name)
