/*
 * Puts the application's tray button on the session bus as a StatusNotifierItem. show() exports
 * the object and its menu, then registers with the watcher, and does so again whenever a watcher
 * service appears. The adaptor made in the constructor reads the icon, tooltip and state through
 * the getters and calls back activate, scroll and contextMenu; the setters emit the changes it
 * announces. Each host action runs under the activation token the host supplied just before it,
 * and a repeated activation within the same-press window spends its token without a second click.
 */
#include "platform/dbus/StatusNotifierItem.h"

#include "config/Logging.h"
#include "platform/HostPoint.h"
#include "platform/dbus/DBusMenuExporter.h"
#include "platform/dbus/StatusNotifierItemAdaptor.h"

#include <QCursor>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QtEndian>
#include <utility>

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kMenuPath = QStringLiteral("/StatusNotifierItem/Menu");
const char kActivationTokenVariable[] = "XDG_ACTIVATION_TOKEN";

// The pixels go out as ARGB32, not premultiplied, each 32-bit pixel written big-endian, so the
// bytes run alpha, red, green, blue whatever the machine's byte order.
StatusNotifierPixmap pixmapOf(const QIcon& icon, int size)
{
    // At the size asked for in pixels, whatever the screen's scale; an icon that has only smaller
    // images is centred.
    QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
    // Example: a 32x16 image asked for at 22 scales to 22x11 and is drawn at (0, 5) in a
    // transparent 22x22 square.
    if (image.size() != QSize(size, size)) {
        QImage square(size, size, QImage::Format_ARGB32_Premultiplied);
        square.fill(Qt::transparent);
        const QImage scaled =
            image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&square);
        painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
        painter.end();
        image = square;
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray pixels(image.width() * image.height() * 4, Qt::Uninitialized);
    auto* out = reinterpret_cast<uchar*>(pixels.data());
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x, out += 4)
            qToBigEndian(line[x], out);
    }
    return {image.width(), image.height(), pixels};
}

} // namespace

StatusNotifierItem::StatusNotifierItem(const QDBusConnection& bus,
                                       const QString& title,
                                       Clock clock,
                                       EndLaunch endLaunch,
                                       QObject* parent)
    : StatusItem(parent)
    , m_bus(bus)
    , m_title(title)
    , m_clock(std::move(clock))
    , m_endLaunch(std::move(endLaunch))
{
    // The item's D-Bus types are registered before the adaptor that exposes them is made.
    registerStatusNotifierTypes();
    // The adaptor is a child of this item and is exported with it at the item's path; it reports
    // the menu's path to hosts.
    new StatusNotifierItemAdaptor(this, kMenuPath);
}

StatusNotifierItem::~StatusNotifierItem()
{
    // Only an item that show() put on the bus is unregistered.
    if (!m_onBus)
        return;
    m_bus.unregisterObject(kItemPath);
}

void StatusNotifierItem::show()
{
    // show() acts once: a second call, or one without a connected bus, does nothing.
    if (m_onBus || !m_bus.isConnected())
        return;
    if (!m_bus.registerObject(kItemPath, this)) {
        qCWarning(lcTray) << "could not put the tray item on the bus";
        return;
    }
    // The exporter exists only from here on, so a menu set earlier waits in m_menu and is handed
    // over now.
    m_menuExporter = new DBusMenuExporter(m_bus, kMenuPath, this);
    m_menuExporter->setMenu(m_menu);
    connect(m_menuExporter, &DBusMenuExporter::menuOpened, this,
            &StatusNotifierItem::hostOpenedMenu);
    // GNOME's extension hands over a token for a click on a menu item too, and shows a busy
    // pointer until that launch ends: it ends once the item's action has run.
    connect(m_menuExporter, &DBusMenuExporter::itemClicked, this,
            [this] { QTimer::singleShot(0, this, [this] { withActivationToken([] {}); }); });
    // The connection's own name, not a well-known one: GNOME's AppIndicator extension watches an
    // item registered under a well-known name for a new owner, and now and then drops the item
    // while it reads it again (the icon never shows).
    m_serviceName = m_bus.baseService();
    m_onBus = true;
    m_watcher = new QDBusServiceWatcher(kWatcherService, m_bus,
                                        QDBusServiceWatcher::WatchForRegistration, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this,
            &StatusNotifierItem::registerWithWatcher);
    // Registers at once as well, since a watcher already running brings no registration signal.
    registerWithWatcher();
}

