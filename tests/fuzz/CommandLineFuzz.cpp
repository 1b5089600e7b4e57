// The command line as a user or a launcher gives it: arguments separated by NUL bytes, each read
// as UTF-8 the way the application reads its arguments.

#include "FuzzLaw.h"
#include "config/CommandLine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

bool isWebAddress(const QUrl& url)
{
    return (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

bool hasControl(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built once and shared by every run.
    static const Config defaults = Config::compiledIn();
    // The program name comes first, as in argv, so every fuzzed byte lands in the arguments after
    // it.
    QStringList arguments{QStringLiteral("palmora")};
    // Each NUL ends one argument, so a trailing NUL adds an empty argument and two NULs in a row
    // give an empty one between them.
    for (const QByteArray& argument :
         QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0'))
        arguments.append(QString::fromUtf8(argument));

    const CommandLineOutcome outcome = parseCommandLine(arguments, defaults);
    if (outcome.action == CommandLineOutcome::Action::Run) {
        const Config& config = outcome.config;
        // The site URL is wrapped in QUrl so that it meets the same check as the other addresses.
        for (const QUrl& url : {config.streamURL, config.statusURL, config.storeURL,
                                QUrl(config.siteURL), config.updateFeedURL})
            law(isWebAddress(url), "an accepted URL is always http or https");
        return 0;
    }
    // A non-run outcome that exits 0 is help or version output.
    if (outcome.exitCode == 0) {
        law(!outcome.output.isEmpty() && outcome.error.isEmpty(), "help and version only print");
        return 0;
    }
    // Every other outcome must be a refusal whose error prints as a single readable line.
    law(outcome.exitCode == 2, "a refusal exits 2");
    law(!outcome.error.isEmpty() && !outcome.error.contains(u'\n'), "a refusal is one line");
    // Only the Cc category counts here; format and other invisible characters pass.
    law(!hasControl(outcome.error), "a refusal holds no raw control character");
    return 0;
}
