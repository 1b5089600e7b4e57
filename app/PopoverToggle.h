#pragma once

#include <chrono>
#include <functional>
#include <optional>

// How long after the popover closed on a click outside it a request from the tray icon still
// belongs to that same click. Hosts that activate the icon over D-Bus do so after the press that
// already closed the popover (about 100 ms later on this stack); without this window that one
// click would close the popover and open it again.
inline constexpr std::chrono::milliseconds kSameClickWindow{300};

// What a click on the tray icon does: close a shown popover, show a hidden one, or nothing when
// the popover has just closed on that very click.
class PopoverToggle
{
  public:
    enum class Action { Close, Show, Ignore };
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit PopoverToggle(Clock clock = &std::chrono::steady_clock::now);

    Action click(bool popoverShown) const;
    // The popover closed without the icon asking (a click outside it, Escape, an action of the
    // screen): a click on the icon within kSameClickWindow is the click that closed it.
    void closedElsewhere();

  private:
    Clock m_clock;
    std::optional<std::chrono::steady_clock::time_point> m_closedElsewhereAt;
};
