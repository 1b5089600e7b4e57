/*
 * Checks readJsonValue, which returns an optional QJsonValue. reads_data pairs raw bytes with the
 * value expected, refuses_data lists texts that must give no value, and a separate test bounds the
 * nesting depth. The rows show that numbers out of double range become infinity or zero and
 * invalid UTF-8 becomes replacement characters, so one odd value does not fail the document.
 * Grammar errors still do.
 */
#include "platform/qt/JsonReader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <limits>

class JsonReaderTest : public QObject
{
    Q_OBJECT

  private slots:
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
    void deepNestingIsRefusedNotOverflowed();
};

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Wraps a title in the current_track object that the status document uses.
QJsonObject statusWithTitle(const QString& title)
{
    return QJsonObject{{"current_track", QJsonObject{{"title", title}}}};
}

} // namespace

void JsonReaderTest::reads_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QJsonValue>("value");

    QTest::newRow("status document")
        << QByteArray(R"({"listeners":3,"current_track":{"title":"A - B","art":null}})")
        << QJsonValue(QJsonObject{{"listeners", 3},
                                  {"current_track", QJsonObject{{"title", "A - B"}, {"art", {}}}}});
    QTest::newRow("scalars in an array")
        << QByteArray(" [ true , false , null , -0.5e1 , 0 , \"\" ] ")
        << QJsonValue(QJsonArray{true, false, QJsonValue::Null, -5.0, 0, ""});
    QTest::newRow("top-level string") << QByteArray(R"("x")") << QJsonValue("x");
    // A leading UTF-8 byte order mark is skipped before the value.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF{}") << QJsonValue(QJsonObject{});
    // A repeated name keeps its last value, here 2.
    QTest::newRow("last of a repeated name")
        << QByteArray(R"({"a":1,"a":2})") << QJsonValue(QJsonObject{{"a", 2}});
    QTest::newRow("escapes") << QByteArray(R"("\"\\\/\b\f\n\r\t\u00e9\u266B\ud83c\udfb5")")
                             << QJsonValue(
                                    QString::fromUtf8("\"\\/\b\f\n\r\t\u00e9\u266b\U0001F3B5"));
    // A raw tab inside a string is accepted and kept as is.
    QTest::newRow("raw control character") << QByteArray("\"a\tb\"") << QJsonValue("a\tb");

    // One odd value no longer costs the whole document.
    QTest::newRow("number too large, elsewhere")
        << QByteArray(R"({"peak":1e309,"current_track":{"title":"A - B"}})")
        << QJsonValue(
               QJsonObject{{"peak", kInfinity},
                           {"current_track", statusWithTitle("A - B").value("current_track")}});
    QTest::newRow("negative, too large") << QByteArray("-12.5e400") << QJsonValue(-kInfinity);
    // A 1 followed by 400 zeros is 10^400, past the double range, so it becomes infinity even with
    // no exponent.
    QTest::newRow("too large by its digits")
        << QByteArray("1" + QByteArray(400, '0')) << QJsonValue(kInfinity);
    QTest::newRow("too small") << QByteArray("1e-400") << QJsonValue(0.0);
    // 0. then 400 zeros then 1 is 10^-401, which underflows to 0.
    QTest::newRow("too small by its leading zeros")
        << QByteArray("0." + QByteArray(400, '0') + "1") << QJsonValue(0.0);
    // An exponent too long for any integer type still yields infinity rather than a refusal.
    QTest::newRow("exponent of many digits")
        << QByteArray("1e99999999999999999999999") << QJsonValue(kInfinity);
    // Each bad byte run becomes replacement characters: the lone \xE9 gives one, and \xC0\xAF
    // gives two.
    QTest::newRow("invalid UTF-8 in the title")
        << QByteArray("{\"current_track\":{\"title\":\"Caf\xE9 - S\xC0\xAFng\"}}")
        << QJsonValue(statusWithTitle(QString::fromUtf8("Caf\uFFFD - S\uFFFD\uFFFDng")));
    QTest::newRow("invalid UTF-8 in a name")
        << QByteArray("{\"\xFF\":1}") << QJsonValue(QJsonObject{{"\uFFFD", 1}});
    // The three bytes of a UTF-8 encoded surrogate give three replacement characters.
    QTest::newRow("UTF-8 encoded surrogate")
        << QByteArray("\"a\xED\xA0\x80z\"")
        << QJsonValue(QString::fromUtf8("a\uFFFD\uFFFD\uFFFDz"));
    QTest::newRow("half a surrogate pair, escaped")
        << QByteArray(R"("\ud83cx\udfb5\ud83c\u0041")")
        << QJsonValue(QString::fromUtf8("\uFFFDx\uFFFD\uFFFDA"));
}

void JsonReaderTest::reads()
{
    QFETCH(QByteArray, text);
    QFETCH(QJsonValue, value);
    const std::optional<QJsonValue> read = readJsonValue(text);
    QVERIFY(read);
    QCOMPARE(*read, value);
}

void JsonReaderTest::refuses_data()
{
    QTest::addColumn<QByteArray>("text");

    // Whitespace alone is no value.
    QTest::newRow("nothing") << QByteArray("  ");
    QTest::newRow("two values") << QByteArray("1,2");
    // Text that would be valid inside an array is still refused as a single value.
    QTest::newRow("closing bracket smuggled") << QByteArray("1],[2");
    QTest::newRow("trailing comma") << QByteArray("[1,]");
    QTest::newRow("unclosed object") << QByteArray(R"({"a":1)");
    QTest::newRow("unclosed string") << QByteArray(R"("abc)");
    QTest::newRow("name not a string") << QByteArray("{a:1}");
    QTest::newRow("leading zero") << QByteArray("01");
    QTest::newRow("bare point") << QByteArray("1.");
    QTest::newRow("no exponent digits") << QByteArray("1e");
    QTest::newRow("infinity word") << QByteArray("Infinity");
    QTest::newRow("not a number word") << QByteArray("NaN");
    QTest::newRow("unknown escape") << QByteArray(R"("\x41")");
    QTest::newRow("short unicode escape") << QByteArray(R"("\u12")");
    QTest::newRow("backslash at the end") << QByteArray("\"abc\\");
    QTest::newRow("half a word") << QByteArray("tru");
    QTest::newRow("HTML") << QByteArray("<html><body>Bad Gateway</body></html>");
}

void JsonReaderTest::refuses()
{
    QFETCH(QByteArray, text);
    QVERIFY(!readJsonValue(text));
}

void JsonReaderTest::deepNestingIsRefusedNotOverflowed()
{
    // Nesting 100000 deep is refused without running out of stack, while 100 deep is read, so the
    // reader's limit lies between the two.
    const int depth = 100000;
    QVERIFY(!readJsonValue(QByteArray(depth, '[') + QByteArray(depth, ']')));
    QVERIFY(readJsonValue(QByteArray(100, '[') + QByteArray(100, ']')));
}

QTEST_GUILESS_MAIN(JsonReaderTest)
#include "JsonReaderTest.moc"
