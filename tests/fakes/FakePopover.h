#pragma once

#include "platform/Popover.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

// A popover that is only a flag: records each show (with its anchor) and each close (with its
// sender). userCloses() stands for the desktop closing it after an outside click.
class FakePopover : public Popover
{
  public:
    using Popover::Popover;

    void setContent(QWidget* widget) override { m_content = widget; }
    QWidget* content() const override { return m_content; }
    bool isShown() const override { return shown; }
    void showRelativeTo(const QRect& anchor) override
    {
        anchors << anchor;
        shown = true;
    }
    void performClose(QObject* sender) override
    {
        closeSenders << sender;
        closeBy();
    }

    void userCloses() { closeBy(); }

    bool shown = false;
    QList<QRect> anchors;
    QList<QObject*> closeSenders;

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
