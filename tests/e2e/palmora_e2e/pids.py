"""Process identity and termination by pid.

A pid is only trusted together with its start time, so a recycled pid is never signalled.
A process in state Z counts as gone: on this kind of machine orphans are not reaped.
"""

import os
import signal
import time


def _stat_fields(pid):
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            data = f.read().decode(errors="replace")
    except (FileNotFoundError, ProcessLookupError, PermissionError):
        return None
    # The command name may contain spaces and parentheses; the fields after the last ')' are fixed.
    return data[data.rindex(")") + 2:].split()


def start_time(pid):
    """The process's start time in clock ticks since boot, or None when it does not exist."""
    fields = _stat_fields(pid)
    return int(fields[19]) if fields else None


def is_alive(pid, started=None):
    """True while the process runs (not a zombie) and, if `started` is given, is still the
    process that began at that time."""
    fields = _stat_fields(pid)
    if fields is None or fields[0] in ("Z", "X"):
        return False
    return started is None or int(fields[19]) == started


def children_of(pid):
    """The pids of the running processes whose parent is `pid`."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            fields = _stat_fields(int(entry))
            if fields and int(fields[1]) == pid and fields[0] not in ("Z", "X"):
                found.append(int(entry))
    return found


def terminate(pid, started=None, grace=3.0, child=None):
    """Sends SIGTERM, then SIGKILL after `grace` seconds; returns once the process is gone.

    `child` is the subprocess.Popen when the process is our own child: it is then reaped
    through Popen so its exit status stays readable. Returns True if it had to be killed.
    """
    if not is_alive(pid, started):
        _reap(pid, child)
        return False
    _signal(pid, signal.SIGTERM)
    if _wait_gone(pid, started, grace, child):
        return False
    _signal(pid, signal.SIGKILL)
    _wait_gone(pid, started, 5.0, child)
    return True


def _reap(pid, child):
    if child is not None:
        child.poll()
        return
    # A child of ours started without Popen would otherwise stay a zombie of this process.
    try:
        os.waitpid(pid, os.WNOHANG)
    except ChildProcessError:
        pass


def _signal(pid, sig):
    try:
        os.kill(pid, sig)
    except ProcessLookupError:
        pass


def _wait_gone(pid, started, timeout, child):
    deadline = time.monotonic() + timeout
    while True:
        _reap(pid, child)
        if not is_alive(pid, started):
            if child is not None:
                child.wait()  # a zombie by now, so this returns at once
            return True
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.02)
