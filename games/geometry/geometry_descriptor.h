// Geometry's descriptor, defined in geometry_descriptor.cpp: who the game is to
// the mini-game framework, the registry and the build
// (games/common/game_descriptor.h).
#pragma once

#include "games/common/game_descriptor.h"

namespace games::geometry {
extern const SGameDescriptor kDescriptor;
}  // namespace games::geometry
