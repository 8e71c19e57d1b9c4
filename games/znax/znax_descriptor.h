// Znax's descriptor, defined in znax_descriptor.cpp: who the game is to
// the mini-game framework, the registry and the build
// (games/common/game_descriptor.h).
#pragma once

#include "games/common/game_descriptor.h"

namespace games::znax {
extern const SGameDescriptor kDescriptor;
}  // namespace games::znax
