#pragma once

#include <QWidget>

// The player screen's view (the root of the "Main" layout). Each time it arrives in a window it
// puts a new white backdrop beneath everything in that window, sized to it.
class PalmoraPopover : public QWidget
{
  public:
    explicit PalmoraPopover(QWidget* parent = nullptr);

  protected:
    bool event(QEvent* event) override;

  private:
    void installBackdrop();
};
