/*
 * Measures the status page's load from many listeners that each poll it through the product's
 * NowPlaying on one SimClock. SimStatusPage builds one document per song and counts every request
 * per second; from measureFrom on it also totals answers, unchanged answers and bytes. Each
 * SimHttpClient remembers the version of the last full document it received and sends it back, so
 * a conditional page can answer unchanged. simulatePolls starts every listener in the last 3 s of
 * the first song and queues, for each measured song, a stream-title change to each listener within
 * titleSpreadMs. It then runs the clock over those songs and reads the page's load.
 */
#include "PollLoad.h"

#include "DocumentVersions.h"
#include "HttpResponse.h"
#include "SimClock.h"
#include "StatusDocument.h"
#include "platform/HttpClient.h"
#include "player/NowPlaying.h"

#include <QJsonDocument>
#include <algorithm>
#include <memory>
#include <numeric>
#include <random>

namespace {

// The page: one document per song, as the demo station builds it and answers it.
class SimStatusPage
{
  public:
    // A fixed launch moment keeps every document, and so every size, the same from run to run.
    SimStatusPage(const SimClock& clock, const PollLoadSettings& settings)
        : m_clock(clock)
        , m_settings(settings)
        , m_launched(QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC))
    {
    }

    // The song on air now, and so the document's version.
    qint64 version() const { return m_clock.now() / m_settings.songMs; }

    // One GET: `known` is the version whose validators the client sends back (-1: none).
    HttpResult answer(qint64 known)
    {
        // The version is the index of the song on air: with songMs 180000, time 200000 gives
        // version 1.
        const Version& current = versionAt(version());
        // A request counts as unchanged only on a conditional page and only when the client holds
        // the current song's version.
        const bool unchanged = m_settings.conditional && known == version();
        const qint64 second = m_clock.now() / 1000;
        if (second >= qint64(m_perSecond.size()))
            m_perSecond.resize(std::size_t(second + 1), 0);
        ++m_perSecond[std::size_t(second)];
        // Requests per second are always counted, but answers and byte totals count only from
        // measureFrom on.
        if (m_clock.now() >= m_measuredFrom) {
            ++m_answers;
            m_unchanged += unchanged ? 1 : 0;
            m_responseBytes += unchanged ? current.unchangedBytes : current.fullBytes;
            m_bodyBytes += unchanged ? 0 : current.bodyBytes;
        }
        return unchanged ? HttpResult(HttpUnchanged{}) : HttpResult(current.document);
    }

    void measureFrom(SimClock::Ms from) { m_measuredFrom = from; }

    // Requests come from the per-second buckets [from/1000, until/1000), clamped to the recorded
    // seconds; from 180000 to 360000 that is buckets 180 to 359 over 180 s. Byte totals run from
    // measureFrom, which simulatePolls sets to the same from.
    PollLoad load(SimClock::Ms from, SimClock::Ms until) const
    {
        const double seconds = double(until - from) / 1000.0;
        const auto first = m_perSecond.begin() + from / 1000;
        const auto last = m_perSecond.begin() + std::min<qint64>(until / 1000, m_perSecond.size());
        PollLoad load;
        load.requestsPerSecond = double(std::accumulate(first, last, qint64(0))) / seconds;
        load.peakSecondRequests = first < last ? *std::max_element(first, last) : 0;
        load.responseBytesPerSecond = double(m_responseBytes) / seconds;
        load.bodyBytesPerSecond = double(m_bodyBytes) / seconds;
        load.unchangedAnswers = m_unchanged;
        load.answers = m_answers;
        return load;
    }

  private:
    struct Version
    {
        QJsonValue document;
        qint64 bodyBytes = 0;
        qint64 fullBytes = 0;
        qint64 unchangedBytes = 0;
    };

