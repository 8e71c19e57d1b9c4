// The games' tuning records: every key of a game's table reaches a field of
// its own, and a record read once keeps its values for the game's later
// windows until a key says otherwise.
#include <gtest/gtest.h>

#include <string>

#include "games/cc/cc_tuning.h"
#include "games/common/game_tuning.h"
#include "games/cr/cr_tuning.h"
#include "games/iv/iv_tuning.h"
#include "games/ms/ms_tuning.h"
#include "games/rb/rb_tuning.h"
#include "games/sudoku/sudoku_tuning.h"
#include "resources/ini_parser.h"

namespace {

// A section giving key i the value 1000 + i: a table with two keys on one
// field, or a field read from the wrong key, shows as a wrong value.
template <class Record, size_t N>
void ExpectEveryKeyHasAFieldOfItsOwn(const char* game, const STuningKey<Record> (&keys)[N]) {
  SCOPED_TRACE(game);
  CeIniParser parser;
  SIniSectionInfo* section = parser.GetSection(parser.AddSection(parser.NewFile(0, -1), "game_wnd", 256));
  ASSERT_NE(section, nullptr);
  for (size_t i = 0; i < N; ++i) section->SetInt(keys[i].key, static_cast<int32_t>(1000 + i));
  Record record{};
  LoadTuningKeys(section, keys, record);
  for (size_t i = 0; i < N; ++i) EXPECT_EQ(keys[i].In(record), static_cast<int32_t>(1000 + i)) << keys[i].key;
}

TEST(GameTuning, EveryKeyOfEveryGameReachesAFieldOfItsOwn) {
  ExpectEveryKeyHasAFieldOfItsOwn("CR", kCRTuningKeys);
  ExpectEveryKeyHasAFieldOfItsOwn("CC", kCCTuningKeys);
  ExpectEveryKeyHasAFieldOfItsOwn("IV", kIVTuningKeys);
  ExpectEveryKeyHasAFieldOfItsOwn("MS", kMSTuningKeys);
  ExpectEveryKeyHasAFieldOfItsOwn("RB", kRBTuningKeys);
  ExpectEveryKeyHasAFieldOfItsOwn("Sudoku", kSudokuTuningKeys);
}

TEST(GameTuning, AMissingKeyKeepsWhatTheRecordHoldsUntilAReset) {
  ResetGameTuning();
  CeIniParser parser;
  const int file = parser.NewFile(0, -1);
  SIniSectionInfo* first = parser.GetSection(parser.AddSection(file, "first", 64));
  SIniSectionInfo* second = parser.GetSection(parser.AddSection(file, "second", 64));
  first->SetInt("g_nCRMedLevelCost", 5);
  second->SetInt("g_nCREasyLevelCost", 7);

  SCRTuning& record = GameTuning<SCRTuning>();
  LoadTuningKeys(first, kCRTuningKeys, record);
  LoadTuningKeys(second, kCRTuningKeys, record);
  LoadTuningKeys(nullptr, kCRTuningKeys, record);
  EXPECT_EQ(record.levelCost[0], 7);
  EXPECT_EQ(record.levelCost[1], 5) << "the earlier window's value stays";
  EXPECT_EQ(record.levelCost[2], 1000) << "never given: the compiled-in default";
  EXPECT_EQ(GameTuning<SCRTuning>().levelCost[1], 5) << "one record for the whole process";

  GameTuning<SMSTuning>().bombs[2] = 3;
  ResetGameTuning();
  EXPECT_EQ(GameTuning<SCRTuning>().levelCost[1], 1000);
  EXPECT_EQ(GameTuning<SMSTuning>().bombs[2], 26) << "every record in use goes back";
}

}  // namespace
