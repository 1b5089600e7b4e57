#include "app/ThePopover.h"

#include "platform/qt/WindowPopover.h"

Popover& thePopover()
{
    // The static's initialisation is the once-guard. The popover is never released: its window
    // must not outlive the application object, and nothing needs it torn down at exit.
    static Popover* const popover = new WindowPopover();
    return *popover;
}
