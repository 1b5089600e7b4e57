#include "player/Diagnostics.h"
#include "player/MainViewController.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>

namespace {

// Animates the label's opacity to the target, then runs the completion once, unless the
// receiver is gone by then.
void fade(QLabel* label,
          qreal target,
          int milliseconds,
          QObject* receiver,
          std::function<void()> completion)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(label->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(label);
        effect->setOpacity(1.0);
        label->setGraphicsEffect(effect);
    }
    auto* animation = new QPropertyAnimation(effect, "opacity", label);
    animation->setDuration(milliseconds);
    animation->setEndValue(target);
    QObject::connect(animation, &QPropertyAnimation::finished, receiver, std::move(completion));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

void MainViewController::setupLoadingLabel()
{
    m_trackLabel->setHidden(true);
    m_artistLabel->setHidden(true);

    QPalette palette = m_loadingLabel->palette();
    palette.setColor(QPalette::WindowText, QColor::fromHsvF(0.0, 0.0, 0.7, 1.0));
    m_loadingLabel->setPalette(palette);

    const quint32 index = m_services.randomBelow(static_cast<quint32>(m_messages.size()));
    m_loadingLabel->setText(m_messages.at(static_cast<qsizetype>(index)));
    animateLabel();
}

void MainViewController::animateLabel()
{
    // Visibility is looked at only here, at the start of a cycle: a label hidden mid-cycle still
    // finishes fading back in before the loop ends.
    if (m_loadingLabel->isHidden()) {
        writeLine(QStringLiteral("Animation stopped"));
        return;
    }
    QLabel* label = m_loadingLabel;
    fade(label, 0.0, m_fadeMs, this,
         [this, label] { fade(label, 1.0, m_fadeMs, this, [this] { animateLabel(); }); });
}
