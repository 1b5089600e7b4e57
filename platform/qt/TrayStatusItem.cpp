#include "platform/qt/TrayStatusItem.h"

TrayStatusItem::TrayStatusItem(const QString& toolTip, QObject* parent)
    : StatusItem(parent)
{
    m_icon.setToolTip(toolTip);
    connect(&m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    emit clicked();
            });
}

bool TrayStatusItem::hasButton() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayStatusItem::setImage(const QIcon& icon)
{
    m_icon.setIcon(icon);
    m_icon.setVisible(!icon.isNull());
}

QRect TrayStatusItem::buttonGeometry() const
{
    return m_icon.geometry();
}
