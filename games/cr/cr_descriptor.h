// CR's descriptor, defined in cr_descriptor.cpp: who the game is to
// the mini-game framework, the registry and the build
// (games/common/game_descriptor.h).
#pragma once

#include "games/common/game_descriptor.h"

namespace games::cr {
extern const SGameDescriptor kDescriptor;
}  // namespace games::cr
