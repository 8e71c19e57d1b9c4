// AntHead's board model: feature filter, generation to quotas, bags,
// placement, picks, the cursor's walk and the saved board.
#include "games/anthead/anthead_field_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/result_codes.h"
#include "tests/games/section_fixture.h"
#include "tests/games/test_random.h"

using tovali::test::EmptySection;
using tovali::test::SectionFromText;
using tovali::test::TestRandom;

namespace {

// Counts in the order antennas, shapes, colours, textures. Colours differ from the others at 4, so
// a mixed-up category shows in the results.
constexpr SAntHeadCounts kCounts{6, 6, 4, 5};
// The arrows as MoveCursor takes them.
constexpr efcPoint kUp{0, -1};
// y grows downwards, so "down" is +1.
constexpr efcPoint kDown{0, 1};
constexpr efcPoint kLeft{-1, 0};
constexpr efcPoint kRight{1, 0};

// The default field is 440 x 560 with antennas of 36 at pixel size 1. random is declared before
// model, so it is constructed first and its source is ready when the model takes it.
struct Board {
  explicit Board(uint32_t seed = 1, int32_t width = 440, int32_t height = 560, int32_t s = 36, int32_t pixel = 1)
      : random(seed), model(random.Source()) {
    EXPECT_EQ(model.SetCounts(kCounts), 0);
    EXPECT_EQ(model.SetGeometry(width, height, s, pixel), 0);
  }
  TestRandom random;
  CAntHead_FieldModel model;
};

// The feature word is computed from the parts, so a creature made here is consistent, as a saved
// board must be. Only as many antenna slots are written as values given, so callers pass four.
SAntHeadItem Creature(std::vector<int32_t> antennas, int32_t shape, int32_t colour, int32_t texture) {
  SAntHeadItem item;
  std::copy(antennas.begin(), antennas.end(), item.antennas);
  item.shape = shape;
  item.colour = colour;
  item.texture = texture;
  item.features = AntHeadFeatureWord(item);
  return item;
}

// A saved board as text: keys in order, a value of "-" drops the key.
struct SavedBoard {
  std::vector<std::pair<std::string, std::string>> keys;

  // An existing key is changed in place, so a damaged copy keeps the valid board's key order and
  // changes only the values a case names.
  void Set(const std::string& key, const std::string& value) {
    for (auto& [k, v] : keys) {
      if (k == key) {
        v = value;
        return;
      }
    }
    keys.emplace_back(key, value);
  }
  std::string Text() const {
    std::string text = "[save]\n";
    for (const auto& [k, v] : keys) {
      if (v != "-") text += k + " = " + v + "\n";
    }
    return text;
  }
};

// Eight numbers: four antennas, shape, colour, texture and the feature word. The word is cast to
// int32_t, so a word with bit 31 set is written as a negative number.
std::string ItemValue(const SAntHeadItem& item) {
  std::string text;
  for (int32_t a : item.antennas) text += std::to_string(a) + " ";
  return text + std::to_string(item.shape) + " " + std::to_string(item.colour) + " " + std::to_string(item.texture) +
         " " + std::to_string(static_cast<int32_t>(item.features));
}

// Creatures of one look (antenna kind 0, first shape, colour and texture) at
// the given places, with no filter: enough for picks and the cursor. The
// first board of a level of the default record (5 boards) at the model's
// own difficulty, easy.
SavedBoard PlainBoard(const std::vector<efcPoint>& places, bool grid) {
  SavedBoard board;
  board.Set("m_nDifficulty", "0");
  board.Set("m_nFieldsLeft", "4");
  board.Set("m_dwFeaturesFilter", "0");
  board.Set("m_bUseMashKeySelectMode", grid ? "1" : "0");
  board.Set("ItemsCount", std::to_string(places.size()));
  for (size_t i = 0; i < places.size(); ++i) {
    std::string key = "item" + std::to_string(i + 1);
    // Every creature is identical; with filter 0 none is told apart, which is enough for the pick
    // and cursor tests.
    board.Set(key, ItemValue(Creature({0, 0, 0, 0}, 0, 0, 0)));
    board.Set(key + "_xy", std::to_string(places[i].x) + " " + std::to_string(places[i].y));
  }
  return board;
}

// On a failed load the ASSERT ends only this helper, not the calling test, and the model's problem
// text is printed.
void Load(CAntHead_FieldModel& model, const SavedBoard& board) {
  CeIniParser store;
  const char* problem = nullptr;
  ASSERT_EQ(model.LoadState(SectionFromText(store, board.Text(), "save"), &problem), 1) << (problem ? problem : "");
}

// Item 0 is the target. True only if the target matches the filter and no other creature does.
bool OnlyTargetHasFeatures(const CAntHead_FieldModel& model) {
  const uint32_t filter = model.m_dwFeaturesFilter;
  if (!AntHeadHasFeatures(model.Item(0).features, filter)) return false;
  for (int32_t i = 1; i < model.ItemCount(); ++i) {
    if (AntHeadHasFeatures(model.Item(i).features, filter)) return false;
  }
  return true;
}

}  // namespace

