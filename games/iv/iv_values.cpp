// IV's values without windows: see iv_values.h.
#include "games/iv/iv_values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

// A text of the layout, looked up as a language key when it is one; leading
// carets mark a text meant as written, as everywhere in the layouts.
bool ReadText(const SIniSectionInfo* section, const char* key, const IVLookup& lookup, CString* out) {
  CString text;
  if (section == nullptr || section->GetPlainString(key, &text) == 0) return false;
  if (lookup) lookup(text);
  int32_t carets = 0;
  while (carets < text.GetLength() && text.GetAt(carets) == L'^') ++carets;
  if (carets > 0) text = text.Mid(carets, text.GetLength() - carets);
  *out = text;
  return true;
}

// The library's "nValuesCount", held to the sections the layouts hold: each
// value is a section of its own, so no more can be there, and a damaged
// count costs no more than the sections that are.
int32_t LibraryCount(const CeIniParser* layouts, const SIniSectionInfo* general) {
  return BoundedLayoutInt(general, "nValuesCount", 0, 0, layouts != nullptr ? layouts->GetSectionCount() : 0);
}

const SIniSectionInfo* ValueSection(const CeIniParser* layouts, int32_t index) {
  if (layouts == nullptr || index < 0) return nullptr;
  char name[32];
  std::snprintf(name, sizeof name, "iv_value_%d", static_cast<int>(index));
  return layouts->FindSection(name);
}

// Numbers compare as their integer parts.
long long IntegerPart(double value) { return static_cast<long long>(std::trunc(value)); }

bool IsBlank(wchar_t ch) { return ch == L' ' || ch == L'\t' || ch == 0xA0 || ch == L'\r' || ch == L'\n'; }

}  // namespace

SIVSeparators IVSeparators(wchar_t localeDecimalPoint, wchar_t localeThousandsSep) {
  SIVSeparators separators;
  if (localeDecimalPoint == L'.' || localeDecimalPoint == L',') separators.decimalPoint = localeDecimalPoint;
  if (localeThousandsSep == L' ' || localeThousandsSep == L',' || localeThousandsSep == L'.') {
    separators.thousandsSep = localeThousandsSep;
  }
  return separators;
}

CString IVDisplayText(const CString& layoutText, const SIVSeparators& separators) {
  // One pass: replacing the points first and the blanks after would turn a
  // "." thousands separator back into decimal points.
  CString text;
  for (int32_t i = 0; i < layoutText.GetLength(); ++i) {
    wchar_t ch = layoutText.GetAt(i);
    if (ch == L'.') {
      ch = separators.decimalPoint;
    } else if (ch == L' ') {
      ch = separators.thousandsSep;
    }
    text.AppendChar(ch);
  }
  return text;
}

double IVNumberOf(const CString& text, wchar_t thousandsSep) {
  std::string narrow;
  for (int32_t i = 0; i < text.GetLength(); ++i) {
    const wchar_t ch = text.GetAt(i);
    if (ch == L' ' || ch == thousandsSep) continue;
    if (ch == L',') {
      narrow += '.';
    } else if (ch < 0x80) {
      narrow += static_cast<char>(ch);
    } else {
      narrow += '?';
    }
  }
  // Leading white space, a sign, digits up to the first other character; a
  // number too long for the type stops growing rather than wrapping.
  size_t pos = 0;
  while (pos < narrow.size() && (narrow[pos] == '\t' || narrow[pos] == '\n' || narrow[pos] == '\r')) ++pos;
  bool negative = false;
  if (pos < narrow.size() && (narrow[pos] == '+' || narrow[pos] == '-')) negative = narrow[pos++] == '-';
  long long value = 0;
  constexpr long long kLimit = 1000000000000000LL;
  for (; pos < narrow.size() && narrow[pos] >= '0' && narrow[pos] <= '9'; ++pos) {
    if (value < kLimit) value = value * 10 + (narrow[pos] - '0');
  }
  return static_cast<double>(negative ? -value : value);
}

void CIV_Value::Set(const CString& name, const CString& value, int32_t index) {
  m_strName = name;
  m_strValue = value;
  m_nIndex = index;
  m_bLoaded = name.IsEmpty() ? 0 : 1;
}

int32_t CIV_Value::Load(const SIVReadContext& context) {
  if (m_bLoaded) return 1;
  const SIniSectionInfo* section = ValueSection(context.layouts, m_nIndex);
  CString name;
  if (!ReadText(section, "name", context.lookup, &name)) return 0;
  int32_t length = name.GetLength();
  while (length > 0 && IsBlank(name.GetAt(length - 1))) --length;
  CString cleaned;
  for (int32_t i = 0; i < length; ++i) {
    wchar_t ch = name.GetAt(i);
    if (ch == 0x00AB || ch == 0x00BB) ch = L'"';
    if (ch == 0x0097 || ch == 0x2014) ch = L'-';
    cleaned.AppendChar(ch);
  }
  m_strName = cleaned;
  ReadText(section, "eu_text", context.lookup, &m_strEuText);
  ReadText(section, "eu_value", context.lookup, &m_strEuValue);
  ReadText(section, "us_text", context.lookup, &m_strUsText);
  ReadText(section, "us_value", context.lookup, &m_strUsValue);
  m_bLoaded = 1;
  return 1;
}

