// CC's answers: typing and judging, the end of the chain, the edit window's
// texts and the saved chain.
#include "games/cc/cc_field_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/narrow_string.h"
#include "foundation/result_codes.h"
#include "games/cc/cc_game_model.h"
#include "tests/games/section_fixture.h"
#include "tests/games/test_random.h"

using tovali::test::EmptySection;
using tovali::test::SectionFromText;
using tovali::test::TestRandom;

namespace {

// Converts a CString to UTF-8 so that the model's texts can be compared with narrow literals.
// Every edit-window check in these tests goes through it.
std::string Text(const CString& text) { return CUtf8String(text).GetText(); }

// The level allows values 0 to 99 and operation codes 0 and 1, which StepText writes as + and -.
// The smallest operand keeps the struct's default. The 5+7=12 step that the fixtures load lies
// inside these bounds, so LoadState accepts it.
SCCLevelParams Easy(int32_t chain = 10) {
  SCCLevelParams params;
  params.m_nMinLevValue = 0;
  params.m_nMaxLevValue = 99;
  params.m_Ops = {0, 1};
  params.m_nChainCount = chain;
  return params;
}

// Writes a section named save with the keys LoadState reads. The arguments come in step order
// (text, value, op, operand, result) with the chain last, and the keys are written in another
// order. For example, SavedStep("5+7=", 5, 0, 7, 12, 5) gives m_nCurValue 5, m_nOp 0, m_nOperand
// 7, m_nNextValue 12 and m_nChainCount 5.
std::string SavedStep(const std::string& text, int32_t value, int32_t op, int32_t operand, int32_t result,
                      int32_t chain) {
  return "[save]\nm_sBuf = " + text + "\nm_nChainCount = " + std::to_string(chain) +
         "\nm_nCurValue = " + std::to_string(value) + "\nm_nOperand = " + std::to_string(operand) +
         "\nm_nNextValue = " + std::to_string(result) + "\nm_nOp = " + std::to_string(op) + "\n";
}

// A field waiting for the answer 12 of 5+7=, counting into a bar.
struct Field {
  // The score is attached before the load, so every answer a test types lands in its counters. The
  // load must return 0, and on failure the problem text LoadState reports is printed. The params
  // argument lets a test load the same step under another level.
  explicit Field(int32_t chain = 5, SCCLevelParams params = Easy()) : model(random.Source()) {
    model.SetScore(&score);
    CeIniParser store;
    const char* problem = nullptr;
    EXPECT_EQ(model.LoadState(SectionFromText(store, SavedStep("5+7=", 5, 0, 7, 12, chain), "save"), params, 0,
                              &problem),
              0)
        << (problem ? problem : "");
  }
  // This member must be declared before model. Members are built in declaration order, and model's
  // initializer calls random.Source().
  TestRandom random;
  CCC_ScoreModel score;
  CCC_FieldModel model;
};

}  // namespace

// The answer 12 has two digits, so the second digit completes it and only makes a check pending.
// The verdict then comes from CheckAnswer, or from the next digit typed while the check waits.
// kBack and kCheck are negative markers read by the loop below and are never passed to TypeDigit.
TEST(CCAnswers, TypingTakesAsManyDigitsAsTheAnswerHas) {
  constexpr int kBack = -1;
  constexpr int kCheck = -2;  // the edit window has shown the complete answer
  struct Case {
    const char* what;
    std::vector<int> keys;
    std::vector<ECCVerdict> verdicts;
    std::string shown;
    int right, wrong;
  } cases[] = {
      {"1 then 2 is right", {1, 2, kCheck}, {ECCVerdict::kNone, ECCVerdict::kNone, ECCVerdict::kRight}, "12", 1, 0},
      {"0 then 1 is two digits, and wrong",
       {0, 1, kCheck},
       {ECCVerdict::kNone, ECCVerdict::kNone, ECCVerdict::kWrong},
       "5+7=?",
       0,
       1},
      {"a digit while the check is pending judges once and is dropped",
       {1, 2, 3, kCheck},
       {ECCVerdict::kNone, ECCVerdict::kNone, ECCVerdict::kRight, ECCVerdict::kNone},
       "12",
       1,
       0},
      {"backspace with nothing typed keeps the step",
       {kBack, kBack, 1},
       {ECCVerdict::kNone, ECCVerdict::kNone, ECCVerdict::kNone},
       "5+7=1?",
       0,
       0},
      {"backspace cancels the pending check",
       {1, 3, kBack, kCheck, 2, kCheck},
       {ECCVerdict::kNone, ECCVerdict::kNone, ECCVerdict::kNone, ECCVerdict::kNone, ECCVerdict::kNone,
        ECCVerdict::kRight},
       "12",
       1,
       0},
      {"digits outside 0-9 are ignored", {10, -7}, {ECCVerdict::kNone, ECCVerdict::kNone}, "5+7=?", 0, 0},
  };
  // Each case starts from a fresh field. In the "backspace cancels" case, 1 and 3 make 13 pending,
  // and the backspace leaves 1 and clears the pending check. The next kCheck therefore finds
  // nothing and yields kNone. Then 2 completes 12, and the last kCheck gives kRight.
  for (const Case& c : cases) {
    Field field;
    ASSERT_EQ(c.keys.size(), c.verdicts.size()) << c.what;
    for (size_t i = 0; i < c.keys.size(); ++i) {
      ECCVerdict verdict = ECCVerdict::kNone;
      if (c.keys[i] == kBack) {
        field.model.Backspace();
      } else if (c.keys[i] == kCheck) {
        // A check key judges only when a check is pending. That is why the third case's final
        // kCheck yields kNone: the stray 3 had already judged the answer.
        if (field.model.IsCheckPending()) verdict = field.model.CheckAnswer();
      } else {
        verdict = field.model.TypeDigit(c.keys[i]);
      }
      EXPECT_EQ(verdict, c.verdicts[i]) << c.what << ", key " << i;
    }
    // The edit text is compared as a prefix. After a right answer the window shows the next step,
    // which begins with the answer 12 and continues with an operation that only the generator
    // knows.
    EXPECT_EQ(Text(field.model.EditText()).rfind(c.shown, 0), 0u) << c.what << ": " << Text(field.model.EditText());
    EXPECT_EQ(field.score.m_nRightAnswersCount, c.right) << c.what;
    EXPECT_EQ(field.score.m_nWrongAnswersCount, c.wrong) << c.what;
  }
}