// The layout follows from these words. Bits 16 and up hold one bit per antenna kind present, then
// shape + 1 at bit 8, colour + 1 at bit 4 and texture + 1 at bit 0. For antennas {1, 3, 3, 0},
// kinds 0, 1 and 3 give 0b1011; shape 2 gives 3, colour 4 gives 5 and texture 0 gives 1. Kind 15
// and values of 14 fill the top bit and each 4-bit field.
TEST(AntHeadFeatures, WordPacksAntennaSetAndValuesPlusOne) {
  EXPECT_EQ(AntHeadFeatureWord(Creature({1, 3, 3, 0}, 2, 4, 0)), (0b1011u << 16) | 3u << 8 | 5u << 4 | 1u);
  EXPECT_EQ(AntHeadFeatureWord(Creature({15, 15, 15, 15}, 14, 14, 14)), (1u << 31) | 15u << 8 | 15u << 4 | 15u);
}

TEST(AntHeadFeatures, FilterFollowsDigitsAndCategoriesShown) {
  // antenna set {0, 1, 3}, shape value 3, colour value 5, texture value 1.
  const SAntHeadItem target = Creature({1, 3, 3, 0}, 2, 4, 0);
  // kAll keeps one antenna kind, 3, the third of the set {0, 1, 3}, chosen by the scripted draw of
  // 2, plus the shape, colour and texture values.
  const uint32_t kAll = (1u << 3) << 16 | 3u << 8 | 5u << 4 | 1u;
  struct Case {
    const char* what;
    int32_t digits;
    int32_t shown;
    std::vector<int32_t> draws;
    uint32_t filter;
  } cases[] = {
      {"0 means 1234; the antenna draw keeps set bit 3 of 0, 1, 3", 0, 4, {2}, kAll},
      {"1234 shows all four", 1234, 4, {2}, kAll},
      {"12 shows only antenna and shape", 12, 4, {0}, (1u << 0) << 16 | 3u << 8},
      {"digits 5-9 and 0 select nothing", 9065, 4, {}, 0},
      {"9034: colour and texture", 9034, 4, {}, 5u << 4 | 1u},
      {"a repeated digit is one category", 1144, 2, {1}, (1u << 1) << 16 | 1u},
      {"one shown: draws drop shape, miss it, drop colour, drop antenna", 1234, 1, {1, 1, 2, 0}, 1u},
      {"none shown", 1234, 0, {0, 1, 2, 3}, 0},
      {"a negative count shows none and ends", 1234, -5, {0, 1, 2, 3}, 0},
  };
  // Each case uses a fresh model and queues exactly its scripted draws. Checking Draws() against
  // the script length fails on both extra and missing draws. Digits 1 to 4 select antenna, shape,
  // colour and texture, as the 12 and 9034 cases show.
  for (const Case& c : cases) {
    TestRandom random;
    CAntHead_FieldModel model(random.Source());
    ASSERT_EQ(model.SetCounts(kCounts), 0);
    for (int32_t draw : c.draws) random.Script({draw});
    EXPECT_EQ(model.MakeFeatureFilter(target, c.digits, c.shown), c.filter) << c.what;
    EXPECT_EQ(random.Draws(), static_cast<int64_t>(c.draws.size())) << c.what;
  }
}

TEST(AntHeadFeatures, FilterStillShrinksWhenDrawsKeepMissing) {
  TestRandom random;
  CAntHead_FieldModel model(random.Source());
  ASSERT_EQ(model.SetCounts(kCounts), 0);
  // Digits 4: only the texture is selected; a hundred draws of the antenna
  // category miss it, and the first shown category goes all the same.
  for (int i = 0; i < 100; ++i) random.Script({0});
  EXPECT_EQ(model.MakeFeatureFilter(Creature({0, 0, 0, 0}, 0, 0, 0), 4, 0), 0u);
}

// With every count 1, each candidate equals the target, so no distractor can differ. GenerateItem
// gives up after 100 passes of 7 draws each (four antennas, shape, colour, texture) and returns 0.
TEST(AntHeadGeneration, DistractorThatCannotDifferIsDroppedAfterHundredPasses) {
  TestRandom random;
  CAntHead_FieldModel model(random.Source());
  ASSERT_EQ(model.SetCounts({1, 1, 1, 1}), 0);
  ASSERT_EQ(model.SetGeometry(440, 560, 36, 1), 0);
  SAntHeadItem item;
  const uint32_t every = AntHeadFeatureWord(Creature({0, 0, 0, 0}, 0, 0, 0));
  EXPECT_EQ(model.GenerateItem(item, every, false), 0);
  EXPECT_EQ(random.Draws(), 100 * 7);
  // On a board every distractor is then dropped and no quota can be met:
  // all 500 attempts fail and the last board, the target alone, stands.
  model.GenerateField();
  EXPECT_EQ(model.m_nLastAttempts, 500);
  EXPECT_EQ(model.ItemCount(), 1);
}

