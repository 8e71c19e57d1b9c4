// A game as the rest of the program knows it: one descriptor per game
// folder, games::<folder>::kDescriptor, defined in
// <folder>/<folder>_descriptor.cpp and declared in its own header,
// <folder>/<folder>_descriptor.h. games/CMakeLists.txt finds it by that name
// when the folder calls tovali_add_game(<folder>), lists it in the table of
// descriptors (the mini-games manager's table of shells is made from it) and
// reads the registry's "game" lines from its variant sections; so a new
// game's code touches no file outside its folder.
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
  // The names of the run's result slots, in the order of the run record's
  // counters: entry k names param[k], which a results layout shows as
  // @P<k+1>.
  std::span<const char* const> resultSlots;
  // The keys of the game's tuning, as its layout names them.
  std::span<const char* const> tuningKeys;
};
