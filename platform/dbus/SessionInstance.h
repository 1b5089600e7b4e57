#pragma once

#include <QObject>
#include <QString>

using GDBusConnection = struct _GDBusConnection;

// The one instance of the application in a desktop session: a well-known name on the session
// bus. The first launch takes the name and is told when a later launch asks it to show itself
// (org.freedesktop.Application's Activate); a later launch finds the name taken and passes its
// request on. Sessions have buses of their own, so each session keeps its own instance.
//
// Spoken through GIO's D-Bus rather than Qt's, so that a launch can claim the name before the
// application object, and with it the display, is made: the station's stream starts at once,
// and a later launch ends without opening anything. Activate arrives through GLib's default main
// context, which Qt's event loop runs on the main thread.
class SessionInstance : public QObject
{
    Q_OBJECT

  public:
    SessionInstance(QString serviceName, QString objectPath, QObject* parent = nullptr);
    ~SessionInstance() override;

    // Takes the name; false when another process of this session holds it. Without a session
    // bus there is no one to share the session with, and this is the one instance.
    bool claim();
    // Asks the holder of the name to show itself; false when it did not answer in time.
    bool activateRunning();

    // What Activate calls on the first instance.
    void activate();

  signals:
    void activationRequested();

  private:
    void unregisterObject();

    const QString m_serviceName;
    const QString m_objectPath;
    GDBusConnection* m_bus = nullptr;
    unsigned m_registration = 0;
    bool m_claimed = false;
};