TEST(AntHeadGeneration, EachDrawIsTheSourcesNumberModuloItsRange) {
  // A creature's values are the remainders of the source's numbers by the
  // counts (6, 6, 4, 5), taken without a division: over the source's whole
  // range and past it, and with a negative number's sign.
  struct Case {
    const char* what;
    int32_t numbers[7];  // four antennas, shape, colour, texture
  };
  const Case cases[] = {
      {"the ends of the source's range", {0, 32767, 32766, 1, 6, 5, 4}},
      {"past the source's range", {INT32_MAX, 65536, 1 << 30, INT32_MAX - 1, 123456789, INT32_MAX, 1000000007}},
      {"negative numbers", {-1, -6, -7, INT32_MIN, -32767, -5, -4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board board;
    // Seven numbers are scripted in draw order: antennas 0 to 3, then shape, colour and texture.
    for (int32_t number : c.numbers) board.random.Script({number});
    SAntHeadItem item;
    ASSERT_EQ(board.model.GenerateItem(item, 0, false), 1);
    // The expected values use C++ %, whose result takes the dividend's sign. For example, −7 % 6 =
    // −1, and INT32_MIN % 6 = −2 since 2147483648 = 6 · 357913941 + 2.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(item.antennas[k], c.numbers[k] % kCounts.antennas) << "antenna " << k;
    EXPECT_EQ(item.shape, c.numbers[4] % kCounts.shapes);
    EXPECT_EQ(item.colour, c.numbers[5] % kCounts.colours);
    EXPECT_EQ(item.texture, c.numbers[6] % kCounts.textures);
  }
}

// m_GenVar[2] sets the creatures per board, as ItemCount checks elsewhere confirm. Forty seeds of
// five boards each, at 16 creatures, test the filter rule on many boards.
TEST(AntHeadGeneration, NoDistractorHasEveryShownFeature) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    Board board(seed);
    board.model.m_GenVar[2] = 16;
    for (int b = 0; b < 5; ++b) {
      board.model.GenerateField();
      ASSERT_TRUE(OnlyTargetHasFeatures(board.model)) << "seed " << seed;
    }
  }
}

// When no board meets the quota, the 500th board is kept; it still holds the target and obeys the
// filter rule.
TEST(AntHeadGeneration, ImpossibleQuotaUsesTheFiveHundredthBoard) {
  Board board;
  const int32_t quotas[4] = {10, 0, 0, 0};  // more than the 9 distractors
  std::copy(quotas, quotas + 4, board.model.m_QaGenVar);
  board.model.GenerateField();
  EXPECT_EQ(board.model.m_nLastAttempts, 500);
  EXPECT_GE(board.model.ItemCount(), 1);
  EXPECT_TRUE(OnlyTargetHasFeatures(board.model));
}

TEST(AntHeadGeneration, CategoriesNotShownNeverBlockAcceptance) {
  Board board;
  // Only the shape is shown; the other counters start at 1000, so quotas of
  // 999 on them are met by the first attempt.
  const int32_t gen[4] = {2, 4, 10, 5};
  const int32_t quotas[4] = {999, 0, 999, 999};
  std::copy(gen, gen + 4, board.model.m_GenVar);
  std::copy(quotas, quotas + 4, board.model.m_QaGenVar);
  board.model.GenerateField();
  EXPECT_EQ(board.model.m_nLastAttempts, 1);
  // Only the shape field, bits 8 to 11, may be set, because digit 2 selects only the shape.
  EXPECT_EQ(board.model.m_dwFeaturesFilter & ~0xF00u, 0u);
}

namespace {

// The boards of one seed folded into one number, board after board: the
// filter, the attempts, the grid flag and every creature (its features and
// place), so that any change of a board or of the draws behind it shows.
uint64_t BoardsDigest(CAntHead_FieldModel& model, int32_t boards) {
  // FNV-1a 64-bit: the standard offset basis, and each byte is mixed in with the standard prime.
  uint64_t digest = 14695981039346656037ull;
  // All eight bytes of each value are folded, low byte first. Negative values are sign-extended,
  // so −1 folds as eight 0xFF bytes.
  auto fold = [&digest](int64_t value) {
    for (int shift = 0; shift < 64; shift += 8) {
      digest ^= static_cast<uint64_t>(value >> shift) & 0xFF;
      digest *= 1099511628211ull;
    }
  };
  for (int32_t b = 0; b < boards; ++b) {
    model.GenerateField();
    fold(model.m_dwFeaturesFilter);
    fold(model.m_nLastAttempts);
    fold(model.m_bUseMashKeySelectMode ? 1 : 0);
    fold(model.ItemCount());
    for (int32_t i = 0; i < model.ItemCount(); ++i) {
      const SAntHeadItem& item = model.Item(i);
      for (int32_t antenna : item.antennas) fold(antenna);
      // The feature word is cast to int32_t before widening, so a word with bit 31 set folds as a
      // negative number.
      for (int64_t value : {item.shape, item.colour, item.texture,
                            static_cast<int32_t>(item.features), item.x, item.y}) {
        fold(value);
      }
    }
  }
  return digest;
}

}  // namespace

TEST(AntHeadGeneration, SameSeedMakesTheSameBoardsAsBefore) {
  // Recorded from the generator as it was first written. A seeded run and a
  // test's board are replayed from the same draws, so a faster generator
  // must draw as many numbers in the same order and make the same boards.
  // The shipped counts and field: 6 antenna kinds, shapes and colours, 5
  // textures, 444 x 548 pixels, antennas of 34.
  constexpr SAntHeadCounts kShippedCounts{6, 6, 6, 5};
  struct Case {
    const char* what;
    uint32_t seed;
    int32_t gen[4];
    int32_t quotas[4];
    int32_t width, height, antennaSize;
    int64_t draws;
    uint64_t digest;
  };
  const Case cases[] = {
      {"the hardest shipped record, a whole level", 1, {1234, 4, 16, 8}, {3, 3, 3, 3}, 444, 548, 34,
       4520, 0x47eb36b9650faca2ull},
      {"the hardest shipped record, another seed", 2, {1234, 4, 16, 8}, {3, 3, 3, 3}, 444, 548, 34,
       7335, 0x13b3dbb35594889bull},
      {"the hardest shipped record, a third seed", 3, {1234, 4, 16, 8}, {3, 3, 3, 3}, 444, 548, 34,
       8845, 0xa42a689861d81403ull},
      {"the easy record: two categories drawn out of four", 1, {1234, 2, 8, 5}, {1, 1, 1, 1}, 444, 548, 34,
       877, 0x0d07fae796635354ull},
      {"the medium record", 4, {1234, 3, 12, 6}, {2, 2, 2, 2}, 444, 548, 34,
       1596, 0xae9062584d263b43ull},
      {"a field too small: the grid", 5, {1234, 4, 30, 1}, {0, 0, 0, 0}, 200, 200, 20,
       213213, 0xa91f86ead559122cull},
      {"quotas never met: the last attempt", 6, {1234, 4, 16, 1}, {16, 0, 0, 0}, 444, 548, 34,
       57851, 0x1c5113f6b53579a8ull},
  };
  // m_GenVar[3] is the boards per level, so BoardsDigest plays one whole level. Draw count and
  // digest are checked separately: changing only the number of draws, or only the boards, fails.
  for (const Case& c : cases) {
    TestRandom random(c.seed);
    CAntHead_FieldModel model(random.Source());
    ASSERT_EQ(model.SetCounts(kShippedCounts), 0);
    ASSERT_EQ(model.SetGeometry(c.width, c.height, c.antennaSize, 2), 0);
    std::copy(c.gen, c.gen + 4, model.m_GenVar);
    std::copy(c.quotas, c.quotas + 4, model.m_QaGenVar);
    const uint64_t digest = BoardsDigest(model, c.gen[3]);
    EXPECT_EQ(random.Draws(), c.draws) << c.what;
    EXPECT_EQ(digest, c.digest) << c.what;
  }
}

