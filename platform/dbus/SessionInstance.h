#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

// The one instance of the application in a desktop session: a well-known name on the session
// bus. The first launch takes the name and is told when a later launch asks it to show itself
// (org.freedesktop.Application's Activate); a later launch finds the name taken and passes its
// request on. Sessions have buses of their own, so each session keeps its own instance.
class SessionInstance : public QObject
{
    Q_OBJECT

  public:
    SessionInstance(const QDBusConnection& bus,
                    QString serviceName,
                    QString objectPath,
                    QObject* parent = nullptr);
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
    QDBusConnection m_bus;
    const QString m_serviceName;
    const QString m_objectPath;
    bool m_claimed = false;
};
