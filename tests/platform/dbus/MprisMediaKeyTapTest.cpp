/*
 * Exercises MprisMediaKeyTap as an MPRIS player on a private bus, driven from a separate client
 * connection. The tests cover bus-name ownership on start and stop, the fallback to a per-process
 * instance name while another connection holds the plain name, and the root and Player property
 * values. They also check that transport calls become play-pause key events for a
 * MediaKeyDelegate, and that change signals follow status, metadata and volume. init builds a
 * fresh tap for every test, starts it and waits for its name; cleanup destroys it and waits for
 * the name to go, so no test sees an earlier tap. The helpers property and callPlayer send Get and
 * Player calls through PrivateBus::call.
 */
#include "platform/dbus/MprisMediaKeyTap.h"

#include "PrivateBus.h"
#include "platform/dbus/MprisBusName.h"
#include "player/MediaKey.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QThread>
#include <QtTest>
#include <limits>
#include <memory>

namespace {

const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

class RecordingDelegate : public MediaKeyDelegate
{
  public:
    // Keeps the raw data1 word of each event in order; onMainThread stays true only while every
    // call ran on the application's thread, and transportCalls checks it.
    void mediaKeyTap(MediaKeyTap*, const MediaKeyEvent& event) override
    {
        words.append(event.data1);
        onMainThread =
            onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    }
    QList<qint32> words;
    bool onMainThread = true;
};

// Values inside a variant arrive as QDBusArgument when they are structured.
QVariantMap toMap(const QVariant& value)
{
    // qdbus_cast demarshals a wrapped map such as the metadata; other values fall back to
    // QVariant::toMap, which yields an empty map for values that are not maps.
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}

} // namespace

// Records PropertiesChanged as a client sees it.
class ChangeRecorder : public QObject
{
    Q_OBJECT

  public:
    QList<QVariantMap> changes;

  public slots:
    void changed(const QString& interface, const QVariantMap& changed, const QStringList&)
    {
        // Changes on other interfaces are dropped, so the counts in the tests cover Player
        // properties only; the invalidated list is ignored.
        if (interface == kPlayer)
            changes.append(changed);
    }
};

class MprisMediaKeyTapTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void nameFollowsStartAndStop();
    void aTakenNameGivesTheInstanceNameUntilItFrees();
    void properties_data();
    void properties();
    void transportCalls_data();
    void transportCalls();
    void playbackStatusFollowsSetter();
    void metadataFollowsSetter();
    void volumeWrites_data();
    void volumeWrites();
    void volumeFollowsSetter();
    void raiseAndQuitReachTheApplication();
    void withoutApplicationCallsItCannotRaiseOrQuit();
    void withoutBusNothingHappens();

  private:
    QVariant property(const QString& interface, const QString& name);
    QDBusMessage callPlayer(const QString& method, const QVariantList& arguments = {});

    std::unique_ptr<PrivateBus> m_bus;
    // A default connection that is not connected, until initTestCase replaces it with the client
    // connection.
    QDBusConnection m_client{QString()};
    // The tap keeps this delegate's address; declared before m_tap, it is destroyed after it.
    RecordingDelegate m_delegate;
    std::unique_ptr<MprisMediaKeyTap> m_tap;
    // These counters and the volume list are filled by the callbacks handed to the tap in init.
    int m_raises = 0;
    int m_quits = 0;
    QList<double> m_volumes;
};

void MprisMediaKeyTapTest::initTestCase()
{
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY2(!m_bus->address().isEmpty(), "dbus-daemon did not start");
    m_client = m_bus->connect(QStringLiteral("client"));
    QVERIFY(m_client.isConnected());
}

void MprisMediaKeyTapTest::init()
{
    // Assigning a fresh delegate clears the recorded words and resets onMainThread at the same
    // address.
    m_delegate = RecordingDelegate();
    m_raises = 0;
    m_quits = 0;
    m_volumes.clear();
    // The callbacks count raises and quits and record each volume the tap passes on to the
    // application.
    m_tap = std::make_unique<MprisMediaKeyTap>(
        &m_delegate, m_bus->connect(QStringLiteral("player")),
        MprisApplicationCalls{[this] { ++m_raises; }, [this] { ++m_quits; },
                              [this](double volume) { m_volumes << volume; }});
    m_tap->startWatchingMediaKeys();
    // Taking the name is asynchronous, so the test waits until the client sees an owner.
    QTRY_VERIFY(PrivateBus::hasOwner(m_client, QString::fromLatin1(kMprisBusName)));
}

