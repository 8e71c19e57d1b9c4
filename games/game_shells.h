// The games of this build: the descriptor of every folder that declared itself
// with tovali_add_game (games/CMakeLists.txt), sorted by game id, and the
// table of shells made from them, which the program hands to the mini-games
// manager.
#pragma once

#include <span>

#include "games/common/game_descriptor.h"
#include "training/game_shell_table.h"

std::span<const SGameDescriptor* const> GetGameDescriptors();
GameShellTable GetGameShellTable();