// Sixty boards split into whole rounds of 6 shapes, 4 colours and 5 textures. Each aligned round,
// for example shapes of boards 0 to 5, must hold every value exactly once.
TEST(AntHeadGeneration, TargetValuesCycleThroughEveryValueBeforeRepeating) {
  Board board(7);
  const int32_t boards = 60;  // a multiple of 6, 4 and 5
  std::vector<int32_t> shapes, colours, textures;
  for (int b = 0; b < boards; ++b) {
    board.model.GenerateField();
    shapes.push_back(board.model.Item(0).shape);
    colours.push_back(board.model.Item(0).colour);
    textures.push_back(board.model.Item(0).texture);
  }
  // Rounds are taken from board 0 in steps of count. A round with a repeated value has fewer
  // distinct entries than count.
  auto cycles = [](const std::vector<int32_t>& values, int32_t count) {
    for (size_t start = 0; start + count <= values.size(); start += count) {
      std::set<int32_t> round(values.begin() + start, values.begin() + start + count);
      if (static_cast<int32_t>(round.size()) != count) return false;
    }
    return true;
  };
  EXPECT_TRUE(cycles(shapes, kCounts.shapes));
  EXPECT_TRUE(cycles(colours, kCounts.colours));
  EXPECT_TRUE(cycles(textures, kCounts.textures));
}

// Each centre is at least s from every edge (36 ≤ x < 404, 36 ≤ y < 524). Each pair is at least
// 2(s + 1) = 74 apart, compared as squares (5476) to avoid a square root.
TEST(AntHeadPlacement, FreeBoardKeepsTwiceTheSpacingInsideTheField) {
  Board board(3, 440, 560, 36);
  board.model.GenerateField();
  ASSERT_FALSE(board.model.m_bUseMashKeySelectMode);
  const int32_t step = 2 * (36 + 1);
  for (int32_t i = 0; i < board.model.ItemCount(); ++i) {
    const SAntHeadItem& a = board.model.Item(i);
    EXPECT_TRUE(a.x >= 36 && a.x < 440 - 36 && a.y >= 36 && a.y < 560 - 36);
    for (int32_t j = 0; j < i; ++j) {
      const SAntHeadItem& b = board.model.Item(j);
      EXPECT_GE(DistanceSq({a.x, a.y}, {b.x, b.y}), step * step);
    }
  }
}

TEST(AntHeadPlacement, CrowdedBoardStandsOnACentredGridWithTheTargetFirst) {
  // s 20: step 42, columns and rows at 20, 62, 104, 146, so 16 cells for 30
  // creatures; on 166 x 166 the last ones lie exactly at the field's edge
  // less s, where the grid still has room.
  for (int32_t side : {200, 166}) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
      Board board(seed, side, side, 20);
      const int32_t gen[4] = {1234, 4, 30, 5};
      const int32_t quotas[4] = {0, 0, 0, 0};
      std::copy(gen, gen + 4, board.model.m_GenVar);
      std::copy(quotas, quotas + 4, board.model.m_QaGenVar);
      board.model.GenerateField();
      ASSERT_TRUE(board.model.m_bUseMashKeySelectMode);
      // Thirty creatures are asked for, but the grid has only 16 cells, so the board holds 16.
      ASSERT_EQ(board.model.ItemCount(), 16) << "field " << side << " seed " << seed;
      EXPECT_TRUE(OnlyTargetHasFeatures(board.model)) << "seed " << seed;
      std::set<std::pair<int32_t, int32_t>> cells;
      int32_t minX = 1000, maxX = 0, minY = 1000, maxY = 0;
      for (int32_t i = 0; i < 16; ++i) {
        const SAntHeadItem& item = board.model.Item(i);
        cells.insert({item.x, item.y});
        minX = std::min(minX, item.x), maxX = std::max(maxX, item.x);
        minY = std::min(minY, item.y), maxY = std::max(maxY, item.y);
      }
      for (int32_t i = 0; i < 16; ++i) {
        EXPECT_EQ((board.model.Item(i).x - minX) % 42, 0);
        EXPECT_EQ((board.model.Item(i).y - minY) % 42, 0);
      }
      EXPECT_EQ(cells.size(), 16u) << "one creature per cell";
      // The grid is centred. On 166 its columns run 20 to 146 (sum 166). On 200 the spare 34
      // pixels split evenly, giving 37 to 163 (sum 200).
      EXPECT_EQ(minX + maxX, side);
      EXPECT_EQ(minY + maxY, side);
    }
  }
}

