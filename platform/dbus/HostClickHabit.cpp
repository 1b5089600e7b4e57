/*
 * Records when the host last opened the menu; on the first Activate, the host is classed for good
 * by how soon after that opening it came.
 */
#include "platform/dbus/HostClickHabit.h"

void HostClickHabit::menuOpened(TimePoint at)
{
    m_menuOpenedAt = at;
}

void HostClickHabit::activated(TimePoint at)
{
    if (m_habit != Habit::Unknown)
        return;
    const bool afterMenu =
        m_menuOpenedAt && at >= *m_menuOpenedAt && at - *m_menuOpenedAt <= kDoubleClickWindow;
    m_habit = afterMenu ? Habit::OpensMenu : Habit::Activates;
}
