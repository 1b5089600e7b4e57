/*
 * Table-driven checks for the Desktop Entry parser and for the test of whether an entry is an
 * installed application. The parse rows fix which lines reach the parsed entry's name, its type
 * and its two flags, and each row compares the entry as a whole. The installed rows feed
 * hand-built entries to isInstalledApplication and check its yes-or-no answer.
 */
#include "platform/xdg/DesktopEntry.h"

#include <QTest>

class DesktopEntryTest : public QObject
{
    Q_OBJECT

  private slots:
    void parses_data();
    void parses();
    void installed_data();
    void installed();
};

void DesktopEntryTest::parses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<DesktopEntry>("expected");

    QTest::newRow("plain") << "[Desktop Entry]\nType=Application\nName=Tweetbot\n"
                           << DesktopEntry{"Tweetbot", "Application", false, false};
    // Comment lines, blank lines and spaces around the key, the = and the value are all dropped.
    // "Name = Tweet Bot " yields a name with only its inner space kept.
    QTest::newRow("comments, blank lines and spaces around =")
        << "# made by hand\n\n[Desktop Entry]\n  # note\nName = Tweet Bot \nType= Application\n"
        << DesktopEntry{"Tweet Bot", "Application", false, false};
    QTest::newRow("crlf line ends") << "[Desktop Entry]\r\nName=Crlf\r\nType=Application\r\n"
                                    << DesktopEntry{"Crlf", "Application", false, false};
    // Localised keys such as Name[de] never set the name; only the bare Name key does, wherever it
    // appears in the group.
    QTest::newRow("localised names are not the name")
        << "[Desktop Entry]\nName[de]=Zwitscher\nName=Chirp\nName[fr]=Gazouillis\n"
        << DesktopEntry{"Chirp", {}, false, false};
    QTest::newRow("escapes in the name") << "[Desktop Entry]\nName=A\\sB\\\\C\\tD\\q\n"
                                         << DesktopEntry{"A B\\C\tD\\q", {}, false, false};
    QTest::newRow("hidden and no display")
        << "[Desktop Entry]\nName=H\nType=Application\nHidden=true\nNoDisplay=true\n"
        << DesktopEntry{"H", "Application", true, true};
    // Only the lowercase word true sets a flag; "True" and "1" leave both flags false.
    QTest::newRow("booleans other than true are false")
        << "[Desktop Entry]\nHidden=True\nNoDisplay=1\n"
        << DesktopEntry{};
    QTest::newRow("keys of other groups are ignored")
        << "[Desktop Entry]\nName=Main\n[Desktop Action new]\nName=New Window\nHidden=true\n"
        << DesktopEntry{"Main", {}, false, false};
    // Keys before the group header are dropped, so Type=Link never reaches the entry.
    QTest::newRow("keys before the group are ignored")
        << "Name=Stray\nType=Link\n[Desktop Entry]\nType=Application\n"
        << DesktopEntry{{}, "Application", false, false};
    // Once the first Desktop Entry group ends, a later group with the same name is not read.
    QTest::newRow("a second Desktop Entry group is ignored")
        << "[Desktop Entry]\nName=First\n[Other]\n[Desktop Entry]\nName=Second\n"
        << DesktopEntry{"First", {}, false, false};
    QTest::newRow("lines without a key are skipped")
        << "[Desktop Entry]\n=Nameless\ngarbage\nName=Kept\n"
        << DesktopEntry{"Kept", {}, false, false};
    QTest::newRow("no group at all") << "Name=Nothing\n" << DesktopEntry{};
    // The header must match exactly; a space before the closing bracket makes it a different
    // group.
    QTest::newRow("a look-alike group name") << "[Desktop Entry ]\nName=Wrong\n" << DesktopEntry{};
    QTest::newRow("empty") << "" << DesktopEntry{};
}

void DesktopEntryTest::parses()
{
    QFETCH(QString, text);
    QFETCH(DesktopEntry, expected);
    QCOMPARE(parseDesktopEntry(text), expected);
}

void DesktopEntryTest::installed_data()
{
    QTest::addColumn<DesktopEntry>("entry");
    QTest::addColumn<bool>("installed");

    QTest::newRow("application") << DesktopEntry{"A", "Application", false, false} << true;
    // NoDisplay does not stop an entry counting as installed, but Hidden does.
    QTest::newRow("not shown in menus") << DesktopEntry{"A", "Application", false, true} << true;
    QTest::newRow("hidden") << DesktopEntry{"A", "Application", true, false} << false;
    QTest::newRow("link") << DesktopEntry{"A", "Link", false, false} << false;
    QTest::newRow("no type") << DesktopEntry{"A", {}, false, false} << false;
    // The type must equal "Application" exactly. A lowercase type, a Link or an empty type all
    // fail.
    QTest::newRow("type is case-sensitive")
        << DesktopEntry{"A", "application", false, false} << false;
}

void DesktopEntryTest::installed()
{
    QFETCH(DesktopEntry, entry);
    QFETCH(bool, installed);
    QCOMPARE(isInstalledApplication(entry), installed);
}

QTEST_GUILESS_MAIN(DesktopEntryTest)
#include "DesktopEntryTest.moc"
