"""One child process of a scenario: started with its output in a log, known by pid and start time,
waited for until it is ready, and stopped by pid, so only what was started here is ever signalled.

    monitor = Child(["dbus-monitor", ...], name="bus", ready=lambda: ...).start()
    ...
    monitor.stop()

Every wrapper of a program the harness runs (the app, the desktop's components, tray hosts, bus
services, stations, servers, recorders) is a Child or holds some.
"""

import os
import select
import signal
import subprocess
import time
from pathlib import Path

from . import pids
from .util import Spawnable, Timeout, artifact_path, wait_until

PIPE = subprocess.PIPE
# In an argument, replaced by the write end of a pipe whose first line read_line() returns: for
# programs that tell their readiness on a descriptor of their own (Xvfb -displayfd,
# dbus-daemon --print-address).
READY_FD = "{ready_fd}"


class ChildError(RuntimeError):
    """The process ended, or did not get ready, while starting; the message ends with its log."""


class Child(Spawnable):
    """A process started by start() and ended by stop(); start() again runs it anew.

    name      what messages call it, and the log's default name: artifact `<name>.log`
    log       where stderr (and stdout, unless `stdout` says otherwise) is written
    stdout    None: into the log; PIPE: readable as `.stdout_pipe` and by read_line(); or a path
    stdin     None: /dev/null; PIPE: written by write_line()
    ready     a callable polled by start() until it returns a truthy value (the default: ready
              once spawned)
    append    keep what earlier runs wrote to the log (else each start truncates it)

    Each process gets a session of its own and no inherited standard streams: CTest waits for
    the pipes of whatever a fixture leaves running.
    """

    def __init__(self, args, name, env=None, log=None, stdout=None, stdin=None, cwd=None,
                 ready=None, append=False):
        self.args = [str(arg) for arg in args]
        self.name = name
        self.env = env
        self.log_path = Path(log) if log is not None else artifact_path(f"{name}.log")
        self.stdout_target = stdout
        self.stdin_target = stdin
        self.cwd = cwd
        self.ready = ready
        self.append = append
        self.pid = None
        self.started = None  # the start time pids.py knows the process by
        self.returncode = None
        self.stdout_pipe = None
        self._stdin_pipe = None
        self._popen = None
        self._ready_fd = None

    # -- starting ----------------------------------------------------------------------------

    def spawn(self):
        """Starts the process and returns at once; see start()."""
        args, pass_fds = self.args, ()
        if any(READY_FD in arg for arg in args):
            self._ready_fd, write_fd = os.pipe()
            args = [arg.replace(READY_FD, str(write_fd)) for arg in args]
            pass_fds = (write_fd,)
        mode = "ab" if self.append else "wb"
        try:
            with open(self.log_path, mode) as log:
                stdout = self.stdout_target
                if stdout is None:
                    stdout = log
                elif stdout != PIPE:
                    stdout = open(stdout, mode)
                try:
                    self._popen = subprocess.Popen(
                        args, stdin=subprocess.DEVNULL if self.stdin_target is None else PIPE,
                        stdout=stdout, stderr=log, env=self.env, cwd=self.cwd,
                        pass_fds=pass_fds, start_new_session=True)
                finally:
                    if stdout not in (log, PIPE):
                        stdout.close()
        except BaseException:
            if self._ready_fd is not None:
                os.close(self._ready_fd)
                self._ready_fd = None
            raise
        finally:
            for fd in pass_fds:
                os.close(fd)
        self.pid = self._popen.pid
        self.started = pids.start_time(self.pid)
        self.returncode = None
        self.stdout_pipe, self._stdin_pipe = self._popen.stdout, self._popen.stdin
        return self

    def wait_ready(self, timeout=10.0):
        """Polls `ready` until it holds; fails at once if the process ends first. Raises
        ChildError (with the log's end) either way."""
        if self.ready is None:
            return

        def check():
            if not self.running():
                raise ChildError(f"{self.name} exited ({self._popen.poll()}) while starting"
                                 f"{self._log_tail()}")
            return self.ready()
        try:
            wait_until(check, timeout=timeout, interval=0.02, what=f"{self.name} to get ready")
        except Timeout as error:
            raise ChildError(f"{error}{self._log_tail()}") from None

    def read_line(self, timeout=10.0):
        """The next line the process writes on its READY_FD descriptor, or else on its stdout
        pipe, without the line end. Raises ChildError if none comes in `timeout` seconds."""
        own_pipe = self._ready_fd is not None
        fd = self._ready_fd if own_pipe else self.stdout_pipe.fileno()
        deadline = time.monotonic() + timeout
        data = b""
        try:
            while not data.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([fd], [], [], left)[0]:
                    raise ChildError(f"{self.name} wrote no line in {timeout:g} s"
                                     f"{self._log_tail()}")
                # Byte by byte from a stdout pipe: nothing of a later line is taken early.
                chunk = os.read(fd, 256 if own_pipe else 1)
                if not chunk:
                    raise ChildError(f"{self.name} exited while starting{self._log_tail()}")
                data += chunk
        finally:
            if own_pipe:
                os.close(fd)
                self._ready_fd = None
        return data.decode(errors="replace").rstrip("\n")

    def write_line(self, line):
        """Writes one line to the process's stdin pipe."""
        self._stdin_pipe.write(line.encode() + b"\n")
        self._stdin_pipe.flush()

    # -- running -----------------------------------------------------------------------------

    def running(self):
        """True while the process this object started runs (not a zombie)."""
        return (self._popen is not None and self._popen.poll() is None
                and pids.is_alive(self.pid, self.started))

    def signal(self, signum=signal.SIGTERM):
        if self.running():
            os.kill(self.pid, signum)

    def wait(self, timeout=10.0):
        """Waits for the process to exit; returns its exit status (negative: the signal that
        ended it). Raises util.Timeout if it still runs after `timeout` s (it keeps running)."""
        try:
            self.returncode = self._popen.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Timeout(f"{self.name} still running after {timeout:g} s") from None
        return self.returncode

    def stop(self, grace=3.0):
        """SIGTERM, then SIGKILL after `grace` s; returns the exit status (None if never
        started). Safe to call again."""
        if self._popen is None:
            return None
        pids.terminate(self.pid, self.started, grace=grace, child=self._popen)
        self.returncode = self._popen.wait()
        for stream in (self._popen.stdin, self._popen.stdout):
            if stream is not None and not stream.closed:
                try:
                    stream.close()
                except BrokenPipeError:
                    pass
        if self._ready_fd is not None:
            os.close(self._ready_fd)
            self._ready_fd = None
        return self.returncode

    def kill(self):
        """Ends the process at once (SIGKILL), as a crash does."""
        self.signal(signal.SIGKILL)
        return self.stop()

    def children(self):
        """The processes this object runs: itself (a wrapper of several lists them all)."""
        return [self]

    def log_text(self):
        try:
            return self.log_path.read_text(errors="replace")
        except OSError:
            return ""

    def _log_tail(self, lines=20):
        tail = "\n".join(self.log_text().splitlines()[-lines:])
        return f"; its log {self.log_path}:\n{tail}" if tail else ""
