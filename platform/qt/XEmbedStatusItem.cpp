/*
 * Presents the status item as a QSystemTrayIcon that show() makes and hide() destroys. Each setter
 * stores its value and passes it to the icon only while one exists, so show() can hand a new icon
 * the tool tip, menu and image set before it. The item filters the icon's events and gathers wheel
 * turns into whole notches, keeping the remainder between events.
 */
#include "platform/qt/XEmbedStatusItem.h"

#include "config/Logging.h"

#include <QWheelEvent>
#include <utility>

namespace {

// One notch of a common mouse wheel, in eighths of a degree.
constexpr int kNotch = 120;

} // namespace

XEmbedStatusItem::XEmbedStatusItem(const QString& toolTip, QObject* parent)
    : StatusItem(parent)
    , m_toolTip(toolTip)
{
}

XEmbedStatusItem::~XEmbedStatusItem() = default;

void XEmbedStatusItem::setImage(const QIcon& icon)
{
    m_image = icon;
    // Without an icon the image is only kept; show() applies it when it makes the icon.
    if (!m_icon)
        return;
    m_icon->setIcon(icon);
    // A null image hides the tray entry rather than showing an empty one.
    m_icon->setVisible(!icon.isNull());
}

QRect XEmbedStatusItem::buttonGeometry() const
{
    return m_icon ? m_icon->geometry() : QRect();
}

void XEmbedStatusItem::setContextMenu(QMenu* menu)
{
    m_menu = menu;
    if (m_icon)
        m_icon->setContextMenu(menu);
}

void XEmbedStatusItem::setToolTip(const QString& text)
{
    m_toolTip = text;
    if (m_icon)
        m_icon->setToolTip(text);
}

void XEmbedStatusItem::show()
{
    // Calling show() again while the icon exists does nothing; after hide() it makes a new icon.
    if (m_icon)
        return;
    qCDebug(lcTray) << "an XEmbed tray is there: making the icon";
    m_icon = std::make_unique<QSystemTrayIcon>(this);
    m_icon->setToolTip(m_toolTip);
    if (m_menu)
        m_icon->setContextMenu(m_menu);
    // The XEmbed icon's window sends the wheel events it gets on to the icon object.
    m_icon->installEventFilter(this);
    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    emit clicked(QPoint());
                else if (reason == QSystemTrayIcon::MiddleClick)
                    emit secondaryClicked();
            });
    if (!m_image.isNull())
        setImage(m_image);
    // std::exchange returns the old flag, so buttonAppeared is emitted only by the first show() in
    // the object's life, not by a show() after hide().
    if (!std::exchange(m_appeared, true))
        emit buttonAppeared();
}

void XEmbedStatusItem::hide()
{
    // Destroying the icon takes it out of the tray; the stored image, tool tip and menu stay for
    // the next show().
    m_icon.reset();
}

bool XEmbedStatusItem::eventFilter(QObject* watched, QEvent* event)
{
    // Only wheel events on the current icon are handled here; all others go to the base class.
    if (watched != m_icon.get() || event->type() != QEvent::Wheel)
        return StatusItem::eventFilter(watched, event);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    // The remainder carries between events: deltas of 60 then 60 give 0 steps with 60 left, then 1
    // step with 0 left. Division truncates toward zero, so a delta of -200 gives -1 step and
    // leaves -80.
    m_wheelRest += wheel->angleDelta().y();
    const int steps = m_wheelRest / kNotch;
    m_wheelRest -= steps * kNotch;
    if (steps != 0) {
        qCDebug(lcTray) << "wheel turned" << steps << "notches over the icon";
        emit wheelTurned(steps);
    }
    // A wheel event on the icon is consumed even when it completes no notch.
    return true;
}
