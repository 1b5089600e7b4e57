/*
 * Builds the sleep-timer submenu and keeps it in step with SleepTimer. Each choice's click starts
 * or cancels the timer. Each minutesLeftChanged signal sets the title again and marks the choices
 * again, so the mark follows the timer rather than the click.
 */
#include "app/SleepTimerMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>

QString sleepTimerTitle(std::optional<int> minutesLeft)
{
    if (!minutesLeft)
        return QCoreApplication::translate("SleepTimerMenu", "Sleep Timer");
    // The count goes through the translator's plural forms.
    return QCoreApplication::translate("SleepTimerMenu", "Sleep Timer (%n min left)", nullptr,
                                       *minutesLeft);
}

SleepTimerMenu::SleepTimerMenu(SleepTimer& timer, QObject* parent)
    : QObject(parent)
    , m_timer(timer)
    , m_menu(std::make_unique<QMenu>())
    , m_choices(new QActionGroup(m_menu.get()))
    , m_off(m_menu->addAction(tr("Off")))
{
    // None is marked while a timer of another length runs (one set on the command line).
    m_choices->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    m_off->setCheckable(true);
    m_choices->addAction(m_off);
    connect(m_off, &QAction::triggered, &m_timer, &SleepTimer::cancel);
    for (const int minutes : kSleepTimerChoices) {
        QAction* choice = m_menu->addAction(tr("%n minutes", nullptr, minutes));
        choice->setCheckable(true);
        choice->setData(minutes);
        m_choices->addAction(choice);
        connect(choice, &QAction::triggered, &m_timer,
                [this, minutes] { m_timer.start(std::chrono::minutes(minutes)); });
    }
    connect(&m_timer, &SleepTimer::minutesLeftChanged, this, &SleepTimerMenu::update);
    update();
}

SleepTimerMenu::~SleepTimerMenu() = default;

void SleepTimerMenu::update()
{
    m_menu->setTitle(sleepTimerTitle(m_timer.minutesLeft()));
    // Zero stands for no timer, which marks Off. A running timer whose duration count is, say, 30
    // marks the choice whose data is 30. A length not on offer marks none.
    const int running = m_timer.isRunning() ? int(m_timer.duration().count()) : 0;
    for (QAction* choice : m_choices->actions()) {
        const bool chosen = choice == m_off ? running == 0 : choice->data().toInt() == running;
        choice->setChecked(chosen);
    }
}
