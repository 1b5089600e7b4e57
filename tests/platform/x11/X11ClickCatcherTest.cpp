#include "platform/x11/X11ClickCatcher.h"

#include "PrivateDisplay.h"
#include "platform/x11/XcbHelpers.h"

#include <QGuiApplication>
#include <QRasterWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

// What the X server says of a window.
struct Seen
{
    bool mapped = false;
    bool overrideRedirect = false;
    int depth = 0;
    QRect geometry;
};

Seen seen(xcb_connection_t* connection, xcb_window_t window)
{
    Seen result;
    if (auto* attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, window), nullptr)) {
        result.mapped = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        result.overrideRedirect = attributes->override_redirect;
        std::free(attributes);
    }
    if (auto* geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr)) {
        result.depth = geometry->depth;
        result.geometry = QRect(geometry->x, geometry->y, geometry->width, geometry->height);
        std::free(geometry);
    }
    return result;
}

// The root's children from the bottom of the stack to its top.
QList<xcb_window_t> stack(xcb_connection_t* connection, xcb_window_t root)
{
    QList<xcb_window_t> windows;
    if (auto* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr)) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        windows = QList<xcb_window_t>(children, children + xcb_query_tree_children_length(tree));
        std::free(tree);
    }
    return windows;
}

// A compositing manager, as far as clients can tell: the owner of the screen's _NET_WM_CM_S0,
// until it goes.
class CompositorStandIn
{
  public:
    CompositorStandIn()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        own(window);
    }
    ~CompositorStandIn()
    {
        // Given up before going, so that no other client's request can come before it.
        own(XCB_NONE);
        xcb_disconnect(m_connection);
    }
    CompositorStandIn(const CompositorStandIn&) = delete;
    CompositorStandIn& operator=(const CompositorStandIn&) = delete;

  private:
    void own(xcb_window_t owner)
    {
        xcb_set_selection_owner(m_connection, owner, internAtom(m_connection, "_NET_WM_CM_S0"),
                                XCB_CURRENT_TIME);
        // A round trip: the server has done it.
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t* m_connection;
};

bool clickAt(int x, int y, int button = 1)
{
    return pressPlayPause({QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                           QStringLiteral("click"), QString::number(button)});
}

} // namespace

class X11ClickCatcherTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { m_compositor = std::make_unique<CompositorStandIn>(); }
    void init() { qputenv("WAYLAND_DISPLAY", "wayland-0"); }
    void onlyForAnXClientOfAWaylandDesktop_data();
    void onlyForAnXClientOfAWaylandDesktop();
    void only32BitVisualsAreSeeThrough();
    void coversTheScreenJustBelowTheWindow();
    void noCoverWhereItCannotGoBelowTheWindow();
    void pressesAreToldUntilUncovered();

  private:
    xcb_connection_t* connection() const { return applicationXcbScreen()->connection; }
    xcb_window_t root() const { return xcbScreen(*applicationXcbScreen())->root; }

    std::unique_ptr<CompositorStandIn> m_compositor;
};

void X11ClickCatcherTest::onlyForAnXClientOfAWaylandDesktop_data()
{
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<bool>("composited");
    QTest::addColumn<bool>("made");
    QTest::newRow("an X11 desktop") << QByteArray() << true << false;
    QTest::newRow("WAYLAND_DISPLAY empty") << QByteArray("") << true << false;
    // There it would be black.
    QTest::newRow("no compositing manager") << QByteArray("wayland-0") << false << false;
    QTest::newRow("a Wayland desktop") << QByteArray("wayland-0") << true << true;
}

void X11ClickCatcherTest::onlyForAnXClientOfAWaylandDesktop()
{
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(bool, composited);
    QFETCH(bool, made);
    if (waylandDisplay.isNull())
        qunsetenv("WAYLAND_DISPLAY");
    else
        qputenv("WAYLAND_DISPLAY", waylandDisplay);
    if (!composited)
        m_compositor.reset();
    QCOMPARE(bool(X11ClickCatcher::create()), made);
    if (!m_compositor)
        m_compositor = std::make_unique<CompositorStandIn>();
}