// Zero counts are refused. So are 17 antenna kinds, beyond the 16 bits of the antenna set, and 16
// shapes, since shape + 1 must fit its 4-bit field. Width and height must exceed 2s: 72 for s 36
// is refused and 73 is accepted. If either setter failed, InitLevel returns CE_E_LAYOUT.
TEST(AntHeadLayout, RefusesCountsAndFieldsTheBoardCannotUse) {
  struct Case {
    const char* what;
    SAntHeadCounts counts;
    int32_t width, height, s;
    bool countsOk, geometryOk;
  } cases[] = {
      {"the shipped kind", {6, 6, 6, 5}, 440, 560, 36, true, true},
      {"no antenna picture", {0, 6, 6, 5}, 440, 560, 36, false, true},
      {"no colours", {6, 6, 0, 5}, 440, 560, 36, false, true},
      {"17 antenna kinds", {17, 6, 6, 5}, 440, 560, 36, false, true},
      {"16 shapes", {6, 16, 6, 5}, 440, 560, 36, false, true},
      {"width just 2s", {6, 6, 6, 5}, 72, 560, 36, true, false},
      {"height below 2s", {6, 6, 6, 5}, 440, 50, 36, true, false},
      {"one pixel to spare", {6, 6, 6, 5}, 73, 73, 36, true, true},
  };
  for (const Case& c : cases) {
    TestRandom random;
    CAntHead_FieldModel model(random.Source());
    EXPECT_EQ(model.SetCounts(c.counts) == 0, c.countsOk) << c.what;
    EXPECT_EQ(model.SetGeometry(c.width, c.height, c.s, 2) == 0, c.geometryOk) << c.what;
    if (c.countsOk && c.geometryOk) {
      EXPECT_EQ(model.InitLevel(1), 0) << c.what;
      EXPECT_GE(model.ItemCount(), 1) << c.what;
    } else {
      EXPECT_EQ(model.InitLevel(1), CE_E_LAYOUT) << c.what << ": no board without layout";
    }
  }
}

TEST(AntHeadLayout, LevelRecordsByDifficultyAndRun) {
  CeIniParser layouts;
  const SIniSectionInfo* section = SectionFromText(layouts,
                                                   "[ant_head_game_field]\n"
                                                   "easy_gen_var = 1234 2 8 5\n"
                                                   "med_gen_var = 1234 3 12 6\n"
                                                   "bm_med_gen_var = 1234 3 9 4\n"
                                                   "med_qa_gen_var = 2 1 2 1\n",
                                                   "ant_head_game_field");
  ASSERT_NE(section, nullptr);
  Board board;
  board.model.SetLevelSource(section, false);
  // Level 1 reads the med_ records. The med_ record sets 6 boards, and one is made at once,
  // leaving 5.
  ASSERT_EQ(board.model.InitLevel(1), 0);
  EXPECT_EQ(std::vector<int32_t>(board.model.m_GenVar, board.model.m_GenVar + 4), (std::vector<int32_t>{1234, 3, 12, 6}));
  EXPECT_EQ(std::vector<int32_t>(board.model.m_QaGenVar, board.model.m_QaGenVar + 4), (std::vector<int32_t>{2, 1, 2, 1}));
  EXPECT_EQ(board.model.m_nFieldsLeft, 5) << "the first board is already out";
  board.model.SetLevelSource(section, true);
  ASSERT_EQ(board.model.InitLevel(1), 0);
  EXPECT_EQ(board.model.m_GenVar[2], 9) << "assessment runs read the bm_ record";
  // Level 2 finds no hard_ or bm_hard_ record, so the bm_med values remain.
  ASSERT_EQ(board.model.InitLevel(2), 0);
  EXPECT_EQ(board.model.m_GenVar[2], 9) << "missing hard records leave the last ones";

  const char* problem = nullptr;
  // Records with 0 or 65 creatures, or 0 boards, are refused, and the problem names the offending
  // key.
  for (const char* record : {"1234 4 0 5", "1234 4 65 5", "1234 4 10 0"}) {
    CeIniParser bad;
    const SIniSectionInfo* broken = SectionFromText(bad, std::string("[f]\nbm_hard_gen_var = ") + record + "\n", "f");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(CAntHead_FieldModel::ValidateLevelRecords(broken, &problem), CE_E_LAYOUT) << record;
    EXPECT_STREQ(problem, "bm_hard_gen_var");
  }
  EXPECT_EQ(CAntHead_FieldModel::ValidateLevelRecords(section, &problem), 0);
}

// Each record plays 50 boards on the shipped field. Every board must hold exactly gen[2]
// creatures, and even the worst needs under 100 of the 500 attempts.
TEST(AntHeadLayout, ProposedLevelRecordsFindBoardsWellWithinTheAttempts) {
  // The level data planned for the shipped layout, on its field size.
  struct Record {
    int32_t gen[4];
    int32_t quotas[4];
  } records[] = {
      {{1234, 2, 8, 5}, {1, 1, 1, 1}}, {{1234, 3, 12, 6}, {2, 2, 2, 2}}, {{1234, 4, 16, 8}, {3, 3, 3, 3}}};
  for (const Record& record : records) {
    Board board(11, 440, 560, 36);
    std::copy(record.gen, record.gen + 4, board.model.m_GenVar);
    std::copy(record.quotas, record.quotas + 4, board.model.m_QaGenVar);
    int32_t worst = 0;
    for (int b = 0; b < 50; ++b) {
      board.model.GenerateField();
      worst = std::max(worst, board.model.m_nLastAttempts);
      EXPECT_EQ(board.model.ItemCount(), record.gen[2]);
    }
    EXPECT_LT(worst, 100) << "creatures per board " << record.gen[2];
  }
}

