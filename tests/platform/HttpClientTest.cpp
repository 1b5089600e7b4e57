/*
 * Exercises QtHttpClient and the BoundedHttp beneath it against a LocalHttpServer on the loopback
 * address, whose routes answer with a set status, body and headers, or hang without answering.
 * BoundedHttp carries the User-Agent and HttpLimits, a deadline and a body cap;
 * QtHttpClient::getJSON turns each answer into an HttpResult holding a JSON value, an HttpFailure
 * or HttpUnchanged, and keeps validators per address for conditional GETs. The get helper turns
 * the callback into a return value and fails the run if the completion runs other than once. The
 * tests cover decoding, failures, hidden credentials, connections freed after stalls, the cap, and
 * the rules for sending and keeping validators.
 */
#include "LocalHttpServer.h"
#include "platform/qt/QtHttpClient.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

class HttpClientTest : public QObject
{
    Q_OBJECT

  private slots:
    void answers_data();
    void answers();
    void connectionRefusedFails();
    void errorsKeepCredentialsOut();
    void stalledAnswersFreeTheirConnections();
    void oversizedBodyIsDroppedAtTheCap_data();
    void oversizedBodyIsDroppedAtTheCap();
    void decodesAnyJsonValue_data();
    void decodesAnyJsonValue();
    void conditionalGets();
    void validatorsKeptFromAnAnswer_data();
    void validatorsKeptFromAnAnswer();

  private:
    // Runs one GET, waits for its completion and a little longer, and checks it ran exactly once.
    HttpResult get(QtHttpClient& client, const QUrl& url);
};

namespace {

// A 300 ms deadline and a 4096-byte cap, so a hanging route fails quickly and the 8002-byte body
// below is too large.
constexpr HttpLimits kTestLimits{300ms, 4096};

// The decoded body, or undefined when the result is not one.
QJsonValue bodyOf(const HttpResult& result)
{
    const auto* body = std::get_if<QJsonValue>(&result);
    return body ? *body : QJsonValue(QJsonValue::Undefined);
}

} // namespace

HttpResult HttpClientTest::get(QtHttpClient& client, const QUrl& url)
{
    int calls = 0;
    // Placeholder, overwritten by the completion; the wait below ends the run before it could be
    // returned unchanged.
    HttpResult result = HttpFailure{QStringLiteral("no answer")};
    client.getJSON(url, [&](const HttpResult& r) {
        ++calls;
        result = r;
    });
    // qFatal ends the whole run, since QVERIFY cannot be used in a function that returns a value.
    if (!QTest::qWaitFor([&] { return calls > 0; }, 5000))
        qFatal("the completion never ran");
    QTest::qWait(400); // a second completion would come from a late signal or the deadline
    if (calls != 1)
        qFatal("the completion ran %d times", calls);
    return result;
}

void HttpClientTest::answers_data()
{
    using Response = LocalHttpServer::Response;
    QTest::addColumn<Response>("response");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QJsonValue>("expected");

    // Each Response is status, body, extra headers and whether the server hangs instead of
    // answering.
    QTest::newRow("object") << Response{200, R"({"a":1})", {}, false} << true
                            << QJsonValue(QJsonObject{{"a", 1}});
    QTest::newRow("array") << Response{200, "[1,2]", {}, false} << true
                           << QJsonValue(QJsonArray{1, 2});
    QTest::newRow("not JSON") << Response{200, "<html>hello</html>", {}, false} << false
                              << QJsonValue();
    QTest::newRow("empty body") << Response{200, "", {}, false} << false << QJsonValue();
    // The status is not what decides: a JSON body decodes even on 500, while an HTML 404 fails
    // because it is not JSON.
    QTest::newRow("status 500 with JSON")
        << Response{500, R"({"e":"x"})", {}, false} << true << QJsonValue(QJsonObject{{"e", "x"}});
    QTest::newRow("status 404 with HTML")
        << Response{404, "<p>nope</p>", {}, false} << false << QJsonValue();
    // A hanging server fails at the 300 ms deadline.
    QTest::newRow("hangs") << Response{200, "", {}, true} << false << QJsonValue();
    // 8002 bytes, past the 4096 cap.
    QTest::newRow("oversized") << Response{200, '"' + QByteArray(8000, 'x') + '"', {}, false}
                               << false << QJsonValue();
    // The redirect is followed and the target's body is the result.
    QTest::newRow("redirect") << Response{302, "", {{"Location", "/target"}}, false} << true
                              << QJsonValue(QJsonObject{{"moved", true}});
}

