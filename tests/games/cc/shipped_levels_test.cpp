// CC's shipped levels, read from the archives the build made: every level a
// run can ask for (easy, medium, hard and the assessment's three) is usable,
// and 100 000 steps on each never stall, never leave its bounds, never give
// back the value two steps before and always follow the level's rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "games/cc/cc_game_model.h"
#include "tests/games/game_fixtures.h"
#include "tests/games/test_random.h"

namespace tovali::test {
namespace {

TEST(CCShippedLevels, EveryLevelRunsAHundredThousandStepsWithinItsRules) {
  std::string error;
  std::unique_ptr<CeIniParser> games = BuiltGamesLayout(&error);
  ASSERT_NE(games, nullptr) << error;
  ASSERT_NE(games->FindSection("cc_lev_buttons"), nullptr);
  CCC_GameModel model(games.get(), SCCTuning{}, [] { return 0; });
  for (int32_t level = 0; level < 6; ++level) {
    SCOPED_TRACE("cc_lev_" + std::to_string(level));
    SCCLevelParams params;
    ASSERT_EQ(model.LoadLevelParams(level, &params), 0);
    const char* problem = CheckCCLevelParams(params);
    ASSERT_EQ(problem, nullptr) << problem;
    EXPECT_GE(params.m_nChainCount, 1);
    TestRandom random(static_cast<uint32_t>(level) * 7919u + 1u);
    CCC_StepGenerator generator(random.Source());
    ASSERT_EQ(generator.SetLevel(params, level), 0);
    int32_t before = -1;
    int32_t answer = -1;
    for (int32_t step = 0; step < 100000; ++step) {
      ASSERT_EQ(generator.GenerateStep(), 0) << "step " << step;
      const int32_t value = generator.m_nCurValue;
      const int32_t next = generator.m_nNextValue;
      ASSERT_TRUE(generator.IsConsistentStep(value, generator.m_nOp, generator.m_nOperand, next)) << "step " << step;
      ASSERT_TRUE(generator.IsStepAcceptable()) << "step " << step;
      if (step > 0) {
        ASSERT_EQ(value, answer) << "step " << step << ": the chain never starts again on shipped data";
        ASSERT_NE(next, before) << "step " << step;
      }
      before = value;
      answer = next;
    }
  }
}

}  // namespace
}  // namespace tovali::test
