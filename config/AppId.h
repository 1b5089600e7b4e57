#pragma once

// The application's reverse-DNS id: the name of its desktop entry, metainfo and icon, the
// desktop-entry hint of its notifications and its instance's name on the session bus. CMake reads
// it from here for the installed files' names.
inline constexpr char kApplicationId[] = "fm.palmora.Palmora";
