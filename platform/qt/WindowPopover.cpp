#include "platform/qt/WindowPopover.h"

#include "config/Logging.h"
#include "platform/HostPoint.h"
#include "platform/qt/AccessiblePopups.h"
#include "platform/qt/FocusRing.h"
#include "platform/qt/PopoverPlacement.h"

#include <QAbstractButton>
#include <QCursor>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <functional>

namespace {

// The popup window; tells its owner each time it goes off screen, whoever closed it (and whether
// the window system did), and each time its size changes.
class PopupWindow : public QWidget
{
  public:
    PopupWindow(std::function<void(bool)> hidden, std::function<void()> resized)
        : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint)
        , m_hidden(std::move(hidden))
        , m_resized(std::move(resized))
    {
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Space presses a focused button by itself; Return and Enter do the same here, as they do
        // in a dialog. Keys the controls leave unused arrive here.
        auto* button = qobject_cast<QAbstractButton*>(focusWidget());
        if (button && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            button->animateClick();
            return;
        }
        QWidget::keyPressEvent(event);
    }

    void hideEvent(QHideEvent* event) override
    {
        QWidget::hideEvent(event);
        m_hidden(event->spontaneous());
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_resized();
    }

  private:
    std::function<void(bool)> m_hidden;
    std::function<void()> m_resized;
};

// The X11 window role of the popup, fixed so that desktop tools and our end-to-end scenarios can
// tell the popover from the app's other windows (the tray icon, the settings menu).
const char* const kWindowRole = "palmora-popover";

// The screen of the first evidence that lies on one.
QScreen* screenFor(const IconEvidence& evidence)
{
    QScreen* screen = nullptr;
    if (evidence.hostPoint)
        screen = QGuiApplication::screenAt(*evidence.hostPoint);
    if (!screen && !evidence.icon.isEmpty())
        screen = QGuiApplication::screenAt(evidence.icon.center());
    return screen ? screen : QGuiApplication::primaryScreen();
}

QString evidenceName(const IconEvidence& evidence, const DesktopArea& area)
{
    if (evidence.hostPoint && isOnPanel(*evidence.hostPoint, area))
        return QStringLiteral("the host's point");
    if (!evidence.icon.isEmpty())
        return QStringLiteral("the tray icon");
    if (evidence.pointer && isOnPanel(*evidence.pointer, area))
        return QStringLiteral("the pointer");
    return QStringLiteral("the panel's corner");
}

} // namespace

QPalette lightPalette()
{
    const QColor text(0x22, 0x22, 0x22);
    const QColor disabledText(0x9a, 0x9a, 0x9a);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0xf6, 0xf6, 0xf6));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xf0, 0xf0, 0xf0));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0xf0, 0xf0, 0xf0));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor(0xe3, 0xe3, 0xe3));
    palette.setColor(QPalette::Mid, QColor(0xb8, 0xb8, 0xb8));
    palette.setColor(QPalette::Dark, QColor(0x9f, 0x9f, 0x9f));
    palette.setColor(QPalette::Shadow, QColor(0x76, 0x76, 0x76));
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::Link, QColor(0x00, 0x66, 0xcc));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

WindowPopover::WindowPopover(WorkArea workArea,
                             std::unique_ptr<ClickCatcher> catcher,
                             QObject* parent)
    : Popover(parent)
    , m_workArea(std::move(workArea))
    , m_catcher(std::move(catcher))
    , m_window(new PopupWindow([this](bool spontaneous) { hidden(spontaneous); },
                               [this] { keepInPlace(); }))
    , m_focusRing(new FocusRing(m_window))
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &WindowPopover::focusMoved);
    if (m_catcher) {
        connect(m_catcher.get(), &ClickCatcher::pressed, this, [this] {
            qCDebug(lcTray) << "popover closed: a click beside it";
            close();
        });
    }
    m_window->setObjectName(QStringLiteral("palmoraPopover"));
    m_window->setWindowRole(QString::fromLatin1(kWindowRole));
    m_window->setPalette(lightPalette());
    exposeToAssistiveTechnology(m_window);
    auto* layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window takes exactly the size its content asks for.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

