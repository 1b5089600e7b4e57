#pragma once

#include <chrono>
#include <optional>

// How long after a host opened the item's menu an Activate still belongs to the same double
// click: the desktop's double-click time (400 ms by default) and the bus's round trips.
inline constexpr std::chrono::milliseconds kDoubleClickWindow{700};

// Whether a StatusNotifierItem host answers a primary click on the icon with Activate or by
// opening the item's menu, learnt from what it does. Until a host has shown which, it may open the
// menu. A host that activates with no menu just opened activates on a click (KDE Plasma, Xfce,
// LXQt, waybar); one whose Activate follows its opening of the menu within a double click opens
// the menu on a click and activates on a double click (GNOME's AppIndicator extension). What it
// showed first holds for good.
class HostClickHabit
{
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    void menuOpened(TimePoint at);
    void activated(TimePoint at);
    // False once the host has shown that it activates on a click.
    bool clickMayOpenMenu() const { return m_habit != Habit::Activates; }

  private:
    enum class Habit { Unknown, Activates, OpensMenu };

    Habit m_habit = Habit::Unknown;
    std::optional<TimePoint> m_menuOpenedAt;
};