void MprisMediaKeyTapTest::cleanup()
{
    // Destroying the tap releases the name; waiting for that keeps the next init from meeting the
    // old owner.
    m_tap.reset();
    QTRY_VERIFY(!PrivateBus::hasOwner(m_client, QString::fromLatin1(kMprisBusName)));
    // Closing the named connection lets the next init connect afresh under the same name.
    QDBusConnection::disconnectFromBus(QStringLiteral("player"));
}

QVariant MprisMediaKeyTapTest::property(const QString& interface, const QString& name)
{
    auto get = QDBusMessage::createMethodCall(QString::fromLatin1(kMprisBusName),
                                              QString::fromLatin1(kMprisObjectPath), kProperties,
                                              QStringLiteral("Get"));
    get << interface << name;
    const QDBusMessage reply = PrivateBus::call(m_client, get);
    // Any error reply gives an invalid QVariant, which then fails the caller's comparison.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    // Get returns a single variant argument; unwrapping the QDBusVariant gives the property value
    // itself.
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

QDBusMessage MprisMediaKeyTapTest::callPlayer(const QString& method, const QVariantList& arguments)
{
    auto call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kMprisBusName), QString::fromLatin1(kMprisObjectPath), kPlayer, method);
    call.setArguments(arguments);
    return PrivateBus::call(m_client, call);
}

void MprisMediaKeyTapTest::nameFollowsStartAndStop()
{
    const QString name = QString::fromLatin1(kMprisBusName);
    // A second start or stop changes nothing.
    m_tap->startWatchingMediaKeys();
    QVERIFY(PrivateBus::hasOwner(m_client, name));
    m_tap->stopWatchingMediaKeys();
    QTRY_VERIFY(!PrivateBus::hasOwner(m_client, name));
    m_tap->stopWatchingMediaKeys();
    // After stop nothing answers at the object, so PlayPause gets an error and no key is pressed.
    QCOMPARE(callPlayer(QStringLiteral("PlayPause")).type(), QDBusMessage::ErrorMessage);
    QVERIFY(m_delegate.words.isEmpty());

    // Starting again after stop takes the name once more.
    m_tap->startWatchingMediaKeys();
    QTRY_VERIFY(PrivateBus::hasOwner(m_client, name));
}

void MprisMediaKeyTapTest::aTakenNameGivesTheInstanceNameUntilItFrees()
{
    const QString name = QString::fromLatin1(kMprisBusName);
    // The instance name is the plain name followed by a suffix built from the process id.
    const QString instance = mprisInstanceName(name, QCoreApplication::applicationPid());
    QCOMPARE(instance, QStringLiteral("org.mpris.MediaPlayer2.palmora.instance%1")
                           .arg(QCoreApplication::applicationPid()));
    m_tap->stopWatchingMediaKeys();
    QTRY_VERIFY(!PrivateBus::hasOwner(m_client, name));

    // A squatter takes the name and serves nothing there.
    QDBusConnection squatter = m_bus->connect(QStringLiteral("squatter"));
    // The plain name is taken before the tap starts, so the tap cannot get it.
    QVERIFY(squatter.interface()->registerService(name).isValid());
    m_tap->startWatchingMediaKeys();
    // The tap then serves on the instance name while the squatter keeps the plain one.
    QTRY_VERIFY(PrivateBus::hasOwner(m_client, instance));
    QCOMPARE(m_client.interface()->serviceOwner(name).value(), squatter.baseService());
    auto status = QDBusMessage::createMethodCall(instance, QString::fromLatin1(kMprisObjectPath),
                                                 kProperties, QStringLiteral("Get"));
    status << kPlayer << QStringLiteral("PlaybackStatus");
    // Properties answer on the instance name, so the player works there.
    QCOMPARE(PrivateBus::call(m_client, status).type(), QDBusMessage::ReplyMessage);

    // Once it leaves, the player has the plain name alone.
    squatter.interface()->unregisterService(name);
    // Comparing against the squatter's base service rules out a stale owner: the tap must take the
    // plain name itself.
    QTRY_VERIFY(PrivateBus::hasOwner(m_client, name) &&
                m_client.interface()->serviceOwner(name).value() != squatter.baseService());
    // Having the plain name, the tap gives up the instance name.
    QTRY_VERIFY(!PrivateBus::hasOwner(m_client, instance));
    QCOMPARE(property(kPlayer, QStringLiteral("PlaybackStatus")).toString(),
             QStringLiteral("Playing"));
    QDBusConnection::disconnectFromBus(QStringLiteral("squatter"));
}

