#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>
#include <memory>

struct _XDisplay;
struct xcb_connection_t;

// A passive grab of the play/pause key (XF86AudioPlay) on the X server's root window, whatever
// lock modifiers are on. While held, its presses and releases reach this object and no other
// client. The grab is refused when another client holds the key already.
class X11MediaKeyGrab : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

  public:
    // Null unless the application runs on X11 (on Wayland or offscreen there is nothing to grab).
    static std::unique_ptr<X11MediaKeyGrab> create(QObject* parent = nullptr);
    ~X11MediaKeyGrab() override;

    // True when the key is held by this object afterwards; false when another client owns it or
    // the keyboard has no play/pause key.
    bool grab();
    void release();
    bool isGrabbed() const { return m_grabbed; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  signals:
    void playPausePressed();
    void playPauseReleased();

  private:
    void keyPressed(quint32 time);
    void keyReleased(quint32 time);
    X11MediaKeyGrab(xcb_connection_t* connection, _XDisplay* display, QObject* parent);

    xcb_connection_t* m_connection;
    _XDisplay* m_display;
    quint32 m_root = 0;
    quint8 m_keycode = 0;
    bool m_grabbed = false;
    bool m_down = false;
    // A release waits here briefly: the press of an auto-repeat may follow it with the same time.
    QTimer m_releaseDelay;
    quint32 m_releaseTime = 0;
};