// Typing both digits completes the equation without a question mark. After the check the current
// value becomes the answer, the previous value keeps 5, and the chain count drops from 5 to 4.
TEST(CCAnswers, RightAnswerSlidesTheEquationAndContinuesFromTheAnswer) {
  Field field;
  field.model.TypeDigit(1);
  field.model.TypeDigit(2);
  EXPECT_EQ(Text(field.model.EditText()), "5+7=12") << "complete: no question mark";
  ASSERT_EQ(field.model.CheckAnswer(), ECCVerdict::kRight);
  EXPECT_EQ(Text(field.model.CompletedEquation()), "5+7=12");
  // 4 is the glyph count of "5+7=", the stretch the answer moves back over.
  EXPECT_EQ(field.model.SlideGlyphs(), 4) << "the answer slides to where the step began";
  EXPECT_EQ(field.model.Generator().m_nCurValue, 12);
  EXPECT_EQ(field.model.Generator().m_nPrevValue, 5);
  EXPECT_EQ(Text(field.model.EditText()), Text(field.model.Generator().m_sBuf) + "?");
  EXPECT_EQ(field.model.m_nChainCount, 4);
}

// Chain counts 0 and 1 both end at the first right answer. The wrong 99 before it shows that a
// wrong answer leaves the chain count alone.
TEST(CCAnswers, ChainOfOneOrNoneEndsWithTheFirstRightAnswer) {
  for (int32_t chain : {0, 1}) {
    Field field(chain);
    field.model.TypeDigit(9);
    field.model.TypeDigit(9);
    EXPECT_EQ(field.model.CheckAnswer(), ECCVerdict::kWrong) << "a wrong answer never ends the chain";
    field.model.TypeDigit(1);
    field.model.TypeDigit(2);
    EXPECT_EQ(field.model.CheckAnswer(), ECCVerdict::kChainDone) << "chain " << chain;
  }
}

TEST(CCAnswers, RightAnswerWithNoFurtherStepIsReported) {
  // 10 to 12 with operands of at least 5: after 10+2=12 nothing can follow.
  SCCLevelParams narrow = Easy();
  narrow.m_nMinLevValue = 10;
  narrow.m_nMaxLevValue = 12;
  narrow.m_nMinOperand = 5;
  TestRandom random;
  // This model has no score attached, and CheckAnswer still judges. A chain of 3 keeps kChainDone
  // out of the way, so the verdict reports the missing next step.
  CCC_FieldModel model(random.Source());
  CeIniParser store;
  ASSERT_EQ(model.LoadState(SectionFromText(store, SavedStep("10+2=", 10, 0, 2, 12, 3), "save"), narrow, 0), 0);
  model.TypeDigit(1);
  model.TypeDigit(2);
  EXPECT_EQ(model.CheckAnswer(), ECCVerdict::kStalled);
}

// Digits map to frames 0 to 9, and the signs ? - + / * = map to frames 10 through 15. The unlisted
// x falls back to frame 10, the question mark's frame.
TEST(CCAnswers, GlyphsOfTheStrip) {
  const std::wstring text = L"0123456789?-+/*=x";
  const int32_t frames[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 10};
  for (size_t i = 0; i < text.size(); ++i) EXPECT_EQ(CCGlyphFrame(text[i]), frames[i]) << i;
}