void HttpClientTest::answers()
{
    QFETCH(LocalHttpServer::Response, response);
    QFETCH(bool, succeeds);
    QFETCH(QJsonValue, expected);

    LocalHttpServer server;
    server.route(QStringLiteral("/status"), response);
    server.route(QStringLiteral("/target"), {200, R"({"moved":true})", {}, false});
    BoundedHttp http(QStringLiteral("Palmora/test"), kTestLimits);
    QtHttpClient client(http);

    const HttpResult result = get(client, server.url(QStringLiteral("/status")));
    QCOMPARE(std::holds_alternative<QJsonValue>(result), succeeds);
    if (succeeds)
        QCOMPARE(std::get<QJsonValue>(result), expected);

    // The first request head: a GET for the path, the configured User-Agent and no cookies.
    const QByteArray head = server.requestHeads().value(0);
    QVERIFY(head.startsWith("GET /status "));
    QVERIFY(head.contains("User-Agent: Palmora/test\r\n"));
    QVERIFY(!head.contains("Cookie"));
}

void HttpClientTest::connectionRefusedFails()
{
    QTcpServer probe;
    // Port 0 picks a free port; closing the listener leaves it refusing connections.
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();

    BoundedHttp http(QStringLiteral("Palmora/test"), kTestLimits);
    QtHttpClient client(http);
    const HttpResult result = get(client, QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
    QVERIFY(std::holds_alternative<HttpFailure>(result));
}

void HttpClientTest::errorsKeepCredentialsOut()
{
    LocalHttpServer server;
    server.route(QStringLiteral("/status"), {404, "gone", {}, false});
    QUrl url = server.url(QStringLiteral("/status"));
    url.setUserInfo(QStringLiteral("ann:s3cret"));
    BoundedHttp http(QStringLiteral("Palmora/test"), kTestLimits);
    std::optional<BoundedResponse> answer;
    // BoundedHttp is used directly here to read the raw transferError of the response.
    http.get(url, [&](const BoundedResponse& response) { answer = response; });
    QTRY_VERIFY(answer);
    // Qt's message names the address; it goes to the log.
    QVERIFY(answer->transferError);
    // The user info shows as *** in the message, and the password never appears.
    QVERIFY2(answer->transferError->contains(QLatin1String("***@127.0.0.1")),
             qPrintable(*answer->transferError));
    QVERIFY(!answer->transferError->contains(QLatin1String("s3cret")));
}

void HttpClientTest::stalledAnswersFreeTheirConnections()
{
    // More stalls than the connections Qt keeps per host: each must be given up for real, or the
    // good answer after them queues behind dead connections until its own deadline.
    LocalHttpServer server;
    server.route(QStringLiteral("/stall"), {200, "", {}, true});
    server.route(QStringLiteral("/status"), {200, R"({"a":1})", {}, false});
    BoundedHttp http(QStringLiteral("Palmora/test"), kTestLimits);
    QtHttpClient client(http);

    int failures = 0;
    // Seven stalled requests at once, each of which must end as a failure.
    for (int i = 0; i < 7; ++i)
        client.getJSON(server.url(QStringLiteral("/stall")), [&failures](const HttpResult& r) {
            failures += std::holds_alternative<HttpFailure>(r) ? 1 : 0;
        });
    // Waits up to 5 s for all seven to fail at the deadline.
    QTRY_COMPARE_WITH_TIMEOUT(failures, 7, 5000);
    // The good request must then be answered by the server rather than time out behind them.
    const HttpResult result = get(client, server.url(QStringLiteral("/status")));
    QVERIFY(std::holds_alternative<QJsonValue>(result));
}

void HttpClientTest::oversizedBodyIsDroppedAtTheCap_data()
{
    using Response = LocalHttpServer::Response;
    QTest::addColumn<Response>("response");
    // 20002 bytes, about five times the 4096 cap. In 3000-byte chunks the total goes 3000 then
    // 6000, so the cap is passed inside a chunk rather than at its end.
    const QByteArray large = '"' + QByteArray(20000, 'x') + '"';
    QTest::newRow("with its length") << Response{200, large, {}, false, 0};
    // Chunks that do not add up to the cap: the transfer must not wait at the cap's edge.
    QTest::newRow("in chunks") << Response{200, large, {}, false, 3000};
    QTest::newRow("in one chunk") << Response{200, large, {}, false, 20000};
}

void HttpClientTest::oversizedBodyIsDroppedAtTheCap()
{
    QFETCH(LocalHttpServer::Response, response);
    LocalHttpServer server;
    server.route(QStringLiteral("/status"), response);
    // A deadline far off, so that only the cap can end the request.
    BoundedHttp http(QStringLiteral("Palmora/test"), {10s, 4096});
    QtHttpClient client(http);

    const HttpResult result = get(client, server.url(QStringLiteral("/status")));
    // The request fails, with a message naming the cap.
    QVERIFY(std::holds_alternative<HttpFailure>(result));
    QVERIFY2(std::get<HttpFailure>(result).message.contains(QLatin1String("larger than 4096")),
             qPrintable(std::get<HttpFailure>(result).message));
}

void HttpClientTest::decodesAnyJsonValue_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("decodes");

    // Any single JSON value decodes, scalars included, with whitespace around it allowed.
    QTest::newRow("string") << QByteArray(R"("x")") << true;
    QTest::newRow("number") << QByteArray(" 12.5 ") << true;
    QTest::newRow("false") << QByteArray("false") << true;
    QTest::newRow("null") << QByteArray("null") << true;
    // More than one value, stray brackets or whitespace alone are rejected.
    QTest::newRow("two values") << QByteArray("1,2") << false;
    QTest::newRow("closing bracket smuggled") << QByteArray("1],[2") << false;
    QTest::newRow("trailing bracket") << QByteArray("1]") << false;
    QTest::newRow("nothing") << QByteArray("  ") << false;
}

