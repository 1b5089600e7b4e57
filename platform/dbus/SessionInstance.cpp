#include "platform/dbus/SessionInstance.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>

namespace {

const QString kApplicationInterface = QStringLiteral("org.freedesktop.Application");
// A running instance answers at once; one that hangs must not hold the new launch for long.
constexpr int kActivateTimeoutMs = 5000;

// org.freedesktop.Application as far as a tray player has it: no files to open, no actions.
class ApplicationAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

  public:
    explicit ApplicationAdaptor(SessionInstance* instance)
        : QDBusAbstractAdaptor(instance)
        , m_instance(instance)
    {
    }

  public slots:
    void Activate(const QVariantMap& /*platformData*/) { m_instance->activate(); }

  private:
    SessionInstance* m_instance;
};

} // namespace

SessionInstance::SessionInstance(const QDBusConnection& bus,
                                 QString serviceName,
                                 QString objectPath,
                                 QObject* parent)
    : QObject(parent)
    , m_bus(bus)
    , m_serviceName(std::move(serviceName))
    , m_objectPath(std::move(objectPath))
{
    new ApplicationAdaptor(this);
}

SessionInstance::~SessionInstance()
{
    if (!m_claimed || !m_bus.isConnected())
        return;
    m_bus.unregisterObject(m_objectPath);
    m_bus.unregisterService(m_serviceName);
}

bool SessionInstance::claim()
{
    if (!m_bus.isConnected())
        return true;
    // The object is in place before the name is: a launch that sees the name can call it.
    m_bus.registerObject(m_objectPath, this, QDBusConnection::ExportAdaptors);
    const auto reply = m_bus.interface()->registerService(
        m_serviceName, QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    m_claimed = reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
    if (!m_claimed)
        m_bus.unregisterObject(m_objectPath);
    // A bus that would not answer says nothing of another instance.
    return m_claimed || !reply.isValid();
}

bool SessionInstance::activateRunning()
{
    auto call = QDBusMessage::createMethodCall(m_serviceName, m_objectPath, kApplicationInterface,
                                               QStringLiteral("Activate"));
    call << QVariantMap();
    return m_bus.call(call, QDBus::Block, kActivateTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

void SessionInstance::activate()
{
    emit activationRequested();
}

#include "SessionInstance.moc"
