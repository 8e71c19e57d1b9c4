// The table of game shells of this build: one row per game that declared
// itself with tovali_add_game (games/CMakeLists.txt), sorted by game id. The
// program hands it to the mini-games manager.
#pragma once

#include "training/game_shell_table.h"

GameShellTable GetGameShellTable();
