"""End-to-end harness: a headless desktop and the probes that observe Palmora from outside.

Modules:
    desktop   HeadlessDesktop (Xvfb or weston, private session bus, tray host, notification
              daemon, sound server with a null sink, the accessibility bus on request): the one
              way a scenario gets a desktop, its own or the CTest fixture's; the sound server and
              its outputs stopped and started again; and the fixture's command line
    child     Child: how every program the harness runs is started (its log an artifact),
              waited for, and stopped by pid
    pids      process identity (pid and start time) and termination
    tray      tray hosts a desktop starts, or a scenario starts late, kills and restarts
    panels_x11   the real panels of Xfce, LXQt and KDE Plasma as tray hosts
    panel_checks the tests every real panel's scenario runs against the icon it draws
    proc      running the app binary
    station   the demo station; icecast: a real streaming server fed by ffmpeg
    atspi     the app's objects on the accessibility bus (names, descriptions, states, text),
              and their actions, as a screen reader sees and uses them
    x11       window queries (the popover among them), clicks, keys and screenshots on the
              desktop's display
    popover   the popover as a scenario waits for it and closes it (a test mixin)
    layout    points inside the popover's buttons, from the screen's layout file
    sharpness how sharp a picture's edges are, against an SVG rendered at the same size
    audio     recording the null sink's monitor and analysing what was played
    dbus      calls on the private bus, a StatusNotifierItem watcher and a notification recorder
    bus_monitor  what dbus-monitor saw on the session bus
    system_bus   a private system bus with NetworkManager and logind stand-ins
    webserver a scriptable HTTP server on 127.0.0.1 (status documents and their faults)
    faultstream  a stream front that refuses (404, a portal page) or hangs up for the station
    recovery  the shared check of a stream refused for a while, then heard soon after
    dns       a one-name DNS server for a network namespace of a scenario's own
    scenario  unittest entry point that prints a closing summary line

Adding a scenario: a file tests/e2e/test_<area>_<what>.py, registered by CMake as
e2e_<area>_<what>. Its docstring says what a listener would see; its CTest options are comments
right under it (see tests/e2e/CMakeLists.txt): `# e2e-timeout: 180`, `# e2e-run-serial: why`,
`# e2e-fixtures: e2e_desktop` to share the fixture's desktop. It gets its desktop from
HeadlessDesktop(...).start() (stopped in a cleanup), starts what it needs through the wrappers
here, and ends with `if __name__ == "__main__": scenario.main()`. Run it alone with
`ctest --test-dir build -R e2e_<area>_<what> --output-on-failure`.

Adding a tray host: a class in tray.py with the interface described there, most simply a Child
whose `ready` tells when the host takes icons (see Trayer), constructed as (env, name, log),
with `needs_x11` set; then an entry in tray.HOSTS. HeadlessDesktop(tray="<key>") starts it with
the desktop (its log among the desktop's logs), and `desktop.tray_host` is the object, which a
scenario can kill() and start() again; tray_host("<key>", env) makes one to start later. A host
of several processes (a compositor and its panel) holds several Child objects, spawns them in
spawn(), waits in wait_ready() and lists them in children(), so the desktop and the CTest
fixture stop each of them by pid. Packages a host needs go into scripts/install-deps.
"""
