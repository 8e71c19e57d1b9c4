// IV's descriptor, defined in iv_descriptor.cpp: who the game is to
// the mini-game framework, the registry and the build
// (games/common/game_descriptor.h).
#pragma once

#include "games/common/game_descriptor.h"

namespace games::iv {
extern const SGameDescriptor kDescriptor;
}  // namespace games::iv
