// CC's running calculation: the level's parameters and the chain of steps,
// each applying an operation to the previous result. No window: the answer
// field owns the generator (through its model) and shows each step.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "foundation/cstring.h"

struct SIniSectionInfo;

// One level's parameters, from the layout section "cc_lev_%d".
struct SCCLevelParams {
  int32_t m_nMinLevValue = 0;
  int32_t m_nMaxLevValue = 0;
  std::vector<int32_t> m_Ops;  // codes 0 + 1 - 2 * 3 /; a repeated code is drawn more often
  int32_t m_nChainCount = 0;
  int32_t m_nMinOperand = 1;
};

// Reads the keys of a level section into params (the operation list only
// when "m_Ops" is there). CE_E_FAIL without section, else 0.
int ReadCCLevelParams(const SIniSectionInfo* section, SCCLevelParams* params);
// Null when a chain can be played from the parameters, else what is wrong:
// the bounds must hold max above min, min at least 0 (a result with a sign
// cannot be typed on the pad), the operations codes 0 to 3.
const char* CheckCCLevelParams(const SCCLevelParams& params);

// Operation codes.
constexpr int32_t kCCAdd = 0;
constexpr int32_t kCCSubtract = 1;
constexpr int32_t kCCMultiply = 2;
constexpr int32_t kCCDivide = 3;
// Largest bound a level may set: answers stay within nine digits.
constexpr int32_t kCCMaxLevelValue = 999999999;

class CCC_StepGenerator {
 public:
  // Draws 0..32767, as the program's Random does.
  using RandomSource = std::function<int32_t()>;

  explicit CCC_StepGenerator(RandomSource random);

  // Takes a level's parameters; the level number (0-2, or 3-5 in an
  // assessment) gives the acceptance rules by its remainder of 3.
  // CE_E_FAIL for parameters CheckCCLevelParams refuses (nothing changes).
  int SetLevel(const SCCLevelParams& params, int32_t levelNumber);
  const SCCLevelParams& Level() const { return params_; }
  int32_t BaseDifficulty() const { return baseDifficulty_; }

  // Makes the next step from the previous result (the first from a drawn
  // start value). Bounded: after kMaxDraws rejected draws the first
  // acceptable step over all operations is taken, and when the current
  // value has none the chain starts again from a fresh value. 0, or
  // CE_E_FAIL when no value of the level has an acceptable step.
  int GenerateStep();

  // The operations' tries on the current value; true when the candidate
  // stays within the level's bounds.
  bool TryAdd();
  bool TrySubtract();
  bool TryMultiply();
  bool TryDivide();
  // The difficulty's rules for the candidate step.
  bool IsStepAcceptable() const;

  // The text of a step without its answer: "12+7=".
  static CString StepText(int32_t value, int32_t op, int32_t operand);
  // Whether a saved step is one this level could show: values within the
  // bounds, a known operation and its arithmetic right.
  bool IsConsistentStep(int32_t value, int32_t op, int32_t operand, int32_t result) const;

  // Restores a saved step (checked by the caller); the value before it is
  // not saved and is forgotten.
  void RestoreStep(int32_t value, int32_t op, int32_t operand, int32_t result);

  static constexpr int32_t kMaxDraws = 1000;
  static constexpr int32_t kMaxRestarts = 64;

  int32_t m_nCurValue = -1;  // negative: no value yet
  int32_t m_nOperand = 0;
  int32_t m_nNextValue = 0;  // the answer
  int32_t m_nOp = 0;
  int32_t m_nPrevValue = -1;
  CString m_sBuf;

 private:
  // The small steps of every draw are defined here, in the class, so the
  // compiler folds them into the search: called out of line, as the
  // position-independent build keeps functions of the source file, their
  // calls cost more than their work.
  int32_t Draw(int32_t below) { return below > 0 ? random_() % below : 0; }
  bool InRange(int64_t value) const { return value >= params_.m_nMinLevValue && value <= params_.m_nMaxLevValue; }
  bool SetCandidate(int32_t op, int32_t operand, int64_t result) {
    m_nOp = op;
    m_nOperand = operand;
    m_nNextValue = static_cast<int32_t>(
        std::clamp<int64_t>(result, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    return InRange(result);
  }
  int32_t DrawOperand(int64_t room, int32_t whenShort) {
    // Below the room, so a random operand never reaches the bound; exactly
    // the smallest operand when that is the room; the bound's own value when
    // the room is too small (which then mostly leaves the bounds).
    const int32_t least = params_.m_nMinOperand;
    if (room == least) return least;
    if (room > least) return least + Draw(static_cast<int32_t>(room - least));
    return whenShort;
  }
  bool Try(int32_t op);
  bool DrawStep();
  bool FirstAcceptableStep();
  // Two signed ten-digit numbers, the sign, "=" and the end.
  static constexpr size_t kStepTextSize = 32;
  // Writes a step's text into text; returns its length.
  static size_t WriteStepText(int32_t value, int32_t op, int32_t operand, wchar_t (&text)[kStepTextSize]);
  void SetStepText();

  RandomSource random_;
  SCCLevelParams params_;
  int32_t baseDifficulty_ = 0;
};
