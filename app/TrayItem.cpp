/*
 * Keeps two icons, a StatusNotifierItem and an XEmbed icon, and lets only the chosen one speak for
 * the tray item. The host watch and the XEmbed tray watch fill m_hosts, and each report calls
 * update(), which asks chooseTray for the kind and shows the matching icon. Signals from both
 * icons pass through relay(), which drops those of the icon not in use. Image, menu and tooltip go
 * to both icons alike, so either has them when it is shown.
 */
#include "app/TrayItem.h"

#include "config/Logging.h"
#include "config/Names.h"
#include "platform/dbus/StatusNotifierHostWatch.h"
#include "platform/dbus/StatusNotifierItem.h"
#include "platform/qt/XEmbedStatusItem.h"
#include "platform/x11/X11LaunchFeedback.h"
#include "platform/x11/XEmbedTrayWatch.h"

#include <QDBusConnection>
#include <utility>

TrayKind chooseTray(TrayKind current, const TrayHosts& hosts)
{
    // Once StatusNotifier is chosen, this holds whatever the hosts say, so the choice never goes
    // back.
    if (current == TrayKind::StatusNotifier || hosts.statusNotifierHost)
        return TrayKind::StatusNotifier;
    // From None with {answered false, host false, xembed true} nothing is chosen yet; the
    // watcher's noHost sets answered, and the next update returns XEmbed.
    if (current == TrayKind::XEmbed || (hosts.xembedTray && hosts.statusNotifierAnswered))
        return TrayKind::XEmbed;
    return TrayKind::None;
}

TrayItem::TrayItem(const QString& name, QObject* parent)
    : StatusItem(parent)
    , m_statusNotifier(std::make_unique<StatusNotifierItem>(
          QDBusConnection::sessionBus(), name, &std::chrono::steady_clock::now, &endX11Launch))
    , m_xembed(std::make_unique<XEmbedStatusItem>(name))
{
    relay(m_statusNotifier.get(), TrayKind::StatusNotifier);
    relay(m_xembed.get(), TrayKind::XEmbed);

    m_hostWatch = new StatusNotifierHostWatch(QDBusConnection::sessionBus(), this);
    connect(m_hostWatch, &StatusNotifierHostWatch::hostAppeared, this, [this] {
        // A host is an answer too, so both are set.
        m_hosts.statusNotifierAnswered = m_hosts.statusNotifierHost = true;
        update();
    });
    connect(m_hostWatch, &StatusNotifierHostWatch::noHost, this, [this] {
        m_hosts.statusNotifierAnswered = true;
        update();
    });
    // Where create gives null, no XEmbed tray is watched and xembedTray stays false.
    if (auto xembed = XEmbedTrayWatch::create(this)) {
        connect(xembed.get(), &XEmbedTrayWatch::trayAppeared, this, [this] {
            m_hosts.xembedTray = true;
            update();
        });
        // Read after connecting, so a tray that appears in between is still counted by the signal.
        m_hosts.xembedTray = xembed->isTrayPresent();
        xembed.release(); // a child from here on
    }
    // Asked last, once both watches are connected and xembedTray is read, so its answer is judged
    // against the XEmbed tray's state.
    m_hostWatch->check();
}

TrayItem::~TrayItem() = default;

void TrayItem::relay(StatusItem* item, TrayKind kind)
{
    // Evaluated at each signal rather than at connect time, so a change of m_kind redirects both
    // icons without reconnecting.
    const auto active = [this, kind] { return m_kind == kind; };
    connect(item, &StatusItem::clicked, this, [this, active](const QPoint& hostPoint) {
        if (active())
            emit clicked(hostPoint);
    });
    connect(item, &StatusItem::secondaryClicked, this, [this, active] {
        if (active())
            emit secondaryClicked();
    });
    connect(item, &StatusItem::wheelTurned, this, [this, active](int steps) {
        if (active())
            emit wheelTurned(steps);
    });
    connect(item, &StatusItem::clickMayOpenMenuChanged, this, [this, active](bool mayOpen) {
        if (active())
            emit clickMayOpenMenuChanged(mayOpen);
    });
    connect(item, &StatusItem::menuOpened, this, [this, active] {
        if (active())
            emit menuOpened();
    });
    connect(item, &StatusItem::buttonAppeared, this, [this, active] {
        // m_appeared is shared by both icons, so buttonAppeared is emitted at most once, even
        // after a move from XEmbed to a StatusNotifierItem.
        if (active() && !std::exchange(m_appeared, true))
            emit buttonAppeared();
    });
}

void TrayItem::update()
{
    const TrayKind kind = chooseTray(m_kind, m_hosts);
    if (kind == m_kind)
        return;
    // Read before m_kind changes, since clickMayOpenMenu depends on it: going from XEmbed to a
    // StatusNotifierItem that may open its menu turns false into true, and the signal follows.
    const bool mayOpenMenu = clickMayOpenMenu();
    m_kind = kind;
    if (kind == TrayKind::StatusNotifier) {
        qCDebug(lcTray) << "the tray icon is a StatusNotifierItem";
        m_xembed->hide();
        m_statusNotifier->show();
    } else {
        // kind cannot be None here: chooseTray returns None only when current is None, which
        // equals m_kind and returned above.
        qCDebug(lcTray) << "the tray icon is an XEmbed icon";
        m_xembed->show();
    }
    if (clickMayOpenMenu() != mayOpenMenu)
        emit clickMayOpenMenuChanged(clickMayOpenMenu());
}

void TrayItem::setImage(const QIcon& icon)
{
    m_statusNotifier->setImage(icon);
    m_xembed->setImage(icon);
}

QRect TrayItem::buttonGeometry() const
{
    // Empty for a StatusNotifierItem and before any icon is chosen.
    return m_kind == TrayKind::XEmbed ? m_xembed->buttonGeometry() : QRect();
}

void TrayItem::setContextMenu(QMenu* menu)
{
    m_statusNotifier->setContextMenu(menu);
    m_xembed->setContextMenu(menu);
}

void TrayItem::setToolTip(const QString& text)
{
    m_statusNotifier->setToolTip(text);
    m_xembed->setToolTip(text);
}

bool TrayItem::clickMayOpenMenu() const
{
    // An XEmbed icon, or none yet, never reports that a click may open the menu.
    return m_kind == TrayKind::StatusNotifier && m_statusNotifier->clickMayOpenMenu();
}

std::unique_ptr<StatusItem> makeTrayItem()
{
    return std::make_unique<TrayItem>(QString::fromLatin1(kApplicationName));
}
