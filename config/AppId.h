#pragma once

// The application's id on the desktop: the name of its desktop entry, metainfo and icon, and the
// desktop-entry hint of its notifications. CMake reads it from here for the installed files' names.
inline constexpr char kDesktopAppId[] = "fm.palmora.Palmora";
