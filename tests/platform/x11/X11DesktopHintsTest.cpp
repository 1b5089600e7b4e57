/*
 * Table-driven checks for the pure helpers behind the X desktop hints. The helpers turn a window's
 * strut cardinals into one rectangle per reserved screen edge, shrink a screen's work area by
 * those rectangles, and build the startup-notification "remove" message and cut it into fixed-size
 * pieces. Each _data method fills the rows that the slot of the same name fetches and passes to
 * one helper. The strut rows assume a 1280×800 screen.
 */
#include "platform/x11/PanelStruts.h"
#include "platform/x11/StartupMessage.h"

#include <QTest>

// What the X desktop's hints say, read and written: the space panels reserve, and the message
// that ends a launch's feedback.
class X11DesktopHintsTest : public QObject
{
    Q_OBJECT

  private slots:
    void strutRects_data();
    void strutRects();
    void workAreaLeftBy_data();
    void workAreaLeftBy();
    void startupMessage_data();
    void startupMessage();
};

void X11DesktopHintsTest::strutRects_data()
{
    QTest::addColumn<QList<quint32>>("strut");
    QTest::addColumn<QList<Strut>>("struts");
    // Twelve zeros, the length of a partial strut; each row copies it and sets only the fields its
    // panels need.
    const QList<quint32> none(12, 0);

    QList<quint32> top = none;
    top[2] = 30;   // top
    top[8] = 100;  // top start x
    top[9] = 1279; // top end x
    // The start and end are both inclusive, so x 100 to 1279 gives a width of 1279 - 100 + 1 =
    // 1180.
    QTest::newRow("partial top panel")
        << top << QList<Strut>{{Strut::Edge::Top, QRect(100, 0, 1180, 30)}};
    QList<quint32> bottomLeft = none;
    bottomLeft[3] = 44;    // bottom
    bottomLeft[10] = 0;    // bottom start x
    bottomLeft[11] = 1279; // bottom end x
    bottomLeft[0] = 48;    // left
    bottomLeft[4] = 0;     // left start y
    bottomLeft[5] = 755;   // left end y
    // The bottom depth is counted up from the screen's lower edge, so the rectangle starts at y
    // 800 - 44 = 756. The expected list puts Left before Bottom, even though the bottom fields
    // were set first.
    QTest::newRow("a left and a bottom panel")
        << bottomLeft
        << QList<Strut>{{Strut::Edge::Left, QRect(0, 0, 48, 756)},
                        {Strut::Edge::Bottom, QRect(0, 756, 1280, 44)}};
    // Four values (left, right, top, bottom) carry no start or end fields. The 20-pixel right
    // strut therefore spans the full 800 height, starting at x 1280 - 20 = 1260.
    QTest::newRow("plain strut spans the edge")
        << QList<quint32>{0, 20, 0, 0}
        << QList<Strut>{{Strut::Edge::Right, QRect(1260, 0, 20, 800)}};
    QTest::newRow("no strut") << none << QList<Strut>{};
    // Two values match neither the four-value nor the twelve-value form, and they yield no struts
    // at all rather than a partial read.
    QTest::newRow("malformed") << QList<quint32>{30, 0} << QList<Strut>{};
}

void X11DesktopHintsTest::strutRects()
{
    QFETCH(QList<quint32>, strut);
    QFETCH(QList<Strut>, struts);
    QCOMPARE(::strutRects(strut, QSize(1280, 800)), struts);
}

void X11DesktopHintsTest::workAreaLeftBy_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QList<Strut>>("struts");
    QTest::addColumn<QRect>("workArea");
    const QRect screen(0, 0, 1280, 800);

    const auto top = [](const QRect& rect) { return Strut{Strut::Edge::Top, rect}; };
    QTest::newRow("no panels") << screen << QList<Strut>{} << screen;
    QTest::newRow("top panel, only part of the width")
        << screen << QList<Strut>{top(QRect(900, 0, 380, 24))} << QRect(0, 24, 1280, 776);
    // trayer's strut along the top is as narrow as its icons.
    QTest::newRow("top panel narrower than it is deep")
        << screen << QList<Strut>{top(QRect(1278, 0, 2, 24))} << QRect(0, 24, 1280, 776);
    QTest::newRow("top and bottom")
        << screen
        << QList<Strut>{top(QRect(0, 0, 1280, 28)), {Strut::Edge::Bottom, QRect(0, 752, 1280, 48)}}
        << QRect(0, 28, 1280, 724);
    // A left strut that covers only y 100 to 699 still takes its 60 pixels off the whole height,
    // leaving x 60 and width 1280 - 60 = 1220.
    QTest::newRow("left dock") << screen
                               << QList<Strut>{{Strut::Edge::Left, QRect(0, 100, 60, 600)}}
                               << QRect(60, 0, 1220, 800);
    QTest::newRow("right panel") << screen
                                 << QList<Strut>{{Strut::Edge::Right, QRect(1240, 0, 40, 800)}}
                                 << QRect(0, 0, 1240, 800);
    // This screen starts at x 1280, and the strut's rectangle (0, 0, 1280, 30) lies wholly outside
    // it, so this work area stays the whole screen.
    QTest::newRow("a panel of the other screen")
        << QRect(1280, 0, 1920, 1080) << QList<Strut>{top(QRect(0, 0, 1280, 30))}
        << QRect(1280, 0, 1920, 1080);
}

void X11DesktopHintsTest::workAreaLeftBy()
{
    QFETCH(QRect, screen);
    QFETCH(QList<Strut>, struts);
    QFETCH(QRect, workArea);
    QCOMPARE(::workAreaLeftBy(screen, struts), workArea);
}

void X11DesktopHintsTest::startupMessage_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("GNOME's kind of id") << "gnome-shell/Palmora/2417-3-host_TIME51"
                                        << QByteArray("remove: ID=\"gnome-shell/Palmora/2417-3-"
                                                      "host_TIME51\"");
    QTest::newRow("quotes and backslashes escaped")
        << "a \"b\" \\c" << QByteArray("remove: ID=\"a \\\"b\\\" \\\\c\"");
}

void X11DesktopHintsTest::startupMessage()
{
    QFETCH(QString, id);
    QFETCH(QByteArray, message);
    QCOMPARE(startupRemoveMessage(id), message);

    // In 20-byte pieces that read back as the message and its closing NUL.
    const QList<QByteArray> pieces = startupMessagePieces(message);
    QByteArray joined;
    for (const QByteArray& piece : pieces) {
        QCOMPARE(piece.size(), 20);
        joined += piece;
    }
    // The count rounds (size + 1) / 20 up because the closing NUL needs room. The first row's
    // 51-byte message plus its NUL is 52 bytes, and (52 + 19) / 20 = 3 pieces.
    QCOMPARE(pieces.size(), (message.size() + 1 + 19) / 20);
    QVERIFY(joined.startsWith(message + '\0'));
    // Every byte after the message is NUL padding: in that example the 60 joined bytes hold 51
    // bytes of message and 9 NULs.
    QCOMPARE(joined.mid(message.size()).count('\0'), joined.size() - message.size());
}

QTEST_GUILESS_MAIN(X11DesktopHintsTest)
#include "X11DesktopHintsTest.moc"
