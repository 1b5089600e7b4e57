/*
 * Plays a souphttpsrc-to-fakesink pipeline against a local server until it reaches PLAYING, stops
 * it, then asks the pipeline for a "gst.soup.session" context. With ownSessionPerRun applied to
 * the source, no such context should be left on the pipeline.
 */
#include "platform/gst/HttpSource.h"

#include "LocalHttpServer.h"

#include <QTest>
#include <gst/gst.h>

// What a run of souphttpsrc leaves behind in its pipeline, with and without a session of its own.
class HttpSourceTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { gst_init(nullptr, nullptr); }
    void runLeavesNoSessionBehind_data();
    void runLeavesNoSessionBehind();
};

void HttpSourceTest::runLeavesNoSessionBehind_data()
{
    QTest::addColumn<bool>("ownSession");
    QTest::addColumn<bool>("sessionKept");
    // The second row shows what a run without it leaves: the session the next run would take.
    QTest::newRow("own session") << true << false;
    QTest::newRow("as it comes") << false << true;
}

void HttpSourceTest::runLeavesNoSessionBehind()
{
    QFETCH(bool, ownSession);
    QFETCH(bool, sessionKept);
    LocalHttpServer server;
    // About one second of body at this rate, so the source is still reading when the pipeline
    // reaches PLAYING.
    server.route("/live", {.body = QByteArray(64000, 'x'), .headers = {}, .bytesPerSecond = 64000});

    GstElement* pipeline = gst_pipeline_new(nullptr);
    GstElement* source = gst_element_factory_make("souphttpsrc", nullptr);
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    QVERIFY(pipeline && source && sink);
    gst_bin_add_many(GST_BIN(pipeline), source, sink, nullptr);
    QVERIFY(gst_element_link(source, sink));
    g_object_set(source, "location", server.url("/live").toEncoded().constData(), nullptr);
    if (ownSession)
        ownSessionPerRun(source);

    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    // Waiting for the request first shows that the source really connected before it is stopped.
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount(), 1, 5000);
    GstState state = GST_STATE_NULL;
    // The comma expression polls the state with a zero time-out on each retry, then compares it.
    QTRY_VERIFY_WITH_TIMEOUT(
        (gst_element_get_state(pipeline, &state, nullptr, 0), state == GST_STATE_PLAYING), 5000);
    gst_element_set_state(pipeline, GST_STATE_NULL);

    // Returns a new reference or null, so it is released before the pipeline is.
    GstContext* kept = gst_element_get_context(pipeline, "gst.soup.session");
    const bool sessionStays = kept != nullptr;
    if (kept)
        gst_context_unref(kept);
    gst_object_unref(pipeline);
    QCOMPARE(sessionStays, sessionKept);
}

QTEST_GUILESS_MAIN(HttpSourceTest)
#include "HttpSourceTest.moc"