void StatusNotifierItem::registerWithWatcher()
{
    auto call = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kWatcherService,
                                               QStringLiteral("RegisterStatusNotifierItem"));
    call << m_serviceName;
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<> reply = *finished;
                if (reply.isError()) {
                    // No watcher yet: its arrival brings the next registration.
                    qCDebug(lcTray)
                        << "StatusNotifierItem not registered:" << reply.error().message();
                    return;
                }
                qCDebug(lcTray) << "StatusNotifierItem registered as" << m_serviceName;
                // buttonAppeared() is emitted only on the first success; a re-registration after a
                // watcher restarts stays silent.
                if (!std::exchange(m_registered, true))
                    emit buttonAppeared();
            });
}

void StatusNotifierItem::setImage(const QIcon& icon)
{
    m_iconName = icon.name();
    // A null icon leaves no pixmaps, and its name is empty too.
    m_pixmaps.clear();
    if (!icon.isNull()) {
        for (int size : kStatusNotifierPixmapSizes)
            m_pixmaps.append(pixmapOf(icon, size));
    }
    emit iconChanged();
}

void StatusNotifierItem::setContextMenu(QMenu* menu)
{
    m_menu = menu;
    if (m_menuExporter)
        m_menuExporter->setMenu(menu);
}

void StatusNotifierItem::setToolTip(const QString& text)
{
    m_toolTip = text;
    emit toolTipChanged();
}

StatusNotifierToolTip StatusNotifierItem::toolTip() const
{
    // The title names the application; the text says more only when there is more to say, and a
    // first line that names it again is left to the title.
    QString text = m_toolTip == m_title ? QString() : m_toolTip;
    // Example: title "Radio" with tooltip "Radio\nJazz FM" gives the text "Jazz FM"; a tooltip of
    // just "Radio" gives no text.
    if (text.startsWith(m_title + QLatin1Char('\n')))
        text.remove(0, m_title.size() + 1);
    // The icon fields stay empty, so hosts show only the title and the text.
    return {QString(), {}, m_title, text};
}

void StatusNotifierItem::activate(const QPoint& hostPoint)
{
    const auto now = m_clock();
    // A host may deliver one press as two activations; the second, within kSamePressWindow, still
    // spends its token so the launch ends, but emits no click.
    if (m_lastActivation && now - *m_lastActivation < kSamePressWindow) {
        qCDebug(lcTray) << "the tray host repeated its activation for the same press";
        withActivationToken([] {});
        return;
    }
    m_lastActivation = now;
    // Compared before and after, so clickMayOpenMenuChanged fires only when this activation
    // changes what the habit concludes.
    const bool mayOpenMenu = m_habit.clickMayOpenMenu();
    m_habit.activated(now);
    if (m_habit.clickMayOpenMenu() != mayOpenMenu) {
        qCDebug(lcTray) << "the tray host activates on a click";
        emit clickMayOpenMenuChanged(m_habit.clickMayOpenMenu());
    }
    qCDebug(lcTray) << "activated by the tray host at" << hostPoint;
    withActivationToken([this, hostPoint] { emit clicked(hostPoint); });
}

void StatusNotifierItem::secondaryActivate()
{
    withActivationToken([this] { emit secondaryClicked(); });
}

void StatusNotifierItem::scroll(int delta, const QString& orientation)
{
    // ScrollNotches keeps the remainder between calls, so several small deltas can add up to one
    // notch.
    const int notches = m_scroll.take(delta, orientation);
    qCDebug(lcTray) << "scroll" << delta << orientation << "=" << notches << "notches";
    if (notches != 0)
        emit wheelTurned(notches);
}

void StatusNotifierItem::contextMenu(const QPoint& hostPoint)
{
    withActivationToken([this, hostPoint] {
        // Opens at the host's point mapped to the screen, or at the cursor when the point cannot
        // be mapped.
        if (m_menu)
            m_menu->popup(screenPointFromHost(hostPoint).value_or(QCursor::pos()));
    });
}

void StatusNotifierItem::provideActivationToken(const QString& token)
{
    // Held only until the next host action, which consumes it.
    m_activationToken = token;
}

void StatusNotifierItem::hostOpenedMenu()
{
    // A menu the host opened itself counts in the habit that decides whether a click may open the
    // menu.
    m_habit.menuOpened(m_clock());
    emit menuOpened();
}

void StatusNotifierItem::withActivationToken(const std::function<void()>& handle)
{
    // exchange empties the stored token, so no later action reuses it.
    const QString token = std::exchange(m_activationToken, QString());
    if (token.isEmpty()) {
        handle();
        return;
    }
    // Qt's Wayland windows take it from here when they ask to be activated.
    qputenv(kActivationTokenVariable, token.toUtf8());
    handle();
    // Unset right after handle, so only windows activated inside it see the token; the launch is
    // then ended with it, when an end call was given.
    qunsetenv(kActivationTokenVariable);
    if (m_endLaunch)
        m_endLaunch(token);
}
