#include "player/Images.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// Whether the pixmap holds a drawing: some pixel is not fully transparent.
bool drawn(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
        }
    }
    return false;
}

} // namespace

// The images at the screen's device pixel ratio: rendered from the drawing at the size in device
// pixels, never a 1x rendering scaled up.
class ImagesTest : public QObject
{
    Q_OBJECT

  private slots:
    void pixmapAtTheRatio_data();
    void pixmapAtTheRatio();
    void iconAtTheRatio_data();
    void iconAtTheRatio();
    void missingImage();
    void labelShowsTheImageAtItsOwnSize();
};

void ImagesTest::pixmapAtTheRatio_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("pixels");

    QTest::newRow("logo at 1") << "Logo" << QSize(200, 44) << 1.0 << QSize(200, 44);
    QTest::newRow("logo at 1.5") << "Logo" << QSize(200, 44) << 1.5 << QSize(300, 66);
    QTest::newRow("logo at 2") << "Logo" << QSize(200, 44) << 2.0 << QSize(400, 88);
    QTest::newRow("odd size at 1.5") << "Cog" << QSize(15, 17) << 1.5 << QSize(23, 26);
    QTest::newRow("tray icon at 2") << "StatusBarImage" << QSize(22, 22) << 2.0 << QSize(44, 44);
}

void ImagesTest::pixmapAtTheRatio()
{
    QFETCH(QString, name);
    QFETCH(QSize, logical);
    QFETCH(qreal, ratio);
    QFETCH(QSize, pixels);

    const QPixmap pixmap = pixmapNamed(name, logical, ratio);
    QCOMPARE(pixmap.size(), pixels);
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    QVERIFY(drawn(pixmap));
}

void ImagesTest::iconAtTheRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
}

void ImagesTest::iconAtTheRatio()
{
    // The buttons' and the tray's icons, and the menu's cog at its set size: rendered from the
    // drawing for each ratio.
    QFETCH(qreal, ratio);
    const QPixmap play = imageNamed(QStringLiteral("Play")).pixmap(QSize(36, 36), ratio);
    QCOMPARE(play.size(), (QSizeF(36, 36) * ratio).toSize());
    QCOMPARE(play.devicePixelRatio(), ratio);

    const QIcon cog = imageNamed(QStringLiteral("Cog"), QSize(15, 17));
    QCOMPARE(cog.availableSizes(), QList<QSize>{QSize(15, 17)});
    const QPixmap cogPixmap = cog.pixmap(QSize(15, 17), ratio);
    // Rendered in device pixels: 15 × 17 times the ratio, give or take the rounding of a pixel.
    QVERIFY(qAbs(cogPixmap.width() - 15 * ratio) <= 1);
    QVERIFY(qAbs(cogPixmap.height() - 17 * ratio) <= 1);
    QVERIFY(qAbs(cogPixmap.devicePixelRatio() - ratio) < 0.1);
    QVERIFY(drawn(cogPixmap));
}

void ImagesTest::missingImage()
{
    const QString name = QStringLiteral("NoSuchImage");
    QVERIFY(imageNamed(name).isNull());
    QVERIFY(imageNamed(name, QSize(10, 10)).isNull());
    QVERIFY(imageSize(name).isEmpty());
    QVERIFY(pixmapNamed(name, QSize(10, 10), 2.0).isNull());
}

void ImagesTest::labelShowsTheImageAtItsOwnSize()
{
    QLabel label;
    showImage(&label, QStringLiteral("Logo"));
    QCOMPARE(imageSize(QStringLiteral("Logo")), QSize(200, 44));
    QCOMPARE(label.pixmap().deviceIndependentSize(), QSizeF(200, 44));
    QCOMPARE(label.pixmap().devicePixelRatio(), label.devicePixelRatioF());
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QCOMPARE(label.pixmap().devicePixelRatio(), label.devicePixelRatioF());
}

QTEST_MAIN(ImagesTest)
#include "ImagesTest.moc"
