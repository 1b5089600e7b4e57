#include "platform/gst/BusForwarder.h"

#include <QCoreApplication>
#include <QTest>
#include <gst/gst.h>

namespace {

// Writes down what reaches it: one letter a message (b buffering, e error), and its run.
class Receiver : public QObject
{
  public:
    QString seen;

  protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() != BusEvent::eventType())
            return;
        const auto* busEvent = static_cast<BusEvent*>(event);
        const bool error = GST_MESSAGE_TYPE(busEvent->message()) == GST_MESSAGE_ERROR;
        seen += QStringLiteral("%1%2 ").arg(error ? 'e' : 'b').arg(busEvent->generation());
    }
};

GstMessage* errorFrom(GstObject* source, const char* text)
{
    GError* error = g_error_new_literal(GST_STREAM_ERROR, GST_STREAM_ERROR_FAILED, text);
    GstMessage* message = gst_message_new_error(source, error, nullptr);
    g_error_free(error);
    return message;
}

} // namespace

// The forwarder on a bus of its own.
class BusForwarderTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { gst_init(nullptr, nullptr); }
    void everyMessageIsReleased_data();
    void everyMessageIsReleased();
    void messagesCarryTheirRun_data();
    void messagesCarryTheirRun();
};

void BusForwarderTest::everyMessageIsReleased_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<bool>("forwarded");
    // Forwarded messages travel to the main thread and back; the rest stop at the forwarder. A
    // player posts dozens of buffering messages a second, so any reference kept adds up.
    QTest::newRow("buffering") << QByteArray("buffering") << true;
    QTest::newRow("stream status") << QByteArray("stream-status") << false;
    // Of the elements' own messages, the HTTP source's on its answer only.
    QTest::newRow("HTTP answer") << QByteArray(BusForwarder::kHttpAnswer) << true;
    QTest::newRow("another element's") << QByteArray("level") << false;
}

void BusForwarderTest::everyMessageIsReleased()
{
    QFETCH(QByteArray, kind);
    QFETCH(bool, forwarded);
    Receiver receiver;
    BusForwarder forwarder(&receiver);
    GstBus* bus = gst_bus_new();
    forwarder.attach(bus);

    GstObject* source = GST_OBJECT(gst_bus_new());
    GstMessage* message = nullptr;
    if (kind == "buffering")
        message = gst_message_new_buffering(source, 50);
    else if (kind == "stream-status")
        message = gst_message_new_stream_status(source, GST_STREAM_STATUS_TYPE_CREATE, nullptr);
    else
        message = gst_message_new_element(source, gst_structure_new_empty(kind.constData()));
    gst_message_ref(message); // ours, to look at it afterwards
    gst_bus_post(bus, message);
    QCoreApplication::sendPostedEvents(&receiver);

    QCOMPARE(!receiver.seen.isEmpty(), forwarded);
    QCOMPARE(GST_MINI_OBJECT_REFCOUNT_VALUE(message), 1);
    QVERIFY(!gst_bus_have_pending(bus));
    gst_message_unref(message);
    forwarder.detach(bus);
    gst_object_unref(bus);
    gst_object_unref(source);
}

void BusForwarderTest::messagesCarryTheirRun_data()
{
    // One letter a step: b a buffering message, e an error (named by its position), s a stream
    // status (not forwarded), n the next run.
    QTest::addColumn<QByteArray>("steps");
    QTest::addColumn<QString>("seen");
    QTest::addColumn<int>("firstError"); // the step of the last run's first error, or -1
    QTest::newRow("one run") << QByteArray("bsb") << "b0 b0 " << -1;
    QTest::newRow("runs told apart") << QByteArray("bnbnnb") << "b0 b1 b3 " << -1;
    QTest::newRow("the first error is kept") << QByteArray("beeb") << "b0 e0 e0 b0 " << 1;
    QTest::newRow("a new run forgets the last one's error") << QByteArray("enb") << "e0 b1 " << -1;
    QTest::newRow("each run its own first error") << QByteArray("enbee") << "e0 b1 e1 e1 " << 3;
}

void BusForwarderTest::messagesCarryTheirRun()
{
    QFETCH(QByteArray, steps);
    QFETCH(QString, seen);
    QFETCH(int, firstError);
    Receiver receiver;
    BusForwarder forwarder(&receiver);
    GstBus* bus = gst_bus_new();
    forwarder.attach(bus);
    GstObject* source = GST_OBJECT(gst_bus_new());

    for (int at = 0; at < steps.size(); ++at) {
        const QByteArray name = QByteArray::number(at);
        if (steps[at] == 'b')
            gst_bus_post(bus, gst_message_new_buffering(source, 50));
        else if (steps[at] == 'e')
            gst_bus_post(bus, errorFrom(source, name.constData()));
        else if (steps[at] == 's')
            gst_bus_post(
                bus, gst_message_new_stream_status(source, GST_STREAM_STATUS_TYPE_CREATE, nullptr));
        else
            forwarder.nextGeneration();
    }
    QCoreApplication::sendPostedEvents(&receiver);

    const MessagePtr error = forwarder.takeError(forwarder.generation());
    int errorStep = -1;
    if (error) {
        GError* parsed = nullptr;
        gst_message_parse_error(error.get(), &parsed, nullptr);
        errorStep = QByteArray(parsed->message).toInt();
        g_error_free(parsed);
    }
    forwarder.detach(bus);
    gst_object_unref(bus);
    gst_object_unref(source);
    QCOMPARE(receiver.seen, seen);
    QCOMPARE(errorStep, firstError);
}

QTEST_GUILESS_MAIN(BusForwarderTest)
#include "BusForwarderTest.moc"
