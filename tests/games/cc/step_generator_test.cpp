// CC's step generator: start values, each operation's rules and fallbacks,
// the difficulties' acceptance, the bounded search, and a property run over
// the planned levels.
#include "games/cc/cc_step_generator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/narrow_string.h"
#include "foundation/result_codes.h"
#include "platform/math_tables.h"
#include "tests/games/section_fixture.h"
#include "tests/games/test_random.h"

using tovali::test::SectionFromText;
using tovali::test::TestRandom;

namespace {

// The smallest operand defaults to 1 and the chain to 10. SetLevel takes the level number
// separately, and that number picks the acceptance rules.
SCCLevelParams Level(int32_t min, int32_t max, std::vector<int32_t> ops, int32_t minOperand = 1, int32_t chain = 10) {
  SCCLevelParams params;
  params.m_nMinLevValue = min;
  params.m_nMaxLevValue = max;
  params.m_Ops = std::move(ops);
  params.m_nMinOperand = minOperand;
  params.m_nChainCount = chain;
  return params;
}

std::string Utf8Text(const CString& text) { return CUtf8String(text).GetText(); }

// The levels planned for the shipped layout (easy, medium, hard; the
// assessment's levels 3-5 use the same rules by their remainder of 3).
const SCCLevelParams kPlannedLevels[] = {
    Level(1, 20, {0, 1}, 1, 10),
    Level(10, 99, {0, 1, 2, 3}, 2, 12),
    Level(10, 199, {0, 1, 2, 3}, 3, 15),
};

}  // namespace

// m_Ops in the section begins with the count of codes, 5 here, followed by the codes themselves.
// The repeated 0 stays, and the prefilled {3} is replaced rather than appended to. A key left out
// falls back to its default, so the smallest operand is 1.
TEST(CCLevelParams, ReadFromTheLevelSection) {
  CeIniParser layouts;
  const SIniSectionInfo* section = SectionFromText(
      layouts, "[cc_lev_1]\nm_nMinLevValue = 10\nm_nMaxLevValue = 99\nm_Ops = 5 0 0 1 2 3\nm_nChainCount = 12\n",
      "cc_lev_1");
  SCCLevelParams params;
  params.m_Ops = {3};
  ASSERT_EQ(ReadCCLevelParams(section, &params), 0);
  EXPECT_EQ(params.m_nMinLevValue, 10);
  EXPECT_EQ(params.m_nMaxLevValue, 99);
  EXPECT_EQ(params.m_Ops, (std::vector<int32_t>{0, 0, 1, 2, 3})) << "a repeated code weighs more";
  EXPECT_EQ(params.m_nChainCount, 12);
  EXPECT_EQ(params.m_nMinOperand, 1) << "default";
  EXPECT_EQ(ReadCCLevelParams(nullptr, &params), CE_E_FAIL);
}

