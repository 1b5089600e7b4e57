#pragma once

#include <QStringList>
#include <QtGlobal>
#include <sys/types.h>

struct xcb_connection_t;

// An X server of the test's own (Xvfb), so that grabs and synthetic key presses touch nothing
// else. Create it before the application object: it points DISPLAY at itself and selects the
// xcb platform. The server ends with the object.
class PrivateDisplay
{
  public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool isRunning() const { return m_server > 0; }

  private:
    pid_t m_server = -1;
};

// The play/pause key's code on the application's X server (needs the GUI application).
quint8 playPauseKeycode();

// Presses and releases the play/pause key, or runs other xdotool steps.
bool pressPlayPause(const QStringList& steps = {QStringLiteral("key"),
                                                QStringLiteral("XF86AudioPlay")});

// Another X client, holding the play/pause key the way a desktop's key daemon would.
class OtherClient
{
  public:
    OtherClient();
    ~OtherClient();
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    bool grabPlayPause(quint8 keycode);

  private:
    xcb_connection_t* m_connection;
};
