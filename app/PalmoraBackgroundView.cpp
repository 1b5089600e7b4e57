#include "app/PalmoraBackgroundView.h"

#include <QEvent>
#include <QPainter>

PalmoraBackgroundView::PalmoraBackgroundView(QWidget* parent)
    : QWidget(parent)
{
    setGeometry(parent->rect());
    // Pure decoration: clicks go through to the window, the accessibility tree skips it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    parent->installEventFilter(this);
}

bool PalmoraBackgroundView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void PalmoraBackgroundView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The whole rectangle, whatever part needs repainting.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
