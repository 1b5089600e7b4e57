#pragma once

#include "Backlog.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace demostation {

struct Options
{
    quint16 port = 8411;
    QString stationId = QStringLiteral("palmorafm1");
    int trackLengthSeconds = 30;
    // Recent stream sent to a new listener at once; 0 sends none.
    qint64 burstBytes = Backlog::kDefaultBytes;
    // Audio bytes between in-band titles for listeners that ask for them; 0 sends none.
    int icyMetaint = 16000;
};

// Reads the command line. --help is answered and exits; an unknown option or a malformed value
// gives no options and a message in `error`.
std::optional<Options> parseOptions(const QStringList& arguments, QString* error);

} // namespace demostation
