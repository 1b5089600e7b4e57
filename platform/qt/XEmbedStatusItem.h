#pragma once

#include "platform/StatusItem.h"

#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <memory>

// StatusItem as an XEmbed tray icon, through QSystemTrayIcon, for trays that host nothing else.
// The icon is made by show(), once an XEmbed tray is known to be there and no StatusNotifierItem
// host is, because Qt picks the kind of icon, once and for good, when it makes the first one;
// after that, Qt follows a tray that restarts. The icon shows once it has an image; hide() takes
// it out of the tray again.
//
// The tray tells where the icon is; the context menu opens on a right click, the middle click is
// the secondary click, and the wheel over the icon is passed on in whole notches.
class XEmbedStatusItem : public StatusItem
{
    Q_OBJECT

  public:
    explicit XEmbedStatusItem(const QString& toolTip, QObject* parent = nullptr);
    ~XEmbedStatusItem() override;

    bool hasButton() const override { return m_icon != nullptr; }
    void setImage(const QIcon& icon) override;
    QRect buttonGeometry() const override;
    void setContextMenu(QMenu* menu) override;
    void setToolTip(const QString& text) override;
    // An XEmbed tray leaves the primary click to the icon.
    bool clickMayOpenMenu() const override { return false; }

    // Makes the icon (and announces the button) the first time.
    void show();
    void hide();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QString m_toolTip;
    QIcon m_image;
    QPointer<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    bool m_appeared = false;
    int m_wheelRest = 0; // a high-resolution wheel's turn short of a whole notch
};
