#include "app/ThePopover.h"

#include "platform/qt/WindowPopover.h"
#include "platform/x11/X11ClickCatcher.h"
#include "platform/x11/X11WorkArea.h"

#include <QScreen>
#include <memory>

Popover& thePopover()
{
    // The static's initialisation is the once-guard. The popover is never released: its window
    // must not outlive the application object, and nothing needs it torn down at exit.
    static Popover* const popover = [] {
        // On X11 the panels' struts count too, where no window manager sums them up.
        std::shared_ptr<X11WorkArea> x11 = X11WorkArea::create();
        WindowPopover::WorkArea workArea;
        if (x11)
            workArea = [x11](const QScreen* screen) { return x11->workArea(screen); };
        // An X client of a Wayland desktop hears of no click beside the popover but through a
        // catcher of its own.
        return new WindowPopover(workArea, X11ClickCatcher::create());
    }();
    return *popover;
}
