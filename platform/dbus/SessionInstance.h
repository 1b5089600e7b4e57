#pragma once

#include <QObject>
#include <QString>
#include <optional>

using GDBusConnection = struct _GDBusConnection;

// The one instance of the application in a desktop session: a well-known name on the session
// bus. The first launch takes the name and is told when a later launch asks it to show itself
// (org.freedesktop.Application's Activate); a later launch finds the name taken and passes its
// request on. Sessions have buses of their own, so each session keeps its own instance.
//
// A name held by a process that is no Palmora, or by one that does not answer (hung), never keeps
// the listener from the station: that launch runs anyway and takes the name once it frees.
//
// Spoken through GIO's D-Bus rather than Qt's, so that a launch can claim the name before the
// application object, and with it the display, is made: the station's stream starts at once,
// and a later launch ends without opening anything. Activate arrives through GLib's default main
// context, which Qt's event loop runs on the main thread.
class SessionInstance : public QObject
{
    Q_OBJECT

  public:
    SessionInstance(QString serviceName, QString objectPath, QObject* parent = nullptr);
    ~SessionInstance() override;

    // Takes the name; false when another process of this session holds it. Without a session
    // bus there is no one to share the session with, and this is the one instance.
    bool claim();
    // Asks the holder of the name to show itself, as the Palmora it should be; false, with why in
    // one line in `whyNot`, when it is another program, or did not answer within a second.
    bool activateRunning(QString& whyNot);
    // For a launch that runs beside such a holder: waits in the bus's queue for the name, and
    // holds it (answering Activate) from when the holder leaves.
    void takeNameWhenFree();
    // Whether this process holds the name.
    bool holdsName() const { return m_claimed; }

    // What Activate calls on the first instance.
    void activate();

  signals:
    void activationRequested();

  private:
    void registerObject();
    void unregisterObject();
    // The holder's executable when it is not this program's: nothing when it is, or when it cannot
    // be told (its process is out of sight).
    std::optional<QString> holderOtherThanPalmora(quint32* pid);

    const QString m_serviceName;
    const QString m_objectPath;
    GDBusConnection* m_bus = nullptr;
    unsigned m_registration = 0;
    unsigned m_acquiredSubscription = 0;
    bool m_claimed = false;
    bool m_queued = false;
};

// Whether the executable of the name's holder (as /proc/<pid>/exe names it) is this program:
// the same file name, wherever it is installed, and also once a newer version replaced the file
// it runs from.
bool isSameProgram(const QString& holderExecutable, const QString& ownExecutable);