void CIV_Value::ParseNumber(int32_t unitSystem, wchar_t thousandsSep) {
  const CString& raw = unitSystem == kIVUS ? m_strUsValue : m_strEuValue;
  // A raw value text is written as in the layout (blank thousands
  // separator); reading it with the locale's separator would turn "1.5"
  // into 15 under a locale that groups with points.
  m_dValue = raw.IsEmpty() ? IVNumberOf(m_strValue, thousandsSep) : IVNumberOf(raw, L' ');
}

// The blanks after the name's comma, inside a unit ("degrees C") and before
// the question mark are no-break spaces: a wrapped caption never leaves the
// unit or the mark alone at the start of a row.
CString FormatIVValue(CIV_Value& value, const SIVReadContext& context) {
  if (!value.m_bLoaded) value.Load(context);
  CString unit = context.unitSystem == kIVUS ? value.m_strUsText : value.m_strEuText;
  if (unit.IsEmpty()) return value.m_strName;
  unit.Replace(L" ", L"\u00A0");
  CString caption = value.m_strName;
  caption += L",\u00A0";
  caption += unit;
  return caption;
}

CString IVQuestionText(CIV_Value& value, const SIVReadContext& context) {
  CString text = FormatIVValue(value, context);
  text += L"\u00A0?";
  return text;
}

bool ReadIVLevelParams(const SIniSectionInfo* section, SIVLevelParams* params) {
  if (section == nullptr || params == nullptr) return false;
  params->m_nPages = section->GetInt("m_nPages", 0);
  params->m_nValuesCount = section->GetInt("m_nValuesCount", 0);
  params->m_nTimePerOneScreen = section->GetInt("m_nTimePerOneScreen", 0);
  params->m_nTargetsCount = section->GetInt("m_nTargetsCount", 0);
  return true;
}

const char* CheckIVLevel(const SIVLevelParams& params, int32_t librarySize) {
  if (librarySize < kIVMinLibrarySize) return "the value library holds fewer than 6 values";
  if (params.m_nPages < 1) return "m_nPages is below 1";
  if (params.m_nValuesCount < 1) return "m_nValuesCount is below 1";
  if (params.m_nTargetsCount < 1) return "m_nTargetsCount is below 1";
  const long long shown = static_cast<long long>(params.m_nPages) * params.m_nValuesCount;
  if (shown > librarySize) return "m_nPages x m_nValuesCount is more than the library holds";
  if (params.m_nTargetsCount > shown) return "m_nTargetsCount is more than the values shown";
  return nullptr;
}

bool PickIVWrongValues(const std::vector<CIV_Value>& sorted, int32_t target, int32_t wrong[3]) {
  const int32_t size = static_cast<int32_t>(sorted.size());
  if (target < 0 || target >= size) return false;
  std::vector<int32_t> taken{target};
  auto repeats = [&](int32_t position) {
    for (int32_t other : taken) {
      if (sorted[static_cast<size_t>(other)].m_strValue == sorted[static_cast<size_t>(position)].m_strValue) {
        return true;
      }
    }
    return false;
  };
  const long long x = IntegerPart(sorted[static_cast<size_t>(target)].m_dValue);
  auto distance = [&](int32_t position) {
    return std::llabs(x - IntegerPart(sorted[static_cast<size_t>(position)].m_dValue));
  };
  int32_t lower = target - 1;
  int32_t upper = target + 1;
  for (int32_t round = 0; round < 3; ++round) {
    while (lower >= 0 && repeats(lower)) --lower;
    while (upper < size && repeats(upper)) ++upper;
    int32_t pick = -1;
    if (lower >= 0 && upper < size) {
      pick = distance(upper) < distance(lower) ? upper : lower;
    } else if (lower >= 0) {
      pick = lower;
    } else if (upper < size) {
      pick = upper;
    } else {
      // Both sides ran out (texts repeated near an end): the nearest value
      // not yet offered whose text differs.
      for (int32_t position = 0; position < size; ++position) {
        if (repeats(position)) continue;
        if (pick < 0 || distance(position) < distance(pick)) pick = position;
      }
      if (pick < 0) return false;
    }
    wrong[round] = pick;
    taken.push_back(pick);
    --lower;
    ++upper;
  }
  return true;
}

