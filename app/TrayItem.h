#pragma once

#include "platform/StatusItem.h"

#include <memory>

class StatusNotifierHostWatch;
class StatusNotifierItem;
class XEmbedStatusItem;

// The kinds of tray a desktop may host the icon in.
enum class TrayKind { None, StatusNotifier, XEmbed };

// What is known of the desktop's trays: whether the StatusNotifierItem watcher has answered (or is
// known to be absent), whether it has a host, and whether an XEmbed tray is there.
struct TrayHosts
{
    bool statusNotifierAnswered = false;
    bool statusNotifierHost = false;
    bool xembedTray = false;
};

// Which kind of icon to have: a StatusNotifierItem wherever a host of them is (most panels host
// both kinds, and only this one passes every call on), for good once chosen, since its watcher is
// followed when it restarts; an XEmbed icon where only an XEmbed tray is, once the watcher has
// answered, so that no icon is made only to be replaced a moment later.
TrayKind chooseTray(TrayKind current, const TrayHosts& hosts);

// The application's tray item: one StatusItem over the two kinds of icon, made when the first tray
// host is seen, at launch or whenever one starts later, and moved from XEmbed to a
// StatusNotifierItem when a host of those starts after an XEmbed tray. Its button stays once it has
// come.
class TrayItem : public StatusItem
{
    Q_OBJECT

  public:
    explicit TrayItem(const QString& name, QObject* parent = nullptr);
    ~TrayItem() override;

    bool hasButton() const override { return m_appeared; }
    void setImage(const QIcon& icon) override;
    QRect buttonGeometry() const override;
    void setContextMenu(QMenu* menu) override;
    void setToolTip(const QString& text) override;
    bool clickMayOpenMenu() const override;

  private:
    void relay(StatusItem* item, TrayKind kind);
    void update();

    std::unique_ptr<StatusNotifierItem> m_statusNotifier;
    std::unique_ptr<XEmbedStatusItem> m_xembed;
    StatusNotifierHostWatch* m_hostWatch = nullptr;
    TrayHosts m_hosts;
    TrayKind m_kind = TrayKind::None;
    bool m_appeared = false;
};

// The tray item of the running application, watching the session bus and the X server.
std::unique_ptr<StatusItem> makeTrayItem();
