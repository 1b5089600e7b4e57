#pragma once

// The player screen with fake services and a plain view holding the six outlets, shared by the
// player screen's tests.

#include "FakeAudioPlayer.h"
#include "FakeHttpClient.h"
#include "FakeNotificationCenter.h"
#include "FakePopover.h"
#include "FakeUpdater.h"
#include "FakeUserDefaults.h"
#include "FakeWorkspace.h"
#include "ManualTimers.h"
#include "config/Preferences.h"
#include "player/MainViewController.h"
#include "tests/support/OutputCapture.h"

#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

inline const QUrl kStream(QStringLiteral("http://127.0.0.1:1/palmorafm1/listen"));
inline const QUrl kStatus(QStringLiteral("http://127.0.0.1:1/stations/palmorafm1/status"));
inline const QUrl kStore(QStringLiteral("http://shop.example"));
inline const QString kShareText = QStringLiteral(
    "Now%20Playing%3A%20Rock%20%26%20Roll%20-%20A%2BB%20on%20%40palmora%20%F0%9F%8C%B4");

inline HttpResult statusWith(const QString& statusTitle)
{
    return QJsonValue(QJsonObject{{"current_track", QJsonObject{{"title", statusTitle}}}});
}

// The player screen with fake services and a plain view holding the six outlets.
struct Screen
{
    FakeAudioPlayer player;
    FakeHttpClient http;
    FakeNotificationCenter notifications;
    FakeUserDefaults defaults;
    FakeWorkspace workspace;
    FakeUpdater updater;
    FakePopover popover;
    ManualTimers timers;
    // The station's playback, which the screen is given, with timers of its own.
    ManualTimers playbackTimers;
    PlaybackIntent playback{player, kStream, playbackTimers.factory()};
    int terminations = 0;
    QList<quint32> bounds;
    std::unique_ptr<QWidget> view;
    std::unique_ptr<MainViewController> controller;

    Screen()
    {
        Config config;
        config.streamURL = kStream;
        config.statusURL = kStatus;
        config.siteURL = QStringLiteral("http://palmora.fm");
        config.storeURL = kStore;
        config.shareHost = QStringLiteral("share.example");
        defaults.registerDefaults({{QString::fromLatin1(kNotifyOnNewTrackKey), true}});
        PlayerServices services{playback,
                                http,
                                notifications,
                                defaults,
                                workspace,
                                &updater,
                                popover,
                                config,
                                [this] { ++terminations; },
                                [this](quint32 bound) {
                                    bounds << bound;
                                    return bound - 1;
                                },
                                timers.factory()};
        controller = std::make_unique<MainViewController>(services, [this](MainViewController& c) {
            view = std::make_unique<QWidget>();
            auto* layout = new QVBoxLayout(view.get());
            MainViewController::Outlets outlets{new QLabel, new QLabel,      new QToolButton,
                                                new QLabel, new QToolButton, new QLabel};
            for (QWidget* w : std::initializer_list<QWidget*>{
                     outlets.trackLabel, outlets.artistLabel, outlets.playPauseBtn,
                     outlets.palmoraLogo, outlets.settingsBtn, outlets.loadingLabel})
                layout->addWidget(w);
            c.setOutlets(outlets);
            return view.get();
        });
    }

    MainViewController& c() { return *controller; }
    const MainViewController::Outlets& o() const { return controller->outlets(); }
    // The controller's timers and the playback's, each in the order its parts make them.
    ManualTimer& pollTimer() { return *timers.made.at(0); }
    ManualTimer& retryTimer() { return *playbackTimers.made.at(0); }
    void answer(const QString& statusTitle) { QVERIFY(http.completeNext(statusWith(statusTitle))); }
    void pollAndAnswer(const QString& statusTitle)
    {
        controller->getTrack();
        while (http.completeNext(statusWith(statusTitle))) {
        }
    }
};
