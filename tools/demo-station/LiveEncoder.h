#pragma once

#include "ToneSource.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

typedef struct _GstElement GstElement;

namespace demostation {

// The station's one encoder: generated audio paced by the clock, encoded to 128 kbit/s constant
// bit rate MP3 at 44.1 kHz stereo. Once started it runs until destroyed; frameReady carries
// exactly one whole MP3 frame, in order, on this object's thread.
class LiveEncoder : public QObject
{
    Q_OBJECT

  public:
    explicit LiveEncoder(TrackSchedule schedule, QObject* parent = nullptr);
    ~LiveEncoder() override;

    bool start(QString* error);

  signals:
    void frameReady(const QByteArray& frame);
    void failed(const QString& message);

  private:
    struct PipelineDeleter
    {
        void operator()(GstElement* pipeline) const;
    };

    void feed(GstElement* appsrc);
    void takeFrame(GstElement* appsink);

    ToneSource m_tone;
    std::unique_ptr<GstElement, PipelineDeleter> m_pipeline;
};

} // namespace demostation
