// Fuzz target: IV's level data (the value library and a level) as the
// layout store would hand them over: "[section]" lines and "key = value"
// lines. Every game drawn from it must stay inside the library and offer
// four answers that read differently, in both unit systems and under
// locales that group with points or commas.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "games/iv/iv_values.h"
#include "resources/ini_parser.h"

namespace {

// A broken rule traps, so the fuzzer stops at the input that broke it.
void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  CeIniParser layouts;
  const int file = layouts.NewFile(0, -1);
  SIniSectionInfo* section = nullptr;
  const std::string text(reinterpret_cast<const char*>(data), size);
  // A "[name]" line opens a section, and the "key = value" lines after it go into that section.
  // Lines before the first section, and lines without '=', are dropped.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line[0] == '[') {
      // The name is the text between '[' and the first ']', or the rest of the line when there is
      // no ']'. For "[iv_lev_0]", find(']') gives 9 and substr(1, 8) gives "iv_lev_0".
      const std::string name = line.substr(1, line.find(']') == std::string::npos ? std::string::npos : line.find(']') - 1);
      section = layouts.GetSection(layouts.AddSection(file, name.c_str(), 256));
    } else if (section != nullptr && line.find('=') != std::string::npos) {
      const size_t equals = line.find('=');
      // Spaces after '=' are skipped, and trailing spaces are trimmed from the key, so "a = 5"
      // sets "a" to "5". A line that ends at '=' sets an empty value.
      const size_t valueStart = line.find_first_not_of(' ', equals + 1);
      std::string key = line.substr(0, equals);
      while (!key.empty() && key.back() == ' ') key.pop_back();
      section->SetValue(key.c_str(), valueStart == std::string::npos ? "" : line.c_str() + valueStart);
    }
  }
  SIVLevelParams level;
  // When there is no iv_lev_0, or it cannot be read, the fixed level is used.
  if (!ReadIVLevelParams(layouts.FindSection("iv_lev_0"), &level)) level = SIVLevelParams{2, 3, 20, 4};
  uint32_t seed = static_cast<uint32_t>(size) + 1;
  // All six loads share one seed, so each load draws a different sequence.
  IVRandom random = [&seed] { return static_cast<int32_t>((seed = seed * 1103515245u + 12345u) >> 17); };
  const SIVSeparators locales[] = {SIVSeparators{}, IVSeparators(L',', L'.'), IVSeparators(L'.', L',')};
  // Two unit systems by three separator sets make six loads.
  for (int32_t system : {kIVMetric, kIVUS}) {
    for (const SIVSeparators& separators : locales) {
      SIVReadContext context{&layouts, system, {}};
      CIV_Values values(random);
      if (values.LoadValues(context, separators, level) == 1) {
        const int32_t library = static_cast<int32_t>(values.m_aValues.size());
        const std::set<int32_t> shown(values.m_aShown.begin(), values.m_aShown.end());
        // No value is shown twice.
        Check(shown.size() == values.m_aShown.size());
        for (int32_t q = 0; q < static_cast<int32_t>(values.m_aTests.size()); ++q) {
          Check(shown.count(values.m_aTests[static_cast<size_t>(q)].m_nTarget) == 1);
          std::vector<CIV_Value> four = values.QuestionValues(q);
          Check(four.size() == 4);
          std::set<std::wstring> texts;
          for (CIV_Value& value : four) {
            texts.insert(value.m_strValue.GetString());
            IVQuestionText(value, context);
          }
          Check(texts.size() == 4);
        }
        Check(library >= kIVMinLibrarySize);
      }
      // BrowseRebuild runs whether or not the load succeeded.
      values.BrowseRebuild(context, separators);
    }
  }
  return 0;
}
