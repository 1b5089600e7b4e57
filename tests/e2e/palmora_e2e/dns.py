"""A tiny DNS server for one name, on UDP 127.0.0.1:53 of the network namespace it runs in: A
queries for that name get its address (127.0.0.1 unless moved), anything else NXDOMAIN (A only, no
recursion).

    dns = OneNameDns("radio.palmora.test")
    dns.address = "127.0.0.2"  # the name moves: later answers give the new address
"""

import socket
import struct
import threading


def _question(packet):
    """(name, qtype, end offset of the question) of a query's first question."""
    labels, offset = [], 12
    while True:
        length = packet[offset]
        offset += 1
        if length == 0:
            break
        labels.append(packet[offset:offset + length].decode("ascii", "replace").lower())
        offset += length
    qtype, _ = struct.unpack("!HH", packet[offset:offset + 4])
    return ".".join(labels), qtype, offset + 4


def answer(packet, name, address="127.0.0.1"):
    """The reply to `packet` for a server that knows only `name` (at `address`)."""
    ident, flags = struct.unpack("!HH", packet[:4])
    asked, qtype, end = _question(packet)
    known = asked == name.lower().rstrip(".")
    answers = 1 if known and qtype == 1 else 0
    rcode = 0 if known else 3
    header = struct.pack("!HHHHHH", ident, 0x8180 | (flags & 0x0100) | rcode, 1, answers, 0, 0)
    body = packet[12:end]
    if answers:
        body += struct.pack("!HHHIH", 0xC00C, 1, 1, 5, 4) + socket.inet_aton(address)
    return header + body


class OneNameDns:
    def __init__(self, name, port=53, address="127.0.0.1"):
        self.name = name
        self.address = address
        self._socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self._socket.bind(("127.0.0.1", port))
        self.queries = 0
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                packet, peer = self._socket.recvfrom(512)
            except OSError:
                return
            try:
                self.queries += 1
                self._socket.sendto(answer(packet, self.name, self.address), peer)
            except (IndexError, struct.error, OSError):
                pass

    def close(self):
        self._socket.close()
