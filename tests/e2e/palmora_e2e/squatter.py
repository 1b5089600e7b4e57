"""A process that holds a name on the session bus and answers nothing: it never runs a main loop,
so calls to the name wait until they time out. Run by palmora_e2e.dbus.NameSquatter:

    python3 -m palmora_e2e.squatter NAME

Ends on SIGTERM, which gives the name back."""

import signal
import sys

import dbus

DO_NOT_QUEUE = 4
PRIMARY_OWNER = 1


def main():
    name = sys.argv[1]
    bus = dbus.SessionBus()
    if bus.request_name(name, DO_NOT_QUEUE) != PRIMARY_OWNER:
        sys.exit(f"squatter: {name} is taken")
    print(f"squatting on {name}", flush=True)
    signal.pause()


if __name__ == "__main__":
    main()
