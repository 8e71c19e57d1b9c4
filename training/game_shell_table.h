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
};

using GameShellTable = std::span<const SGameShellEntry>;