void X11ClickCatcherTest::only32BitVisualsAreSeeThrough()
{
    // This X server offers its 32-bit visuals through the Composite extension; one without it
    // has none, and there the catcher would be opaque.
    QVERIFY(argbVisual(xcbScreen(*applicationXcbScreen())) != 0);
    const PrivateDisplay opaque({QStringLiteral("-extension"), QStringLiteral("Composite")},
                                PrivateDisplay::Use::Apart);
    QVERIFY(opaque.isRunning());
    xcb_connection_t* other = xcb_connect(opaque.name().constData(), nullptr);
    QVERIFY(!xcb_connection_has_error(other));
    QCOMPARE(argbVisual(xcb_setup_roots_iterator(xcb_get_setup(other)).data), 0u);
    xcb_disconnect(other);
}

void X11ClickCatcherTest::coversTheScreenJustBelowTheWindow()
{
    const auto catcher = X11ClickCatcher::create();
    QRasterWindow below, popover;
    for (QRasterWindow* window : {&below, &popover}) {
        window->setGeometry(400, 40, 200, 100);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    // The popover is covered again after another window went over it: the cover follows it.
    for (QRasterWindow* top : {&popover, &below}) {
        top->raise();
        catcher->cover(&popover);
        QVERIFY(catcher->isCovering());
        const Seen cover = seen(connection(), catcher->coverWindow());
        QVERIFY(cover.mapped);
        QVERIFY(cover.overrideRedirect);
        QCOMPARE(cover.depth, 32);
        QCOMPARE(cover.geometry, QRect(0, 0, 640, 480));
        const QList<xcb_window_t> windows = stack(connection(), root());
        QCOMPARE(windows.indexOf(catcher->coverWindow()) + 1,
                 windows.indexOf(static_cast<xcb_window_t>(popover.winId())));
    }
    catcher->uncover();
    QVERIFY(!catcher->isCovering());
    QVERIFY(!seen(connection(), catcher->coverWindow()).mapped);
}

void X11ClickCatcherTest::noCoverWhereItCannotGoBelowTheWindow()
{
    // A window inside another has no place in the screen's stack: a cover anywhere else could
    // lie over it.
    const auto catcher = X11ClickCatcher::create();
    QRasterWindow frame;
    frame.setGeometry(400, 40, 200, 100);
    QRasterWindow inside(&frame);
    inside.setGeometry(10, 10, 50, 50);
    frame.show();
    inside.show();
    QVERIFY(QTest::qWaitForWindowExposed(&inside));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("could not go below it, error 8$")));
    catcher->cover(&inside);
    QVERIFY(!catcher->isCovering());
    QVERIFY(!seen(connection(), catcher->coverWindow()).mapped);
}

void X11ClickCatcherTest::pressesAreToldUntilUncovered()
{
    const auto catcher = X11ClickCatcher::create();
    QSignalSpy pressed(catcher.get(), &ClickCatcher::pressed);
    QRasterWindow popover;
    popover.setGeometry(400, 40, 200, 100);
    popover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popover));

    catcher->cover(&popover);
    QVERIFY(clickAt(100, 300));
    QTRY_COMPARE(pressed.size(), 1);
    // A press on the window above it is that window's, and the wheel's notches are no clicks.
    QVERIFY(clickAt(450, 80));
    QVERIFY(clickAt(100, 300, 5));
    QTest::qWait(200);
    QCOMPARE(pressed.size(), 1);

    catcher->uncover();
    QVERIFY(clickAt(100, 300));
    QTest::qWait(200);
    QCOMPARE(pressed.size(), 1);
}

// The test brings its own X server, so that its windows and clicks touch nothing else.
int main(int argc, char** argv)
{
    const PrivateDisplay display;
    if (!display.isRunning())
        return 1;
    QGuiApplication app(argc, argv);
    X11ClickCatcherTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "X11ClickCatcherTest.moc"
