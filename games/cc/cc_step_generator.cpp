// CC's running calculation: level parameters and step generation.
#include "games/cc/cc_step_generator.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "foundation/array.h"
#include "foundation/result_codes.h"
#include "resources/ini_parser.h"

namespace {

const wchar_t kOpSigns[4] = {L'+', L'-', L'*', L'/'};

// Operations tried for each drawn code, in order (-1 ends a row).
const int32_t kTries[4][3] = {
    {kCCAdd, kCCSubtract, -1},
    {kCCSubtract, kCCAdd, -1},
    {kCCMultiply, kCCAdd, kCCSubtract},
    {kCCDivide, kCCSubtract, kCCAdd},
};

// Operands the fallback looks at from the smallest allowed: the rules that
// reject an operand repeat every ten values and exclude at most two of them,
// and one more value is the one two steps back, so if any operand of the
// range passes, one of the first ten does.
constexpr int32_t kOperandScan = 32;

}  // namespace

int ReadCCLevelParams(const SIniSectionInfo* section, SCCLevelParams* params) {
  if (!section || !params) return CE_E_FAIL;
  params->m_nMinLevValue = section->GetInt("m_nMinLevValue", 0);
  params->m_nMaxLevValue = section->GetInt("m_nMaxLevValue", 0);
  params->m_nChainCount = section->GetInt("m_nChainCount", 0);
  params->m_nMinOperand = section->GetInt("m_nMinOperand", 1);
  efcArray<int32_t, int32_t> ops;
  if (section->GetIntList("m_Ops", &ops)) params->m_Ops.assign(ops.begin(), ops.end());
  return 0;
}

const char* CheckCCLevelParams(const SCCLevelParams& params) {
  if (params.m_nMinLevValue < 0) return "the lowest value is negative";
  if (params.m_nMaxLevValue <= params.m_nMinLevValue) return "the highest value is not above the lowest";
  if (params.m_nMaxLevValue > kCCMaxLevelValue) return "the highest value is too large";
  if (params.m_nMinOperand < 0) return "the smallest operand is negative";
  if (params.m_Ops.empty()) return "the level has no operations";
  for (int32_t op : params.m_Ops) {
    if (op < kCCAdd || op > kCCDivide) return "an operation code is not 0 to 3";
  }
  return nullptr;
}

CCC_StepGenerator::CCC_StepGenerator(RandomSource random) : random_(std::move(random)) {}

int CCC_StepGenerator::SetLevel(const SCCLevelParams& params, int32_t levelNumber) {
  if (CheckCCLevelParams(params)) return CE_E_FAIL;
  params_ = params;
  baseDifficulty_ = ((levelNumber % 3) + 3) % 3;
  return 0;
}

bool CCC_StepGenerator::TryAdd() {
  const int32_t operand = DrawOperand(static_cast<int64_t>(params_.m_nMaxLevValue) - m_nCurValue, params_.m_nMaxLevValue);
  return SetCandidate(kCCAdd, operand, static_cast<int64_t>(m_nCurValue) + operand);
}

bool CCC_StepGenerator::TrySubtract() {
  const int32_t operand = DrawOperand(static_cast<int64_t>(m_nCurValue) - params_.m_nMinLevValue, params_.m_nMinLevValue);
  return SetCandidate(kCCSubtract, operand, static_cast<int64_t>(m_nCurValue) - operand);
}

bool CCC_StepGenerator::TryMultiply() {
  int32_t factor = 9;
  while (factor > 0 && static_cast<int64_t>(m_nCurValue) * factor > params_.m_nMaxLevValue) --factor;
  bool inRange = SetCandidate(kCCMultiply, factor, static_cast<int64_t>(m_nCurValue) * factor);
  return factor >= 2 && m_nCurValue != 1 && inRange;
}

bool CCC_StepGenerator::TryDivide() {
  int32_t divisor = 9;
  while (divisor >= 2 && m_nCurValue % divisor != 0) --divisor;
  if (divisor < 2) divisor = 1;
  bool inRange = SetCandidate(kCCDivide, divisor, m_nCurValue / divisor);
  return divisor != 1 && inRange;
}

bool CCC_StepGenerator::Try(int32_t op) {
  switch (op) {
    case kCCAdd: return TryAdd();
    case kCCSubtract: return TrySubtract();
    case kCCMultiply: return TryMultiply();
    default: return TryDivide();
  }
}

bool CCC_StepGenerator::IsStepAcceptable() const {
  if (m_nOp == kCCAdd || m_nOp == kCCSubtract) {
    if (baseDifficulty_ == 0) return true;
    // The operand of either direction is the distance between the values.
    const int64_t operand = std::llabs(static_cast<int64_t>(m_nNextValue) - m_nCurValue);
    const int64_t least = baseDifficulty_ == 1 ? 11 : 16;
    return operand >= least && m_nNextValue % 10 != 0 && operand % 10 != 0;
  }
  if (m_nOp == kCCMultiply) return baseDifficulty_ != 2 || m_nCurValue % 10 != 0;
  return true;
}

