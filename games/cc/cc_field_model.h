// CC's answers: the chain of a level, the digits typed for the current step,
// the judging of a complete answer, the count of answers still needed, the
// texts the edit window shows, and the saved chain. The answer field owns it
// (through the game model) and turns pad buttons and keys into its calls.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/cstring.h"
#include "games/cc/cc_step_generator.h"

struct SIniSectionInfo;
class CCC_ScoreModel;

enum class ECCVerdict {
  kNone,       // nothing judged (a digit typed, or no answer to judge)
  kWrong,      // the same step waits for a new answer
  kRight,      // the next step follows
  kChainDone,  // the right answer that ended the chain
  kStalled,    // right, but the level's data allowed no further step
};

// The frame of the edit window's 16-glyph strip for a character of a step.
int32_t CCGlyphFrame(wchar_t character);

class CCC_FieldModel {
 public:
  explicit CCC_FieldModel(CCC_StepGenerator::RandomSource random);

  // Where right and wrong answers are counted (the bar's counters); may be
  // null.
  void SetScore(CCC_ScoreModel* score) { score_ = score; }

  // Starts a chain: CE_E_RESOURCE for level data a chain cannot use,
  // CE_E_FAIL when no first step can be made, else 0.
  int InitLevel(const SCCLevelParams& params, int32_t levelNumber);

  // A digit 0-9 from the pad or the keyboard. A digit given while a
  // complete answer waits for its check judges that answer at once and is
  // itself dropped.
  ECCVerdict TypeDigit(int32_t digit);
  // Drops the last typed digit (never a character of the step) and cancels
  // a pending check.
  void Backspace();
  // A complete answer waits to be judged (after the edit window showed it).
  bool IsCheckPending() const { return m_bCheckPending; }
  ECCVerdict CheckAnswer();

  // What the edit window shows now: the step, the digits typed, and "?"
  // while digits are missing.
  CString EditText() const;
  // After a right answer: the complete equation and how many glyphs it
  // slides left so that the answer stands where the step began.
  const CString& CompletedEquation() const { return m_sCompleted; }
  int32_t SlideGlyphs() const { return m_nSlideGlyphs; }

  // Saved chain: the step's text and values and the answers still needed
  // (typed digits are not kept). 0, or CE_E_FAIL without section or when a
  // record cannot be written.
  int SaveState(SIniSectionInfo* section) const;
  // Restores a chain for a level: CE_E_FAIL without section or for a damaged
  // state (the reason in *problem), CE_E_RESOURCE for unusable level data;
  // either leaves the chain as it was. 0 when restored.
  int LoadState(const SIniSectionInfo* section, const SCCLevelParams& params, int32_t levelNumber,
                const char** problem = nullptr);

  CCC_StepGenerator& Generator() { return generator_; }
  const CCC_StepGenerator& Generator() const { return generator_; }

  int32_t m_nChainCount = 0;
  int32_t m_nDigitsLeft = 0;
  CString m_sDisplay;
  std::vector<int32_t> m_TypedDigits;

 private:
  void PrepareAnswer();
  ECCVerdict OnRightAnswer();

  CCC_StepGenerator generator_;
  CCC_ScoreModel* score_ = nullptr;
  bool m_bCheckPending = false;
  CString m_sCompleted;
  int32_t m_nSlideGlyphs = 0;
};
