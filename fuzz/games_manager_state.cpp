// Fuzz target: the games manager's own keys of a saved run
// ("save_mg_manager": the variant, the run's flags, the pass count, the
// result so far, whether it was recorded, the level-up counter; the game's
// own keys too), in a profile that reopens the daily training screen. The
// whole program restores the run; a run no game reaches is refused whole,
// and a screen must be on show whatever the profile held
// (fuzz/saved_profile.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/saved_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  tovali::fuzz::RunSavedProfile(
      {{"save_menu_manager", "m_dwCurActiveMenuID = 20150\nm_dwCurActiveMenuParam = 0\n"},
       {"save_mg_manager", std::string_view(reinterpret_cast<const char*>(data), size)}});
  return 0;
}
