// The share text and links for a title and an artist from the status document. The first byte
// picks how the rest is read: as UTF-8, or as raw UTF-16 code units (which can hold unpaired
// surrogates); a NUL unit separates the title from the artist.

#include "FuzzLaw.h"
#include "player/ShareLinks.h"

#include <QStringDecoder>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// Fixed site and share host, so the laws can compare the links' parts against known values.
const QString kSite = QStringLiteral("http://palmora.fm");
const QString kShareHost = QStringLiteral("share.palmora.fm");
// The twenty ASCII characters the encoder must always escape; in its output, only the percent sign
// that starts an escape may appear among them.
const QByteArray kAlwaysEncoded = QByteArrayLiteral(" \"#%/:<>?@[\\]^`{|}&+");

// An even first byte reads the rest as UTF-8; an odd one pairs the rest into little-endian UTF-16
// units, so the bytes 0x41 0x00 become 'A'. An empty input yields an empty string.
QString decode(const uint8_t* data, size_t size)
{
    if (size == 0)
        return {};
    const auto* rest = reinterpret_cast<const char*>(data + 1);
    const auto length = qsizetype(size - 1);
    if (data[0] % 2 == 0)
        return QString::fromUtf8(rest, length);
    QString text;
    // Stopping at i + 1 < length drops a final unpaired byte.
    for (qsizetype i = 0; i + 1 < length; i += 2)
        text += QChar(char16_t(uint8_t(rest[i]) | uint8_t(rest[i + 1]) << 8));
    return text;
}

// Percent-decoding that keeps every character, a leading byte order mark included.
QString percentDecoded(const QString& encoded)
{
    // ConvertInitialBom keeps a leading U+FEFF as a character, so a text that starts with one can
    // still round-trip.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    // The %XX escapes become bytes first, and those bytes are then read as UTF-8, so "%C3%A9"
    // becomes é.
    return utf8(QByteArray::fromPercentEncoding(encoded.toLatin1()));
}

bool hasAsciiControl(const QString& text)
{
    // Only C0 controls and DEL count; C1 controls and other Unicode control characters pass.
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

void checkEncoding(const QString& text)
{
    const std::optional<QString> encoded = percentEncodeShare(text);
    // The law runs both ways: refusing well-formed text breaks it as surely as encoding ill-formed
    // text.
    law(encoded.has_value() == isWellFormed(text), "a text encodes exactly when it has UTF-8");
    if (!encoded)
        return;
    for (qsizetype i = 0; i < encoded->size(); ++i) {
        const QChar c = encoded->at(i);
        law(c.unicode() < 0x80, "the encoding is ASCII");
        law(!kAlwaysEncoded.contains(char(c.unicode())) || c == u'%',
            "the twenty characters never stand unencoded");
        if (c == u'%') {
            // mid clamps at the end, so a percent sign in the last two places yields fewer than
            // two characters and breaks the law.
            const QString hex = encoded->mid(i + 1, 2);
            law(hex.size() == 2 &&
                    std::all_of(
                        hex.cbegin(), hex.cend(),
                        [](QChar h) { return QStringView(u"0123456789ABCDEF").contains(h); }),
                "a percent sign starts two upper-case hex digits");
        }
    }
    law(percentDecoded(*encoded) == text, "percent-encoding round-trips");
}

void checkLinks(const QString& title, const QString& artist)
{
    const std::optional<ShareLinks> links = buildShareLinks(title, artist, kSite, kShareHost);
    // The expected outcome is computed apart from the builder and must match it both ways.
    const bool formable = isWellFormed(title) && isWellFormed(artist) && !hasAsciiControl(title) &&
                          !hasAsciiControl(artist);
    law(links.has_value() == formable,
        "links are formed exactly when the texts have UTF-8 and no ASCII control character");
    if (!links)
        return;

    const QString text = shareText(title, artist);
    // StrictMode makes QUrl reject malformed escapes and characters instead of repairing them, so
    // a bad link fails the law.
    const QUrl web(links->web, QUrl::StrictMode);
    law(web.isValid() && web.scheme() == u"https" && web.host() == kShareHost &&
            web.path() == u"/share",
        "the web link keeps its host");
    // Keys are read by QUrlQuery; values are percent-decoded by hand, since QUrl leaves some
    // valid sequences (noncharacters) encoded when it decodes.
    const auto items = QUrlQuery(web).queryItems(QUrl::FullyEncoded);
    // The order is checked as well: text must come before url.
    law(items.size() == 2 && items.at(0).first == u"text" && items.at(1).first == u"url",
        "the web link has exactly its query keys");
    law(percentDecoded(items.at(0).second) == text && percentDecoded(items.at(1).second) == kSite,
        "the web link's query reads back as the text and the site");

    // Each app link must carry the share text, a space and the site, percent-encoded after its
    // fixed prefix.
    const QString withSite = text + u' ' + kSite;
    for (const auto& [link, prefix] : {std::pair{links->tweetbot, "tweetbot:///post?text="},
                                       std::pair{links->twitter, "twitter:///post?message="}}) {
        const QString start = QString::fromLatin1(prefix);
        law(link.startsWith(start) && percentDecoded(link.mid(start.size())) == withSite,
            "an app link carries the text and the site");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = decode(data, size);
    // Only the first NUL splits the input; later NULs stay in the artist, and without any NUL the
    // artist is empty.
    const qsizetype split = input.indexOf(QChar(0));
    const QString title = split < 0 ? input : input.left(split);
    const QString artist = split < 0 ? QString() : input.mid(split + 1);

    // The whole input, NULs included, also goes straight to the encoder.
    checkEncoding(input);
    checkLinks(title, artist);
    return 0;
}
