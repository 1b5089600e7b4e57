#pragma once

#include "player/MainViewController.h"

#include <memory>

// The player screen as resources/Main.ui lays it out: a MainViewController whose view, built when
// first needed, is a PalmoraPopover with its six outlets and its buttons' actions connected.
std::unique_ptr<MainViewController> instantiateMainViewController(PlayerServices services);
