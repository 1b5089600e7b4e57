#include "platform/x11/X11MediaKeyGrab.h"

std::unique_ptr<X11MediaKeyGrab> X11MediaKeyGrab::create(QObject* parent)
{
    Q_UNUSED(parent);
    return nullptr;
}

X11MediaKeyGrab::X11MediaKeyGrab(xcb_connection_t* connection, _XDisplay* display, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_display(display)
{
}

X11MediaKeyGrab::~X11MediaKeyGrab() = default;
bool X11MediaKeyGrab::grab()
{
    return false;
}
void X11MediaKeyGrab::release() {}
bool X11MediaKeyGrab::nativeEventFilter(const QByteArray&, void*, qintptr*)
{
    return false;
}
