#pragma once

#include "player/SleepTimer.h"

#include <QMenu>
#include <QObject>
#include <memory>

class QAction;
class QActionGroup;

// The tray menu's "Sleep Timer": Off and the lengths on offer, one of them marked, and, while a
// timer runs, the minutes left in the menu's own title ("Sleep Timer (14 min left)"). Choosing a
// length starts the timer afresh; Off cancels it.
class SleepTimerMenu : public QObject
{
    Q_OBJECT

  public:
    explicit SleepTimerMenu(SleepTimer& timer, QObject* parent = nullptr);
    ~SleepTimerMenu() override;

    QMenu* menu() const { return m_menu.get(); }

  private:
    void update();

    SleepTimer& m_timer;
    std::unique_ptr<QMenu> m_menu;
    QActionGroup* m_choices;
    QAction* m_off;
};

// "Sleep Timer", or while one runs, with the minutes left.
QString sleepTimerTitle(std::optional<int> minutesLeft);
