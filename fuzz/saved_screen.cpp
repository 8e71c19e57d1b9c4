// Fuzz target: the screen a player's profile reopens ("save_menu_manager":
// the menu id and its parameter), alone or, past a line "--", beside a
// saved run of the games manager. The whole program restores them; a screen
// no player can leave is refused, and a screen must be on show whatever the
// profile held (fuzz/saved_profile.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/game_sections.h"
#include "fuzz/saved_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const tovali::fuzz::SplitInput input = tovali::fuzz::SplitAtDashes(data, size);
  tovali::fuzz::RunSavedProfile({{"save_menu_manager", input.level}, {"save_mg_manager", input.saved}});
  return 0;
}
