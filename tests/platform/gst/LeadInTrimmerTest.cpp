#include "platform/gst/LeadInTrimmer.h"

#include "RawAudioPipeline.h"
#include "platform/gst/GstHandles.h"

#include <QTest>
#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

// The trimmer on a pipeline of its own, fed decoded frames by hand.
class LeadInTrimmerTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { gst_init(nullptr, nullptr); }
    void joinsSilentLeadInIsLeftOut_data();
    void joinsSilentLeadInIsLeftOut();
};

void LeadInTrimmerTest::joinsSilentLeadInIsLeftOut_data()
{
    // One letter a decoded MP3 frame: s silence, q a quiet hiss, t a tone.
    QTest::addColumn<QByteArray>("frames");
    QTest::addColumn<int>("leftOut");
    QTest::newRow("sound from the start") << QByteArray("tttt") << 0;
    QTest::newRow("a join's silent frames") << QByteArray("sstttt") << 2;
    QTest::newRow("quiet is not silence") << QByteArray("qsttt") << 0;
    QTest::newRow("silence mid-stream stays") << QByteArray("tsst") << 0;
    // 150 ms at most: five frames of 26 ms.
    QTest::newRow("a silent station") << QByteArray("sssssssstt") << 5;
}

// What the decoder makes of a stream joined midway: the silent frames in front are left out, and
// the first one kept is played at once (running time 0), with the rest at their pace after it.
// Only the kept frames count as audio that came in.
void LeadInTrimmerTest::joinsSilentLeadInIsLeftOut()
{
    QFETCH(QByteArray, frames);
    QFETCH(int, leftOut);
    constexpr int kSamples = 1152;
    constexpr int kRate = 44100;
    // As a decoder stamps them: each start from the samples before it, each duration rounded up.
    const auto startOf = [](int frame) {
        return gst_util_uint64_scale(std::uint64_t(frame) * kSamples, GST_SECOND, kRate);
    };
    const GstClockTime frameTime = gst_util_uint64_scale_ceil(kSamples, GST_SECOND, kRate);

    RawAudioPipeline raw("appsink");
    QVERIFY(raw.pipeline);
    std::uint64_t counted = 0;
    LeadInTrimmer trimmer(
        [&counted](GstPad*, std::uint64_t nanoseconds) { counted += nanoseconds; });
    const PadPtr decoded{gst_element_get_static_pad(raw.in, "src")};
    trimmer.trim(decoded.get());
    gst_element_set_state(raw.pipeline, GST_STATE_PLAYING);

    for (int at = 0; at < frames.size(); ++at) {
        const gint16 level = frames[at] == 's' ? 0 : frames[at] == 'q' ? 1 : 8000;
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, kSamples * 2, nullptr);
        GstMapInfo map;
        gst_buffer_map(buffer, &map, GST_MAP_WRITE);
        auto* samples = reinterpret_cast<gint16*>(map.data);
        for (int i = 0; i < kSamples; ++i)
            samples[i] = i % 2 ? level : gint16(-level);
        gst_buffer_unmap(buffer, &map);
        GST_BUFFER_PTS(buffer) = startOf(at);
        GST_BUFFER_DURATION(buffer) = frameTime;
        QCOMPARE(gst_app_src_push_buffer(GST_APP_SRC(raw.in), buffer), GST_FLOW_OK);
    }
    gst_app_src_end_of_stream(GST_APP_SRC(raw.in));

    QList<GstClockTime> runningTimes;
    QByteArray kept;
    while (GstSample* sample =
               gst_app_sink_try_pull_sample(GST_APP_SINK(raw.out), 5 * GST_SECOND)) {
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        runningTimes << gst_segment_to_running_time(gst_sample_get_segment(sample), GST_FORMAT_TIME,
                                                    GST_BUFFER_PTS(buffer));
        gint16 first = 0;
        gst_buffer_extract(buffer, sizeof first, &first, sizeof first); // the second sample
        kept += first == 0 ? 's' : first == 1 ? 'q' : 't';
        gst_sample_unref(sample);
    }

    QCOMPARE(kept, frames.mid(leftOut));
    for (int at = 0; at < runningTimes.size(); ++at)
        QCOMPARE(runningTimes[at], startOf(leftOut + at) - startOf(leftOut));
    QCOMPARE(counted, (frames.size() - leftOut) * frameTime);
}

QTEST_GUILESS_MAIN(LeadInTrimmerTest)
#include "LeadInTrimmerTest.moc"
