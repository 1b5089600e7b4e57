#include "platform/x11/X11WorkArea.h"

#include "PrivateDisplay.h"
#include "platform/x11/X11LaunchFeedback.h"
#include "platform/x11/XcbHelpers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>
#include <cstdlib>

// Another client on the test's X server: a panel that reserves space, or a launcher that
// watches for the end of the launches it started.
class OtherX11Client
{
  public:
    OtherX11Client()
        : m_connection(xcb_connect(nullptr, nullptr))
        , m_root(xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root)
    {
    }
    ~OtherX11Client() { xcb_disconnect(m_connection); }
    OtherX11Client(const OtherX11Client&) = delete;
    OtherX11Client& operator=(const OtherX11Client&) = delete;

    // A panel along the top, this deep, reserving its strut.
    xcb_window_t topPanel(quint32 depth)
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        const quint32 overrideRedirect = 1;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 640,
                          static_cast<quint16>(depth), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
        const quint32 strut[12] = {0, 0, depth, 0, 0, 0, 0, 0, 0, 639, 0, 0};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window,
                            internAtom(m_connection, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL,
                            32, 12, strut);
        xcb_map_window(m_connection, window);
        sync();
        return window;
    }

    void unmap(xcb_window_t window)
    {
        xcb_unmap_window(m_connection, window);
        sync();
    }

    void watchRoot()
    {
        const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        sync();
    }

    // The startup-notification message received in pieces, up to its NUL; empty if none came.
    QByteArray startupMessage()
    {
        const xcb_atom_t begin = internAtom(m_connection, "_NET_STARTUP_INFO_BEGIN");
        const xcb_atom_t more = internAtom(m_connection, "_NET_STARTUP_INFO");
        QByteArray message;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000) {
            xcb_generic_event_t* event = xcb_poll_for_event(m_connection);
            if (!event) {
                QTest::qWait(10);
                continue;
            }
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* client = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (client->type == begin)
                    message.clear();
                if (client->type == begin || client->type == more) {
                    const auto* data = reinterpret_cast<const char*>(client->data.data8);
                    const qsizetype length = qstrnlen(data, 20);
                    message.append(data, length);
                    if (length < 20) {
                        std::free(event);
                        return message;
                    }
                }
            }
            std::free(event);
        }
        return {};
    }

  private:
    // A round trip: the server has done all that was asked before.
    void sync()
    {
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
};

// The X desktop as the popover and the tray item see it, on an X server of the test's own with no
// window manager: the panels' struts narrow the work area, and a launch's end reaches launchers.
class X11WorkAreaTest : public QObject
{
    Q_OBJECT

  private slots:
    void panelsStrutLeavesTheRestToWindows();
    void launchEndReachesTheLauncher();
};

void X11WorkAreaTest::panelsStrutLeavesTheRestToWindows()
{
    const auto workArea = X11WorkArea::create();
    QVERIFY(workArea);
    const QScreen* screen = QGuiApplication::primaryScreen();
    QCOMPARE(workArea->workArea(screen), QRect(0, 0, 640, 480));

    OtherX11Client panel;
    const xcb_window_t window = panel.topPanel(30);
    QCOMPARE(workArea->workArea(screen), QRect(0, 30, 640, 450));

    // A hidden panel reserves nothing.
    panel.unmap(window);
    QCOMPARE(workArea->workArea(screen), QRect(0, 0, 640, 480));
}

void X11WorkAreaTest::launchEndReachesTheLauncher()
{
    OtherX11Client launcher;
    launcher.watchRoot();
    endX11Launch(QStringLiteral("gnome-shell/Palmora/2417-3-host_TIME51"));
    QCOMPARE(launcher.startupMessage(),
             QByteArray("remove: ID=\"gnome-shell/Palmora/2417-3-host_TIME51\""));
}

// The test brings its own X server, so that its windows and messages touch nothing else.
int main(int argc, char** argv)
{
    const PrivateDisplay display;
    if (!display.isRunning())
        return 1;
    QGuiApplication app(argc, argv);
    X11WorkAreaTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "X11WorkAreaTest.moc"
