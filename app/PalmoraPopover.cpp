#include "app/PalmoraPopover.h"

#include "app/PalmoraBackgroundView.h"

#include <QEvent>

PalmoraPopover::PalmoraPopover(QWidget* parent)
    : QWidget(parent)
{
}

bool PalmoraPopover::event(QEvent* event)
{
    // Qt has no "moved to a window" notice; the view arrives in a window when it is given a new
    // parent, which the popover does once, as it takes the view as its content. A view that
    // leaves its window (no parent: it becomes a window itself) gets no backdrop.
    if (event->type() == QEvent::ParentChange && parentWidget())
        installBackdrop();
    return QWidget::event(event);
}

void PalmoraPopover::installBackdrop()
{
    // The window's own widget frames its content: the backdrop goes there, below every child,
    // the content among them. The window owns it; this view keeps no reference.
    QWidget* frame = window();
    auto* backdrop = new PalmoraBackgroundView(frame);
    backdrop->lower();
    backdrop->show();
}
