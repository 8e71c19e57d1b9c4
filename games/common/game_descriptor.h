// A game as the rest of the program knows it: one descriptor per game
// folder, in <folder>/<folder>_descriptor.cpp, returned by
// games::<folder>::Descriptor(). games/CMakeLists.txt finds it by that name
// when the folder calls tovali_add_game(<folder>), builds the table of shells
// the mini-games manager is given from it, and reads the registry's "game"
// lines from its variant sections; so a new game touches no file outside its
// folder.
#pragma once

#include <cstdint>
#include <span>

class CMiniGame_BaseWnd;
struct SGameShellTraits;
struct SGameFrameTraits;

struct SGameDescriptor {
  // Its EGameID; games/CMakeLists.txt reads this line (a GID_ name of
  // training/minigame_info.h or a number) to keep the registry in id order.
  uint32_t gameId;
  const char* code;  // "#GUES": how "pregames" names the game
  // The layout sections of the easy, medium and hard variants, listed as the
  // registry's "game" lines; also read by games/CMakeLists.txt, so written
  // as three literals on one line.
  const char* variantSections[3];
  CMiniGame_BaseWnd* (*makeShell)();
  // The help, results and background sections, the game window's maker and
  // id, and what the shell does differently for this game.
  const SGameShellTraits* shell;
  // The game window's sections, ids and frame rules; null for a game window
  // that is not a CGameFrameWnd (CR, IV).
  const SGameFrameTraits* frame;
  // The names of the run's result slots: entry n is what a results layout
  // shows as @Pn.
  std::span<const char* const> resultSlots;
  // The keys of the game's tuning, as its window section names them.
  std::span<const char* const> tuningKeys;
};
