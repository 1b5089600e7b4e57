#include "player/LoadingBanner.h"

#include "player/Diagnostics.h"

#include <QEvent>
#include <QRandomGenerator>
#include <algorithm>

LoadingBanner::LoadingBanner(RandomBelow randomBelow, TimerFactory timers, QObject* parent)
    : QObject(parent)
    , m_randomBelow(randomBelow ? std::move(randomBelow) : RandomBelow([](quint32 bound) {
        return QRandomGenerator::global()->bounded(bound);
    }))
    , m_frames((timers ? timers : qtTimers())("fade frames"))
{
    connect(m_frames.get(), &Timer::timeout, this, &LoadingBanner::nextFrame);
}

LoadingBanner::~LoadingBanner() = default;

const QStringList& LoadingBanner::messages()
{
    static const QStringList kMessages{QStringLiteral("<< LOADING SUNVIBE.EXE >>"),
                                       QStringLiteral("<< WARMING PALM BOOSTERS >>"),
                                       QStringLiteral("<< LOADING MOJITO.EXE >>")};
    return kMessages;
}

QColor LoadingBanner::textColour()
{
    return QColor::fromHsvF(0.0, 0.0, 0.7, 1.0);
}

void LoadingBanner::setupLoadingLabel(QLabel* loading, QLabel* track, QLabel* artist)
{
    m_label = loading;
    track->setHidden(true);
    artist->setHidden(true);
    loading->installEventFilter(this);
    setAlpha(1.0);

    const quint32 index = m_randomBelow(static_cast<quint32>(messages().size()));
    loading->setText(messages().at(static_cast<qsizetype>(index)));
    animateLabel();
}

void LoadingBanner::animateLabel()
{
    // Visibility is looked at only here, at the start of a cycle: a label hidden mid-cycle still
    // finishes fading back in before the loop ends.
    if (!m_label || m_label->isHidden()) {
        writeLine(QStringLiteral("Animation stopped"));
        return;
    }
    fade(0.0, [this] { fade(1.0, [this] { animateLabel(); }); });
}

bool LoadingBanner::eventFilter(QObject* watched, QEvent* event)
{
    // Show and Hide come also when the label's window is shown or hidden; HideToParent comes when
    // the label itself is hidden, even inside a hidden window.
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        if (watched == m_label)
            runWhileOnScreen();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void LoadingBanner::fade(qreal target, std::function<void()> completion)
{
    // The text colour's alpha rather than an opacity effect: a frame then repaints one line of
    // text instead of rendering the label off screen and blending it back.
    m_fading = true;
    m_from = m_alpha;
    m_to = target;
    m_frame = 0;
    m_frameCount = std::max(1, static_cast<int>(m_fade / kFrameInterval));
    m_completion = std::move(completion);
    runWhileOnScreen();
}

void LoadingBanner::nextFrame()
{
    if (!m_fading || !m_label) {
        m_frames->stop();
        return;
    }
    ++m_frame;
    setAlpha(m_from + (m_to - m_from) * m_frame / m_frameCount);
    if (m_frame < m_frameCount)
        return;
    m_fading = false;
    m_frames->stop();
    // Moved out first: the completion starts the next fade, which sets a new one.
    const std::function<void()> completion = std::move(m_completion);
    completion();
}

void LoadingBanner::setAlpha(qreal alpha)
{
    m_alpha = alpha;
    QColor colour = textColour();
    colour.setAlphaF(static_cast<float>(alpha));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_label->setPalette(palette);
}

void LoadingBanner::runWhileOnScreen()
{
    // A label hidden on purpose (the loop's stop signal) still finishes its cycle; one merely out
    // of sight with its window waits, so a closed window costs no frames at all.
    const bool run = m_fading && m_label && (m_label->isHidden() || m_label->isVisible());
    if (run && !m_frames->isActive())
        m_frames->start(kFrameInterval, true);
    else if (!run && m_frames->isActive())
        m_frames->stop();
}
