#include "config/DisplayPlatform.h"

#include "config/Names.h"

namespace {

constexpr char kX11Platform[] = "xcb";
constexpr char kWaylandPlatform[] = "wayland";
constexpr char kWaylandOnlyNotice[] =
    "%1: Wayland without XWayland (DISPLAY is not set): the popover opens where the compositor "
    "places it rather than at the tray icon, and the play/pause key works through the desktop's "
    "media controls only";

constexpr char kNoDisplay[] =
    "%1: no display: set DISPLAY or WAYLAND_DISPLAY, or run from a desktop session";

} // namespace

DisplayPlatformChoice chooseDisplayPlatform(const DisplayEnvironment& environment)
{
    if (!environment.qpaPlatform.isEmpty() || environment.waylandDisplay.isEmpty())
        return {};
    if (!environment.x11Display.isEmpty())
        return {kX11Platform, {}};
    return {kWaylandPlatform,
            QString::fromLatin1(kWaylandOnlyNotice).arg(QString::fromLatin1(kApplicationName))};
}

QString missingDisplay(const DisplayEnvironment& environment)
{
    if (!environment.qpaPlatform.isEmpty() || !environment.waylandDisplay.isEmpty() ||
        !environment.x11Display.isEmpty())
        return {};
    return QString::fromLatin1(kNoDisplay).arg(QString::fromLatin1(kProgramName));
}

DisplayEnvironment processDisplayEnvironment()
{
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY")};
}