WindowPopover::~WindowPopover()
{
    delete m_window;
}

void WindowPopover::setContent(QWidget* content)
{
    if (m_content)
        m_window->layout()->removeWidget(m_content);
    m_content = content;
    if (content) {
        // Windows of the content (the settings menu) take the popover's light palette too.
        for (QWidget* child : content->findChildren<QWidget*>()) {
            if (child->isWindow())
                child->setAttribute(Qt::WA_WindowPropagation);
        }
        m_window->layout()->addWidget(content);
        m_window->setWindowTitle(content->windowTitle());
        m_focusRing->watch(content->findChildren<QWidget*>());
    }
}

QWidget* WindowPopover::content() const
{
    return m_content;
}

bool WindowPopover::isShown() const
{
    return m_window->isVisible();
}

void WindowPopover::showRelativeTo(const PopoverAnchor& anchor)
{
    const IconEvidence evidence{screenPointFromHost(anchor.hostPoint), anchor.icon, QCursor::pos()};
    QScreen* screen = screenFor(evidence);
    DesktopArea area;
    if (screen) {
        area.screen = screen->geometry();
        area.workArea = (m_workArea ? m_workArea(screen) : screen->availableGeometry())
                            .intersected(area.screen);
    }
    m_placement = Placement{evidence, area};
    m_window->adjustSize();
    m_window->move(popoverPosition(evidence, m_window->size(), area));
    qCDebug(lcTray) << "popover shown at" << m_window->pos() << "from"
                    << evidenceName(evidence, area) << "host point" << anchor.hostPoint << "icon"
                    << anchor.icon << "pointer" << evidence.pointer.value_or(QPoint())
                    << "work area" << area.workArea;
    m_focused = m_window->isVisible() && QGuiApplication::focusWindow() == m_window->windowHandle();
    if (m_catcher) {
        // The popover goes to the top first, so that the catcher goes right below it; mapped
        // before the popover, it is under it on compositors that stack by the order of mapping.
        m_window->winId();
        m_window->raise();
        m_catcher->cover(m_window->windowHandle());
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    // The view itself takes the keyboard, so that Tab then walks its controls from the first one
    // and no control shows a focus ring until the keyboard moves there.
    if (m_content)
        m_content->setFocus(Qt::PopupFocusReason);
}

void WindowPopover::close()
{
    m_window->close();
}

void WindowPopover::hidden(bool spontaneous)
{
    // Not one click more may land on the catcher once the popover is gone.
    if (m_catcher)
        m_catcher->uncover();
    if (!spontaneous)
        emit closed();
}

void WindowPopover::keepInPlace()
{
    if (!m_placement || !m_window->isVisible())
        return;
    const QPoint position =
        popoverPosition(m_placement->evidence, m_window->size(), m_placement->area);
    if (position == m_window->pos())
        return;
    qCDebug(lcTray) << "popover resized to" << m_window->size() << "and moved to" << position;
    m_window->move(position);
}

void WindowPopover::focusMoved(QWindow* now)
{
    if (!isShown())
        return;
    qCDebug(lcTray) << "the keyboard went to" << now << "while the popover is shown";
    const QWindow* own = m_window->windowHandle();
    if (now == own) {
        m_focused = true;
        return;
    }
    // Its own menus (popups too) keep it open; anything else, or nothing of this application's,
    // having the keyboard means the listener went elsewhere.
    if (m_focused && !(now && now->type() == Qt::Popup)) {
        qCDebug(lcTray) << "popover closed: the keyboard went elsewhere";
        m_window->close();
    }
}

QWidget* WindowPopover::window() const
{
    return m_window;
}

FocusRing* WindowPopover::focusRing() const
{
    return m_focusRing;
}
