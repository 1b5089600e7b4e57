/*
 * Builds the settings button's menu from SettingsActions. Items are created in order into a list
 * where nullptr stands for a separator, then added to the button's menu in one pass. Optional
 * items appear only when their function is set, and the two shortcuts are also added to
 * shortcutScope when one is given.
 */
#include "player/SettingsMenu.h"

#include "player/Images.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace {

const QSize kCogSize(15, 17);

} // namespace

void setupSettingsMenu(QToolButton* button, QWidget* shortcutScope, const SettingsActions& actions)
{
    // The menu is parented to the button, and the actions to the menu, so all of them are deleted
    // with the button.
    auto* menu = new QMenu(QCoreApplication::translate("SettingsMenu", "Settings"), button);
    button->setMenu(menu);

    auto* cog = new QAction(menu);
    cog->setText(QString());
    // The drawing at 15 × 17, not a pixmap of it: the menu renders it for the screen it opens on,
    // sharp at any device pixel ratio.
    const QIcon cogImage = imageNamed(QStringLiteral("Cog"), kCogSize);
    // A null icon, when the image is not found, leaves the cog without one rather than setting an
    // empty icon.
    if (!cogImage.isNull())
        cog->setIcon(cogImage);

    QList<QAction*> items{cog, nullptr};
    if (actions.showRecentlyPlayed) {
        auto* recent =
            new QAction(QCoreApplication::translate("SettingsMenu", "Recently Played"), menu);
        recent->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
        // With the menu as context object, the connection ends when the menu is destroyed.
        QObject::connect(recent, &QAction::triggered, menu, actions.showRecentlyPlayed);
        if (shortcutScope)
            shortcutScope->addAction(recent);
        items << recent << nullptr;
    }
    if (actions.checkForUpdates) {
        auto* check =
            new QAction(QCoreApplication::translate("SettingsMenu", "Check For Updates"), menu);
        QObject::connect(check, &QAction::triggered, menu, actions.checkForUpdates);
        items << check << nullptr;
    }

    auto* quit = new QAction(QCoreApplication::translate("SettingsMenu", "Quit Palmora"), menu);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    QObject::connect(quit, &QAction::triggered, menu, actions.quitApp);
    if (shortcutScope)
        shortcutScope->addAction(quit);

    items << quit;
    for (QAction* item : items) {
        QMenu* current = button->menu();
        if (!current)
            continue;
        if (item)
            current->addAction(item);
        else
            current->addSeparator();
    }
}
