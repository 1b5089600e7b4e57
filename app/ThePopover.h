#pragma once

#include "platform/Popover.h"

// The application's one popover, created on first use (whoever comes first) and kept until the
// process ends. Every use goes through here.
Popover& thePopover();
