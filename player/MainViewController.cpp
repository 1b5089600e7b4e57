#include "player/MainViewController.h"

#include "player/Images.h"
#include "player/Reconnector.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QRandomGenerator>
#include <QWidget>

namespace {

constexpr int kPollIntervalMs = 3000;
constexpr qreal kLogoAlpha = 0.4;

QStringList loadingMessages()
{
    return {QStringLiteral("<< LOADING SUNVIBE.EXE >>"),
            QStringLiteral("<< WARMING PALM BOOSTERS >>"),
            QStringLiteral("<< LOADING MOJITO.EXE >>")};
}

} // namespace

MainViewController::MainViewController(PlayerServices services, ViewLoader loader, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_loader(std::move(loader))
    , m_player(m_services.player)
    , m_notificationCenter(m_services.notifications)
    , m_playImage(imageNamed(QStringLiteral("Play")))
    , m_pauseImage(imageNamed(QStringLiteral("Pause")))
    , m_messages(loadingMessages())
{
    if (!m_services.randomBelow)
        m_services.randomBelow = [](quint32 bound) {
            return QRandomGenerator::global()->bounded(bound);
        };
    m_pollTimer.setInterval(kPollIntervalMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &MainViewController::getTrack);
    m_reconnector = std::make_unique<Reconnector>(
        m_player, [this] { stream(m_services.config.streamURL); }, this);
}

MainViewController::~MainViewController() = default;

QWidget* MainViewController::view()
{
    if (!m_view) {
        m_view = m_loader(*this);
        viewDidLoad();
    }
    return m_view;
}

void MainViewController::setOutlets(const Outlets& outlets)
{
    m_trackLabel = outlets.trackLabel;
    m_artistLabel = outlets.artistLabel;
    m_playPauseBtn = outlets.playPauseBtn;
    m_palmoraLogo = outlets.palmoraLogo;
    m_settingsBtn = outlets.settingsBtn;
    m_loadingLabel = outlets.loadingLabel;
    // The station's texts are shown as sent, never read as markup.
    for (QLabel* label : {outlets.trackLabel, outlets.artistLabel})
        label->setTextFormat(Qt::PlainText);
}

void MainViewController::viewDidLoad()
{
    auto* dim = new QGraphicsOpacityEffect(m_palmoraLogo);
    dim->setOpacity(kLogoAlpha);
    m_palmoraLogo->setGraphicsEffect(dim);
    loadTracks();
    setupSettingButton();
}

void MainViewController::loadTracks()
{
    setupLoadingLabel();
    m_pollTimer.start();
    getTrack();
    stream(m_services.config.streamURL);
}
