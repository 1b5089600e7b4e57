#pragma once

#include <QPointer>
#include <QWidget>

// A ring drawn around whichever control of a window has the keyboard focus, once the focus has
// come there from the keyboard (Tab, Backtab, a shortcut): a mouse click or the window's own
// opening shows none, so the window keeps its look for pointer users. Drawn over the window in its
// highlight colour, never taking a click.
class FocusRing : public QWidget
{
  public:
    explicit FocusRing(QWidget* window);

    // Follows the keyboard focus of these controls (call again for controls added later).
    void watch(const QList<QWidget*>& controls);
    // The control the ring is drawn around, or none while it is hidden.
    QWidget* target() const { return isVisible() ? m_target.data() : nullptr; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void surround(QWidget* control);

    QPointer<QWidget> m_target;
};