bool CIV_Values::ReadLibrary(const SIVReadContext& context, const SIVSeparators& separators, bool loadEach) {
  m_aShown.clear();
  const SIniSectionInfo* general =
      context.layouts != nullptr ? context.layouts->FindSection("iv_values_general") : nullptr;
  if (general == nullptr) return false;
  m_aValues.clear();
  const int32_t highest = LibraryCount(context.layouts, general);
  const char* systemKey = context.unitSystem == kIVUS ? "us_value" : "eu_value";
  std::vector<CIV_Value> read;
  for (int32_t n = 1; n <= highest; ++n) {
    const SIniSectionInfo* section = ValueSection(context.layouts, n);
    if (section == nullptr) continue;
    CString text;
    if (!ReadText(section, systemKey, context.lookup, &text)) ReadText(section, "value", context.lookup, &text);
    CIV_Value value;
    value.Set(CString(), IVDisplayText(text, separators), n);
    if (loadEach) value.Load(context);
    value.ParseNumber(context.unitSystem, separators.thousandsSep);
    read.push_back(std::move(value));
  }
  // The game's own exchange sort: equal numbers keep no promised order, and
  // the draws of a seeded game depend on the order it leaves. It runs on the
  // positions and their numbers alone, which leaves the same order as on the
  // records, and each record then moves once instead of at every exchange.
  const size_t size = read.size();
  std::vector<size_t> order(size);
  std::vector<long long> numbers(size);
  for (size_t i = 0; i < size; ++i) {
    order[i] = i;
    numbers[i] = IntegerPart(read[i].m_dValue);
  }
  for (size_t j = 0; j + 1 < size; ++j) {
    for (size_t m = j + 1; m < size; ++m) {
      if (numbers[order[j]] > numbers[order[m]]) std::swap(order[j], order[m]);
    }
  }
  m_aValues.reserve(size);
  for (size_t position : order) m_aValues.push_back(std::move(read[position]));
  return true;
}

int32_t IVLibrarySize(const CeIniParser* layouts) {
  const SIniSectionInfo* general = layouts != nullptr ? layouts->FindSection("iv_values_general") : nullptr;
  if (general == nullptr) return -1;
  int32_t count = 0;
  const int32_t highest = LibraryCount(layouts, general);
  for (int32_t n = 1; n <= highest; ++n) {
    if (ValueSection(layouts, n) != nullptr) ++count;
  }
  return count;
}

bool CIV_Values::LoadLibrary(const SIVReadContext& context, const SIVSeparators& separators) {
  return ReadLibrary(context, separators, false);
}

int32_t CIV_Values::Draw(int32_t count) {
  int32_t r = random_ ? random_() : 0;
  if (r < 0) r = -(r + 1);
  return count > 0 ? r % count : 0;
}

int32_t CIV_Values::LoadValues(const SIVReadContext& context, const SIVSeparators& separators,
                               const SIVLevelParams& level) {
  m_aTests.clear();
  if (!ReadLibrary(context, separators, false)) return 0;
  const int32_t size = static_cast<int32_t>(m_aValues.size());
  if (CheckIVLevel(level, size) != nullptr) return 0;

  m_aPool.clear();
  for (int32_t i = 0; i < size; ++i) m_aPool.push_back(i);
  const int32_t shownCount = level.m_nPages * level.m_nValuesCount;
  for (int32_t i = 0; i < shownCount; ++i) {
    const int32_t r = Draw(static_cast<int32_t>(m_aPool.size()));
    m_aShown.push_back(m_aPool[static_cast<size_t>(r)]);
    m_aPool.erase(m_aPool.begin() + r);
  }

  std::vector<int32_t> left;
  for (int32_t i = 0; i < shownCount; ++i) left.push_back(i);
  for (int32_t i = 0; i < level.m_nTargetsCount; ++i) {
    const int32_t r = Draw(static_cast<int32_t>(left.size()));
    sIVTest test;
    test.m_nTarget = m_aShown[static_cast<size_t>(left[static_cast<size_t>(r)])];
    left.erase(left.begin() + r);
    int32_t wrong[3];
    if (!PickIVWrongValues(m_aValues, test.m_nTarget, wrong)) {
      m_aTests.clear();
      return 0;
    }
    test.m_nWrong1 = wrong[0];
    test.m_nWrong2 = wrong[1];
    test.m_nWrong3 = wrong[2];
    m_aTests.push_back(test);
  }
  return 1;
}

bool CIV_Values::BrowseRebuild(const SIVReadContext& context, const SIVSeparators& separators) {
  if (!ReadLibrary(context, separators, true)) return false;
  m_aPool.clear();
  for (int32_t i = 0; i < static_cast<int32_t>(m_aValues.size()); ++i) m_aShown.push_back(i);
  return true;
}

std::vector<CIV_Value> CIV_Values::QuestionValues(int32_t question) const {
  std::vector<CIV_Value> values;
  if (question < 0 || question >= static_cast<int32_t>(m_aTests.size())) return values;
  const sIVTest& test = m_aTests[static_cast<size_t>(question)];
  for (int32_t position : {test.m_nTarget, test.m_nWrong1, test.m_nWrong2, test.m_nWrong3}) {
    if (position < 0 || position >= static_cast<int32_t>(m_aValues.size())) return {};
    values.push_back(m_aValues[static_cast<size_t>(position)]);
  }
  return values;
}
