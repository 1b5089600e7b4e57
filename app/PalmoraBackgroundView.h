#pragma once

#include <QWidget>

// The popover's white ground: fills its whole rectangle with white, and keeps the size of its
// parent widget, the way a view with flexible width and height follows its superview.
class PalmoraBackgroundView : public QWidget
{
  public:
    explicit PalmoraBackgroundView(QWidget* parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
