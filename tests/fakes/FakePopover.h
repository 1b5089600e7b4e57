#pragma once

#include "platform/Popover.h"

#include <QList>
#include <QPointer>
#include <QWidget>

// A popover that is only a flag: records each show (with its anchor) and counts closes.
// userCloses() stands for the desktop closing it (a click outside it, the focus gone elsewhere).
class FakePopover : public Popover
{
  public:
    using Popover::Popover;

    void setContent(QWidget* widget) override { m_content = widget; }
    QWidget* content() const override { return m_content; }
    bool isShown() const override { return shown; }
    void showRelativeTo(const PopoverAnchor& anchor) override
    {
        anchors << anchor;
        shown = true;
    }
    void close() override
    {
        ++closes;
        closeBy();
    }

    void userCloses() { closeBy(); }

    bool shown = false;
    QList<PopoverAnchor> anchors;
    int closes = 0;

  private:
    void closeBy()
    {
        if (!shown)
            return;
        shown = false;
        emit closed();
    }

    QPointer<QWidget> m_content;
};
