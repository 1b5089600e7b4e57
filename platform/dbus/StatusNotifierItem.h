#pragma once

#include "platform/StatusItem.h"
#include "platform/dbus/HostClickHabit.h"
#include "platform/dbus/ScrollNotches.h"
#include "platform/dbus/StatusNotifierTypes.h"

#include <QDBusConnection>
#include <QPointer>
#include <functional>
#include <optional>

class DBusMenuExporter;
class QDBusServiceWatcher;

// GTK's hosts (waybar) activate on each press, and GTK reports the second press of a double click
// twice (as a press and as a double press): an Activate this soon after the last one is the same
// press again. No person clicks twice within it.
inline constexpr std::chrono::milliseconds kSamePressWindow{80};

// The icon sizes offered as images to hosts that cannot find the icon by its name.
inline constexpr int kStatusNotifierPixmapSizes[] = {16, 22, 24, 32, 48};

// StatusItem as an org.kde.StatusNotifierItem of the application's own, with its menu as
// com.canonical.dbusmenu, so that every call of a host reaches it: Activate is the click (with
// the host's point), SecondaryActivate the middle click, Scroll the wheel (see ScrollNotches) and
// ContextMenu pops the menu up where the host has none of its own. Once shown, it registers with
// the desktop's StatusNotifierWatcher, and again with every watcher that comes later (a panel that
// restarts). Whether a click reaches it or opens its menu is learnt from the host (HostClickHabit).
//
// A host may hand over an activation token before it activates or clicks a menu item (the
// desktop's launch feedback, a busy cursor until the token is used): it is the token for the
// click's windows (XDG_ACTIVATION_TOKEN while the click is handled), then handed to the launch's
// end.
class StatusNotifierItem : public StatusItem
{
    Q_OBJECT

  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Ends the desktop's launch feedback for a token once the click it came with is handled.
    using EndLaunch = std::function<void(const QString& token)>;

    StatusNotifierItem(const QDBusConnection& bus,
                       const QString& title,
                       Clock clock = &std::chrono::steady_clock::now,
                       EndLaunch endLaunch = {},
                       QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    // Puts the item on the bus and registers it with the watcher, now and whenever one comes.
    void show();
    // The item's name on the bus, as registered with the watcher.
    QString serviceName() const { return m_serviceName; }

    bool hasButton() const override { return m_registered; }
    void setImage(const QIcon& icon) override;
    QRect buttonGeometry() const override { return {}; }
    void setContextMenu(QMenu* menu) override;
    void setToolTip(const QString& text) override;
    bool clickMayOpenMenu() const override { return m_habit.clickMayOpenMenu(); }

    // What the bus interface reads and calls.
    QString title() const { return m_title; }
    QString iconName() const { return m_iconName; }
    StatusNotifierPixmapList iconPixmaps() const { return m_pixmaps; }
    StatusNotifierToolTip toolTip() const;
    void activate(const QPoint& hostPoint);
    void secondaryActivate();
    void scroll(int delta, const QString& orientation);
    void contextMenu(const QPoint& hostPoint);
    void provideActivationToken(const QString& token);

  signals:
    // Relayed to the bus as the item's signals of the same meaning.
    void iconChanged();
    void toolTipChanged();

  private:
    void registerWithWatcher();
    void hostOpenedMenu();
    // Runs what a host's call does, with its activation token in place.
    void withActivationToken(const std::function<void()>& handle);

    QDBusConnection m_bus;
    QString m_title;
    Clock m_clock;
    EndLaunch m_endLaunch;
    QString m_serviceName;
    bool m_onBus = false;
    bool m_registered = false;
    QDBusServiceWatcher* m_watcher = nullptr;
    DBusMenuExporter* m_menuExporter = nullptr;
    QPointer<QMenu> m_menu;
    QString m_iconName;
    StatusNotifierPixmapList m_pixmaps;
    QString m_toolTip;
    QString m_activationToken;
    HostClickHabit m_habit;
    std::optional<std::chrono::steady_clock::time_point> m_lastActivation;
    ScrollNotches m_scroll;
};
