/*
 * Turns system events into SessionEvents signals. Network reachability comes from
 * QNetworkInformation, and sleep and wake come from logind's PrepareForSleep signal on the system
 * bus. Each source is set up independently in the constructor, so losing one leaves the other
 * working.
 */
#include "platform/dbus/SystemSessionEvents.h"

#include "config/Logging.h"

#include <QNetworkInformation>

namespace {

const QString kLogindService = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLogindManager = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace

SystemSessionEvents::SystemSessionEvents(const QDBusConnection& systemBus, QObject* parent)
    : SessionEvents(parent)
{
    // Set up before the bus check, so the network is watched even without a system bus.
    watchNetwork();
    // A local copy, because connect is not callable on the const reference.
    QDBusConnection bus(systemBus);
    // Followed whether or not logind runs yet: the match is on its well-known name.
    if (!bus.isConnected() ||
        !bus.connect(kLogindService, kLogindPath, kLogindManager, QStringLiteral("PrepareForSleep"),
                     this, SLOT(prepareForSleep(bool))))
        qCDebug(lcDbus) << "no system bus: sleep and wake go unnoticed";
}

void SystemSessionEvents::watchNetwork()
{
    // NetworkManager's backend first: it is what the desktop itself follows.
    if (!QNetworkInformation::loadBackendByName(u"networkmanager") &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        qCDebug(lcDbus) << "no network information: the network's return goes unnoticed";
        return;
    }
    QNetworkInformation* information = QNetworkInformation::instance();
    // Seeded from the current state, so the first change is compared against reality rather than
    // the default of false.
    m_online = information->reachability() == QNetworkInformation::Reachability::Online;
    connect(information, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                const bool wasOnline = m_online;
                m_online = reachability == QNetworkInformation::Reachability::Online;
                // Only a move into Online counts. Local to Online emits, Online to Online does
                // not, and Online to Disconnected stays silent.
                if (m_online && !wasOnline)
                    emit networkBack();
            });
}

void SystemSessionEvents::prepareForSleep(bool sleeping)
{
    // logind sends true just before suspending and false after waking.
    if (sleeping)
        emit aboutToSleep();
    else
        emit resumed();
}
