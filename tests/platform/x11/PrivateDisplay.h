#pragma once

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>
#include <sys/types.h>

struct xcb_connection_t;

// An X server of the test's own (Xvfb), so that grabs and synthetic key presses touch nothing
// else, started with the options given (as "-extension Composite"). Create the default one before
// the application object: it points DISPLAY at itself and selects the xcb platform; one apart
// leaves them, for a test that connects to it by name. The server ends with the object.
class PrivateDisplay
{
  public:
    enum class Use { AsDefault, Apart };

    explicit PrivateDisplay(const QStringList& serverOptions = {}, Use use = Use::AsDefault);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool isRunning() const { return m_server > 0; }
    // The display's name, as ":5".
    QByteArray name() const { return m_name; }

  private:
    pid_t m_server = -1;
    QByteArray m_name;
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
