#pragma once

#include <QObject>

using GstElement = struct _GstElement;

// Hears the output's volume change under the player: the sound server's stream volume, which the
// audio output follows when the desktop's mixer moves it. Told on the main thread, as a volume
// slider shows it (cubic).
class OutputVolume : public QObject
{
    Q_OBJECT

  public:
    // Watches `playbin`'s volume, which follows its audio output's, for as long as this lives.
    explicit OutputVolume(GstElement* playbin, QObject* parent = nullptr);
    ~OutputVolume() override;

  signals:
    void changed(double volume);

  private:
    GstElement* const m_playbin;
    unsigned long m_handler = 0;
};
