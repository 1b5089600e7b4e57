/*
 * Builds the menu once, in its final order, and afterwards only changes texts, checks and
 * visibility. No state is kept here: refresh() reads the controller, the autostart entry and the
 * defaults each time the menu is about to show, and playingChanged keeps the Play/Pause text
 * current in between. The actions hand their changes straight to the controller, the defaults or
 * the autostart.
 */
#include "app/TrayMenu.h"

#include "app/ListenerTools.h"
#include "config/Preferences.h"
#include "config/PrintedText.h"
#include "player/MainViewController.h"
#include "player/SaveFailureNotice.h"

TrayMenu::TrayMenu(MainViewController& controller,
                   UserDefaults& defaults,
                   Autostart* autostart,
                   SaveFailureNotice* saveFailures,
                   ListenerTools* tools,
                   QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_defaults(defaults)
    , m_autostart(autostart)
    , m_saveFailures(saveFailures)
    , m_menu(std::make_unique<QMenu>())
{
    m_show = m_menu->addAction(tr("Show Palmora"));
    m_menu->setDefaultAction(m_show);
    connect(m_show, &QAction::triggered, this, &TrayMenu::showRequested);
    m_showSeparator = m_menu->addSeparator();
    // Hidden until the owner calls setOffersShow(true); the separator goes with it, so no bare
    // separator leads the menu.
    setOffersShow(false);

    // Left without text until refresh() below sets Play or Pause.
    m_playPause = m_menu->addAction(QString());
    connect(m_playPause, &QAction::triggered, &m_controller, &MainViewController::playPause);
    m_menu->addSeparator();

    // m_startAtLogin stays null without an autostart, which refresh() tests; changeStartAtLogin is
    // connected only here, so it always finds m_autostart set.
    if (m_autostart) {
        m_startAtLogin = m_menu->addAction(tr("Start at Login"));
        m_startAtLogin->setCheckable(true);
        connect(m_startAtLogin, &QAction::triggered, this, &TrayMenu::changeStartAtLogin);
    }
    m_notify = m_menu->addAction(tr("Notify on New Track"));
    m_notify->setCheckable(true);
    // Written at once; the check is read back from the defaults at the next opening, so a change
    // made elsewhere shows too.
    connect(m_notify, &QAction::triggered, this, [this](bool checked) {
        m_defaults.setValue(QString::fromLatin1(kNotifyOnNewTrackKey), checked);
    });
    if (tools) {
        tools->addSettingItems(*m_menu);
        m_menu->addSeparator();
        tools->addItems(*m_menu);
    }
    m_menu->addSeparator();

    m_quit = m_menu->addAction(tr("Quit Palmora"));
    connect(m_quit, &QAction::triggered, &m_controller, &MainViewController::quitApp);

    connect(&m_controller, &MainViewController::playingChanged, this, &TrayMenu::showPlaying);
    connect(m_menu.get(), &QMenu::aboutToShow, this, &TrayMenu::refresh);
    // So the texts and checks hold before the menu is first opened.
    refresh();
}

TrayMenu::~TrayMenu() = default;

void TrayMenu::setOffersShow(bool offers)
{
    m_show->setVisible(offers);
    m_showSeparator->setVisible(offers);
}

void TrayMenu::refresh()
{
    showPlaying(m_controller.isPlaying());
    if (m_startAtLogin)
        m_startAtLogin->setChecked(m_autostart->isEnabled());
    m_notify->setChecked(m_defaults.boolValue(QString::fromLatin1(kNotifyOnNewTrackKey)));
}

void TrayMenu::showPlaying(bool playing)
{
    m_playPause->setText(playing ? tr("Pause") : tr("Play"));
}

void TrayMenu::changeStartAtLogin(bool enabled)
{
    QString error;
    if (!m_autostart->setEnabled(enabled, error)) {
        if (m_saveFailures)
            m_saveFailures->startAtLoginNotChanged(enabled, error);
        else
            printNotice(startAtLoginFailureLine(enabled, error));
    }
    // Set from the entry rather than from enabled: the action has already toggled its check, and
    // after a failure it would otherwise show a state that does not hold.
    m_startAtLogin->setChecked(m_autostart->isEnabled());
}
