// MS's descriptor, defined in ms_descriptor.cpp: who the game is to
// the mini-game framework, the registry and the build
// (games/common/game_descriptor.h).
#pragma once

#include "games/common/game_descriptor.h"

namespace games::ms {
extern const SGameDescriptor kDescriptor;
}  // namespace games::ms