bool CCC_StepGenerator::DrawStep() {
  const int32_t count = static_cast<int32_t>(params_.m_Ops.size());
  for (int32_t draw = 0; draw < kMaxDraws; ++draw) {
    const int32_t code = params_.m_Ops[Draw(count)];
    bool made = false;
    for (int32_t op : kTries[code]) {
      if (op < 0) break;
      if (Try(op)) {
        made = true;
        break;
      }
    }
    // A draw whose every try left the bounds is drawn again, so no step
    // ever shows a value outside them.
    if (made && m_nNextValue != m_nPrevValue && IsStepAcceptable()) return true;
  }
  return false;
}

bool CCC_StepGenerator::FirstAcceptableStep() {
  auto accepted = [this] { return m_nNextValue != m_nPrevValue && IsStepAcceptable(); };
  const int32_t least = std::max(params_.m_nMinOperand, 0);
  const int64_t addRoom = static_cast<int64_t>(params_.m_nMaxLevValue) - m_nCurValue;
  for (int64_t operand = least; operand <= std::min<int64_t>(addRoom, least + kOperandScan); ++operand) {
    if (SetCandidate(kCCAdd, static_cast<int32_t>(operand), m_nCurValue + operand) && accepted()) return true;
  }
  const int64_t subtractRoom = static_cast<int64_t>(m_nCurValue) - params_.m_nMinLevValue;
  for (int64_t operand = least; operand <= std::min<int64_t>(subtractRoom, least + kOperandScan); ++operand) {
    if (SetCandidate(kCCSubtract, static_cast<int32_t>(operand), m_nCurValue - operand) && accepted()) return true;
  }
  if (TryMultiply() && accepted()) return true;
  return TryDivide() && accepted();
}

int CCC_StepGenerator::GenerateStep() {
  if (params_.m_Ops.empty()) return CE_E_FAIL;
  const int32_t span = params_.m_nMaxLevValue - params_.m_nMinLevValue;
  if (m_nCurValue < 0) {
    m_nCurValue = params_.m_nMinLevValue + Draw(span);
  } else {
    m_nPrevValue = m_nCurValue;
    m_nCurValue = m_nNextValue;
  }
  for (int32_t restart = 0; restart <= kMaxRestarts; ++restart) {
    if (!InRange(m_nCurValue)) m_nCurValue = params_.m_nMinLevValue + Draw(span);
    if (DrawStep() || FirstAcceptableStep()) {
      SetStepText();
      return 0;
    }
    // Nothing can follow this value: the chain starts again elsewhere.
    m_nCurValue = params_.m_nMinLevValue + Draw(span);
  }
  return CE_E_FAIL;
}

size_t CCC_StepGenerator::WriteStepText(int32_t value, int32_t op, int32_t operand, wchar_t (&text)[kStepTextSize]) {
  // Written by hand rather than through the wide printf: a step is made for
  // every answer and, in bulk, the formatting cost most of a step.
  size_t length = 0;
  auto decimal = [&text, &length](int32_t number) {
    // Unsigned, so the lowest int32 has its magnitude too.
    uint32_t magnitude = static_cast<uint32_t>(number);
    if (number < 0) {
      text[length++] = L'-';
      magnitude = 0u - magnitude;
    }
    wchar_t digits[12];
    size_t count = 0;
    do {
      digits[count++] = static_cast<wchar_t>(L'0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) text[length++] = digits[--count];
  };
  decimal(value);
  if (op >= kCCAdd && op <= kCCDivide) {
    text[length++] = kOpSigns[op];
    decimal(operand);
  }
  text[length++] = L'=';
  text[length] = 0;
  return length;
}

CString CCC_StepGenerator::StepText(int32_t value, int32_t op, int32_t operand) {
  wchar_t text[kStepTextSize];
  WriteStepText(value, op, operand, text);
  return CString(text);
}

void CCC_StepGenerator::SetStepText() {
  // Into the string's own block when nobody shares it: a chain of steps
  // then costs no allocation for its texts.
  wchar_t text[kStepTextSize];
  WriteStepText(m_nCurValue, m_nOp, m_nOperand, text);
  AssignWideText(m_sBuf, text);
}

bool CCC_StepGenerator::IsConsistentStep(int32_t value, int32_t op, int32_t operand, int32_t result) const {
  if (!InRange(value) || !InRange(result) || operand < 0) return false;
  const int64_t v = value;
  switch (op) {
    case kCCAdd: return v + operand == result;
    case kCCSubtract: return v - operand == result;
    case kCCMultiply: return operand <= 9 && v * operand == result;
    case kCCDivide: return operand >= 1 && operand <= 9 && static_cast<int64_t>(result) * operand == v;
    default: return false;
  }
}

void CCC_StepGenerator::RestoreStep(int32_t value, int32_t op, int32_t operand, int32_t result) {
  m_nCurValue = value;
  m_nOp = op;
  m_nOperand = operand;
  m_nNextValue = result;
  m_nPrevValue = -1;
  SetStepText();
}
