#include "app/PopoverPages.h"

#include "history/view/RecentlyPlayedView.h"

#include <QFocusEvent>
#include <QLayout>
#include <QVBoxLayout>

namespace {

// As wide as the player screen, and tall enough for a dozen tracks.
constexpr QSize kRecentlyPlayedSize(300, 380);

} // namespace

PopoverPages::PopoverPages(QWidget* player, RecentlyPlayedView* recentlyPlayed, QWidget* parent)
    : QWidget(parent)
    , m_player(player)
    , m_recentlyPlayed(recentlyPlayed)
{
    setObjectName(QStringLiteral("popoverPages"));
    setWindowTitle(player->windowTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The player first: it puts the popover's white backdrop in as it arrives here.
    layout->addWidget(player);
    layout->addWidget(recentlyPlayed);
    recentlyPlayed->setFixedSize(kRecentlyPlayedSize);
    recentlyPlayed->hide();
    connect(recentlyPlayed, &RecentlyPlayedView::back, this, &PopoverPages::showPlayer);
}

void PopoverPages::showRecentlyPlayed()
{
    m_recentlyPlayed->showNewest();
    show(m_recentlyPlayed, m_player);
}

void PopoverPages::showPlayer()
{
    show(m_player, m_recentlyPlayed);
}

void PopoverPages::focusInEvent(QFocusEvent* event)
{
    // The keyboard goes on to the page shown; only that page reads as focused.
    (showsRecentlyPlayed() ? m_recentlyPlayed : m_player)->setFocus(event->reason());
}

bool PopoverPages::showsRecentlyPlayed() const
{
    return !m_recentlyPlayed->isHidden();
}

void PopoverPages::show(QWidget* page, QWidget* other)
{
    if (!page->isHidden())
        return;
    other->hide();
    page->show();
    // The window takes the page's size now (and the popover keeps it by the panel).
    for (QWidget* widget : {static_cast<QWidget*>(this), window()}) {
        if (widget->layout())
            widget->layout()->activate();
    }
    // The keyboard goes with the page: the list, or the player screen as the popover opens it.
    page->setFocus(Qt::OtherFocusReason);
}
