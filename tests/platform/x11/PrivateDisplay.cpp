/*
 * Starts a private Xvfb as a child process and learns its display number through a -displayfd
 * pipe. By default it points DISPLAY and the Qt platform at that display, and the destructor
 * terminates and reaps the server. The helpers read the play/pause keycode through Xlib and run
 * xdotool. OtherClient opens its own xcb connection to grab that key on the root window.
 */
#include "PrivateDisplay.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QProcess>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

// Must come after Qt: Xlib's macros clash with Qt's names.
#include <X11/XF86keysym.h>
#include <X11/Xlib.h>

PrivateDisplay::PrivateDisplay(const QStringList& serverOptions, Use use)
{
    int fds[2];
    // On failure m_server stays -1, so isRunning reports false.
    if (pipe(fds) != 0)
        return;
    // Built before the fork: the child only execs.
    std::vector<std::string> args{"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                  "-nolisten", "tcp",        "-screen",
                                  "0",         "640x480x24"};
    for (const QString& option : serverOptions)
        args.push_back(option.toStdString());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t server = fork();
    if (server < 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    if (server == 0) {
        close(fds[0]);
        // Xvfb reports every display number it finds taken on the way.
        if (!freopen("/dev/null", "w", stderr))
            _exit(127);
        execvp("Xvfb", argv.data());
        // _exit rather than exit, so the forked child runs none of the parent's exit handlers.
        _exit(127);
    }
    close(fds[1]);
    std::string display;
    char c = 0;
    // Xvfb writes the display number and a newline. End of file with nothing read means it exited
    // without starting.
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        display += c;
    close(fds[0]);
    m_server = server;
    if (display.empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        waitpid(m_server, nullptr, 0);
        m_server = -1;
        return;
    }
    m_name = QByteArray(":") + display.c_str();
    if (use == Use::AsDefault) {
        qputenv("DISPLAY", m_name);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

PrivateDisplay::~PrivateDisplay()
{
    // Also covers the -1 left by a failed start, so no kill or waitpid goes to an invalid pid.
    if (m_server <= 0)
        return;
    kill(m_server, SIGTERM);
    waitpid(m_server, nullptr, 0);
}

quint8 playPauseKeycode()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return XKeysymToKeycode(x11->display(), XF86XK_AudioPlay);
}

bool pressPlayPause(const QStringList& steps)
{
    return QProcess::execute(QStringLiteral("xdotool"), steps) == 0;
}

OtherClient::OtherClient()
    : m_connection(xcb_connect(nullptr, nullptr))
{
}

OtherClient::~OtherClient()
{
    xcb_disconnect(m_connection);
}

bool OtherClient::grabPlayPause(quint8 keycode)
{
    // Grabs on the first screen's root, with both grab modes async.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    const auto cookie = xcb_grab_key_checked(m_connection, 0, root, 0, keycode, XCB_GRAB_MODE_ASYNC,
                                             XCB_GRAB_MODE_ASYNC);
    xcb_generic_error_t* error = xcb_request_check(m_connection, cookie);
    free(error);
    return error == nullptr;
}
