/*
 * Turns the command line into checked Options. A QCommandLineParser gets one option per field, and
 * each option defaults to the value in a default-constructed Options, so --help shows the real
 * defaults. Each value is then converted and range-checked in turn. The first failure fills
 * `error` and returns no options, and no later value is looked at.
 */
#include "Options.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace demostation {

namespace {

// Half a minute of 128 kbit/s stream, well below what a listener may leave unread before it is let
// go (see ListenerHub).
constexpr qint64 kMaxBurstBytes = 512 * 1024;
constexpr int kMaxIcyMetaint = 1024 * 1024;

} // namespace

std::optional<Options> parseOptions(const QStringList& arguments, QString* error)
{
    // Supplies the defaults shown by --help and used when an option is left out.
    const Options defaults;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A local radio station on 127.0.0.1: a live MP3 stream and its status."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on; 0 picks a free one."),
                                        QStringLiteral("N"), QString::number(defaults.port));
    const QCommandLineOption stationOption(
        QStringLiteral("station-id"),
        QStringLiteral("Station identifier in the stream and status paths."), QStringLiteral("ID"),
        defaults.stationId);
    const QCommandLineOption lengthOption(
        QStringLiteral("track-length"), QStringLiteral("Seconds each track stays on air."),
        QStringLiteral("SECONDS"), QString::number(defaults.trackLengthSeconds));
    const QCommandLineOption burstOption(
        QStringLiteral("burst-bytes"),
        QStringLiteral("Bytes of recent stream a new listener gets at once; 0 sends none."),
        QStringLiteral("BYTES"), QString::number(defaults.burstBytes));
    const QCommandLineOption icyOption(
        QStringLiteral("icy-metaint"),
        QStringLiteral("Audio bytes between in-band titles, for listeners that ask with "
                       "Icy-MetaData: 1; 0 sends none."),
        QStringLiteral("BYTES"), QString::number(defaults.icyMetaint));
    parser.addOptions({portOption, stationOption, lengthOption, burstOption, icyOption});

    // parse() fails on an unknown option or on an option missing its value, and errorText() names
    // which one.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    // showHelp prints the description and the options, then ends the process with status 0, so
    // nothing below runs.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first());
        return std::nullopt;
    }

    Options options;
    bool ok = false;
    // toUInt clears ok for a negative or non-numeric value; the range check keeps the value inside
    // 16 bits before the narrowing cast.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        *error = QStringLiteral("--port wants a number from 0 to 65535");
        return std::nullopt;
    }
    options.port = quint16(port);

    options.stationId = parser.value(stationOption);
    // The pattern is anchored, so the whole id must match: 1 to 64 characters with no '/' and no
    // space. The id is pasted into paths and compared against a request line that is split on
    // spaces.
    static const QRegularExpression idPattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    if (!idPattern.match(options.stationId).hasMatch()) {
        *error = QStringLiteral("--station-id wants letters, digits, '-' or '_'");
        return std::nullopt;
    }

    options.trackLengthSeconds = parser.value(lengthOption).toInt(&ok);
    // The upper bound is one day. A value below 1 is refused here rather than silently raised to 1
    // by TrackSchedule.
    if (!ok || options.trackLengthSeconds < 1 || options.trackLengthSeconds > 86400) {
        *error = QStringLiteral("--track-length wants whole seconds from 1 to 86400");
        return std::nullopt;
    }

    options.burstBytes = parser.value(burstOption).toLongLong(&ok);
    // Zero is accepted and sends no burst. The cap, 524288 bytes, bounds what a new listener gets
    // at once.
    if (!ok || options.burstBytes < 0 || options.burstBytes > kMaxBurstBytes) {
        *error = QStringLiteral("--burst-bytes wants a number of bytes from 0 to %1")
                     .arg(kMaxBurstBytes);
        return std::nullopt;
    }

    options.icyMetaint = parser.value(icyOption).toInt(&ok);
    if (!ok || options.icyMetaint < 0 || options.icyMetaint > kMaxIcyMetaint) {
        *error = QStringLiteral("--icy-metaint wants a number of bytes from 0 to %1")
                     .arg(kMaxIcyMetaint);
        return std::nullopt;
    }
    return options;
}

} // namespace demostation