void HttpClientTest::decodesAnyJsonValue()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, decodes);
    // decodeJSON gives an optional, empty when the body is not one JSON value.
    QCOMPARE(decodeJSON(body).has_value(), decodes);
}

void HttpClientTest::conditionalGets()
{
    using Response = LocalHttpServer::Response;
    // One Last-Modified value, expected back verbatim as If-Modified-Since.
    const QByteArray date = "Sat, 01 Jun 2024 12:00:00 GMT";
    LocalHttpServer server;
    server.route(QStringLiteral("/status"),
                 {200, R"({"a":1})", {{"ETag", "\"v1\""}, {"Last-Modified", date}}, false});
    server.route(QStringLiteral("/other"), {200, R"({"b":1})", {}, false});
    BoundedHttp http(QStringLiteral("Palmora/test"), kTestLimits);
    QtHttpClient client(http);
    const QUrl status = server.url(QStringLiteral("/status"));
    // The head of the most recent request the server received.
    const auto lastHead = [&server] { return server.requestHeads().constLast(); };

    QCOMPARE(bodyOf(get(client, status)), QJsonValue(QJsonObject{{"a", 1}}));
    // The first request has nothing to validate against, so it carries neither header.
    QVERIFY(!lastHead().contains("If-None-Match") && !lastHead().contains("If-Modified-Since"));

    // Another address has validators of its own: none yet.
    QVERIFY(std::holds_alternative<QJsonValue>(get(client, server.url(QStringLiteral("/other")))));
    QVERIFY(!lastHead().contains("If-None-Match"));

    // No answer at all leaves them as they were.
    server.route(QStringLiteral("/status"), Response{200, "", {}, true});
    // The hanging request fails at the deadline and the stored validators stay.
    QVERIFY(std::holds_alternative<HttpFailure>(get(client, status)));

    // The 304 answer gives HttpUnchanged, and its request carried both validators from the first
    // answer, each on its own header line.
    server.route(QStringLiteral("/status"), {304, "", {{"ETag", "\"v1\""}}, false});
    QVERIFY(std::holds_alternative<HttpUnchanged>(get(client, status)));
    QVERIFY(lastHead().contains("\r\nIf-None-Match: \"v1\"\r\n"));
    QVERIFY(lastHead().contains("\r\nIf-Modified-Since: " + date + "\r\n"));

    // A new document without validators: it is used, and the next poll is a plain one again.
    server.route(QStringLiteral("/status"), {200, R"({"a":2})", {}, false});
    QCOMPARE(bodyOf(get(client, status)), QJsonValue(QJsonObject{{"a", 2}}));
    // This request still carried the old validators.
    QVERIFY(lastHead().contains("If-None-Match"));
    QVERIFY(std::holds_alternative<QJsonValue>(get(client, status)));
    // The 200 without validators replaced them, so this request is plain.
    QVERIFY(!lastHead().contains("If-None-Match") && !lastHead().contains("If-Modified-Since"));
}

