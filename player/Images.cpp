/*
 * Loads SVG drawings from the application's resources and renders them into pixmaps for a screen's
 * device pixel ratio, all through pixmapNamed. SizedImageEngine calls pixmapNamed for each size
 * and ratio Qt asks an icon for. showImage stores the drawing's name as a label property and
 * renders through render, which RenderForScreen calls again on show and screen changes. That
 * property also tells showImage that the label already has its filter, so each label gets one
 * filter.
 */
#include "player/Images.h"

#include <QEvent>
#include <QFile>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QVariant>

namespace {

constexpr char kImageName[] = "palmoraImageName";

QString resourcePath(const QString& name)
{
    return QStringLiteral(":/images/%1.svg").arg(name);
}

void render(QLabel* label)
{
    const QString name = label->property(kImageName).toString();
    const qreal ratio = label->devicePixelRatioF();
    // A pixmap already made for this ratio is kept, so repeated Show events cost nothing.
    if (!label->pixmap().isNull() && qFuzzyCompare(label->pixmap().devicePixelRatio(), ratio))
        return;
    label->setPixmap(pixmapNamed(name, imageSize(name), ratio));
}

// Renders the label's image again once it is shown on, or moved to, a screen.
class RenderForScreen : public QObject
{
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        // A move to a screen of another ratio changes devicePixelRatioF, so the check in render
        // finds the old pixmap stale.
        case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        case QEvent::DevicePixelRatioChange:
#endif
            render(static_cast<QLabel*>(watched));
            break;
        default:
            break;
        }
        // Returning false lets the label handle the event as usual.
        return false;
    }
};

// The drawing at a set size. Like Qt's own SVG icons it renders afresh for every pixmap asked
// for, so it is sharp at any ratio; what it adds is the size it reports.
class SizedImageEngine : public QIconEngine
{
  public:
    SizedImageEngine(QString name, QSize size)
        : m_name(std::move(name))
        , m_size(size)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // scaledPixmap takes device pixels, so the rect is multiplied by the ratio: 16×16 at ratio
        // 2 asks for 32×32.
        const QPixmap image = scaledPixmap(rect.size() * ratio, mode, state, ratio);
        const QSize drawn = image.deviceIndependentSize().toSize();
        // The image keeps the drawing's proportions and may be smaller than rect on one side, so
        // it is centred: a 16×8 image in 16×16 sits 4 pixels down.
        const QPoint corner(rect.x() + (rect.width() - drawn.width()) / 2,
                            rect.y() + (rect.height() - drawn.height()) / 2);
        painter->drawPixmap(QRect(corner, drawn), image);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // Qt asks for `size` in device pixels, at `scale` device pixels to the logical one.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override
    {
        // Device pixels are turned back into logical ones: 48×48 at scale 2 is 24×24, then fitted
        // to the set size's proportions.
        const qreal ratio = scale > 0 ? scale : 1.0;
        return pixmapNamed(m_name, fitted((QSizeF(size) / ratio).toSize()), ratio);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // Smaller bounds on either side shrink the set size, keeping its proportions, while larger
        // ones never grow it: for a 32×16 image, 64×64 gives 32×16 and 16×16 gives 16×8.
        return size.width() < m_size.width() || size.height() < m_size.height() ? fitted(size)
                                                                                : m_size;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {m_size}; }
    QIconEngine* clone() const override { return new SizedImageEngine(m_name, m_size); }

  private:
    QSize fitted(const QSize& bounds) const { return m_size.scaled(bounds, Qt::KeepAspectRatio); }

    const QString m_name;
    const QSize m_size;
};

} // namespace

QIcon imageNamed(const QString& name, const QSize& size)
{
    // The engine is made only when the resource exists, so a missing name gives a null icon that
    // callers can test.
    return QFile::exists(resourcePath(name)) ? QIcon(new SizedImageEngine(name, size)) : QIcon();
}

QIcon imageNamed(const QString& name)
{
    const QString path = resourcePath(name);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

QSize imageSize(const QString& name)
{
    const QString path = resourcePath(name);
    return QFile::exists(path) ? QSvgRenderer(path).defaultSize() : QSize();
}

QPixmap pixmapNamed(const QString& name, const QSize& logicalSize, qreal devicePixelRatio)
{
    QSvgRenderer renderer(resourcePath(name));
    // No image is made for an empty size or a ratio of zero or below.
    if (!renderer.isValid() || logicalSize.isEmpty() || devicePixelRatio <= 0)
        return {};
    // For example, 24×24 at ratio 1.5 gives 36×36 device pixels.
    const QSize device = (QSizeF(logicalSize) * devicePixelRatio).toSize();
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's contents are undefined, so it is cleared to transparent before the drawing
    // goes on it.
    image.fill(Qt::transparent);
    QSizeF drawn = renderer.defaultSize();
    // The drawing is fitted inside the device size, keeping its proportions: a 20×10 drawing in
    // 36×36 becomes 36×18, and the corner places it 9 pixels down.
    drawn.scale(QSizeF(device), Qt::KeepAspectRatio);
    const QPointF corner((device.width() - drawn.width()) / 2,
                         (device.height() - drawn.height()) / 2);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(corner, drawn));
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

void showImage(QLabel* label, const QString& name)
{
    if (label->property(kImageName).isNull())
        label->installEventFilter(new RenderForScreen(label));
    label->setProperty(kImageName, name);
    // Clearing the pixmap makes render draw the new name even when the old pixmap already matches
    // the ratio.
    label->setPixmap(QPixmap());
    render(label);
}
