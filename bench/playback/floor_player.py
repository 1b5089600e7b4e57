#!/usr/bin/python3
"""The floor's resume: playbin driven as gst-launch-1.0 drives it, in one process that can stop
and start the stream again, as a resume does (a new connection each time).

    floor_player.py URI     SIGUSR1 stops the stream (NULL), SIGUSR2 starts it afresh

gst-launch's rule: go to PAUSED; once prerolled and buffered to 100 %, to PLAYING; back to
PAUSED while buffering drops below 100 % and on again at 100 %.
"""

import signal
import sys

import gi

gi.require_version("Gst", "1.0")
from gi.repository import GLib, Gst  # noqa: E402


class Floor:
    def __init__(self, uri):
        self.playbin = Gst.ElementFactory.make("playbin")
        self.playbin.set_property("uri", uri)
        self.buffering = False
        self.prerolled = False
        bus = self.playbin.get_bus()
        bus.add_signal_watch()
        bus.connect("message", self.on_message)

    def start(self):
        self.buffering = False
        self.prerolled = False
        self.playbin.set_state(Gst.State.PAUSED)
        return GLib.SOURCE_CONTINUE  # keeps the signal's handler

    def stop(self):
        self.playbin.set_state(Gst.State.NULL)
        return GLib.SOURCE_CONTINUE

    def on_message(self, _bus, message):
        if message.type == Gst.MessageType.ERROR:
            print(message.parse_error()[0].message, file=sys.stderr)
            GLib.MainLoop().quit()
        elif message.type == Gst.MessageType.BUFFERING:
            percent = message.parse_buffering()
            if percent < 100:
                self.buffering = True
                if self.prerolled:
                    self.playbin.set_state(Gst.State.PAUSED)
            else:
                self.buffering = False
                if self.prerolled:
                    self.playbin.set_state(Gst.State.PLAYING)
        elif message.type == Gst.MessageType.ASYNC_DONE and message.src == self.playbin:
            self.prerolled = True
            if not self.buffering:
                self.playbin.set_state(Gst.State.PLAYING)


def main():
    Gst.init(None)
    floor = Floor(sys.argv[1])
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, floor.stop)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR2, floor.start)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    floor.start()
    loop.run()
    floor.stop()


if __name__ == "__main__":
    main()
