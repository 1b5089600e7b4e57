#pragma once

#include "platform/StatusItem.h"

#include <QSystemTrayIcon>

// StatusItem over QSystemTrayIcon: a StatusNotifierItem where the desktop runs a watcher, an
// XEmbed icon elsewhere. The button is there whenever the desktop has a tray; the icon appears
// once it has an image.
class TrayStatusItem : public StatusItem
{
    Q_OBJECT

  public:
    explicit TrayStatusItem(const QString& toolTip, QObject* parent = nullptr);

    bool hasButton() const override;
    void setImage(const QIcon& icon) override;
    // Empty under StatusNotifierItem hosts, which do not say where the icon is.
    QRect buttonGeometry() const override;

  private:
    QSystemTrayIcon m_icon;
};