    // Only the latest version is cached, so the document and its three sizes are rebuilt once per
    // song change rather than per request.
    const Version& versionAt(qint64 number)
    {
        if (m_version && m_versionNumber == number)
            return *m_version;
        const qint64 at = number * m_settings.songMs;
        const QByteArray body =
            demostation::statusDocument({QStringLiteral("palmorafm1"),
                                         demostation::TrackSchedule(int(m_settings.songMs / 1000)),
                                         m_launched, at, m_settings.listeners});
        demostation::DocumentVersions versions;
        versions.update(body, m_launched.addMSecs(at));
        m_version = std::make_unique<Version>(
            Version{QJsonDocument::fromJson(body).object(), body.size(),
                    demostation::statusResponse(body, versions, false, false).size(),
                    demostation::statusResponse(body, versions, true, false).size()});
        m_versionNumber = number;
        return *m_version;
    }

    const SimClock& m_clock;
    const PollLoadSettings& m_settings;
    const QDateTime m_launched;
    std::unique_ptr<Version> m_version;
    // Together with a null m_version, -1 means nothing is cached yet.
    qint64 m_versionNumber = -1;
    std::vector<qint64> m_perSecond;
    SimClock::Ms m_measuredFrom = 0;
    qint64 m_answers = 0;
    qint64 m_unchanged = 0;
    qint64 m_responseBytes = 0;
    qint64 m_bodyBytes = 0;
};

// One listener's HTTP client: it keeps the validators of the last document it was given, as the
// product's client does, and the page answers at once.
class SimHttpClient : public HttpClient
{
  public:
    explicit SimHttpClient(SimStatusPage& page)
        : m_page(page)
    {
    }

    void getJSON(const QUrl& /*url*/, Completion completion) override
    {
        // m_known changes only when a full document comes back; an unchanged answer means the
        // known version is already the current one.
        const HttpResult result = m_page.answer(m_known);
        if (std::holds_alternative<QJsonValue>(result))
            m_known = m_page.version();
        completion(result);
    }

  private:
    SimStatusPage& m_page;
    qint64 m_known = -1;
};

struct Listener
{
    explicit Listener(SimStatusPage& page, const TimerFactory& timers)
        : http(page)
        , nowPlaying(http, QUrl(QStringLiteral("http://127.0.0.1/status")), timers)
    {
    }

    SimHttpClient http;
    NowPlaying nowPlaying;
};

} // namespace

PollLoad simulatePolls(const PollLoadSettings& settings)
{
    SimClock clock;
    SimStatusPage page(clock, settings);
    const TimerFactory timers = clock.timers();
    std::mt19937_64 random(settings.seed);
    // A start offset within the 3000 ms before the first change.
    std::uniform_int_distribution<qint64> withinPoll(0, 2999);
    std::uniform_int_distribution<qint64> withinTitleSpread(0, settings.titleSpreadMs - 1);

    // Started at random moments of the poll interval before the first change, as listeners long
    // since tuned in are: each holds the first song's document and polls at its own moment.
    const SimClock::Ms from = settings.songMs;
    std::vector<std::unique_ptr<Listener>> listeners;
    listeners.reserve(std::size_t(settings.listeners));
    for (int i = 0; i < settings.listeners; ++i) {
        listeners.push_back(std::make_unique<Listener>(page, timers));
        // With songMs 180000, the starts fall from 177000 to 179999, all while the first song is
        // on air.
        clock.at(from - 3000 + withinPoll(random),
                 [listener = listeners.back().get()] { listener->nowPlaying.start(); });
    }
    for (int song = 1; song <= settings.songsMeasured; ++song) {
        const QString title = QStringLiteral("Artist %1 - Song %1").arg(song);
        for (const auto& listener : listeners) {
            // Song 1's title reaches listeners from 180000 to 180999 with the default 1000 ms
            // spread.
            clock.at(
                song * settings.songMs + withinTitleSpread(random),
                [listener = listener.get(), title] { listener->nowPlaying.streamTitle(title); });
        }
    }
    const SimClock::Ms until = from + settings.songsMeasured * settings.songMs;
    page.measureFrom(from);
    // Running to until - 1 leaves anything due at until itself unrun, matching the half-open
    // window that load reads.
    clock.runUntil(until - 1);
    return page.load(from, until);
}
