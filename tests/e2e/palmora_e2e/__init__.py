"""End-to-end harness: a headless desktop and the probes that observe Palmora from outside.

Modules:
    desktop   HeadlessDesktop (Xvfb, private session bus, tray host, notification daemon,
              sound server with a null sink, the accessibility bus on request) and the CTest
              fixture command line
    atspi     the app's objects on the accessibility bus (names, descriptions, states, text),
              and their actions, as a screen reader sees and uses them
    x11       window queries (the popover among them), clicks, keys and screenshots on the
              desktop's display
    layout    points inside the popover's buttons, from the screen's layout file
    sharpness how sharp a picture's edges are, against an SVG rendered at the same size
    audio     recording the null sink's monitor and analysing what was played
    dbus      calls on the private bus, a StatusNotifierItem watcher and a notification recorder
    proc      running the app binary, and a scriptable HTTP server on 127.0.0.1
    faultstream  a stream front that refuses (404, a portal page) or hangs up for the station
    recovery  the shared check of a stream refused for a while, then heard on the slow retry
    dns       a one-name DNS server for a network namespace of a scenario's own
    scenario  unittest entry point that prints a closing summary line
"""
