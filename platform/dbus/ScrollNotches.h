#pragma once

#include <QStringView>

// The wheel over a StatusNotifierItem in whole notches, up (away from the listener) positive, from
// the Scroll(delta, orientation) calls of any host. Hosts agree on neither sign nor unit:
// - Qt's hosts pass the wheel's angle as Qt measures it: eighths of a degree, 120 a notch, up
//   positive. KDE Plasma names the orientation "Vertical"; LXQt calls every turn "vertical".
// - GTK's and Clutter's hosts (Xfce, waybar, GNOME's AppIndicator extension) pass scroll steps,
//   down positive as GDK counts them: 1 a notch on X11 and in GNOME's shell; waybar rounds GTK's
//   smooth scrolling on Wayland (1.5 a notch of a common wheel) and passes 2.
// A host shows that it passes angles by the capital of "Vertical" or by a delta too large for a
// few steps; from then on its deltas are angles, and a fine wheel's fractions of a notch add up.
// Otherwise the smallest step it has passed is its notch.
class ScrollNotches
{
  public:
    // Notches for one call: 0 for a horizontal turn, and while a fine wheel is short of a notch.
    int take(int delta, QStringView orientation);

  private:
    bool m_angles = false;
    int m_rest = 0; // angle or steps turned short of a whole notch
    int m_step = 0; // the smallest step a step host has passed
};
