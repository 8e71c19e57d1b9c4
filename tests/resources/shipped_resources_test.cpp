// The archives the build made from res/: they open, their ids are unique and
// inside their blocks, their manifests and layouts parse, and every text the
// layouts show has an English entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "platform/memory.h"
#include "resources/ini_parser.h"
#include "resources/localizer.h"
#include "resources/res_file.h"
#include "resources/resource_set.h"
#include "tests/resources/resource_fixtures.h"
#include "tools/respack/archive_writer.h"
#include "tools/respack/bytes.h"

namespace {

// Names are appended straight to this directory string, here and in PathOf, so the configured path
// must end in a separator for any file to be found.
const std::string kResDir = TOVALI_TEST_RES_DIR;

// Sorts the .erc names because directory iteration order is unspecified; sorting gives every test
// the same order and the same trace output.
std::vector<std::string> Archives() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kResDir)) {
    if (entry.path().extension() == ".erc") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Wide copies each byte into one wide character, so the path comes out right only while the
// directory and name are plain ASCII.
std::wstring PathOf(const std::string& name) { return tovali::test::Wide(kResDir + name); }

// Loads an entry and hands it to the parser as a layout file.
int AddEntry(CeResFile& reader, uint32_t id, CeIniParser& parser) {
  // Returns -100 when the id cannot be loaded, otherwise the parser's result. The buffer is freed
  // here only when the parser refuses it; on success it is left with the parser.
  void* buffer = nullptr;
  uint32_t size = 0;
  if (!reader.LoadById(id, &buffer, &size)) return -100;
  int file = parser.AddFileFromMemory(static_cast<uint8_t*>(buffer), static_cast<int32_t>(size), L"mem", 3);
  if (file < 0) EMemFree(buffer);
  return file;
}

}  // namespace

