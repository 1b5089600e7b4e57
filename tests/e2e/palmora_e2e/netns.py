"""A scenario's own network and mount namespace (unshare -mn, which needs root) for the app, its
station and a name server, with a resolv.conf naming a server on 127.0.0.1. The desktop stays
outside: X, the session bus and the sound server are reached through their socket files.

The scenario's script runs itself again inside, with INSIDE and the resolv.conf's path as its
arguments; there it calls enter(), starts what it needs and prints "<key> <number>" lines, which
start_inside() reads outside in the order given, and more lines after SIGTERM, which tail() reads:

    child, said = netns.start_inside(self, desktop, __file__, ("tone", "launched"), timeout=20)
    ...
    if len(sys.argv) == 3 and sys.argv[1] == netns.INSIDE:
        inside_namespace(sys.argv[2])
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
from pathlib import Path

from .child import PIPE, Child

INSIDE = "--inside-namespace"


def enter(resolv_conf):
    """Inside: loopback up and the scenario's resolv.conf in place."""
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    subprocess.run(["mount", "--bind", resolv_conf, "/etc/resolv.conf"], check=True)


def start_inside(test, desktop, script, keys, timeout):
    """Skips `test` unless a namespace can be made; else runs `script` inside one and returns
    (the child, {key: number}) once it has said each of `keys`, in order."""
    if os.geteuid() != 0 or not shutil.which("unshare") or not shutil.which("ip"):
        test.skipTest("needs root, unshare and ip for a network namespace of its own")
    folder = Path(tempfile.mkdtemp(prefix="palmora-netns-"))
    test.addCleanup(shutil.rmtree, folder, True)
    resolv = folder / "resolv.conf"
    resolv.write_text("nameserver 127.0.0.1\noptions timeout:1 attempts:1\n")
    child = Child(["unshare", "-mn", sys.executable, os.path.abspath(script), INSIDE, resolv],
                  "namespace", env=desktop.env, stdout=PIPE).start()
    test.addCleanup(child.stop)
    said = {}
    for key in keys:
        words = child.read_line(timeout=timeout).split()
        if not words or words[0] != key:
            test.fail(f"the namespace said {words} where {key} was due; see namespace.log")
        said[key] = float(words[1])
    return child, said


def tail(child):
    """Stops the inside with SIGTERM; what it said then, as {key: rest of the line}."""
    child.signal(signal.SIGTERM)
    return {key: rest.strip() for key, rest in
            (line.split(None, 1) for line in child.stdout_pipe.read().decode().splitlines()
             if line)}