void MprisMediaKeyTapTest::properties_data()
{
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("identity") << kRoot << "Identity" << QVariant(QStringLiteral("Palmora"));
    QTest::newRow("desktop entry")
        << kRoot << "DesktopEntry" << QVariant(QStringLiteral("fm.palmora.Palmora"));
    QTest::newRow("can quit") << kRoot << "CanQuit" << QVariant(true);
    QTest::newRow("can raise") << kRoot << "CanRaise" << QVariant(true);
    QTest::newRow("track list") << kRoot << "HasTrackList" << QVariant(false);
    QTest::newRow("uri schemes") << kRoot << "SupportedUriSchemes" << QVariant(QStringList());
    QTest::newRow("mime types") << kRoot << "SupportedMimeTypes" << QVariant(QStringList());
    // PlaybackStatus is Playing before any setPlaying call.
    QTest::newRow("status at launch")
        << kPlayer << "PlaybackStatus" << QVariant(QStringLiteral("Playing"));
    QTest::newRow("can play") << kPlayer << "CanPlay" << QVariant(true);
    QTest::newRow("can pause") << kPlayer << "CanPause" << QVariant(true);
    QTest::newRow("can control") << kPlayer << "CanControl" << QVariant(true);
    // Next, previous and seek are reported as unavailable; the transportCalls rows check that
    // those calls press nothing.
    QTest::newRow("can go next") << kPlayer << "CanGoNext" << QVariant(false);
    QTest::newRow("can go previous") << kPlayer << "CanGoPrevious" << QVariant(false);
    QTest::newRow("can seek") << kPlayer << "CanSeek" << QVariant(false);
    QTest::newRow("rate") << kPlayer << "Rate" << QVariant(1.0);
    QTest::newRow("volume at launch") << kPlayer << "Volume" << QVariant(1.0);
}

void MprisMediaKeyTapTest::properties()
{
    QFETCH(QString, interface);
    QFETCH(QString, name);
    QFETCH(QVariant, expected);
    QCOMPARE(property(interface, name), expected);
}

void MprisMediaKeyTapTest::transportCalls_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("presses");

    // An object path argument so the SetPosition call has the right signature.
    const auto track = QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/palmora/x")));
    // presses says whether the call should give one play-pause press and its release: PlayPause
    // always does, Play only while paused, and Pause and Stop only while playing.
    QTest::newRow("play-pause while playing") << "PlayPause" << QVariantList() << true << true;
    QTest::newRow("play-pause while paused") << "PlayPause" << QVariantList() << false << true;
    QTest::newRow("play while paused") << "Play" << QVariantList() << false << true;
    QTest::newRow("play while playing") << "Play" << QVariantList() << true << false;
    QTest::newRow("pause while playing") << "Pause" << QVariantList() << true << true;
    QTest::newRow("pause while paused") << "Pause" << QVariantList() << false << false;
    QTest::newRow("stop while playing") << "Stop" << QVariantList() << true << true;
    QTest::newRow("stop while paused") << "Stop" << QVariantList() << false << false;
    // Calls for missing features still get a normal reply but press nothing.
    QTest::newRow("next") << "Next" << QVariantList() << true << false;
    QTest::newRow("previous") << "Previous" << QVariantList() << true << false;
    QTest::newRow("seek") << "Seek" << QVariantList{qlonglong(5000000)} << true << false;
    QTest::newRow("set position") << "SetPosition" << QVariantList{track, qlonglong(0)} << true
                                  << false;
    QTest::newRow("open uri") << "OpenUri" << QVariantList{QStringLiteral("http://127.0.0.1/")}
                              << true << false;
}