// Seeds 3 and 4 differ, so the restored step can only come from the section and not from a
// repeated draw. Neither the typed 1 nor the history is kept (the previous value is -1), and the
// chain count comes back as Easy's 10.
TEST(CCSavedChain, RoundTripKeepsTheStepButNotTheTypedDigits) {
  TestRandom random(3);
  CCC_FieldModel model(random.Source());
  ASSERT_EQ(model.InitLevel(Easy(), 0), 0);
  model.TypeDigit(1);
  CeIniParser profile;
  SIniSectionInfo* section = EmptySection(profile);
  ASSERT_EQ(model.SaveState(section), 0);
  ASSERT_EQ(model.SaveState(section), 0) << "saving again replaces the keys";

  TestRandom other(4);
  CCC_FieldModel restored(other.Source());
  ASSERT_EQ(restored.LoadState(section, Easy(), 0), 0);
  EXPECT_EQ(Text(restored.Generator().m_sBuf), Text(model.Generator().m_sBuf));
  EXPECT_EQ(restored.Generator().m_nNextValue, model.Generator().m_nNextValue);
  EXPECT_EQ(restored.Generator().m_nPrevValue, -1);
  EXPECT_EQ(restored.m_nChainCount, 10);
  EXPECT_TRUE(restored.m_TypedDigits.empty());
  EXPECT_EQ(Text(restored.EditText()), Text(model.Generator().m_sBuf) + "?") << "the whole answer is typed again";
}

// Every case types 1 first. After a refused load the edit text, the typed digit and the chain
// count are all unchanged, so LoadState checks everything before touching the model, and each
// refusal names a problem. Unusable level data gives CE_E_RESOURCE rather than CE_E_FAIL. As
// worked examples, 95+7 makes 102, which is beyond 99, and 14/4 leaves a remainder, so the saved 3
// is refused.
TEST(CCSavedChain, DamagedChainIsRefusedAndTheRunningOneStays) {
  struct Case {
    const char* what;
    std::string saved;
    SCCLevelParams level;
    int code;
  } cases[] = {
      {"negative answers still needed", SavedStep("5+7=", 5, 0, 7, 12, -1), Easy(), CE_E_FAIL},
      {"value beyond the level", SavedStep("95+7=", 95, 0, 7, 102, 3), Easy(), CE_E_FAIL},
      {"negative value", SavedStep("-5+7=", -5, 0, 7, 2, 3), Easy(), CE_E_FAIL},
      {"unknown operation", SavedStep("5+7=", 5, 4, 7, 12, 3), Easy(), CE_E_FAIL},
      {"wrong arithmetic", SavedStep("5+7=", 5, 0, 7, 13, 3), Easy(), CE_E_FAIL},
      {"division that does not divide", SavedStep("14/4=", 14, 3, 4, 3, 3), Easy(), CE_E_FAIL},
      {"division by 0", SavedStep("0/0=", 0, 3, 0, 0, 3), Easy(), CE_E_FAIL},
      {"text not matching the values", SavedStep("5-7=", 5, 0, 7, 12, 3), Easy(), CE_E_FAIL},
      {"text with the answer", SavedStep("5+7=12", 5, 0, 7, 12, 3), Easy(), CE_E_FAIL},
      {"missing text", "[save]\nm_nChainCount = 3\nm_nCurValue = 5\nm_nOperand = 7\nm_nNextValue = 12\n", Easy(),
       CE_E_FAIL},
      {"level data a chain cannot use", SavedStep("5+7=", 5, 0, 7, 12, 3), SCCLevelParams{}, CE_E_RESOURCE},
  };
  for (const Case& c : cases) {
    Field field;
    field.model.TypeDigit(1);
    CeIniParser store;
    const char* problem = nullptr;
    EXPECT_EQ(field.model.LoadState(SectionFromText(store, c.saved, "save"), c.level, 0, &problem), c.code)
        << c.what;
    EXPECT_NE(problem, nullptr) << c.what;
    EXPECT_EQ(Text(field.model.EditText()), "5+7=1?") << c.what;
    EXPECT_EQ(field.model.m_nChainCount, 5) << c.what;
  }
  Field field;
  // A null section fails even with no problem pointer passed.
  EXPECT_EQ(field.model.LoadState(nullptr, Easy(), 0), CE_E_FAIL);
}

TEST(CCAnswers, CountersRestoredAtTheTopStayThere) {
  Field field;
  field.score.m_nWrongAnswersCount = INT32_MAX;
  field.score.m_nRightAnswersCount = INT32_MAX;
  // CheckAnswer runs after every digit, even when nothing is pending. The 99 counts a wrong answer
  // and the 12 a right one, yet both counters, already at INT32_MAX, stay there instead of
  // wrapping.
  for (int digit : {9, 9, 1, 2}) field.model.TypeDigit(digit), field.model.CheckAnswer();
  EXPECT_EQ(field.score.m_nWrongAnswersCount, INT32_MAX);
  EXPECT_EQ(field.score.m_nRightAnswersCount, INT32_MAX);
}
