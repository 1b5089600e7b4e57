#include "player/LoadingBanner.h"

#include "player/Diagnostics.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QRandomGenerator>

LoadingBanner::LoadingBanner(RandomBelow randomBelow, QObject* parent)
    : QObject(parent)
    , m_randomBelow(randomBelow ? std::move(randomBelow) : RandomBelow([](quint32 bound) {
        return QRandomGenerator::global()->bounded(bound);
    }))
{
}

const QStringList& LoadingBanner::messages()
{
    static const QStringList kMessages{QStringLiteral("<< LOADING SUNVIBE.EXE >>"),
                                       QStringLiteral("<< WARMING PALM BOOSTERS >>"),
                                       QStringLiteral("<< LOADING MOJITO.EXE >>")};
    return kMessages;
}

void LoadingBanner::setupLoadingLabel(QLabel* loading, QLabel* track, QLabel* artist)
{
    m_label = loading;
    track->setHidden(true);
    artist->setHidden(true);

    QPalette palette = loading->palette();
    palette.setColor(QPalette::WindowText, QColor::fromHsvF(0.0, 0.0, 0.7, 1.0));
    loading->setPalette(palette);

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

void LoadingBanner::fade(qreal target, std::function<void()> completion)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_label->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(m_label);
        effect->setOpacity(1.0);
        m_label->setGraphicsEffect(effect);
    }
    // Owned by the label, so a fade never outlives what it fades.
    auto* animation = new QPropertyAnimation(effect, "opacity", m_label);
    animation->setDuration(static_cast<int>(m_fade.count()));
    animation->setEndValue(target);
    connect(animation, &QPropertyAnimation::finished, this, std::move(completion));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
