/*
 * Turns playback state into tray tooltip text, each phrase through QCoreApplication::translate in
 * the TrayToolTip context. trayToolTip picks one first line, with trouble ranking above buffering,
 * and asks troubleReason for the cause's words.
 */
#include "app/TrayToolTip.h"

#include "config/Names.h"

#include <QCoreApplication>

QString troubleReason(PlaybackFailure::Cause cause)
{
    using Cause = PlaybackFailure::Cause;
    switch (cause) {
    case Cause::NotFound:
        return QCoreApplication::translate("TrayToolTip", "station not found");
    case Cause::AccessDenied:
        return QCoreApplication::translate("TrayToolTip", "access denied");
    case Cause::NoNetwork:
        return QCoreApplication::translate("TrayToolTip", "no network");
    case Cause::NoSoundOutput:
        return QCoreApplication::translate("TrayToolTip", "no sound output");
    case Cause::NotAudio:
        return QCoreApplication::translate("TrayToolTip", "not an audio stream");
    case Cause::ConnectionLost:
        // Falls through to the shared return after the switch, which also answers any value the
        // cases do not list.
        break;
    }
    return QCoreApplication::translate("TrayToolTip", "connection lost");
}

QString trayToolTip(const QString& trouble,
                    PlaybackFailure::Cause cause,
                    bool buffering,
                    std::optional<int> sleepMinutesLeft)
{
    QString tip = QString::fromLatin1(kApplicationName);
    // Only the cause is shown; the text of trouble itself only decides whether there is trouble.
    if (!trouble.isEmpty())
        tip = QCoreApplication::translate("TrayToolTip", "Reconnecting: %1")
                  .arg(troubleReason(cause));
    else if (buffering)
        tip = QCoreApplication::translate("TrayToolTip", "Buffering…");
    // Added under whichever first line was chosen; %n picks the plural form, so 5 minutes left
    // gives the name, a line break and "Sleep timer: 5 min left".
    if (sleepMinutesLeft)
        tip += QLatin1Char('\n') + QCoreApplication::translate("TrayToolTip",
                                                               "Sleep timer: %n min left", nullptr,
                                                               *sleepMinutesLeft);
    return tip;
}
