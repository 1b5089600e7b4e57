/*
 * Chooses what a tray-icon click does from whether the popover is shown and how long ago it last
 * closed elsewhere.
 */
#include "app/PopoverToggle.h"

PopoverToggle::PopoverToggle(Clock clock)
    : m_clock(std::move(clock))
{
}

PopoverToggle::Action PopoverToggle::click(bool popoverShown) const
{
    if (popoverShown)
        return Action::Close;
    // The stamp is never cleared.
    if (m_closedElsewhereAt && m_clock() - *m_closedElsewhereAt < kSameClickWindow)
        return Action::Ignore;
    return Action::Show;
}

void PopoverToggle::closedElsewhere()
{
    m_closedElsewhereAt = m_clock();
}
