#pragma once

#include <QStringView>

// The wheel over a StatusNotifierItem in whole notches, up (away from the listener) positive, from
// the Scroll(delta, orientation) calls of any host. Hosts agree on neither sign nor unit:
// - Qt's hosts pass the wheel's angle as Qt measures it: eighths of a degree, 120 a notch, up
//   positive. KDE Plasma names the orientation "Vertical"; LXQt calls every turn "vertical".
// - GTK's and Clutter's hosts (Xfce, waybar, GNOME's AppIndicator extension) pass whole scroll
//   steps, 1 a notch, down positive as GDK counts them.
// A host shows that it passes angles by the capital of "Vertical" or by a delta too large for a
// few steps; from then on its deltas are angles, and a fine wheel's fractions of a notch add up.
class ScrollNotches
{
  public:
    // Notches for one call: 0 for a horizontal turn, and while a fine wheel is short of a notch.
    int take(int delta, QStringView orientation);

  private:
    bool m_angles = false;
    int m_rest = 0; // angle turned short of a whole notch
};
