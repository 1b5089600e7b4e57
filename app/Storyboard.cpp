#include "app/Storyboard.h"

#include "app/PalmoraPopover.h"
#include "ui_Main.h"

Storyboard::Storyboard(QString name, PlayerServices services)
    : m_name(std::move(name))
    , m_services(std::move(services))
{
}

Storyboard::~Storyboard()
{
    // The views go first: what they still run (the banner's fades) calls back into their
    // controllers.
    for (const auto& controller : m_controllers) {
        if (controller->isViewLoaded())
            delete controller->view();
    }
}

MainViewController* Storyboard::instantiateController(const QString& identifier)
{
    if (m_name != QLatin1String(kMainLayout) || identifier != QLatin1String(kMainViewIdentifier))
        return nullptr;
    m_controllers.push_back(std::make_unique<MainViewController>(m_services, &loadMainView));
    return m_controllers.back().get();
}

QWidget* loadMainView(MainViewController& controller)
{
    // No parent yet: the view belongs to whichever window takes it (the popover).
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
