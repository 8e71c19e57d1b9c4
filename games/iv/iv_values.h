// IV's values without windows: the value record, the library read from
// "iv_values_general"/"iv_value_%d", the three text forms of a value (number,
// display text with the locale's separators, caption), the level parameters,
// and the draw of one game (shown values, asked values, three wrong values
// beside each). The game window owns a CIV_Values and hands it the layout
// store, the unit system, the locale's separators, a random source and a
// translation, so a test can replay any game.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/cstring.h"

class CeIniParser;
struct SIniSectionInfo;

// Unit systems (g_nIVUnitSystem): the keys with "eu_" or with "us_".
constexpr int32_t kIVMetric = 0;
constexpr int32_t kIVUS = 1;

// Translates a language key in place; false (text unchanged) when the
// language has no such key.
using IVLookup = std::function<bool(CString& text)>;
using IVRandom = std::function<int32_t()>;

// The two characters a display text is written with.
struct SIVSeparators {
  wchar_t decimalPoint = L'.';
  wchar_t thousandsSep = L' ';
};
// From the locale's answers: a decimal point other than '.' or ',' and a
// separator other than ' ', ',' or '.' fall back to '.' and ' '.
SIVSeparators IVSeparators(wchar_t localeDecimalPoint, wchar_t localeThousandsSep);
// The layout's value text ('.' decimal point, blank thousands separator)
// written with the separators.
CString IVDisplayText(const CString& layoutText, const SIVSeparators& separators);
// The integer part of a display text written with the thousands separator
// given ("1 234,5", "1,234.5" -> 1234; "0,5" -> 0; no digits -> 0).
double IVNumberOf(const CString& text, wchar_t thousandsSep);

// Everything a value's texts are read with.
struct SIVReadContext {
  const CeIniParser* layouts = nullptr;
  int32_t unitSystem = kIVMetric;
  IVLookup lookup;  // may be empty: texts are taken as written
};

class CIV_Value {
 public:
  void Set(const CString& name, const CString& value, int32_t index);
  // 1 loaded (or already), 0 when the record has no section or its section no
  // "name" (nothing changed then).
  int32_t Load(const SIVReadContext& context);
  // m_dValue from the system's raw value text, else the display text.
  void ParseNumber(int32_t unitSystem, wchar_t thousandsSep);

  CString m_strName;
  CString m_strValue;
  CString m_strEuText;
  CString m_strEuValue;
  CString m_strUsText;
  CString m_strUsValue;
  double m_dValue = 0;
  int32_t m_nIndex = -1;
  int32_t m_bLoaded = 0;
};

// "name, unit" of the system, or the name alone without a unit text; loads
// the record first (a record that cannot load gives what it holds).
CString FormatIVValue(CIV_Value& value, const SIVReadContext& context);
// The question about a value: its caption and " ?".
CString IVQuestionText(CIV_Value& value, const SIVReadContext& context);

// One question: library positions of the asked value and its three wrong
// values, in the order they were chosen.
struct sIVTest {
  int32_t m_nTarget = -1;
  int32_t m_nWrong1 = -1;
  int32_t m_nWrong2 = -1;
  int32_t m_nWrong3 = -1;
};

// "iv_lev_%d".
struct SIVLevelParams {
  int32_t m_nPages = 0;
  int32_t m_nValuesCount = 0;
  int32_t m_nTimePerOneScreen = 0;  // seconds per page; 0 or less counts as 1
  int32_t m_nTargetsCount = 0;
};

// Reads the four keys (default 0); false without a section.
bool ReadIVLevelParams(const SIniSectionInfo* section, SIVLevelParams* params);
// Null when a game can be drawn from the level and a library of that many
// values, else what is wrong.
const char* CheckIVLevel(const SIVLevelParams& params, int32_t librarySize);
// How many values LoadLibrary would read, without reading them; -1 without
// "iv_values_general".
int32_t IVLibrarySize(const CeIniParser* layouts);
// The fewest values a library must hold: with fewer, three wrong values
// beside a value near either end cannot always be found.
constexpr int32_t kIVMinLibrarySize = 6;

// The three wrong values beside the target at library position t, by the
// rule of the game: the k-th is the nearer in number of t - k and t + k (the
// lower one on a tie), both candidates moving on every round. Positions
// whose display text reads as the target's or an already chosen one's are
// passed over, and a candidate outside the library is never taken; when
// both candidates run out, the nearest remaining value with a text of its
// own is taken. False when the library has no three such values.
bool PickIVWrongValues(const std::vector<CIV_Value>& sorted, int32_t target, int32_t wrong[3]);

// The value set of one game.
class CIV_Values {
 public:
  explicit CIV_Values(IVRandom random) : random_(std::move(random)) {}

  // Reads the library (sorted by number) with the context's unit system and
  // separators; false without "iv_values_general" (nothing changed then but
  // the shown values, which are emptied).
  bool LoadLibrary(const SIVReadContext& context, const SIVSeparators& separators);
  // LoadLibrary, then the shown values and the questions of a level. 1 built,
  // 0 without "iv_values_general" or when the level cannot be drawn from the
  // library (CheckIVLevel, or too few distinct texts for wrong values).
  int32_t LoadValues(const SIVReadContext& context, const SIVSeparators& separators, const SIVLevelParams& level);
  // The whole sorted library as shown values, each record loaded (the
  // numbers then come from the raw value texts); the questions stay.
  bool BrowseRebuild(const SIVReadContext& context, const SIVSeparators& separators);

  // The four records of a question, right value first; each a copy.
  std::vector<CIV_Value> QuestionValues(int32_t question) const;

  std::vector<CIV_Value> m_aValues;
  std::vector<int32_t> m_aShown;
  std::vector<int32_t> m_aPool;
  std::vector<sIVTest> m_aTests;

 private:
  bool ReadLibrary(const SIVReadContext& context, const SIVSeparators& separators, bool loadEach);
  int32_t Draw(int32_t count);

  IVRandom random_;
};