// CheckCCLevelParams returns a problem text or null, and SetLevel accepts exactly the data that
// check accepts. The valid operation codes are 0 to 3, so 4 is refused, and 1000000000 has ten
// digits.
TEST(CCLevelParams, DataAChainCannotUseIsRefused) {
  struct Case {
    const char* what;
    SCCLevelParams params;
    bool usable;
  } cases[] = {
      {"planned easy", kPlannedLevels[0], true},
      {"max not above min", Level(5, 5, {0}), false},
      {"negative min: answers with a sign", Level(-5, 5, {0}), false},
      {"no operations", Level(0, 9, {}), false},
      {"unknown operation", Level(0, 9, {0, 4}), false},
      {"negative smallest operand", Level(0, 9, {0}, -1), false},
      {"bound beyond nine digits", Level(0, 1000000000, {0}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckCCLevelParams(c.params) == nullptr, c.usable) << c.what;
    CCC_StepGenerator generator([] { return 0; });
    EXPECT_EQ(generator.SetLevel(c.params, 0) == 0, c.usable) << c.what;
  }
}

// The start value is min + draw % (max - min). On 10 to 99 the span is 89, so draw 0 gives 10, 88
// gives 98, and 89 wraps back to 10. Max itself is never a start value.
TEST(CCGenerator, StartValueLiesFromMinBelowMax) {
  struct Case {
    int32_t draw, start;
  } cases[] = {{0, 10}, {88, 98}, {89, 10}, {32767, 10 + 32767 % 89}};
  for (const Case& c : cases) {
    TestRandom random;
    CCC_StepGenerator generator(random.Source());
    ASSERT_EQ(generator.SetLevel(Level(10, 99, {0, 1}), 0), 0);
    random.Script({c.draw});
    ASSERT_EQ(generator.GenerateStep(), 0);
    EXPECT_EQ(generator.m_nCurValue, c.start) << "draw " << c.draw;
    EXPECT_LT(generator.m_nCurValue, 99);
  }
}

// Each Try sets the op, operand and result even when it fails, so the rows check the fields after
// a false return too. Addition draws its operand from the smallest operand up to one below the
// room left under max. For example, current 10 on 0 to 20 leaves room 10, so the operand is 3 +
// 100 % 7 = 5.
TEST(CCGenerator, OperationsTakeTheirOperandsAsWritten) {
  struct Case {
    const char* what;
    SCCLevelParams level;
    int32_t current;
    int32_t op;
    int32_t draw;  // the operand draw, where the operation draws
    bool made;
    int32_t operand, result;
  } cases[] = {
      {"add: room equals the smallest operand", Level(0, 20, {0}, 3), 17, 0, -1, true, 3, 20},
      {"add: operand below the room", Level(0, 20, {0}, 3), 10, 0, 100, true, 3 + 100 % 7, 10 + 3 + 100 % 7},
      {"add: room too small takes max", Level(0, 20, {0}, 3), 18, 0, -1, false, 20, 38},
      {"add: from 0 max itself fits", Level(0, 2, {0}, 3), 0, 0, -1, true, 2, 2},
      {"subtract: room equals the smallest operand", Level(5, 20, {1}, 3), 8, 1, -1, true, 3, 5},
      {"subtract: room too small takes min", Level(5, 20, {1}, 3), 6, 1, -1, false, 5, 1},
      {"subtract below the operand from min 0: minus 0", Level(0, 20, {1}, 3), 2, 1, -1, true, 0, 2},
      {"multiply: largest factor within max", Level(0, 50, {2}), 7, 2, -1, true, 7, 49},
      {"multiply: 30 within 99 by 3", Level(0, 99, {2}), 30, 2, -1, true, 3, 90},
      {"multiply: never from 1", Level(0, 99, {2}), 1, 2, -1, false, 9, 9},
      {"multiply: no factor 2 fits", Level(0, 99, {2}), 60, 2, -1, false, 1, 60},
      {"multiply: 0 by 9", Level(0, 99, {2}), 0, 2, -1, true, 9, 0},
      {"divide: largest divisor up to 9", Level(0, 99, {3}), 72, 3, -1, true, 9, 8},
      {"divide: 14 by 7", Level(0, 99, {3}), 14, 3, -1, true, 7, 2},
      {"divide: 0 by 9", Level(0, 99, {3}), 0, 3, -1, true, 9, 0},
      {"divide: a prime above 7 has none", Level(0, 99, {3}), 13, 3, -1, false, 1, 13},
      {"divide: result below min", Level(5, 99, {3}), 18, 3, -1, false, 9, 2},
  };
  for (const Case& c : cases) {
    TestRandom random;
    CCC_StepGenerator generator(random.Source());
    ASSERT_EQ(generator.SetLevel(c.level, 0), 0) << c.what;
    // The current value is set directly, with no step generated first. Multiplication takes the
    // largest factor up to 9 that stays within max: on 50, 7×7 = 49 fits while 7×8 = 56 does not.
    // Division takes the largest divisor up to 9: for 14, 9 and 8 leave remainders, so 7 gives 2.
    generator.m_nCurValue = c.current;
    if (c.draw >= 0) random.Script({c.draw});
    bool made = c.op == 0 ? generator.TryAdd()
              : c.op == 1 ? generator.TrySubtract()
              : c.op == 2 ? generator.TryMultiply()
                          : generator.TryDivide();
    EXPECT_EQ(made, c.made) << c.what;
    EXPECT_EQ(generator.m_nOp, c.op) << c.what;
    EXPECT_EQ(generator.m_nOperand, c.operand) << c.what;
    EXPECT_EQ(generator.m_nNextValue, c.result) << c.what;
    // Draws() counts calls to the source, so only the addition row that draws may consume one.
    EXPECT_EQ(random.Draws(), c.draw >= 0 ? 1 : 0) << c.what;
  }
}

// The range 0 to 999 keeps the bounds out of the judgement, so only the level's rules decide. The
// rows sit on the edges of those rules. Medium rejects operand 10 and takes 11, and hard rejects
// 3+17 but takes 3+18. Hard also rejects 30×2, which medium takes.
TEST(CCGenerator, DifficultiesAcceptOrRejectSteps) {
  struct Case {
    const char* what;
    int32_t level;  // 0-5: the remainder of 3 picks the rules
    int32_t current, op, operand, result;
    bool accepted;
  } cases[] = {
      {"easy takes anything", 0, 5, 0, 5, 10, true},
      {"medium: operand 20", 1, 3, 0, 20, 23, false},
      {"medium: result 30", 1, 17, 0, 13, 30, false},
      {"medium: operand 10 is too small", 1, 3, 0, 10, 13, false},
      {"medium: 12+11", 1, 12, 0, 11, 23, true},
      {"medium: subtraction by its distance", 1, 45, 1, 12, 33, true},
      {"medium: subtraction of 9", 1, 45, 1, 9, 36, false},
      {"assessment medium (level 4)", 4, 3, 0, 20, 23, false},
      {"hard: operand 15", 2, 3, 0, 15, 18, false},
      {"hard: 3+17 makes 20", 2, 3, 0, 17, 20, false},
      {"hard: 3+18", 2, 3, 0, 18, 21, true},
      {"hard: 30*2", 2, 30, 2, 2, 60, false},
      {"hard: 31*2", 2, 31, 2, 2, 62, true},
      {"medium: 30*2", 1, 30, 2, 2, 60, true},
      {"hard: division always", 5, 90, 3, 9, 10, true},
  };
  for (const Case& c : cases) {
    CCC_StepGenerator generator([] { return 0; });
    ASSERT_EQ(generator.SetLevel(Level(0, 999, {0}), c.level), 0);
    generator.m_nCurValue = c.current;
    generator.m_nOp = c.op;
    generator.m_nOperand = c.operand;
    generator.m_nNextValue = c.result;
    EXPECT_EQ(generator.IsStepAcceptable(), c.accepted) << c.what;
  }
}

// StepText writes the value, the sign and = with no spaces, and codes 0 to 3 give + - * /.
TEST(CCGenerator, StepTextIsTheValueTheOperationAndEquals) {
  EXPECT_EQ(Utf8Text(CCC_StepGenerator::StepText(12, 0, 7)), "12+7=");
  EXPECT_EQ(Utf8Text(CCC_StepGenerator::StepText(40, 1, 13)), "40-13=");
  EXPECT_EQ(Utf8Text(CCC_StepGenerator::StepText(7, 2, 9)), "7*9=");
  EXPECT_EQ(Utf8Text(CCC_StepGenerator::StepText(72, 3, 9)), "72/9=");
}

TEST(CCGenerator, RejectedDrawsEndInTheFirstAcceptableStep) {
  // Every draw is 0: the addition's operand is always 1, which medium
  // rejects, forever. The bounded search then takes 0+11 and 11+11.
  CCC_StepGenerator generator([] { return 0; });
  // Level 1 applies medium's rules, which reject an addition operand of 1.
  ASSERT_EQ(generator.SetLevel(Level(0, 99, {0}), 1), 0);
  ASSERT_EQ(generator.GenerateStep(), 0);
  EXPECT_EQ(Utf8Text(generator.m_sBuf), "0+11=");
  ASSERT_EQ(generator.GenerateStep(), 0);
  // The second step starts from the first step's answer, 11.
  EXPECT_EQ(Utf8Text(generator.m_sBuf), "11+11=");
  EXPECT_EQ(generator.m_nNextValue, 22);
}

TEST(CCGenerator, AValueWithNoStepStartsTheChainAgain) {
  // Values 0 and 1 only: after 0+1=1 the way back to 0 is the value two
  // steps back, so the chain starts again from 0.
  TestRandom random;
  CCC_StepGenerator generator(random.Source());
  // With min 0 and max 1, the start draw can only give 0.
  ASSERT_EQ(generator.SetLevel(Level(0, 1, {0, 1}), 0), 0);
  ASSERT_EQ(generator.GenerateStep(), 0);
  EXPECT_EQ(Utf8Text(generator.m_sBuf), "0+1=");
  ASSERT_EQ(generator.GenerateStep(), 0);
  EXPECT_EQ(Utf8Text(generator.m_sBuf), "0+1=");
}

TEST(CCGenerator, LevelWithoutAnyStepFailsInsteadOfHanging) {
  // 10 to 12 with operands of at least 5: no value has an operation that
  // stays within the bounds.
  TestRandom random;
  CCC_StepGenerator generator(random.Source());
  ASSERT_EQ(generator.SetLevel(Level(10, 12, {0, 1, 2, 3}, 5), 0), 0);
  // When every value lacks a step, GenerateStep returns CE_E_FAIL.
  EXPECT_EQ(generator.GenerateStep(), CE_E_FAIL);
  // Staying under a million draws shows that the search gives up within a bound.
  EXPECT_LT(random.Draws(), 1000000);
}

// Levels 3 to 5 reuse the planned rules by their remainder of 3, each with its own seed. Each step
// must start from the last answer. Its answer must also differ from the value the last step
// started from: after 5+7=12, the step from 12 may not give 5.
TEST(CCGenerator, PlannedLevelsNeverStallNorLeaveTheirBounds) {
  for (int32_t level = 0; level < 6; ++level) {
    const SCCLevelParams& params = kPlannedLevels[level % 3];
    TestRandom random(static_cast<uint32_t>(level + 1));
    CCC_StepGenerator generator(random.Source());
    ASSERT_EQ(generator.SetLevel(params, level), 0);
    int32_t before = -1;
    int32_t answer = -1;
    for (int step = 0; step < 100000; ++step) {
      ASSERT_EQ(generator.GenerateStep(), 0) << "level " << level << " step " << step;
      const int32_t value = generator.m_nCurValue;
      const int32_t next = generator.m_nNextValue;
      ASSERT_TRUE(generator.IsConsistentStep(value, generator.m_nOp, generator.m_nOperand, next))
          << "level " << level << " step " << step << ": " << Utf8Text(generator.m_sBuf) << next;
      ASSERT_TRUE(generator.IsStepAcceptable()) << "level " << level << " step " << step;
      if (step > 0) {
        ASSERT_EQ(value, answer) << "level " << level << ": the chain never starts again on valid data";
        ASSERT_NE(next, before) << "level " << level << ": never the value two steps back";
      }
      before = value;
      answer = next;
    }
  }
}

TEST(CCGenerator, SeededHardChainRepeatsStepByStep) {
  // The program's own generator with a pinned seed, on the hard level: the
  // first steps as the player reads them and a digest of ten thousand more,
  // recorded once, so a faster generator cannot drift from the old chains.
  EMathTables math;
  math.SetRandomSeed(2009);
  // The draws span 0 to 32767, the same range the start-value rows use.
  CCC_StepGenerator generator([&math] { return math.Random(0, 32767); });
  ASSERT_EQ(generator.SetLevel(kPlannedLevels[2], 2), 0);
  std::string first;
  uint64_t digest = 14695981039346656037u;
  // mix folds all eight bytes of a value into the digest, low byte first, xoring each one in and
  // then multiplying by a fixed factor.
  auto mix = [&digest](uint64_t value) {
    for (int byte = 0; byte < 8; ++byte) digest = (digest ^ ((value >> (8 * byte)) & 0xFF)) * 1099511628211u;
  };
  for (int step = 0; step < 10000; ++step) {
    ASSERT_EQ(generator.GenerateStep(), 0) << "step " << step;
    // The step's text is taken with its answer appended, as in "126+18=144", and mixed byte by
    // byte. The current value, operation and operand are mixed in after it.
    const std::string text = Utf8Text(generator.m_sBuf) + std::to_string(generator.m_nNextValue);
    if (step < 6) first += text + " ";
    for (char c : text) mix(static_cast<unsigned char>(c));
    // Casting through uint32_t before widening zero-extends the value, so the upper four bytes
    // mixed are always zero.
    mix(static_cast<uint64_t>(static_cast<uint32_t>(generator.m_nCurValue)));
    mix(static_cast<uint64_t>(static_cast<uint32_t>(generator.m_nOp)));
    mix(static_cast<uint64_t>(static_cast<uint32_t>(generator.m_nOperand)));
  }
  // The six steps form a chain in which each begins with the previous answer: 144, 182, 45, 86 and
  // 192.
  EXPECT_EQ(first, "126+18=144 144+38=182 182-137=45 45+41=86 86+106=192 192-121=71 ");
  EXPECT_EQ(digest, 8439541821540540898u);
}
