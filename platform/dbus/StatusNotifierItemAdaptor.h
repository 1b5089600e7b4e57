/*
 * Exposes a StatusNotifierItem on D-Bus as org.kde.StatusNotifierItem. The introspection XML
 * declares the properties, methods and signals, and each Q_PROPERTY maps a property to a reader.
 * Readers for the title, icon and tooltip ask the item. The fixed ones answer constants, and those
 * the item has nothing for answer empty. Each public slot hands its call to the item, and the
 * item's change signals come back out as NewIcon and NewToolTip.
 */
#pragma once

#include "platform/dbus/StatusNotifierTypes.h"

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QString>

class StatusNotifierItem;

// org.kde.StatusNotifierItem over the item: what hosts read of it and the calls they make.
class StatusNotifierItemAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_CLASSINFO("D-Bus Introspection",
                "<interface name=\"org.kde.StatusNotifierItem\">"
                "<property name=\"Category\" type=\"s\" access=\"read\"/>"
                "<property name=\"Id\" type=\"s\" access=\"read\"/>"
                "<property name=\"Title\" type=\"s\" access=\"read\"/>"
                "<property name=\"Status\" type=\"s\" access=\"read\"/>"
                "<property name=\"WindowId\" type=\"i\" access=\"read\"/>"
                "<property name=\"IconThemePath\" type=\"s\" access=\"read\"/>"
                "<property name=\"Menu\" type=\"o\" access=\"read\"/>"
                "<property name=\"ItemIsMenu\" type=\"b\" access=\"read\"/>"
                "<property name=\"IconName\" type=\"s\" access=\"read\"/>"
                "<property name=\"IconPixmap\" type=\"a(iiay)\" access=\"read\"/>"
                "<property name=\"OverlayIconName\" type=\"s\" access=\"read\"/>"
                "<property name=\"OverlayIconPixmap\" type=\"a(iiay)\" access=\"read\"/>"
                "<property name=\"AttentionIconName\" type=\"s\" access=\"read\"/>"
                "<property name=\"AttentionIconPixmap\" type=\"a(iiay)\" access=\"read\"/>"
                "<property name=\"AttentionMovieName\" type=\"s\" access=\"read\"/>"
                "<property name=\"ToolTip\" type=\"(sa(iiay)ss)\" access=\"read\"/>"
                "<property name=\"IconAccessibleDesc\" type=\"s\" access=\"read\"/>"
                "<property name=\"AttentionAccessibleDesc\" type=\"s\" access=\"read\"/>"
                "<method name=\"ContextMenu\">"
                "<arg name=\"x\" type=\"i\" direction=\"in\"/>"
                "<arg name=\"y\" type=\"i\" direction=\"in\"/>"
                "</method>"
                "<method name=\"Activate\">"
                "<arg name=\"x\" type=\"i\" direction=\"in\"/>"
                "<arg name=\"y\" type=\"i\" direction=\"in\"/>"
                "</method>"
                "<method name=\"SecondaryActivate\">"
                "<arg name=\"x\" type=\"i\" direction=\"in\"/>"
                "<arg name=\"y\" type=\"i\" direction=\"in\"/>"
                "</method>"
                "<method name=\"Scroll\">"
                "<arg name=\"delta\" type=\"i\" direction=\"in\"/>"
                "<arg name=\"orientation\" type=\"s\" direction=\"in\"/>"
                "</method>"
                "<method name=\"ProvideXdgActivationToken\">"
                "<arg name=\"token\" type=\"s\" direction=\"in\"/>"
                "</method>"
                "<signal name=\"NewTitle\"/>"
                "<signal name=\"NewIcon\"/>"
                "<signal name=\"NewAttentionIcon\"/>"
                "<signal name=\"NewOverlayIcon\"/>"
                "<signal name=\"NewToolTip\"/>"
                "<signal name=\"NewStatus\"><arg name=\"status\" type=\"s\"/></signal>"
                "</interface>")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ none)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(StatusNotifierPixmapList IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ none)
    Q_PROPERTY(StatusNotifierPixmapList OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ none)
    Q_PROPERTY(StatusNotifierPixmapList AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ none)
    Q_PROPERTY(StatusNotifierToolTip ToolTip READ toolTip)
    // What screen readers say of the icon, read by GNOME's AppIndicator extension.
    Q_PROPERTY(QString IconAccessibleDesc READ title)
    Q_PROPERTY(QString AttentionAccessibleDesc READ none)

  public:
    // menuPath is the object path under which the menu is exported; it is answered unchanged as
    // the Menu property.
    StatusNotifierItemAdaptor(StatusNotifierItem* item, const QString& menuPath);

    // Palmora's item is about the application itself, always there while it runs.
    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const;
    QString title() const;
    // Always Active, so hosts never hide the item as passive.
    QString status() const { return QStringLiteral("Active"); }
    // Zero means no window is tied to the item.
    int windowId() const { return 0; }
    QDBusObjectPath menu() const { return m_menuPath; }
    // A click activates the item; the menu is for the other button.
    bool itemIsMenu() const { return false; }
    QString iconName() const;
    // The pixmap list type is only known to QtDBus once registerStatusNotifierTypes has run, which
    // must happen before hosts read this.
    StatusNotifierPixmapList iconPixmap() const;
    StatusNotifierToolTip toolTip() const;
    // Empty answer for every string property the item does not fill: the theme path, overlay,
    // attention icon, attention movie and attention description.
    QString none() const { return {}; }
    // Empty list for the overlay and attention pixmaps, read as "no image".
    StatusNotifierPixmapList noPixmaps() const { return {}; }

  public slots:
    // Slot names equal the D-Bus method names, because QtDBus exports an adaptor's public slots by
    // name.
    void ContextMenu(int x, int y);
    void Activate(int x, int y);
    // The host's point is accepted to match the signature, then ignored in the implementation.
    void SecondaryActivate(int x, int y);
    void Scroll(int delta, const QString& orientation);
    void ProvideXdgActivationToken(const QString& token);

  signals:
    void NewTitle();
    // Emitted from the item's iconChanged, connected in the constructor; hosts then read IconName
    // and IconPixmap again.
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    // Emitted from the item's toolTipChanged, after which hosts read ToolTip again.
    void NewToolTip();
    void NewStatus(const QString& status);

  private:
    // Not owned: the item is the adaptor's parent.
    StatusNotifierItem* m_item;
    QDBusObjectPath m_menuPath;
};
