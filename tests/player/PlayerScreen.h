/*
 * Builds a MainViewController wired to the fakes from PlayerFakes, a fake defaults store and
 * popover, a fixed Config, and a randomBelow that records each bound and returns bound - 1. The
 * controller is given a view factory. The factory makes a plain QWidget that holds the six
 * outlets, passes them to the controller through setOutlets and returns the widget. Helpers reach
 * the controller, its outlets and the named manual timers, and answer pending status requests with
 * a given title.
 */
#pragma once

// The player screen with fake services and a plain view holding the six outlets, shared by the
// player screen's tests.

#include "FakePopover.h"
#include "FakeUserDefaults.h"
#include "PlayerFakes.h"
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

// Wraps a title in the status JSON shape {"current_track": {"title": ...}}, the only shape
// PollerTest expects the controller to accept.
inline HttpResult statusWith(const QString& statusTitle)
{
    return QJsonValue(QJsonObject{{"current_track", QJsonObject{{"title", statusTitle}}}});
}

// The player screen with fake services and a plain view holding the six outlets.
struct Screen : PlayerFakes
{
    FakeUserDefaults defaults;
    FakePopover popover;
    QList<quint32> bounds;
    QWidget* view = nullptr; // the controller's
    std::unique_ptr<MainViewController> controller;

    Screen()
        : PlayerFakes(kStream)
    {
        Config config;
        config.streamURL = kStream;
        config.statusURL = kStatus;
        config.siteURL = QStringLiteral("http://palmora.fm");
        config.storeURL = kStore;
        config.shareHost = QStringLiteral("share.example");
        // New-track notifications start switched on, so the tests deliver them unless they change
        // the setting.
        defaults.registerDefaults({{QString::fromLatin1(kNotifyOnNewTrackKey), true}});
        // The random choice is fixed: it always picks the last index, and bounds records every
        // request for tests to check.
        const auto randomBelow = [this](quint32 bound) {
            bounds << bound;
            return bound - 1;
        };
        controller = std::make_unique<MainViewController>(
            services(defaults, popover, config, randomBelow), [this](MainViewController& c) {
                view = new QWidget;
                auto* layout = new QVBoxLayout(view);
                MainViewController::Outlets outlets{new QLabel, new QLabel,      new QToolButton,
                                                    new QLabel, new QToolButton, new QLabel};
                for (QWidget* w : std::initializer_list<QWidget*>{
                         outlets.trackLabel, outlets.artistLabel, outlets.playPauseBtn,
                         outlets.palmoraLogo, outlets.settingsBtn, outlets.loadingLabel})
                    layout->addWidget(w);
                c.setOutlets(outlets);
                return view;
            });
    }

    MainViewController& c() { return *controller; }
    const MainViewController::Outlets& o() const { return controller->outlets(); }
    ManualTimer& pollTimer() { return timers.named("poll"); }
    ManualTimer& retryTimer() { return playbackTimers.named("retry"); }
    // Completes the oldest pending request; QVERIFY fails the calling test if none is pending.
    void answer(const QString& statusTitle) { QVERIFY(http.completeNext(statusWith(statusTitle))); }
    // Asks for the track, then answers every pending request with the same title, including any
    // left by earlier ticks, until none remain.
    void pollAndAnswer(const QString& statusTitle)
    {
        controller->getTrack();
        while (http.completeNext(statusWith(statusTitle))) {
        }
    }
};
