/*
 * Puts off making the QSystemTrayIcon until hostAppeared, keeping the tool tip, menu and image in
 * members meanwhile. Each setter updates the icon only when it exists, and hostAppeared copies all
 * three onto the new one. Trigger activations become clicked, and wheel events that reach the icon
 * object are summed into whole notches for wheelTurned.
 */
#include "platform/qt/TrayStatusItem.h"

#include "config/Logging.h"

#include <QWheelEvent>

namespace {

// One notch of a common mouse wheel, in eighths of a degree.
constexpr int kNotch = 120;

} // namespace

TrayStatusItem::TrayStatusItem(const QString& toolTip, QObject* parent)
    : StatusItem(parent)
    , m_toolTip(toolTip)
{
}

TrayStatusItem::~TrayStatusItem() = default;

void TrayStatusItem::setImage(const QIcon& icon)
{
    // The image is kept even with no icon yet, for hostAppeared to apply; a null image hides the
    // icon.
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

void TrayStatusItem::setContextMenu(QMenu* menu)
{
    // Held through a QPointer, so a menu deleted before hostAppeared reads as null there.
    m_menu = menu;
    if (m_icon)
        m_icon->setContextMenu(menu);
}

void TrayStatusItem::setToolTip(const QString& text)
{
    m_toolTip = text;
    if (m_icon)
        m_icon->setToolTip(text);
}

void TrayStatusItem::hostAppeared()
{
    // Later calls do nothing, so buttonAppeared is emitted at most once per item.
    if (m_icon)
        return;
    qCDebug(lcTray) << "a tray host appeared: making the icon";
    m_icon = std::make_unique<QSystemTrayIcon>(this);
    m_icon->setToolTip(m_toolTip);
    if (m_menu)
        m_icon->setContextMenu(m_menu);
    // The XEmbed icon's window sends the wheel events it gets on to the icon object.
    m_icon->installEventFilter(this);
    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Only Trigger counts; double, middle and context clicks do not emit clicked.
                if (reason == QSystemTrayIcon::Trigger)
                    emit clicked();
            });
    if (!m_image.isNull())
        setImage(m_image);
    emit buttonAppeared();
}

bool TrayStatusItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_icon.get() || event->type() != QEvent::Wheel)
        return StatusItem::eventFilter(watched, event);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    // Deltas of 40 arrive as 40, 80, then 120, which gives one step and a rest of 0. A delta of
    // -130 gives -1 step and keeps -10, since integer division truncates toward zero.
    m_wheelRest += wheel->angleDelta().y();
    const int steps = m_wheelRest / kNotch;
    m_wheelRest -= steps * kNotch;
    if (steps != 0) {
        qCDebug(lcTray) << "wheel turned" << steps << "notches over the icon";
        emit wheelTurned(steps);
    }
    // Every wheel event on the icon is consumed, whether or not it completes a notch.
    return true;
}