TEST(AntHeadPicks, WrongCountsRightBringsNextBoardAndLastEndsPlay) {
  Board board;
  // Two boards per level; InitLevel(−1) makes the first.
  board.model.m_GenVar[3] = 2;
  ASSERT_EQ(board.model.InitLevel(-1), 0);
  const SAntHeadItem first = board.model.Item(0);
  EXPECT_EQ(board.model.SelectItem(1), EAntHeadPick::kWrong);
  EXPECT_EQ(board.model.m_nMovesWrong, 1);
  EXPECT_EQ(board.model.Item(0).features, first.features) << "a wrong pick keeps the board";
  // Indices outside 0 to ItemCount − 1 pick nothing and are not counted as wrong.
  EXPECT_EQ(board.model.SelectItem(board.model.ItemCount()), EAntHeadPick::kNone);
  EXPECT_EQ(board.model.SelectItem(-1), EAntHeadPick::kNone);
  EXPECT_EQ(board.model.m_nMovesWrong, 1);

  // The repaint flag is cleared first, so the true read after the right pick comes from the new
  // board.
  board.model.TakeRepaint();
  EXPECT_EQ(board.model.SelectItem(0), EAntHeadPick::kRightNextBoard);
  EXPECT_TRUE(board.model.TakeRepaint());
  const SAntHeadItem second = board.model.Item(0);
  EXPECT_TRUE(board.model.IsLevelOver()) << "the second board is the last";
  EXPECT_EQ(board.model.SelectItem(0), EAntHeadPick::kRightLastBoard);
  EXPECT_FALSE(board.model.TakeRepaint()) << "no board is made after the last right pick";
  EXPECT_EQ(board.model.Item(0).x, second.x);
  EXPECT_EQ(board.model.m_nMovesRight, 2) << "boards seen equal boards per level";
  EXPECT_TRUE(board.model.IsLevelOver());
}

