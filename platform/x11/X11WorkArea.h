#pragma once

#include "platform/x11/PanelStruts.h"

#include <QList>
#include <QRect>
#include <memory>

class QScreen;
struct xcb_connection_t;

// The part of a screen the X desktop's panels leave to windows: what the window manager says
// (_NET_WORKAREA, as Qt's available geometry), less the struts of the panels themselves, which
// also count where no window manager sums them up. In Qt's coordinates.
class X11WorkArea
{
  public:
    // Null unless the application runs on X11.
    static std::unique_ptr<X11WorkArea> create();

    QRect workArea(const QScreen* screen) const;
    // What the panels' struts reserve, in the X server's pixels.
    QList<Strut> panelStruts() const;

  private:
    X11WorkArea(xcb_connection_t* connection, int screen);

    xcb_connection_t* m_connection;
    int m_screen;
};