void HttpClientTest::validatorsKeptFromAnAnswer_data()
{
    using Response = LocalHttpServer::Response;
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    QTest::addColumn<Response>("response");
    QTest::addColumn<int>("outcome"); // the HttpResult alternative it gives
    QTest::addColumn<QByteArray>("ifNoneMatch");
    QTest::addColumn<QByteArray>("ifModifiedSince");

    const QByteArray date = "Sat, 01 Jun 2024 12:00:00 GMT";
    const Headers both{{"ETag", "W/\"7\""}, {"Last-Modified", date}};
    // Indexes of HttpResult's alternatives, compared with index() below.
    const int json = 0;
    const int failure = 1;
    // A weak ETag is sent back verbatim, W/ prefix included.
    QTest::newRow("both") << Response{200, "{}", both, false} << json << QByteArray("W/\"7\"")
                          << date;
    QTest::newRow("a tag alone") << Response{200, "{}", {{"ETag", "\"7\""}}, false} << json
                                 << QByteArray("\"7\"") << QByteArray();
    QTest::newRow("a date alone") << Response{200, "{}", {{"Last-Modified", date}}, false} << json
                                  << QByteArray() << date;
    QTest::newRow("neither") << Response{200, "{}", {}, false} << json << QByteArray()
                             << QByteArray();
    // Never asked to confirm a document that could not be used.
    QTest::newRow("a body that is not JSON")
        << Response{200, "<html>", both, false} << failure << QByteArray() << QByteArray();
    // A 500 body decodes but its validators are not kept.
    QTest::newRow("an error status")
        << Response{500, "{}", both, false} << json << QByteArray() << QByteArray();
    // A 304 to a request that sent no validators is a failure and keeps nothing.
    QTest::newRow("a 304 nobody asked for")
        << Response{304, "", both, false} << failure << QByteArray() << QByteArray();
}

void HttpClientTest::validatorsKeptFromAnAnswer()
{
    QFETCH(LocalHttpServer::Response, response);
    QFETCH(int, outcome);
    QFETCH(QByteArray, ifNoneMatch);
    QFETCH(QByteArray, ifModifiedSince);

    LocalHttpServer server;
    server.route(QStringLiteral("/status"), response);
    BoundedHttp http(QStringLiteral("Palmora/test"), kTestLimits);
    QtHttpClient client(http);
    const QUrl status = server.url(QStringLiteral("/status"));

    // The first answer, whose validators may or may not be kept.
    QCOMPARE(int(get(client, status).index()), outcome);
    // A plain answer for the second request, whose head shows what was kept.
    server.route(QStringLiteral("/status"), {200, "{}", {}, false});
    get(client, status);

    const QByteArray head = server.requestHeads().constLast();
    // Reads a header value from the raw head: at points at the CR before the name, so the value
    // starts name.size() + 4 bytes later, past CR, LF, colon and space; for If-None-Match (13
    // characters) that is at + 17. The end is the next CR LF searched from at + 2, past the
    // leading one. A missing header gives an empty value.
    const auto field = [&head](const QByteArray& name) {
        const qsizetype at = head.indexOf("\r\n" + name + ": ");
        return at < 0 ? QByteArray()
                      : head.mid(at + name.size() + 4,
                                 head.indexOf("\r\n", at + 2) - (at + name.size() + 4));
    };
    QCOMPARE(field("If-None-Match"), ifNoneMatch);
    QCOMPARE(field("If-Modified-Since"), ifModifiedSince);
}

// No widgets needed: a QCoreApplication runs the event loop for the network.
QTEST_GUILESS_MAIN(HttpClientTest)
#include "HttpClientTest.moc"
