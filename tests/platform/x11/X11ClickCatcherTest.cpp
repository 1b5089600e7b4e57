#include "platform/x11/X11ClickCatcher.h"

#include "PrivateDisplay.h"
#include "platform/x11/XcbHelpers.h"

#include <QGuiApplication>
#include <QRasterWindow>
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
    void init() { qputenv("WAYLAND_DISPLAY", "wayland-0"); }
    void onlyForAnXClientOfAWaylandDesktop();
    void only32BitVisualsAreSeeThrough();
    void coversTheScreenJustBelowTheWindow();
    void pressesAreToldUntilUncovered();

  private:
    xcb_connection_t* connection() const { return applicationXcbScreen()->connection; }
    xcb_window_t root() const { return xcbScreen(*applicationXcbScreen())->root; }
};

void X11ClickCatcherTest::onlyForAnXClientOfAWaylandDesktop()
{
    qunsetenv("WAYLAND_DISPLAY");
    QVERIFY(!X11ClickCatcher::create());
    qputenv("WAYLAND_DISPLAY", "");
    QVERIFY(!X11ClickCatcher::create());
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    QVERIFY(X11ClickCatcher::create());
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
