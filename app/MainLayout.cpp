#include "app/MainLayout.h"

#include "app/PalmoraPopover.h"
#include "ui_Main.h"

namespace {

QWidget* loadMainView(MainViewController& controller)
{
    // No parent yet: the view belongs to its controller, and is shown by whichever window takes
    // it (the popover).
    auto* view = new PalmoraPopover();
    Ui::Main ui;
    ui.setupUi(view);
    controller.setOutlets({ui.trackLabel, ui.artistLabel, ui.playPauseBtn, ui.palmoraLogo,
                           ui.settingsBtn, ui.loadingLabel});

    QObject::connect(ui.shareBtn, &QAbstractButton::clicked, &controller,
                     &MainViewController::tweet);
    QObject::connect(ui.storeBtn, &QAbstractButton::clicked, &controller,
                     &MainViewController::viewStore);
    QObject::connect(ui.playPauseBtn, &QAbstractButton::clicked, &controller,
                     &MainViewController::playPause);
    return view;
}

} // namespace

std::unique_ptr<MainViewController> instantiateMainViewController(PlayerServices services)
{
    return std::make_unique<MainViewController>(std::move(services), &loadMainView);
}
