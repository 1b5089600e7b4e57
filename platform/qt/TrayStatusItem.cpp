#include "platform/qt/TrayStatusItem.h"

#include "config/Logging.h"

TrayStatusItem::TrayStatusItem(const QString& toolTip, QObject* parent)
    : StatusItem(parent)
    , m_toolTip(toolTip)
{
}

TrayStatusItem::~TrayStatusItem() = default;

void TrayStatusItem::setImage(const QIcon& icon)
{
    m_image = icon;
    if (!m_icon)
        return;
    m_icon->setIcon(icon);
    m_icon->setVisible(!icon.isNull());
}

QRect TrayStatusItem::buttonGeometry() const
{
    return m_icon ? m_icon->geometry() : QRect();
}

void TrayStatusItem::hostAppeared()
{
    if (m_icon)
        return;
    qCDebug(lcTray) << "a tray host appeared: making the icon";
    m_icon = std::make_unique<QSystemTrayIcon>();
    m_icon->setToolTip(m_toolTip);
    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    emit clicked();
            });
    if (!m_image.isNull())
        setImage(m_image);
    emit buttonAppeared();
}
