"""A scriptable HTTP server on 127.0.0.1 for status documents, feeds and faults.

    with ScriptedHttpServer() as server:
        server.set_json("/status", {"title": "Artist - Song"})
        server.set_fault("/broken", "500")
        app = App(desktop.env, ["--status-url", server.url("/status")])
        server.wait_for_requests("/status", count=2)
"""

import json
import socket
import threading
import time
from dataclasses import dataclass, field
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

from .util import Startable, wait_until

ENDLESS_RATE = 2 * 1024 * 1024  # bytes per second of an endless body
FAULTS = ("500", "not-json", "hang", "huge", "close", "slow", "stall", "endless")


@dataclass
class Response:
    status: int = 200
    body: bytes = b""
    headers: dict = field(default_factory=dict)
    delay: float = 0.0  # seconds before the response starts
    stall: float = 0.0  # seconds between the headers and the body


@dataclass
class Transfer:
    """One endless body: how much of it the client took, and when it let go."""

    request: "Request"
    bytes_sent: int = 0
    ended: float = None  # time.monotonic()
    # What the client had taken out of its socket: sent, less what was still queued in the
    # kernel on either side (seen in /proc/net/tcp) when last looked at.
    bytes_read: int = 0


@dataclass(frozen=True)
class Request:
    method: str
    path: str
    query: str
    headers: dict
    time: float  # time.monotonic() when the request arrived


class ScriptedHttpServer(Startable):
    """Serves per-path scripted responses; unknown paths get 404. Every request is recorded."""

    def __init__(self, huge_size=64 * 1024 * 1024):
        self.huge_size = huge_size
        self._routes = {}
        self._requests = []
        self._transfers = []
        self._lock = threading.Lock()
        self._release = threading.Event()
        self._server = None
        self._thread = None

    def start(self):
        owner = self

        class Handler(_Handler):
            server_owner = owner

        self._server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self._server.daemon_threads = True
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()
        return self

    def stop(self):
        if self._server is not None:
            self._release.set()
            self._server.shutdown()
            self._server.server_close()
            self._thread.join(timeout=5)
            self._server = None

    @property
    def port(self):
        return self._server.server_address[1]

    def url(self, path="/"):
        return f"http://127.0.0.1:{self.port}{path}"

    # -- scripting ---------------------------------------------------------------------------

    def set_response(self, path, status=200, body=b"", content_type="text/plain", headers=None,
                     delay=0.0):
        body = body.encode() if isinstance(body, str) else body
        all_headers = {"Content-Type": content_type}
        all_headers.update(headers or {})
        self._set(path, [Response(status, body, all_headers, delay)])

    def set_json(self, path, document, status=200, delay=0.0):
        self.set_response(path, status, json.dumps(document), "application/json", delay=delay)

    def set_handler(self, path, handler):
        """handler(Request) -> Response, called for every request to `path`."""
        self._set(path, handler)

    def set_fault(self, path, kind, seconds=5.0):
        """kind: "500" (server error), "not-json" (200 with an HTML body), "hang" (never
        answers until stop()), "huge" (endless-looking JSON body of huge_size bytes), "close"
        (closes the connection without a response), "slow" (answers after `seconds`), "stall"
        (sends the headers of a JSON answer, then nothing for `seconds`), "endless" (a chunked
        JSON body that never ends; see transfers())."""
        if kind not in FAULTS:
            raise ValueError(f"unknown fault {kind}; one of {FAULTS}")
        if kind == "500":
            self.set_response(path, 500, "internal error")
        elif kind == "not-json":
            self.set_response(path, 200, "<html><body>not json</body></html>",
                              "application/json")
        elif kind == "slow":
            self.set_response(path, 200, "{}", "application/json", delay=seconds)
        elif kind == "stall":
            self._set(path, [Response(200, b"{}", {"Content-Type": "application/json"},
                                      stall=seconds)])
        else:
            self._set(path, kind)

    def _set(self, path, route):
        with self._lock:
            self._routes[path] = route

    def _route(self, path):
        with self._lock:
            route = self._routes.get(path)
            if isinstance(route, list) and len(route) > 1:
                return route.pop(0)
            return route[0] if isinstance(route, list) else route

    # -- observing ---------------------------------------------------------------------------

    def requests(self, path=None):
        with self._lock:
            return [r for r in self._requests if path is None or r.path == path]

    def wait_for_requests(self, path=None, count=1, timeout=10.0):
        """Waits until `count` requests (to `path`, if given) arrived; returns them."""
        return wait_until(lambda: (lambda found: found if len(found) >= count else None)(
            self.requests(path)), timeout=timeout, what=f"{count} request(s) to {path or 'any'}")

    def transfers(self):
        """The endless bodies served so far (copies)."""
        with self._lock:
            return [Transfer(t.request, t.bytes_sent, t.ended, t.bytes_read)
                    for t in self._transfers]

    def _record(self, request):
        with self._lock:
            self._requests.append(request)


