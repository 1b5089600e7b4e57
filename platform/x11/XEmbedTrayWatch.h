#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <memory>

struct xcb_connection_t;

// Whether an XEmbed tray (a system-tray manager on the X screen) is there, and when one arrives:
// a tray that takes the screen's tray selection announces itself to every client with a MANAGER
// message on the root window, which the application's own X connection already receives.
class XEmbedTrayWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

  public:
    // Null unless the application runs on X11.
    static std::unique_ptr<XEmbedTrayWatch> create(QObject* parent = nullptr);
    ~XEmbedTrayWatch() override;

    bool isTrayPresent() const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  signals:
    // A tray manager took the screen's tray selection (at its start, or a new one after a crash).
    void trayAppeared();

  private:
    XEmbedTrayWatch(xcb_connection_t* connection, int screen, QObject* parent);

    xcb_connection_t* m_connection;
    quint32 m_selection = 0;
    quint32 m_manager = 0;
};
