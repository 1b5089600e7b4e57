#pragma once

#include "player/MainViewController.h"

#include <QString>
#include <memory>
#include <vector>

// The player screen's layout and its controller's identifier in it.
inline constexpr char kMainLayout[] = "Main";
inline constexpr char kMainViewIdentifier[] = "mainView";

// A screen layout and the controllers it describes. "Main" holds the player screen under the
// identifier "mainView": a MainViewController whose view is a PalmoraPopover built from
// resources/Main.ui, with its outlets and button actions connected.
class Storyboard
{
  public:
    Storyboard(QString name, PlayerServices services);
    ~Storyboard();

    // A new controller for that identifier, owned by the storyboard with its view (so both live
    // as long as the storyboard); null when the layout has no such entry.
    MainViewController* instantiateController(const QString& identifier);

  private:
    const QString m_name;
    PlayerServices m_services;
    std::vector<std::unique_ptr<MainViewController>> m_controllers;
};

// Builds the "Main" layout's view for the controller: the view, its six outlets, its actions.
QWidget* loadMainView(MainViewController& controller);
