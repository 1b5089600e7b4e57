#include "config/PrintedText.h"

#include <QTest>

class PrintedTextTest : public QObject
{
    Q_OBJECT

  private slots:
    void escapesControls_data();
    void escapesControls();
    void redactsCredentials_data();
    void redactsCredentials();
    void redactsAnAddress_data();
    void redactsAnAddress();
};

void PrintedTextTest::escapesControls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain") << "Not Found"
                           << "Not Found";
    QTest::newRow("window title") << "\x1b]0;owned\x07"
                                  << "\\x1b]0;owned\\x07";
    QTest::newRow("clear screen and colour") << "404 \x1b[2J\x1b[31mred"
                                             << "404 \\x1b[2J\\x1b[31mred";
    QTest::newRow("newline and return") << "a\r\nb"
                                        << "a\\x0d\\x0ab";
    QTest::newRow("delete") << "a\x7f"
                            << "a\\x7f";
    QTest::newRow("C1 control (CSI)") << QString(QChar(0x9b)) + "2J"
                                      << "\\x9b2J";
    QTest::newRow("non-ASCII stays") << "Zoë – Café ♫"
                                     << "Zoë – Café ♫";
}

void PrintedTextTest::escapesControls()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(escapeControls(text), shown);
}

void PrintedTextTest::redactsCredentials_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("user and password") << "Not Found (404), URL: https://ann:s3cret@radio.test/x"
                                       << "Not Found (404), URL: https://***@radio.test/x";
    QTest::newRow("user alone") << "http://token@radio.test/"
                                << "http://***@radio.test/";
    QTest::newRow("two addresses")
        << "URL: http://a:b@one.test/, Redirect to: http://c:d@two.test/"
        << "URL: http://***@one.test/, Redirect to: http://***@two.test/";
    QTest::newRow("quoted") << "not 'ftp://a:b@host/'"
                            << "not 'ftp://***@host/'";
    QTest::newRow("at sign in the path is no user") << "http://radio.test/live@128"
                                                    << "http://radio.test/live@128";
    QTest::newRow("at sign in the query") << "http://radio.test/?mail=a@b.test"
                                          << "http://radio.test/?mail=a@b.test";
    QTest::newRow("mail address, no scheme") << "ann@radio.test"
                                             << "ann@radio.test";
    QTest::newRow("no address") << "The stream ended."
                                << "The stream ended.";
}

void PrintedTextTest::redactsCredentials()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(redactCredentials(text), shown);
}

void PrintedTextTest::redactsAnAddress_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("shown");

    QTest::newRow("user and password") << QUrl("https://ann:s3cret@radio.test:8443/live?x=1")
                                       << "https://***@radio.test:8443/live?x=1";
    QTest::newRow("user alone") << QUrl("http://ann@radio.test/") << "http://***@radio.test/";
    QTest::newRow("none") << QUrl("http://127.0.0.1:8411/palmorafm1/listen")
                          << "http://127.0.0.1:8411/palmorafm1/listen";
}

void PrintedTextTest::redactsAnAddress()
{
    QFETCH(QUrl, url);
    QFETCH(QString, shown);
    QCOMPARE(redactedUrl(url), shown);
}

QTEST_GUILESS_MAIN(PrintedTextTest)
#include "PrintedTextTest.moc"
