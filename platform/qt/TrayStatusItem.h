#pragma once

#include "platform/StatusItem.h"

#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <memory>

// StatusItem over QSystemTrayIcon: a StatusNotifierItem where the desktop runs a watcher with a
// host, an XEmbed icon elsewhere. The icon is made only once a tray host is known to be there
// (hostAppeared()), because Qt picks the kind of icon, once and for good, when it is made; after
// that, Qt follows a host that restarts. The icon shows once it has an image.
//
// The context menu opens on a right click in an XEmbed tray; a StatusNotifierItem host gets it
// over D-Bus and draws it itself. The wheel is passed on from XEmbed trays only: Qt's
// StatusNotifierItem ignores the host's Scroll calls.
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
    void setContextMenu(QMenu* menu) override;
    void setToolTip(const QString& text) override;

    // A tray host is there: makes the icon (and announces the button) the first time.
    void hostAppeared();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QString m_toolTip;
    QIcon m_image;
    QPointer<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    int m_wheelRest = 0; // a high-resolution wheel's turn short of a whole notch
};
