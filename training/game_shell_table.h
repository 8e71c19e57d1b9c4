// The table of game shells as the manager sees it: one row per game in the
// build, with the game's code (for "pregames") and the maker of its shell.
// The rows are made from the games' descriptors (games/game_shells.h), so the
// framework reaches a game only through this table.
#pragma once

#include <cstdint>
#include <span>

class CMiniGame_BaseWnd;

struct SGameShellEntry {
  uint32_t gameId;
  const char* code;  // "#GUES" ...
  CMiniGame_BaseWnd* (*makeShell)();
  // The games layout's section of the run's results lines and the key of the
  // shell's state in a saved run: a saved run's result is held to its panel
  // before the shell is made. Null: not known (no check).
  const char* resultsSection = nullptr;
  const char* stateKey = nullptr;
};

using GameShellTable = std::span<const SGameShellEntry>;