// The four archives and the English loose text must be present; other files in the directory do
// not fail this test.
TEST(ShippedResources, TheExpectedSetIsBuilt) {
  std::vector<std::string> names = Archives();
  for (const char* expected : {"Games_R_480x800.erc", "Shell_R_480x800.erc", "Sound.erc", "languages.erc"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  }
  EXPECT_TRUE(std::filesystem::exists(kResDir + "KESTROTovali_en.txt"));
}

// Collects each archive's id range and manifest type while checking that every entry loads, then
// checks the ranges pairwise and the types by name.
TEST(ShippedResources, ArchivesOpenWithDisjointRangesAndParsableManifests) {
  std::map<std::string, std::pair<uint32_t, uint32_t>> ranges;
  std::map<std::string, std::string> types;
  for (const std::string& name : Archives()) {
    SCOPED_TRACE(name);
    CeResFile reader;
    ASSERT_EQ(reader.Open(PathOf(name).c_str(), 0), 1);
    uint32_t first = 0;
    uint32_t last = 0;
    ASSERT_EQ(reader.GetIdRange(&first, &last), 1);
    // An archive with no entries would fail here, since its range would not hold first <= last.
    ASSERT_LE(first, last) << "no archive ships empty";
    ranges[name] = {first, last};
    // Ids ascend strictly, so each is unique and the bisection finds it.
    for (uint32_t i = 0; i < reader.GetEntryCount(); ++i) {
      void* unused = nullptr;
      uint32_t size = 0;
      EXPECT_EQ(reader.LoadByIndex(static_cast<int>(i), &unused, &size), 1) << "entry " << i;
      EMemFree(unused);
    }
    CeIniParser manifest;
    // The manifest is taken to be the entry with the smallest id, so a layout given a lower id
    // would be parsed as the manifest.
    ASSERT_GE(AddEntry(reader, first, manifest), 0) << "the manifest is the smallest id";
    SIniSectionInfo* main = manifest.FindSection("main");
    ASSERT_NE(main, nullptr);
    EXPECT_NE(main->GetValue("filter"), nullptr);
    ASSERT_NE(main->GetValue("type"), nullptr);
    types[name] = main->GetValue("type");
    const char* key = nullptr;
    const char* value = nullptr;
    for (int offset = 0; (offset = main->EnumKeys(&key, &value, offset)) != -1;) {
      if (std::string(key) != "ino") continue;
      // A value that is not a decimal number reads as 0 and then fails the range check below,
      // unless the archive's first id is 0.
      uint32_t id = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
      EXPECT_GE(id, first);
      EXPECT_LE(id, last);
      CeIniParser layout;
      EXPECT_GE(AddEntry(reader, id, layout), 0) << "ino " << value;
      EXPECT_GT(layout.GetSectionCount(), 0) << "ino " << value;
    }
  }
  for (const auto& [a, rangeA] : ranges) {
    for (const auto& [b, rangeB] : ranges) {
      // The a < b test visits each unordered pair once. Bounds are inclusive: [100,199] and
      // [200,299] pass, but [100,200] and [200,300] fail.
      if (a < b) {
        EXPECT_TRUE(rangeA.second < rangeB.first || rangeB.second < rangeA.first) << a << " and " << b;
      }
    }
  }
  // A missing archive leaves an empty type through map default insertion, so these checks fail
  // rather than crash.
  EXPECT_EQ(types["Shell_R_480x800.erc"], "shell");
  EXPECT_EQ(types["Games_R_480x800.erc"], "games");
  EXPECT_EQ(types["Sound.erc"], "sound");
}

TEST(ShippedResources, LanguagesHoldOnlyTextsAndEnglishCoversTheLayouts) {
  // languages.erc is dropped from the resource set once a layout archive
  // exists, so anything but texts there would never be found.
  std::string bytes;
  std::vector<tovali::respack::ArchiveListing> listing;
  std::string error;
  // Reads the index with the writer library rather than CeResFile, so entry tags can be checked.
  // The manifest is the only non-text entry allowed.
  ASSERT_TRUE(tovali::respack::ReadWholeFile(kResDir + "languages.erc", &bytes));
  ASSERT_TRUE(tovali::respack::ReadArchiveIndex(bytes, &listing, &error)) << error;
  for (const auto& entry : listing) EXPECT_TRUE(entry.tag == "TXT" || entry.name == "manifest") << entry.name;

  CeResFile languages;
  ASSERT_EQ(languages.Open(PathOf("languages.erc").c_str(), 0), 1);
  CeKestroLocalizer english;
  void* buffer = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(languages.LoadByName("EN_TXT", "TXT", &buffer, &size), 1);
  // The +2 takes in the two zero bytes that end the reader's block, behind the text's own bytes.
  ASSERT_EQ(english.ParseLanguageText(buffer, static_cast<int32_t>(size) + 2), 1);
  english.ReadLanguageHeader();
  EXPECT_EQ(english.GetDisplayName(), CString(L"English"));
  EXPECT_EQ(english.GetCodePage(), 1252);
  for (const wchar_t* key : {L"OK", L"Cancel", L"Retry", L"Yes", L"No", L"Metric", L"US"}) {
    CString text;
    EXPECT_TRUE(english.GetTable().Find(CString(key), &text)) << "missing text";
  }

  // Every layout text value (key "text") that is not a literal needs an entry.
  for (const std::string& name : Archives()) {
    // languages.erc holds only texts, as checked above, so it has no layouts to scan.
    if (name == "languages.erc") continue;
    CeResFile reader;
    ASSERT_EQ(reader.Open(PathOf(name).c_str(), 0), 1);
    uint32_t first = 0;
    uint32_t last = 0;
    // Return values are ignored here because the previous test already asserted that every archive
    // opens and its manifest parses.
    reader.GetIdRange(&first, &last);
    CeIniParser sets;
    AddEntry(reader, first, sets);
    const SIniSectionInfo* main = sets.FindSection("main");
    ASSERT_NE(main, nullptr);
    const char* key = nullptr;
    const char* value = nullptr;
    // A single parser gathers every layout of the archive, so one pass over its sections covers
    // all ino entries.
    CeIniParser layouts;
    for (int offset = 0; (offset = main->EnumKeys(&key, &value, offset)) != -1;) {
      if (std::string(key) == "ino") AddEntry(reader, static_cast<uint32_t>(std::strtoul(value, nullptr, 10)), layouts);
    }
    for (int i = 0; i < layouts.GetSectionCount(); ++i) {
      const SIniSectionInfo* section = layouts.GetSection(i);
      for (int offset = 0; (offset = section->EnumKeys(&key, &value, offset)) != -1;) {
        // An empty value or one starting with '^' needs no table entry; every other text value
        // must be found in English.
        if (std::string(key) != "text" || value[0] == '^' || value[0] == 0) continue;
        CString text;
        // Layout values are UTF-8 and are converted before the lookup, since the table is keyed by
        // CString.
        EXPECT_TRUE(english.GetTable().Find(Utf8ToCString(value), &text))
            << name << " [" << section->name << "] text = " << value;
      }
    }
  }
}
