// Desktop entry files as found on the disk: any bytes, read as UTF-8 text.

#include "FuzzLaw.h"
#include "platform/xdg/DesktopEntry.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const DesktopEntry entry = parseDesktopEntry(text);

    law(isInstalledApplication(entry) == (entry.type == u"Application" && !entry.hidden),
        "an installed application is Type=Application and not Hidden");
    // These laws reparse the input with text added that should be ignored and require an equal
    // entry, so DesktopEntry must compare by value.
    law(parseDesktopEntry(QStringLiteral("# written by hand\n") + text) == entry,
        "a leading comment changes nothing");
    // The appended group sets keys that would change the entry if the parser read past the main
    // group.
    law(parseDesktopEntry(text + QStringLiteral("\n[Desktop Action x]\nName=X\nType=Link\n"
                                                "Hidden=true\n")) == entry,
        "a later group changes nothing");
    // Inputs that already hold a carriage return are skipped, because the replacement would turn
    // an existing CR LF into CR CR LF, which is more than a change of line ends.
    if (!text.contains(u'\r')) {
        law(parseDesktopEntry(QString(text).replace(u'\n', QLatin1String("\r\n"))) == entry,
            "CRLF line ends read as LF ones");
    }
    return 0;
}