class _Handler(BaseHTTPRequestHandler):
    server_owner = None

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        self._serve(send_body=True)

    def do_HEAD(self):
        self._serve(send_body=False)

    def _serve(self, send_body):
        owner = self.server_owner
        parts = urlsplit(self.path)
        request = Request(self.command, parts.path, parts.query, dict(self.headers),
                          time.monotonic())
        owner._record(request)
        route = owner._route(parts.path)
        if callable(route):
            route = route(request)
        if route is None:
            route = Response(404, b"not found", {"Content-Type": "text/plain"})
        try:
            if route == "hang":
                owner._release.wait(600)
            elif route == "close":
                self.close_connection = True
            elif route == "huge":
                self._send_huge(owner.huge_size, send_body)
            elif route == "endless":
                self._send_endless(request, send_body)
            else:
                self._send(route, send_body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def _send(self, response, send_body):
        if response.delay and self.server_owner._release.wait(response.delay):
            return
        self.send_response(response.status)
        for name, value in response.headers.items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(response.body)))
        self.end_headers()
        if response.stall:
            self.wfile.flush()
            if self.server_owner._release.wait(response.stall):
                return
        if send_body:
            self.wfile.write(response.body)

    def _send_huge(self, size, send_body):
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(size))
        self.end_headers()
        if not send_body:
            return
        head = b'{"padding": "'
        self.wfile.write(head)
        chunk = b"x" * 65536
        left = size - len(head)
        while left > 0:
            self.wfile.write(chunk[:left])
            left -= min(left, len(chunk))

    def _send_endless(self, request, send_body):
        owner = self.server_owner
        transfer = Transfer(request)
        with owner._lock:
            owner._transfers.append(transfer)
        # A small send buffer, so what counts as sent is close to what the client read.
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 32 * 1024)
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        try:
            if not send_body:
                return
            head = b'{"padding": "'
            chunk = b"x" * 16384
            self.wfile.write(b"%x\r\n%s\r\n" % (len(head), head))
            transfer.bytes_sent += len(head)
            # At about 2 MiB/s: a client that lets go late by a fraction of a second leaves
            # little in the kernel's buffers, which would count here as sent.
            began = time.monotonic()
            while not owner._release.is_set():
                self.wfile.write(b"%x\r\n%s\r\n" % (len(chunk), chunk))
                queued = _queued_on_loopback(self.server.server_address[1], self.client_address[1])
                with owner._lock:
                    transfer.bytes_sent += len(chunk)
                    if queued is not None:
                        transfer.bytes_read = transfer.bytes_sent - queued
                ahead = began + transfer.bytes_sent / ENDLESS_RATE - time.monotonic()
                if ahead > 0:
                    time.sleep(ahead)
        finally:
            transfer.ended = time.monotonic()


def _queued_on_loopback(server_port, client_port):
    """Bytes of a 127.0.0.1 connection still in the kernel: unsent or unacknowledged at the
    server plus unread at the client. None once the connection is gone."""
    server_end = f"0100007F:{server_port:04X}"
    client_end = f"0100007F:{client_port:04X}"
    queued, seen = 0, 0
    try:
        with open("/proc/net/tcp") as table:
            for line in table:
                fields = line.split()
                if len(fields) < 5 or fields[3] != "01":  # established only
                    continue
                tx, rx = (int(value, 16) for value in fields[4].split(":"))
                if (fields[1], fields[2]) == (server_end, client_end):
                    queued, seen = queued + tx, seen + 1
                elif (fields[1], fields[2]) == (client_end, server_end):
                    queued, seen = queued + rx, seen + 1
    except OSError:
        return None
    return queued if seen == 2 else None
