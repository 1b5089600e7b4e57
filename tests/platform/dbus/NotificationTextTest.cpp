/*
 * Checks the text helpers for desktop notifications: escapeNotificationMarkup, busText, and
 * notifyArguments, which builds the Notify argument list from a title, a subtitle and a flag for
 * whether the body is sent as markup. escape covers the characters that are escaped and those left
 * alone. bodyEscapedOnlyForMarkup fixes which arguments the flag touches. sendsBusText checks that
 * text unfit for the bus is replaced before any markup escaping.
 */
#include "platform/dbus/NotificationText.h"

#include <QtTest>

class NotificationTextTest : public QObject
{
    Q_OBJECT

  private slots:
    void escape_data();
    void escape();
    void bodyEscapedOnlyForMarkup();
    void sendsBusText_data();
    void sendsBusText();
};

void NotificationTextTest::escape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");

    QTest::newRow("plain") << "Night Drive"
                           << "Night Drive";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("ampersand") << "Rock & Roll"
                               << "Rock &amp; Roll";
    // Existing entities are escaped again: the & in "&amp;" becomes "&amp;", giving "&amp;amp;".
    QTest::newRow("entity stays as typed") << "&amp;"
                                           << "&amp;amp;";
    QTest::newRow("tag") << "<b>bold</b>"
                         << "&lt;b&gt;bold&lt;/b&gt;";
    QTest::newRow("link") << "<a href=\"http://127.0.0.1/\">x</a>"
                          << "&lt;a href=\"http://127.0.0.1/\"&gt;x&lt;/a&gt;";
    // Only &, < and > change; quotes and apostrophes stay as they are.
    QTest::newRow("quotes untouched") << "Don't \"stop\""
                                      << "Don't \"stop\"";
    // Letters outside ASCII pass through untouched.
    QTest::newRow("non-latin") << "Sigur Rós & Björk"
                               << "Sigur Rós &amp; Björk";
}

void NotificationTextTest::escape()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(escapeNotificationMarkup(text), escaped);
}

void NotificationTextTest::bodyEscapedOnlyForMarkup()
{
    const QString title = QStringLiteral("A & <B>");
    const QString subtitle = QStringLiteral("C & <D>");
    // Arguments 3 and 4 are the summary and the body; the summary is always plain text.
    QCOMPARE(notifyArguments(title, subtitle, false).at(3).toString(), title);
    QCOMPARE(notifyArguments(title, subtitle, false).at(4).toString(), subtitle);
    QCOMPARE(notifyArguments(title, subtitle, true).at(3).toString(), title);
    // With markup on, only the body is escaped.
    QCOMPARE(notifyArguments(title, subtitle, true).at(4).toString(), "C &amp; &lt;D&gt;");
}

void NotificationTextTest::sendsBusText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sent");

    // U+FFFD stands in for each unit that busText cannot send.
    const QString replacement{QChar(QChar::ReplacementCharacter)};
    // A valid surrogate pair is kept as it is.
    QTest::newRow("plain and a pair kept")
        << QString::fromUtf8("Palm \xF0\x9F\x8C\xB4") << QString::fromUtf8("Palm \xF0\x9F\x8C\xB4");
    // A NUL is replaced rather than sent.
    QTest::newRow("NUL would cut it short") << QString("A") + QChar(0) + "B"
                                            << "A" + replacement + "B";
    QTest::newRow("unpaired high surrogate") << QString("x") + QChar(0xD83C) << "x" + replacement;
    QTest::newRow("unpaired low surrogate") << QString(QChar(0xDF34)) + "x" << replacement + "x";
    // The first high surrogate has no low after it and is replaced; the second pairs with the low
    // and is kept.
    QTest::newRow("two highs then a low") << QString(QChar(0xD83C)) + QChar(0xD83C) + QChar(0xDF34)
                                          << replacement + QString::fromUtf8("\xF0\x9F\x8C\xB4");
}

void NotificationTextTest::sendsBusText()
{
    QFETCH(QString, text);
    QFETCH(QString, sent);
    QCOMPARE(busText(text), sent);
    // Summary and body both go out as bus text; markup escaping comes after.
    QCOMPARE(notifyArguments(text, text, false).at(3).toString(), sent);
    // The & appended to the body shows both steps: units unfit for the bus are replaced, and the &
    // alone is escaped to &amp;.
    QCOMPARE(notifyArguments(text, text + "&", true).at(4).toString(), sent + "&amp;");
}

QTEST_APPLESS_MAIN(NotificationTextTest)
#include "NotificationTextTest.moc"
