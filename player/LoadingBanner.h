#pragma once

#include "player/Timer.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

// The playful line shown until the first track arrives: one of three messages, picked at random,
// fading out and back in for as long as the loading label is visible. The loop looks at the label
// only at the start of each cycle, and ends there with "Animation stopped" on standard output.
// A fade moves the alpha of the label's text colour, frame by frame; while the label's window is
// off screen no frame runs, and the fade carries on from where it was when the window shows again.
class LoadingBanner : public QObject
{
    Q_OBJECT

  public:
    // A uniformly drawn whole number below the bound.
    using RandomBelow = std::function<quint32(quint32 bound)>;

    // The time between two frames of a fade, about 15 a second: a grey line of text that fades
    // over 400 ms needs no more to look smooth, and each frame costs a repaint with the text laid
    // out afresh, so the fade costs less than the stream it is shown beside.
    static constexpr std::chrono::milliseconds kFrameInterval{66};

    // QRandomGenerator and QTimer where either is empty.
    explicit LoadingBanner(RandomBelow randomBelow,
                           TimerFactory timers = {},
                           QObject* parent = nullptr);
    ~LoadingBanner() override;

    static const QStringList& messages();
    // The banner's text colour, fully opaque.
    static QColor textColour();

    // Hides the track's labels, shows a message on the loading label and starts the loop.
    void setupLoadingLabel(QLabel* loading, QLabel* track, QLabel* artist);

    // The length of each fade (400 ms).
    void setFadeDuration(std::chrono::milliseconds duration) { m_fade = duration; }
    // The alpha of the label's text now.
    qreal alpha() const { return m_alpha; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // One cycle: a fade out, a fade in, then the next cycle.
    void animateLabel();
    void fade(qreal target, std::function<void()> completion);
    void nextFrame();
    void setAlpha(qreal alpha);
    void runWhileOnScreen();

    RandomBelow m_randomBelow;
    std::unique_ptr<Timer> m_frames;
    QPointer<QLabel> m_label;
    std::chrono::milliseconds m_fade{400};

    qreal m_alpha = 1.0;
    // The fade under way, if any.
    bool m_fading = false;
    qreal m_from = 1.0;
    qreal m_to = 1.0;
    int m_frame = 0;
    int m_frameCount = 1;
    std::function<void()> m_completion;
};
