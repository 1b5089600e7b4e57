#include "platform/gst/StartGate.h"

#include "RawAudioPipeline.h"
#include "platform/gst/BusForwarder.h"
#include "platform/gst/GstHandles.h"

#include <QCoreApplication>
#include <QTest>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <mutex>

namespace {

constexpr std::uint64_t kMargin = 500 * GST_MSECOND;

// Writes down the gate's news in the order it comes.
class Receiver : public QObject
{
  public:
    QStringList news;

  protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() != BusEvent::eventType())
            return;
        GstMessage* message = static_cast<BusEvent*>(event)->message();
        if (gst_message_has_name(message, StartGate::kOutputWaiting))
            news << QStringLiteral("waiting");
        else if (gst_message_has_name(message, StartGate::kAudioAhead))
            news << QStringLiteral("ahead");
        else if (gst_message_has_name(message, StartGate::kPlayingAsked))
            news << QStringLiteral("asked");
    }
};

} // namespace

// The gate in front of a real output (fakesink), fed by an appsrc's own streaming thread; what is
// left to the worker runs when the test says.
class StartGateTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { gst_init(nullptr, nullptr); }
    void opensOncePerRunWhenReady_data();
    void opensOncePerRunWhenReady();
};

void StartGateTest::opensOncePerRunWhenReady_data()
{
    // One letter a step: d data reaches the output, a half the margin of decoded audio comes in,
    // o the run may open on its own, w the worker runs what was left to it, n the main thread
    // opens the run, s the run stops and a new one begins.
    QTest::addColumn<QByteArray>("steps");
    QTest::addColumn<QStringList>("news");
    QTest::addColumn<bool>("opened");
    const QString waiting = QStringLiteral("waiting");
    const QString ahead = QStringLiteral("ahead");
    const QString asked = QStringLiteral("asked");
    QTest::newRow("the margin comes last")
        << QByteArray("doaaw") << QStringList{waiting, ahead, asked} << true;
    QTest::newRow("the output waits last")
        << QByteArray("oaadw") << QStringList{ahead, waiting, asked} << true;
    QTest::newRow("let after both came")
        << QByteArray("daaow") << QStringList{waiting, ahead, asked} << true;
    QTest::newRow("not on its own unless let")
        << QByteArray("daaw") << QStringList{waiting, ahead} << false;
    QTest::newRow("half the margin is not enough")
        << QByteArray("doaw") << QStringList{waiting} << false;
    QTest::newRow("nothing at the output yet") << QByteArray("oaaw") << QStringList{ahead} << false;
    QTest::newRow("the margin is told once")
        << QByteArray("doaaaaw") << QStringList{waiting, ahead, asked} << true;
    QTest::newRow("opened by the main thread") << QByteArray("dn") << QStringList{waiting} << true;
    QTest::newRow("opened by the main thread, not again on its own")
        << QByteArray("donaaw") << QStringList{waiting, ahead} << true;
    QTest::newRow("opened by the main thread before the worker")
        << QByteArray("doaanw") << QStringList{waiting, ahead} << true;
    QTest::newRow("stopped before the worker")
        << QByteArray("doaasw") << QStringList{waiting, ahead} << false;
    QTest::newRow("a stop takes back the leave")
        << QByteArray("odsdaaw") << QStringList{waiting, waiting, ahead} << false;
    QTest::newRow("a new run counts afresh")
        << QByteArray("aasdoaw") << QStringList{ahead, waiting} << false;
    QTest::newRow("a new run opens again")
        << QByteArray("dnsdoaaw") << QStringList{waiting, waiting, ahead, asked} << true;
}

void StartGateTest::opensOncePerRunWhenReady()
{
    QFETCH(QByteArray, steps);
    QFETCH(QStringList, news);
    QFETCH(bool, opened);

    RawAudioPipeline raw("fakesink");
    QVERIFY(raw.pipeline);
    GstElement* const pipeline = raw.pipeline;
    const PadPtr output{gst_element_get_static_pad(raw.out, "sink")};
    Receiver receiver;
    // Filled by whichever thread makes the run ready: the appsrc's, or this one.
    std::mutex workerMutex;
    QList<StartGate::Task> leftToWorker;
    const auto gate = std::make_shared<StartGate>(std::make_shared<BusForwarder>(&receiver),
                                                  [&](GstElement*, StartGate::Task task) {
                                                      const std::lock_guard lock(workerMutex);
                                                      leftToWorker << std::move(task);
                                                  });
    const auto takeLeftToWorker = [&] {
        const std::lock_guard lock(workerMutex);
        return std::exchange(leftToWorker, {});
    };
    gate->setMargin(kMargin);
    const auto begin = [&] {
        gate->hold(output.get());
        gst_element_set_state(pipeline, GST_STATE_PAUSED);
    };
    begin();

    for (const char step : steps) {
        switch (step) {
        case 'd':
            QCOMPARE(gst_app_src_push_buffer(GST_APP_SRC(raw.in),
                                             gst_buffer_new_allocate(nullptr, 4410, nullptr)),
                     GST_FLOW_OK);
            // Blocked only once the gate has seen the data and done what it does then.
            QTRY_VERIFY(gst_pad_is_blocking(output.get()));
            break;
        case 'a':
            gate->addDecoded(output.get(), kMargin / 2);
            break;
        case 'o':
            gate->openWhenReady(pipeline);
            break;
        case 'w':
            for (const StartGate::Task& task : takeLeftToWorker())
                task(pipeline);
            break;
        case 'n':
            gate->openNow(pipeline);
            break;
        case 's':
            gate->stop(pipeline);
            begin();
            break;
        }
        QCoreApplication::sendPostedEvents(&receiver);
    }
    QCOMPARE(receiver.news, news);
    QCOMPARE(gate->playingAsked(), opened);
    GstState state = GST_STATE_VOID_PENDING;
    // The held data went on: the output prerolled, and the pipeline is playing.
    if (opened)
        gst_element_get_state(pipeline, &state, nullptr, 5 * GST_SECOND);
    QCOMPARE(state == GST_STATE_PLAYING, opened);

    gate->stop(pipeline);
}

QTEST_GUILESS_MAIN(StartGateTest)
#include "StartGateTest.moc"
