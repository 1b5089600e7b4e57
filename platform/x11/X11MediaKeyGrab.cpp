#include "platform/x11/X11MediaKeyGrab.h"

#include "platform/x11/XcbHelpers.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <array>
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

// Xlib's macros (None, Bool, Status, ...) clash with Qt's names, so it comes last.
#include <X11/XF86keysym.h>
#include <X11/Xlib.h>

namespace {

// The grab must hold whatever Caps Lock and Num Lock (Mod2 on the usual keymaps) are set to.
constexpr std::array<quint16, 4> kLockCombinations{0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                   XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// Long enough for the press that the server sends right behind an auto-repeat's release.
constexpr int kRepeatWindowMs = 40;

} // namespace

std::unique_ptr<X11MediaKeyGrab> X11MediaKeyGrab::create(QObject* parent)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !x11->display())
        return nullptr;
    return std::unique_ptr<X11MediaKeyGrab>(
        new X11MediaKeyGrab(x11->connection(), x11->display(), parent));
}

X11MediaKeyGrab::X11MediaKeyGrab(xcb_connection_t* connection, _XDisplay* display, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_display(display)
    , m_root(XDefaultRootWindow(display))
{
    m_releaseDelay.setSingleShot(true);
    m_releaseDelay.setInterval(kRepeatWindowMs);
    connect(&m_releaseDelay, &QTimer::timeout, this, [this] {
        m_down = false;
        emit playPauseReleased();
    });
}

X11MediaKeyGrab::~X11MediaKeyGrab()
{
    release();
}

bool X11MediaKeyGrab::grab()
{
    if (m_grabbed)
        return true;
    m_keycode = XKeysymToKeycode(m_display, XF86XK_AudioPlay);
    if (m_keycode == 0)
        return false;
    std::array<xcb_void_cookie_t, kLockCombinations.size()> cookies{};
    for (std::size_t i = 0; i < kLockCombinations.size(); ++i) {
        cookies[i] = xcb_grab_key_checked(m_connection, 0, m_root, kLockCombinations[i], m_keycode,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    // Checked requests report their errors here rather than to Qt's event loop, so a key the
    // desktop owns already (BadAccess) is declined quietly.
    bool refused = false;
    for (const auto cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
            refused = true;
            free(error);
        }
    }
    m_grabbed = true;
    if (refused) {
        // Half a grab would split the key's presses between two owners by the lock state.
        release();
        return false;
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
    return true;
}

void X11MediaKeyGrab::release()
{
    if (!m_grabbed)
        return;
    m_grabbed = false;
    m_down = false;
    m_releaseDelay.stop();
    QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const quint16 modifiers : kLockCombinations)
        xcb_ungrab_key(m_connection, m_keycode, m_root, modifiers);
    xcb_flush(m_connection);
}

bool X11MediaKeyGrab::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    const quint8 type = xcbEventType(eventType, message);
    if (!m_grabbed || (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE))
        return false;
    // Press and release events share one layout. The event names the root window, or one of
    // ours while it holds the keyboard (the open popover): either way the press is ours alone.
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    if (key->detail != m_keycode)
        return false;
    if (type == XCB_KEY_PRESS)
        keyPressed(key->time);
    else
        keyReleased(key->time);
    return true;
}

// A held key repeats as a release and a press with the same time stamp; where the client asked
// for detectable auto-repeat, as presses alone. Either way only the first press and the last
// release count, so holding the key toggles once.
void X11MediaKeyGrab::keyPressed(quint32 time)
{
    if (m_releaseDelay.isActive() && time == m_releaseTime) {
        m_releaseDelay.stop();
        return;
    }
    if (m_releaseDelay.isActive()) {
        m_releaseDelay.stop();
        m_down = false;
        emit playPauseReleased();
    }
    if (m_down)
        return;
    m_down = true;
    emit playPausePressed();
}

void X11MediaKeyGrab::keyReleased(quint32 time)
{
    if (!m_down)
        return;
    m_releaseTime = time;
    m_releaseDelay.start();
}