void MprisMediaKeyTapTest::transportCalls()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(bool, playing);
    QFETCH(bool, presses);

    // The tap's own playing state decides whether Play, Pause and Stop need a toggle.
    m_tap->setPlaying(playing);
    const QDBusMessage reply = callPlayer(method, arguments);
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    if (!presses) {
        QVERIFY(m_delegate.words.isEmpty());
        return;
    }
    // One press and its release, the press being the one the player toggles on.
    QCOMPARE(m_delegate.words.size(), 2);
    QVERIFY(isPlayPauseKeyDown(m_delegate.words[0]));
    const MediaKey release = decodeMediaKey(m_delegate.words[1]);
    QCOMPARE(release.keyCode, kPlayPauseKeyCode);
    QCOMPARE(release.keyState, 0x0B);
    // The delegate must run on the application's thread even though the call came in from the bus.
    QVERIFY(m_delegate.onMainThread);
}

void MprisMediaKeyTapTest::playbackStatusFollowsSetter()
{
    ChangeRecorder recorder;
    // QtDBus delivers bus signals to named slots only.
    QVERIFY(m_client.connect(QString(), QString::fromLatin1(kMprisObjectPath), kProperties,
                             QStringLiteral("PropertiesChanged"), &recorder,
                             SLOT(changed(QString, QVariantMap, QStringList))));

    m_tap->setPlaying(false);
    m_tap->setPlaying(false);
    // Get reflects the setter at once, without waiting for the event loop.
    QCOMPARE(property(kPlayer, QStringLiteral("PlaybackStatus")).toString(), "Paused");
    m_tap->setPlaying(true);
    QCOMPARE(property(kPlayer, QStringLiteral("PlaybackStatus")).toString(), "Playing");

    // The repeated setter announced nothing.
    QTRY_COMPARE(recorder.changes.size(), 2);
    QCOMPARE(recorder.changes[0].value(QStringLiteral("PlaybackStatus")).toString(), "Paused");
    QCOMPARE(recorder.changes[1].value(QStringLiteral("PlaybackStatus")).toString(), "Playing");
}

void MprisMediaKeyTapTest::metadataFollowsSetter()
{
    ChangeRecorder recorder;
    QVERIFY(m_client.connect(QString(), QString::fromLatin1(kMprisObjectPath), kProperties,
                             QStringLiteral("PropertiesChanged"), &recorder,
                             SLOT(changed(QString, QVariantMap, QStringList))));

    // Characters such as & and < are kept as given in the metadata.
    m_tap->setNowPlaying(QStringLiteral("Night Drive"), QStringLiteral("Rock & Roll <Band>"));
    const QVariantMap metadata = toMap(property(kPlayer, QStringLiteral("Metadata")));
    QCOMPARE(metadata.value(QStringLiteral("xesam:title")).toString(), "Night Drive");
    QCOMPARE(metadata.value(QStringLiteral("xesam:artist")).toStringList(),
             QStringList{"Rock & Roll <Band>"});
    // The trackid must be an object path under the fixed prefix checked on the next line.
    const auto firstId =
        metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path();
    QVERIFY(firstId.startsWith(QStringLiteral("/org/palmora/")));

    // Repeating the same title and artist announces nothing, so only two changes arrive.
    m_tap->setNowPlaying(QStringLiteral("Night Drive"), QStringLiteral("Rock & Roll <Band>"));
    m_tap->setNowPlaying(QStringLiteral("Dawn"), QStringLiteral("Other"));
    QTRY_COMPARE(recorder.changes.size(), 2);
    // The first announced map matches what Get returned.
    QCOMPARE(toMap(recorder.changes[0].value(QStringLiteral("Metadata"))), metadata);
    const QVariantMap second = toMap(recorder.changes[1].value(QStringLiteral("Metadata")));
    QCOMPARE(second.value(QStringLiteral("xesam:title")).toString(), "Dawn");
    // A new track gets a different trackid.
    QVERIFY(second.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path() !=
            firstId);
}

void MprisMediaKeyTapTest::volumeWrites_data()
{
    QTest::addColumn<double>("written");
    QTest::addColumn<QList<double>>("passedOn");

    // The rows expect written volumes to be clamped to 0 to 1 before reaching the application; NaN
    // is dropped with no callback, though the Set call still gets a normal reply.
    QTest::newRow("within range") << 0.3 << QList<double>{0.3};
    QTest::newRow("silent") << 0.0 << QList<double>{0.0};
    QTest::newRow("negative means silent") << -0.4 << QList<double>{0.0};
    QTest::newRow("above full") << 1.5 << QList<double>{1.0};
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QList<double>();
}

