"""A stream front on 127.0.0.1 that misbehaves the way real stations do, in front of the demo
station: it answers some connections itself (a 404 while a mount's source reconnects, a hotel
portal's HTML page) and passes others on to the station, optionally hanging up after a few
seconds of audio.

    front = FaultyStream(station.port, lambda n, age: Refuse(404) if age < 10 else Forward())
    app = App(env, ["--stream-url", front.url(station.stream_path)])
    front.connections  # what every connection got, and when
"""

import socket
import threading
import time
from dataclasses import dataclass, field


@dataclass(frozen=True)
class Forward:
    """Pass the connection on to the station; hang up after `close_after` seconds if given; no
    faster than `bytes_per_second` if given (a slow link, evenly paced)."""

    close_after: float = None
    bytes_per_second: float = None


@dataclass(frozen=True)
class HangUp:
    """Read the request, then close the connection unanswered, as a server going down does."""


@dataclass(frozen=True)
class Refuse:
    """Answer with this status and body, then close (no audio)."""

    status: int = 404
    reason: str = "Not Found"
    content_type: str = "text/plain"
    body: bytes = b"mount not found\n"


PORTAL = Refuse(200, "OK", "text/html; charset=utf-8",
                b"<!DOCTYPE html><html><head><title>Guest Wi-Fi</title></head><body>"
                b"<form action=\"/login\"><p>Accept the terms to go online.</p>"
                b"<input type=\"submit\" value=\"Connect\"></form></body></html>\n" * 4)


@dataclass
class Connection:
    opened: float  # time.monotonic()
    request_line: str
    action: object
    closed: float = None
    bytes_sent: int = 0
    extra: dict = field(default_factory=dict)


class FaultyStream:
    """`policy(index, age)` picks the action for the index-th connection (from 0), `age` seconds
    after this front started. It listens on `host` (a 127.0.0.0/8 address), on `port` or a free
    one; close() makes it refuse connections from then on."""

    def __init__(self, upstream_port, policy, host="127.0.0.1", port=0):
        self.upstream_port = upstream_port
        self.policy = policy
        self.started = time.monotonic()
        self.connections = []
        self._lock = threading.Lock()
        self.host = host
        self._listener = socket.create_server((host, port))
        self.port = self._listener.getsockname()[1]
        self._closed = False
        self._cut_at = None
        threading.Thread(target=self._accept, daemon=True).start()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def url(self, path):
        return f"http://{self.host}:{self.port}{path}"

    def close(self):
        self._closed = True
        self._listener.close()

    def stop_forwarding(self):
        """Hangs up every connection passed on so far, as a server going down does."""
        self._cut_at = time.monotonic()

    def snapshot(self):
        with self._lock:
            return list(self.connections)

    def _accept(self):
        while True:
            try:
                client, _ = self._listener.accept()
            except OSError:
                return
            threading.Thread(target=self._serve, args=(client,), daemon=True).start()

    def _serve(self, client):
        with client:
            head = b""
            while b"\r\n\r\n" not in head and len(head) < 65536:
                data = client.recv(65536)
                if not data:
                    return
                head += data
            now = time.monotonic()
            with self._lock:
                index = len(self.connections)
                action = self.policy(index, now - self.started)
                record = Connection(now, head.split(b"\r\n", 1)[0].decode(errors="replace"),
                                    action)
                self.connections.append(record)
            try:
                if isinstance(action, HangUp):
                    client.shutdown(socket.SHUT_RDWR)
                elif isinstance(action, Refuse):
                    self._refuse(client, action, record)
                else:
                    self._forward(client, head, action, record)
            except OSError:
                pass
            finally:
                record.closed = time.monotonic()

    @staticmethod
    def _refuse(client, action, record):
        client.sendall(
            f"HTTP/1.1 {action.status} {action.reason}\r\nContent-Type: {action.content_type}\r\n"
            f"Content-Length: {len(action.body)}\r\nConnection: close\r\n\r\n".encode()
            + action.body)
        record.bytes_sent = len(action.body)
        client.shutdown(socket.SHUT_WR)

    def _cut(self, record):
        return self._cut_at is not None and record.opened < self._cut_at

    def _forward(self, client, head, action, record):
        with socket.create_connection(("127.0.0.1", self.upstream_port)) as upstream:
            upstream.sendall(head)
            # A fifth of a second at a time when paced, as a slow link delivers it.
            chunk = 65536 if not action.bytes_per_second else \
                max(256, int(action.bytes_per_second / 5))
            deadline = None if action.close_after is None else \
                record.opened + action.close_after
            while not self._closed and not self._cut(record):
                timeout = 0.5 if deadline is None else deadline - time.monotonic()
                if timeout <= 0:
                    break
                upstream.settimeout(min(timeout, 0.5))
                try:
                    data = upstream.recv(chunk)
                except socket.timeout:
                    continue
                if not data:
                    break
                client.sendall(data)
                record.bytes_sent += len(data)
                if action.bytes_per_second:
                    # Paced from the start: what the station sends faster waits in its socket.
                    due = record.opened + record.bytes_sent / action.bytes_per_second
                    time.sleep(max(0.0, due - time.monotonic()))
            # A hang-up as a station's server does it: the listener reads to the end at once.
            client.shutdown(socket.SHUT_RDWR)
