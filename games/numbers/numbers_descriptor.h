// Numbers' descriptor, defined in numbers_descriptor.cpp: who the game is to
// the mini-game framework, the registry and the build
// (games/common/game_descriptor.h).
#pragma once

#include "games/common/game_descriptor.h"

namespace games::numbers {
extern const SGameDescriptor kDescriptor;
}  // namespace games::numbers
