/*
 * Parses the program's arguments into a CommandLineOutcome: either an exit with help or version
 * text, an exit with code 2 and an error, or a copy of the defaults with the given options
 * applied. Parse errors and positional arguments are refused first, then help or version is
 * answered. Next, each URL option given must be an absolute http or https address, and then
 * sleep-after must be a whole number of minutes in range. Every error is prefixed with the
 * program's name, with credentials redacted and control characters escaped.
 */
#include "config/CommandLine.h"

#include "config/Names.h"
#include "config/PrintedText.h"

#include <QCommandLineParser>
#include <array>
#include <optional>

namespace {

struct UrlOption
{
    const char* name;
    const char* description;
};

// This table both registers the URL options and drives their checking; a name added here also
// needs a branch in apply, or its value is accepted and then ignored.
constexpr std::array kUrlOptions{
    UrlOption{"stream-url", "Play the audio stream at <url>."},
    UrlOption{"status-url", "Read the now-playing status document at <url>."},
    UrlOption{"store-url", "Open <url> for the shop."},
    UrlOption{"site-url", "Share <url> as the home page."},
    UrlOption{"update-feed-url", "Read the update feed at <url>."},
};

CommandLineOutcome refuse(const QString& message)
{
    CommandLineOutcome outcome;
    outcome.action = CommandLineOutcome::Action::Exit;
    outcome.exitCode = 2;
    // Redaction and escaping run on the whole message, so an address echoed back in an error is
    // covered too.
    outcome.error = QStringLiteral("%1: %2").arg(QLatin1String(kProgramName),
                                                 escapeControls(redactCredentials(message)));
    return outcome;
}

void apply(Config& config, const QString& name, const QString& value)
{
    // siteURL is stored as the string given, while the others become QUrls; an unmatched name
    // changes nothing.
    if (name == QLatin1String("stream-url"))
        config.streamURL = QUrl(value);
    else if (name == QLatin1String("status-url"))
        config.statusURL = QUrl(value);
    else if (name == QLatin1String("store-url"))
        config.storeURL = QUrl(value);
    else if (name == QLatin1String("site-url"))
        config.siteURL = value;
    else if (name == QLatin1String("update-feed-url"))
        config.updateFeedURL = QUrl(value);
}

const QString kSleepAfter = QStringLiteral("sleep-after");

// A whole number of minutes, from 1 to a day; nullopt for anything else.
std::optional<int> sleepMinutes(const QString& value)
{
    bool isNumber = false;
    const int minutes = value.toInt(&isNumber);
    // toInt rejects "1.5" and empty text, and "0" fails the lower bound.
    if (!isNumber || minutes < 1 || minutes > kLongestSleepAfterMinutes)
        return std::nullopt;
    return minutes;
}

} // namespace

CommandLineOutcome parseCommandLine(const QStringList& arguments, const Config& defaults)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QLatin1String(kApplicationName) +
                                     QStringLiteral(" plays one radio station from the tray."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    for (const UrlOption& option : kUrlOptions) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(option.name),
                                            QString::fromLatin1(option.description),
                                            QStringLiteral("url")));
    }
    parser.addOption(
        QCommandLineOption(kSleepAfter,
                           QStringLiteral("Fade out and pause after <minutes> (1 to %1).")
                               .arg(kLongestSleepAfterMinutes),
                           QStringLiteral("minutes")));

    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return refuse(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));

    CommandLineOutcome outcome;
    // Help is tested first, so giving both help and version prints the help text.
    if (parser.isSet(help) || parser.isSet(version)) {
        outcome.action = CommandLineOutcome::Action::Exit;
        outcome.output =
            parser.isSet(help)
                ? parser.helpText()
                : QStringLiteral("%1 %2\n").arg(QLatin1String(kProgramName), defaults.version);
        return outcome;
    }

    // The defaults are copied only on this path; the exit outcomes above carry a
    // default-constructed config.
    outcome.config = defaults;
    for (const UrlOption& option : kUrlOptions) {
        const QString name = QString::fromLatin1(option.name);
        if (!parser.isSet(name))
            continue;
        const QString value = parser.value(name);
        // The options are checked in the table's order, and the first bad address ends parsing.
        if (!isHttpURL(value)) {
            return refuse(QStringLiteral("--%1 needs an absolute http or https address, not '%2'")
                              .arg(name, value));
        }
        apply(outcome.config, name, value);
    }
    if (parser.isSet(kSleepAfter)) {
        const QString value = parser.value(kSleepAfter);
        const std::optional<int> minutes = sleepMinutes(value);
        if (!minutes) {
            return refuse(QStringLiteral("--%1 needs a whole number of minutes from 1 to %2, not "
                                         "'%3'")
                              .arg(kSleepAfter)
                              .arg(kLongestSleepAfterMinutes)
                              .arg(value));
        }
        outcome.config.sleepAfterMinutes = *minutes;
    }
    return outcome;
}
