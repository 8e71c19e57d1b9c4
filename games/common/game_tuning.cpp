// Games' tuning records: see game_tuning.h.
#include "games/common/game_tuning.h"

#include <vector>

#include "resources/ini_parser.h"

namespace {

// A function-local static exists before any record registers, whatever order static records are
// initialised in.
std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;
  return resets;
}

}  // namespace

int32_t ReadTuningValue(const SIniSectionInfo& section, const char* key, int32_t current) {
  return section.GetInt(key, current);
}

void AddGameTuningReset(void (*reset)()) { Resets().push_back(reset); }

void ResetGameTuning() {
  // Resets run in the order the records were first used.
  for (void (*reset)() : Resets()) reset();
}
