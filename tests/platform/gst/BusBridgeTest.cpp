#include "platform/gst/BusBridge.h"

#include <QCoreApplication>
#include <QTest>
#include <gst/gst.h>

// The bridge between the pipeline's bus and the main thread, on a bus of its own.
class BusBridgeTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { gst_init(nullptr, nullptr); }
    void everyMessageIsReleased_data();
    void everyMessageIsReleased();
};

void BusBridgeTest::everyMessageIsReleased_data()
{
    QTest::addColumn<bool>("forwarded");
    // Forwarded messages travel to the main thread and back; the rest stop at the bridge. A
    // player posts dozens of buffering messages a second, so any reference kept adds up.
    QTest::newRow("buffering (forwarded)") << true;
    QTest::newRow("stream status (not forwarded)") << false;
}

void BusBridgeTest::everyMessageIsReleased()
{
    QFETCH(bool, forwarded);
    QObject receiver;
    BusBridge bridge(&receiver);
    GstBus* bus = gst_bus_new();
    bridge.attach(bus);

    GstObject* source = GST_OBJECT(gst_bus_new());
    GstMessage* message =
        forwarded ? gst_message_new_buffering(source, 50)
                  : gst_message_new_stream_status(source, GST_STREAM_STATUS_TYPE_CREATE, nullptr);
    gst_message_ref(message); // ours, to look at it afterwards
    gst_bus_post(bus, message);
    QCoreApplication::sendPostedEvents(&receiver);

    QCOMPARE(GST_MINI_OBJECT_REFCOUNT_VALUE(message), 1);
    QVERIFY(!gst_bus_have_pending(bus));
    gst_message_unref(message);
    bridge.detach(bus);
    gst_object_unref(bus);
    gst_object_unref(source);
}

QTEST_GUILESS_MAIN(BusBridgeTest)
#include "BusBridgeTest.moc"
