#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <chrono>
#include <functional>

// The playful line shown until the first track arrives: one of three messages, picked at random,
// fading out and back in for as long as the loading label is visible. The loop looks at the label
// only at the start of each cycle, and ends there with "Animation stopped" on standard output.
class LoadingBanner : public QObject
{
    Q_OBJECT

  public:
    // A uniformly drawn whole number below the bound.
    using RandomBelow = std::function<quint32(quint32 bound)>;

    explicit LoadingBanner(RandomBelow randomBelow, QObject* parent = nullptr);

    static const QStringList& messages();

    // Hides the track's labels, shows a message on the loading label and starts the loop.
    void setupLoadingLabel(QLabel* loading, QLabel* track, QLabel* artist);
    // One cycle: a fade out, a fade in, then the next cycle.
    void animateLabel();

    // The length of each fade (400 ms).
    void setFadeDuration(std::chrono::milliseconds duration) { m_fade = duration; }

  private:
    void fade(qreal target, std::function<void()> completion);

    RandomBelow m_randomBelow;
    QPointer<QLabel> m_label;
    std::chrono::milliseconds m_fade{400};
};
