// CC's answers: typing, judging, the edit window's texts and the saved chain.
#include "games/cc/cc_field_model.h"

#include <limits>
#include <utility>

#include "foundation/result_codes.h"
#include "games/cc/cc_game_model.h"
#include "resources/ini_parser.h"

namespace {

CString Decimal(int32_t value) {
  CString text;
  text.Format(L"%d", value);
  return text;
}

// A restored counter may already stand at the top; it stays there.
void CountOne(int32_t& counter) {
  if (counter < std::numeric_limits<int32_t>::max()) ++counter;
}

}  // namespace

int32_t CCGlyphFrame(wchar_t character) {
  if (character >= L'0' && character <= L'9') return character - L'0';
  switch (character) {
    case L'-': return 11;
    case L'+': return 12;
    case L'/': return 13;
    case L'*': return 14;
    case L'=': return 15;
    default: return 10;  // '?' and anything the strip has no glyph for
  }
}

CCC_FieldModel::CCC_FieldModel(CCC_StepGenerator::RandomSource random) : generator_(std::move(random)) {}

int CCC_FieldModel::InitLevel(const SCCLevelParams& params, int32_t levelNumber) {
  if (generator_.SetLevel(params, levelNumber) != 0) return CE_E_RESOURCE;
  m_nChainCount = params.m_nChainCount;
  if (generator_.GenerateStep() != 0) return CE_E_FAIL;
  PrepareAnswer();
  return 0;
}

void CCC_FieldModel::PrepareAnswer() {
  m_TypedDigits.clear();
  m_bCheckPending = false;
  m_sDisplay = generator_.m_sBuf;
  m_nDigitsLeft = Decimal(generator_.m_nNextValue).GetLength();
}

CString CCC_FieldModel::EditText() const {
  return m_nDigitsLeft > 0 ? CString::ConcatText(m_sDisplay, L"?") : m_sDisplay;
}

ECCVerdict CCC_FieldModel::TypeDigit(int32_t digit) {
  if (digit < 0 || digit > 9) return ECCVerdict::kNone;
  --m_nDigitsLeft;
  // The answer was complete and still waits for its check: judge it once,
  // now, and drop this digit.
  if (m_nDigitsLeft < 0) return CheckAnswer();
  m_TypedDigits.push_back(digit);
  m_sDisplay.AppendChar(static_cast<wchar_t>(L'0' + digit));
  if (m_nDigitsLeft <= 0) m_bCheckPending = true;
  return ECCVerdict::kNone;
}

void CCC_FieldModel::Backspace() {
  if (m_TypedDigits.empty()) return;
  m_TypedDigits.pop_back();
  m_sDisplay.SetLength(m_sDisplay.GetLength() - 1);
  ++m_nDigitsLeft;
  m_bCheckPending = false;
}

ECCVerdict CCC_FieldModel::CheckAnswer() {
  if (m_TypedDigits.empty()) {
    m_nDigitsLeft = Decimal(generator_.m_nNextValue).GetLength();
    return ECCVerdict::kNone;
  }
  // Leading zeros count as digits: "01" is a two-digit answer worth 1.
  int64_t typed = 0;
  for (int32_t digit : m_TypedDigits) typed = typed * 10 + digit;
  m_TypedDigits.clear();
  m_bCheckPending = false;
  if (typed == generator_.m_nNextValue) return OnRightAnswer();
  if (score_) CountOne(score_->m_nWrongAnswersCount);
  m_nDigitsLeft = Decimal(generator_.m_nNextValue).GetLength();
  m_sDisplay = generator_.m_sBuf;
  return ECCVerdict::kWrong;
}

ECCVerdict CCC_FieldModel::OnRightAnswer() {
  if (score_) CountOne(score_->m_nRightAnswersCount);
  m_nSlideGlyphs = generator_.m_sBuf.GetLength();
  m_sCompleted = CString::Concat(generator_.m_sBuf, Decimal(generator_.m_nNextValue));
  const int made = generator_.GenerateStep();
  PrepareAnswer();
  --m_nChainCount;
  if (m_nChainCount <= 0) return ECCVerdict::kChainDone;
  return made == 0 ? ECCVerdict::kRight : ECCVerdict::kStalled;
}

int CCC_FieldModel::SaveState(SIniSectionInfo* section) const {
  if (!section) return CE_E_FAIL;
  bool ok = section->ReplaceString("m_sBuf", generator_.m_sBuf) == 1;
  const std::pair<const char*, int32_t> values[] = {
      {"m_nChainCount", m_nChainCount},           {"m_nCurValue", generator_.m_nCurValue},
      {"m_nOperand", generator_.m_nOperand},      {"m_nNextValue", generator_.m_nNextValue},
      {"m_nOp", generator_.m_nOp},
  };
  for (const auto& [key, value] : values) {
    ok = ok && section->ReplaceInt(key, value) == 1;
  }
  return ok ? 0 : CE_E_FAIL;
}

int CCC_FieldModel::LoadState(const SIniSectionInfo* section, const SCCLevelParams& params, int32_t levelNumber,
                              const char** problem) {
  const char* unused = nullptr;
  const char*& why = problem ? *problem : unused;
  if (!section) {
    why = "there is no saved chain";
    return CE_E_FAIL;
  }
  if (const char* bad = CheckCCLevelParams(params)) {
    why = bad;
    return CE_E_RESOURCE;
  }
  // Checked on a generator of the saved level, so the running chain stays
  // as it is until the whole state proves sound.
  CCC_StepGenerator check(nullptr);
  check.SetLevel(params, levelNumber);
  CString text;
  section->GetPlainString("m_sBuf", &text);
  const int32_t chainCount = section->GetInt("m_nChainCount", 0);
  const int32_t value = section->GetInt("m_nCurValue", 0);
  const int32_t operand = section->GetInt("m_nOperand", 0);
  const int32_t result = section->GetInt("m_nNextValue", 0);
  const int32_t op = section->GetInt("m_nOp", 0);
  // A chain counts down from the level's length; a run saved after its last
  // answer, before its end was taken, needs none.
  if (chainCount < 0 || chainCount > params.m_nChainCount) {
    why = "m_nChainCount";
    return CE_E_FAIL;
  }
  if (!check.IsConsistentStep(value, op, operand, result)) {
    why = "the saved step is outside the level or its arithmetic is wrong";
    return CE_E_FAIL;
  }
  if (!(text == CCC_StepGenerator::StepText(value, op, operand))) {
    why = "the saved step's text does not match its values";
    return CE_E_FAIL;
  }
  generator_.SetLevel(params, levelNumber);
  generator_.RestoreStep(value, op, operand, result);
  m_nChainCount = chainCount;
  PrepareAnswer();
  return 0;
}
