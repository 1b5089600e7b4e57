#pragma once

#include "platform/StatusItem.h"

#include <QSystemTrayIcon>
#include <memory>

// StatusItem over QSystemTrayIcon: a StatusNotifierItem where the desktop runs a watcher with a
// host, an XEmbed icon elsewhere. The icon is made only once a tray host is known to be there
// (hostAppeared()), because Qt picks the kind of icon, once and for good, when it is made; after
// that, Qt follows a host that restarts. The icon shows once it has an image.
class TrayStatusItem : public StatusItem
{
    Q_OBJECT

  public:
    explicit TrayStatusItem(const QString& toolTip, QObject* parent = nullptr);
    ~TrayStatusItem() override;

    bool hasButton() const override { return m_icon != nullptr; }
    void setImage(const QIcon& icon) override;
    // Empty under StatusNotifierItem hosts, which do not say where the icon is.
    QRect buttonGeometry() const override;

    // A tray host is there: makes the icon (and announces the button) the first time.
    void hostAppeared();

  private:
    const QString m_toolTip;
    QIcon m_image;
    std::unique_ptr<QSystemTrayIcon> m_icon;
};
