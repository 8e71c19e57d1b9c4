// The check a restored run's tests end on: the results panel the player
// would see for the run record, worked out from the game's shipped results
// section (training/results_lines.h, the panel's own sums), adds up: its
// shown lines sum to its total and no line wrapped. The built games layout
// is read once per test binary.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "tests/games/game_fixtures.h"
#include "training/results_lines.h"
#include "training/run_result.h"

namespace tovali::test {

// A section of the built games layout (a results section, a game's prices).
inline const SIniSectionInfo* ShippedGamesSection(const char* name) {
  static std::string error;
  static const std::unique_ptr<CeIniParser> games = BuiltGamesLayout(&error);
  EXPECT_NE(games, nullptr) << error;
  return games != nullptr ? games->FindSection(name) : nullptr;
}

inline void ExpectPanelAddsUp(const char* results, const SRunResult& run, int32_t difficulty) {
  const SIniSectionInfo* section = ShippedGamesSection(results);
  ASSERT_NE(section, nullptr) << results;
  int64_t sum = 0;
  for (const SResultsLine& line : WorkOutResultsLines(*section, run, difficulty, 0)) {
    if (!line.shown) continue;
    EXPECT_FALSE(line.wrapped) << results << " line " << line.number;
    sum += line.value;
  }
  EXPECT_EQ(sum, ResultsTotal(run)) << results << ": the lines do not add up to the total";
}

}  // namespace tovali::test