void MprisMediaKeyTapTest::volumeWrites()
{
    QFETCH(double, written);
    QFETCH(QList<double>, passedOn);

    auto set = QDBusMessage::createMethodCall(QString::fromLatin1(kMprisBusName),
                                              QString::fromLatin1(kMprisObjectPath), kProperties,
                                              QStringLiteral("Set"));
    set << kPlayer << QStringLiteral("Volume") << QVariant::fromValue(QDBusVariant(written));
    QCOMPARE(PrivateBus::call(m_client, set).type(), QDBusMessage::ReplyMessage);
    // Each row passes on at most one value, since m_volumes is cleared in init.
    QCOMPARE(m_volumes, passedOn);
    // What clients read is what the application says, not the request.
    QCOMPARE(property(kPlayer, QStringLiteral("Volume")), QVariant(1.0));
}

void MprisMediaKeyTapTest::volumeFollowsSetter()
{
    ChangeRecorder recorder;
    QVERIFY(m_client.connect(QString(), QString::fromLatin1(kMprisObjectPath), kProperties,
                             QStringLiteral("PropertiesChanged"), &recorder,
                             SLOT(changed(QString, QVariantMap, QStringList))));

    // Setting 0.25 twice announces it once, and each change map carries Volume alone.
    m_tap->setVolume(0.25);
    m_tap->setVolume(0.25);
    QCOMPARE(property(kPlayer, QStringLiteral("Volume")), QVariant(0.25));
    m_tap->setVolume(1.0);
    QTRY_COMPARE(recorder.changes.size(), 2);
    QCOMPARE(recorder.changes[0], QVariantMap({{QStringLiteral("Volume"), 0.25}}));
    QCOMPARE(recorder.changes[1], QVariantMap({{QStringLiteral("Volume"), 1.0}}));
}

void MprisMediaKeyTapTest::raiseAndQuitReachTheApplication()
{
    const auto callRoot = [this](const QString& method) {
        return PrivateBus::call(
            m_client,
            QDBusMessage::createMethodCall(QString::fromLatin1(kMprisBusName),
                                           QString::fromLatin1(kMprisObjectPath), kRoot, method));
    };
    QCOMPARE(callRoot(QStringLiteral("Raise")).type(), QDBusMessage::ReplyMessage);
    // The callback may run after the reply has gone out, so the count is awaited.
    QTRY_COMPARE(m_raises, 1);
    QCOMPARE(m_quits, 0);
    // The reply goes out before the application starts to end.
    QCOMPARE(callRoot(QStringLiteral("Quit")).type(), QDBusMessage::ReplyMessage);
    QTRY_COMPARE(m_quits, 1);
    QCOMPARE(m_raises, 1);
    // Raise and Quit press no media keys.
    QVERIFY(m_delegate.words.isEmpty());
}

void MprisMediaKeyTapTest::withoutApplicationCallsItCannotRaiseOrQuit()
{
    // The tap from init is replaced; waiting for its name to go lets the new tap take it.
    m_tap.reset();
    QTRY_VERIFY(!PrivateBus::hasOwner(m_client, QString::fromLatin1(kMprisBusName)));
    // Built without MprisApplicationCalls, the tap reports that it can neither quit nor raise.
    m_tap =
        std::make_unique<MprisMediaKeyTap>(&m_delegate, m_bus->connect(QStringLiteral("player")));
    m_tap->startWatchingMediaKeys();
    QTRY_VERIFY(PrivateBus::hasOwner(m_client, QString::fromLatin1(kMprisBusName)));
    QCOMPARE(property(kRoot, QStringLiteral("CanQuit")), QVariant(false));
    QCOMPARE(property(kRoot, QStringLiteral("CanRaise")), QVariant(false));
}

void MprisMediaKeyTapTest::withoutBusNothingHappens()
{
    RecordingDelegate delegate;
    const auto noBus = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/palmora-bus"), QStringLiteral("none"));
    // An unreachable socket path gives a connection that is not connected.
    QVERIFY(!noBus.isConnected());
    MprisMediaKeyTap tap(&delegate, noBus);
    tap.startWatchingMediaKeys();
    tap.setPlaying(false);
    tap.setNowPlaying(QStringLiteral("Title"), QStringLiteral("Artist"));
    tap.stopWatchingMediaKeys();
    // Every call is tolerated on a dead connection, and no event reaches the delegate.
    QVERIFY(delegate.words.isEmpty());
}

QTEST_GUILESS_MAIN(MprisMediaKeyTapTest)
#include "MprisMediaKeyTapTest.moc"
