// What the online folder installs into the layers below it: the profile,
// diploma and high-score screens in the menu factory, the profile, options,
// awards and publish panels of the trainer's box, the main window's web
// clients, its progress windows and the login editor. The program's
// composition root calls it once after the training parts; tests call it
// when they need them.
#pragma once

#include <cstdint>

class CTrainerPanel;

void RegisterOnlineParts();
// The panel object of a kind this folder owns (-2, -3, -5, -7, -8), not yet
// created; null for any other kind.
CTrainerPanel* MakeOnlinePanel(int32_t kind);
