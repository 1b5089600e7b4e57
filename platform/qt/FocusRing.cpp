/*
 * The ring is a child of the window, laid over whichever watched control took the focus from the
 * keyboard. Each control's event filter drives it: keyboard focus shows it, losing the focus hides
 * it, and moves or resizes make it follow the control. m_target survives focus lent to the
 * control's own menu, so the ring shows again when the focus comes back from that menu.
 */
#include "platform/qt/FocusRing.h"

#include <QFocusEvent>
#include <QPainter>

namespace {

// The ring sits just outside the control, so it never covers its icon.
constexpr int kOutset = 1;
constexpr qreal kPenWidth = 2.0;
constexpr qreal kRadius = 5.0;

bool fromKeyboard(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

} // namespace

FocusRing::FocusRing(QWidget* window)
    : QWidget(window)
{
    // Clicks must reach the controls beneath the ring, and the ring must never take the focus
    // itself.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusRing::watch(const QList<QWidget*>& controls)
{
    for (QWidget* control : controls) {
        if (control->focusPolicy() & Qt::TabFocus)
            control->installEventFilter(this);
    }
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    auto* control = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (fromKeyboard(reason) || (reason == Qt::PopupFocusReason && m_target == control))
            surround(control);
        break;
    }
    case QEvent::FocusOut:
        hide();
        // The control's own menu takes the focus for a while; the ring comes back with it.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            m_target = nullptr;
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (isVisible() && control == m_target)
            surround(control);
        break;
    default:
        break;
    }
    return false;
}

void FocusRing::surround(QWidget* control)
{
    m_target = control;
    const QRect area(control->mapTo(parentWidget(), QPoint(0, 0)), control->size());
    // The 2-pixel pen fills the margin of kOutset + 1 on each side, so the stroke stays just
    // outside the control. The clip keeps the ring inside the window, so a control at (0,0) gets a
    // ring from (0,0), not (-2,-2).
    setGeometry(area.adjusted(-kOutset - 1, -kOutset - 1, kOutset + 1, kOutset + 1) &
                parentWidget()->rect());
    raise();
    show();
    update();
}

void FocusRing::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::Highlight), kPenWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Half the pen width in, so the stroke, which is centred on the path, stays inside the widget.
    const qreal inset = kPenWidth / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kRadius,
                            kRadius);
}
