#include "player/Images.h"
#include "player/MainViewController.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace {

const QSize kCogSize(15, 17);

} // namespace

void MainViewController::setupSettingButton()
{
    auto* menu = new QMenu(QStringLiteral("Settings"), m_settingsBtn);
    m_settingsBtn->setMenu(menu);

    auto* cog = new QAction(menu);
    cog->setText(QString());
    const QIcon cogImage = imageNamed(QStringLiteral("Cog"));
    if (!cogImage.isNull())
        cog->setIcon(QIcon(cogImage.pixmap(kCogSize)));

    auto* check = new QAction(QStringLiteral("Check For Updates"), menu);
    connect(check, &QAction::triggered, this, [this, check] { checkForUpdates(check); });

    auto* quit = new QAction(QStringLiteral("Quit Palmora"), menu);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, [this, quit] { quitApp(quit); });
    // The shortcut also works while the popover has the focus and the menu is closed.
    if (m_view)
        m_view->addAction(quit);

    for (QAction* item :
         {cog, static_cast<QAction*>(nullptr), check, static_cast<QAction*>(nullptr), quit}) {
        QMenu* current = m_settingsBtn->menu();
        if (!current)
            continue;
        if (item)
            current->addAction(item);
        else
            current->addSeparator();
    }
}

void MainViewController::checkForUpdates(QObject* sender)
{
    m_services.updater.checkForUpdates(sender);
}

void MainViewController::quitApp(QObject* /*sender*/)
{
    m_services.terminate();
}
