#include "app/TrayToolTip.h"

#include "config/Names.h"

#include <QCoreApplication>

QString troubleReason(PlaybackFailure::Cause cause)
{
    using Cause = PlaybackFailure::Cause;
    switch (cause) {
    case Cause::NotFound:
        return QCoreApplication::translate("TrayToolTip", "station not found");
    case Cause::NoNetwork:
        return QCoreApplication::translate("TrayToolTip", "no network");
    case Cause::NoSoundOutput:
        return QCoreApplication::translate("TrayToolTip", "no sound output");
    case Cause::NotAudio:
        return QCoreApplication::translate("TrayToolTip", "not an audio stream");
    case Cause::ConnectionLost:
        break;
    }
    return QCoreApplication::translate("TrayToolTip", "connection lost");
}

QString trayToolTip(const QString& trouble,
                    PlaybackFailure::Cause cause,
                    std::optional<int> sleepMinutesLeft)
{
    QString tip = trouble.isEmpty() ? QString::fromLatin1(kApplicationName)
                                    : QCoreApplication::translate("TrayToolTip", "Reconnecting: %1")
                                          .arg(troubleReason(cause));
    if (sleepMinutesLeft)
        tip += QLatin1Char('\n') + QCoreApplication::translate("TrayToolTip",
                                                               "Sleep timer: %n min left", nullptr,
                                                               *sleepMinutesLeft);
    return tip;
}