// Reach is strictly below 10. The pen at (106, 100) is 6 from the target and only 2 from creature
// 1, yet the target wins. (300, 309) is 9 from creature 2 and picks it, while (300, 310) is
// exactly 10 and picks nothing.
TEST(AntHeadPicks, PenPicksTheTargetFirstWithinReach) {
  Board board(1, 400, 400, 10);
  Load(board.model, PlainBoard({{100, 100}, {104, 100}, {300, 300}}, false));
  struct Case {
    const char* what;
    efcPoint pen;
    int32_t picked;
  } cases[] = {
      {"within reach of both: the target", {106, 100}, 0},
      {"only the distractor", {300, 309}, 2},
      {"exactly at the reach is out", {300, 310}, -1},
      {"far from all", {200, 250}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(board.model.ItemAt(c.pen, 10), c.picked) << c.what;
}

TEST(AntHeadCursor, FreeBoardArrowsGoToTheNearestCreatureTheyPointAt) {
  // A 400 x 400 field; y grows downwards. Ties are set up against index
  // order, so a rule falling back on it would pick the other creature.
  struct Case {
    const char* what;
    std::vector<efcPoint> places;
    int32_t from;
    efcPoint arrow;
    int32_t next;
  } cases[] = {
      {"right: the nearest on the right, not the lower one", {{200, 200}, {300, 200}, {150, 260}}, 0, kRight, 1},
      {"left: the nearest on the left, not the higher one", {{200, 200}, {100, 205}, {250, 150}}, 0, kLeft, 1},
      {"up: the one above, not the one barely higher far to the side", {{200, 200}, {390, 190}, {210, 100}}, 0, kUp, 2},
      {"down: within 45 degrees before a nearer one off to the side", {{200, 200}, {260, 220}, {210, 300}}, 0, kDown, 2},
      {"right: none within 45 degrees, the nearest on the right", {{200, 200}, {220, 100}, {230, 350}}, 0, kRight, 1},
      {"equally far: the one nearer the arrow's line", {{200, 200}, {240, 230}, {250, 200}}, 0, kRight, 2},
      {"equally far and off the line: the higher", {{200, 200}, {300, 250}, {300, 150}}, 0, kRight, 2},
      {"equally far and equally high: the left one", {{200, 200}, {250, 100}, {150, 100}}, 0, kUp, 2},
      {"right from the rightmost wraps to the left, near its row", {{380, 200}, {20, 380}, {60, 210}}, 0, kRight, 2},
      {"down from the lowest wraps to the top", {{200, 380}, {100, 200}, {220, 20}}, 0, kDown, 2},
      {"right on a column: nothing either side, the cursor stays", {{200, 200}, {200, 100}, {200, 300}}, 0, kRight, 0},
      {"down to a creature beyond the first press's reach", {{20, 20}, {380, 380}}, 0, kDown, 1},
      {"a cursor past the last creature starts again at the centre", {{20, 20}, {190, 210}, {380, 380}}, 5, kRight, 1},
  };
  // The centre passed is the field's middle, (200, 200). In the "down" case, (260, 220) is 63 away
  // but more than 45 degrees off, so (210, 300), about 100 away, is chosen.
  for (const Case& c : cases) {
    Board board(1, 400, 400, 10);
    Load(board.model, PlainBoard(c.places, false));
    board.model.m_nCursor = c.from;
    EXPECT_EQ(board.model.MoveCursor(c.arrow.x, c.arrow.y, {200, 200}), 1) << c.what;
    EXPECT_EQ(board.model.m_nCursor, c.next) << c.what;
  }
}

// Two rows of three, with the centre (150, 125) equally far from (150, 100) and (150, 150). The
// first press takes index 1. Right from the rightmost wraps to the left end of its row (0). Down
// from the bottom row wraps to the top (0). Left from 0 wraps to 2, and up from 2 wraps to 5.
TEST(AntHeadCursor, GridBoardGoesToTheNearestAheadAndWrapsToTheFarthest) {
  Board board(1, 400, 400, 10);
  Load(board.model, PlainBoard({{100, 100}, {150, 100}, {200, 100}, {100, 150}, {150, 150}, {200, 150}}, true));
  struct Step {
    efcPoint arrow;
    int32_t cursor;
  } steps[] = {
      {kRight, 1},  // first press: nearest to the centre, ties to the lower index
      {kRight, 2}, {kRight, 0}, {kDown, 3}, {kDown, 0}, {kLeft, 2}, {kUp, 5},
  };
  for (const Step& step : steps) {
    board.model.MoveCursor(step.arrow.x, step.arrow.y, {150, 125});
    EXPECT_EQ(board.model.m_nCursor, step.cursor) << "after (" << step.arrow.x << ", " << step.arrow.y << ")";
  }
}

// With no board, MoveCursor returns 0 and the cursor stays at −1. A lone creature at (10, 10) is
// too far from (500, 500) for the first press to reach.
TEST(AntHeadCursor, FirstPressFindsNothingFarFromTheCentreOrOnAnEmptyField) {
  Board board(1, 1000, 1000, 10);
  EXPECT_EQ(board.model.MoveCursor(0, 1, {500, 500}), 0) << "no board yet";
  EXPECT_EQ(board.model.m_nCursor, -1);
  Load(board.model, PlainBoard({{10, 10}}, false));
  board.model.MoveCursor(0, 1, {500, 500});
  EXPECT_EQ(board.model.m_nCursor, -1);
}

// At pixel size 2, positions are saved halved, and an odd coordinate comes back one lower (x / 2 *
// 2). The cursor is not restored and reads −1. A null section loads nothing and returns 0.
TEST(AntHeadSavedBoard, RoundTripAtPixelSizeTwoStoresHalfPositions) {
  Board board(5, 440, 560, 36, 2);
  ASSERT_EQ(board.model.InitLevel(2), 0);
  board.model.SelectItem(1);
  board.model.m_nCursor = 2;
  CeIniParser profile;
  SIniSectionInfo* section = EmptySection(profile);
  section->SetInt("m_nDifficulty", 2);
  ASSERT_EQ(board.model.SaveState(section), 1);
  efcPoint half;
  ASSERT_TRUE(section->GetPoint("item1_xy", &half));
  EXPECT_EQ(half.x, board.model.Item(0).x / 2);

  // A different seed shows that the board comes from the save, not from regeneration. Level 2 is
  // started first because the saved difficulty must match the running level.
  Board restored(9, 440, 560, 36, 2);
  ASSERT_EQ(restored.model.InitLevel(2), 0) << "the run's own level runs when its save is restored";
  const char* problem = nullptr;
  ASSERT_EQ(restored.model.LoadState(section, &problem), 1) << problem;
  EXPECT_EQ(restored.model.m_nDifficulty, 2);
  EXPECT_EQ(restored.model.m_nMovesWrong, 1);
  EXPECT_EQ(restored.model.m_nFieldsLeft, board.model.m_nFieldsLeft);
  EXPECT_EQ(restored.model.m_dwFeaturesFilter, board.model.m_dwFeaturesFilter);
  EXPECT_EQ(restored.model.m_bUseMashKeySelectMode, board.model.m_bUseMashKeySelectMode);
  EXPECT_EQ(restored.model.m_nCursor, -1);
  ASSERT_EQ(restored.model.ItemCount(), board.model.ItemCount());
  for (int32_t i = 0; i < board.model.ItemCount(); ++i) {
    EXPECT_EQ(restored.model.Item(i).features, board.model.Item(i).features);
    EXPECT_EQ(restored.model.Item(i).x, board.model.Item(i).x / 2 * 2);
    EXPECT_EQ(restored.model.Item(i).y, board.model.Item(i).y / 2 * 2);
  }
  EXPECT_EQ(restored.model.LoadState(nullptr), 0);
}

TEST(AntHeadSavedBoard, DamagedBoardIsRefusedAndTheRunningBoardStays) {
  // Field 400 x 400 at pixel size 2: saved positions up to 200. The filter
  // shows antenna kind 0 and the first shape.
  const SAntHeadItem target = Creature({0, 1, 1, 1}, 0, 0, 0);
  const SAntHeadItem distractor = Creature({1, 1, 1, 1}, 0, 0, 0);
  SavedBoard valid;
  valid.Set("m_nDifficulty", "0");
  valid.Set("m_nMovesRight", "2");
  valid.Set("m_nMovesWrong", "1");
  valid.Set("m_nFieldsLeft", "2");
  valid.Set("m_dwFeaturesFilter", std::to_string((1u << 16) | (1u << 8)));
  valid.Set("m_bUseMashKeySelectMode", "0");
  valid.Set("ItemsCount", "2");
  valid.Set("item1", ItemValue(target));
  valid.Set("item1_xy", "50 60");
  valid.Set("item2", ItemValue(distractor));
  valid.Set("item2_xy", "150 160");
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> changes;
  } cases[] = {
      {"difficulty 3", {{"m_nDifficulty", "3"}}},
      {"another difficulty than the running level's", {{"m_nDifficulty", "1"}}},
      {"negative right picks", {{"m_nMovesRight", "-1"}}},
      {"right picks other than the boards made", {{"m_nMovesRight", "3"}}},
      {"more boards left than a level has", {{"m_nFieldsLeft", "5"}}},
      {"negative boards left", {{"m_nFieldsLeft", "-1"}}},
      {"two antenna kinds shown", {{"m_dwFeaturesFilter", std::to_string((3u << 16) | (1u << 8))}}},
      {"antenna kind beyond the pictures", {{"m_dwFeaturesFilter", std::to_string(1u << 23)}}},
      {"shape beyond the pictures", {{"m_dwFeaturesFilter", std::to_string(7u << 8)}}},
      {"stray filter bits", {{"m_dwFeaturesFilter", std::to_string((1u << 16) | 0x1000u)}}},
      {"no creatures", {{"ItemsCount", "0"}}},
      {"more creatures than the level makes", {{"ItemsCount", "11"}}},
      {"a creature missing", {{"ItemsCount", "3"}}},
      {"antenna kind out of range", {{"item2", "1 1 1 6 0 0 0 " + std::to_string(distractor.features)}}},
      {"negative texture", {{"item2", "1 1 1 1 0 0 -1 " + std::to_string(distractor.features)}}},
      {"feature word not matching", {{"item2", "1 1 1 1 0 0 0 0"}}},
      {"position beyond the field", {{"item2_xy", "201 10"}}},
      {"position that would overflow", {{"item2_xy", "2000000000 10"}}},
      {"negative position", {{"item1_xy", "-1 10"}}},
      {"position missing", {{"item2_xy", "-"}}},
      {"distractor with every shown feature", {{"item2", ItemValue(target)}}},
      {"target lacking a shown feature", {{"item1", ItemValue(distractor)}}},
  };
  for (const Case& c : cases) {
    // Each case uses a fresh board with one wrong pick, so m_nMovesWrong of 1 and difficulty 0
    // show whether a refused load changed anything.
    Board board(3, 400, 400, 10, 2);
    ASSERT_EQ(board.model.InitLevel(0), 0);
    board.model.SelectItem(1);
    const SAntHeadItem before = board.model.Item(0);
    const int32_t count = board.model.ItemCount();
    SavedBoard damaged = valid;
    for (const auto& [key, value] : c.changes) damaged.Set(key, value);
    CeIniParser store;
    const char* problem = nullptr;
    // "Right picks other than the boards made" refers to the default 5 boards: with 2 left, boards
    // − 1 − left = 2 right picks are required. Positions must stay within 400 / 2 = 200.
    EXPECT_EQ(board.model.LoadState(SectionFromText(store, damaged.Text(), "save"), &problem), CE_E_FAIL) << c.what;
    EXPECT_NE(problem, nullptr) << c.what;
    EXPECT_EQ(board.model.ItemCount(), count) << c.what;
    EXPECT_EQ(board.model.Item(0).features, before.features) << c.what;
    EXPECT_EQ(board.model.m_nMovesWrong, 1) << c.what;
    EXPECT_EQ(board.model.m_nDifficulty, 0) << c.what;
  }
  Board board(3, 400, 400, 10, 2);
  CeIniParser store;
  EXPECT_EQ(board.model.LoadState(SectionFromText(store, valid.Text(), "save")), 1) << "the undamaged board loads";
  // The saved 150 is doubled back to 300 at pixel size 2.
  EXPECT_EQ(board.model.Item(1).x, 300);
}

// Cells always come in the order antenna, shape, colour, texture. The antenna frame is the lowest
// set kind bit (0b1100 → 2). Shape and texture frames are the stored value less one, and the
// colour frame is the stored value, as the cases show.
TEST(AntHeadFeatures, BarCellsFollowTheFilterInOrder) {
  using K = EAntHeadCell;
  struct Case {
    const char* what;
    uint32_t filter;
    std::vector<std::pair<K, int32_t>> cells;
  } cases[] = {
      {"colour only: one cell", 3u << 4, {{K::kColour, 3}}},
      {"antenna and texture: two cells", (1u << 5) << 16 | 2u, {{K::kAntenna, 5}, {K::kTexture, 1}}},
      {"everything, antenna by its lowest bit",
       (0b1100u << 16) | 6u << 8 | 1u << 4 | 5u,
       {{K::kAntenna, 2}, {K::kShape, 5}, {K::kColour, 1}, {K::kTexture, 4}}},
      {"nothing shown", 0, {}},
  };
  for (const Case& c : cases) {
    SAntHeadCell cells[4];
    const int32_t count = AntHeadShownFeatures(c.filter, cells);
    ASSERT_EQ(count, static_cast<int32_t>(c.cells.size())) << c.what;
    for (int32_t i = 0; i < count; ++i) {
      EXPECT_EQ(cells[i].kind, c.cells[i].first) << c.what << ", cell " << i;
      EXPECT_EQ(cells[i].frame, c.cells[i].second) << c.what << ", cell " << i;
    }
  }
}
