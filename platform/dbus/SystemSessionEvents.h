#pragma once

#include "platform/SessionEvents.h"

#include <QDBusConnection>

// SessionEvents from the system: the network's reachability from Qt's network information (its
// NetworkManager backend reads the system bus), sleep and wake from logind's PrepareForSleep on
// the system bus. Where either is missing, its events simply never come.
class SystemSessionEvents : public SessionEvents
{
    Q_OBJECT

  public:
    explicit SystemSessionEvents(const QDBusConnection& systemBus, QObject* parent = nullptr);

  private slots:
    // Named, because QtDBus delivers bus signals to slots by name only.
    void prepareForSleep(bool sleeping);

  private:
    void watchNetwork();

    bool m_online = false;
};
