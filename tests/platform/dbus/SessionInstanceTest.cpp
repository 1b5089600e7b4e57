#include "platform/dbus/SessionInstance.h"

#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// The instance on a private session bus, with a squatter on its name: another connection that
// holds the name and serves nothing there.
class SessionInstanceTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void sameProgram_data();
    void sameProgram();
    void aSquatterIsPassedByAndTheNameTakenWhenItLeaves();

  private:
    std::unique_ptr<PrivateBus> m_bus;
};

namespace {

const QString kName = QStringLiteral("fm.palmora.Palmora");
const QString kPath = QStringLiteral("/fm/palmora/Palmora");

} // namespace

void SessionInstanceTest::initTestCase()
{
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY2(!m_bus->address().isEmpty(), "dbus-daemon did not start");
    // The instance speaks to the session bus; this test's is private.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
}

void SessionInstanceTest::sameProgram_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<bool>("same");

    QTest::newRow("same path") << "/usr/bin/palmora" << true;
    QTest::newRow("installed elsewhere") << "/home/ann/build/app/palmora" << true;
    QTest::newRow("replaced by an update") << "/usr/bin/palmora (deleted)" << true;
    QTest::newRow("another program") << "/usr/bin/python3.11" << false;
    QTest::newRow("a look-alike name") << "/usr/bin/palmora-squatter" << false;
}

void SessionInstanceTest::sameProgram()
{
    QFETCH(QString, holder);
    QFETCH(bool, same);
    QCOMPARE(isSameProgram(holder, QStringLiteral("/usr/bin/palmora")), same);
}

void SessionInstanceTest::aSquatterIsPassedByAndTheNameTakenWhenItLeaves()
{
    QDBusConnection squatter = m_bus->connect(QStringLiteral("squatter"));
    QVERIFY(squatter.interface()->registerService(kName).isValid());

    SessionInstance instance(kName, kPath);
    QVERIFY(!instance.claim());
    // The squatter runs in this very program, so it is asked, and answers with an error.
    QString whyNot;
    QElapsedTimer asked;
    asked.start();
    QVERIFY(!instance.activateRunning(whyNot));
    QVERIFY(asked.elapsed() < 3000);
    QVERIFY2(whyNot.contains(QLatin1String("did not answer")), qPrintable(whyNot));
    QVERIFY(!whyNot.contains(u'\n'));

    instance.takeNameWhenFree();
    QVERIFY(!instance.holdsName());
    squatter.interface()->unregisterService(kName);
    QTRY_VERIFY(instance.holdsName());

    // From then on a later launch reaches it.
    QSignalSpy activations(&instance, &SessionInstance::activationRequested);
    QDBusConnection client = m_bus->connect(QStringLiteral("client"));
    auto activate = QDBusMessage::createMethodCall(
        kName, kPath, QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
    activate << QVariantMap();
    QCOMPARE(PrivateBus::call(client, activate).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(activations.size(), 1);
}

QTEST_GUILESS_MAIN(SessionInstanceTest)
#include "SessionInstanceTest.moc"
