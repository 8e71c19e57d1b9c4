// The archive reader held to the table of what the build wrote: an entry the
// index lacks is named when the archive opens, an entry whose unpacked bytes
// differ at its first load, once each, whatever kind of entry it is; an
// archive the table does not name reads as it always did.
#include "resources/res_file_built.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/narrow_string.h"
#include "platform/memory.h"
#include "resources/damaged_resources.h"
#include "resources/res_file.h"
#include "tests/resources/resource_fixtures.h"
#include "tests/support/occurrences.h"
#include "tests/support/temp_dir.h"

namespace {

using tovali::respack::ArchiveEntryPlan;
using tovali::test::Occurrences;
using tovali::test::Wide;

std::string Pattern(size_t size, int seed) {
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>('a' + (i * 7 + i / 13 + seed) % 26);
  return data;
}

// One entry of each kind, stored each way the writer stores: a packed
// layout, a raw picture, a font in packed parts, a packed sound.
std::vector<ArchiveEntryPlan> Shipped() {
  return {
      {10, Pattern(3000, 1), "INI", "SCREEN_LAYOUT", true, 0},
      {11, Pattern(700, 2), "EBM", "IMG_TITLE", false, 0},
      {12, Pattern(9000, 3), "GLY", "FONT_TEXT", true, 2048},
      {13, Pattern(5000, 4), "WAV", "SOUND_PRESS", true, 0},
  };
}

uint32_t Crc(const std::string& data) {
  return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// The build stamp the table gives "kept.erc".
constexpr uint32_t kStamp = 0x5EED0001u;

// The table of one archive, "kept.erc", as the build would write it for
// `entries`.
class BuiltTable {
 public:
  explicit BuiltTable(const std::vector<ArchiveEntryPlan>& entries) {
    names_.reserve(entries.size());
    for (const ArchiveEntryPlan& entry : entries) names_.push_back(entry.name);
    for (size_t i = 0; i < entries.size(); ++i) {
      entries_.push_back({entries[i].id, static_cast<uint32_t>(entries[i].data.size()), Crc(entries[i].data),
                          names_[i].c_str()});
    }
    files_.push_back({"kept.erc", entries_.data(), entries_.size(), kStamp});
  }
  void Install() const { SetBuiltFiles(files_); }

 private:
  std::vector<std::string> names_;
  std::vector<SBuiltEntry> entries_;
  std::vector<SBuiltFile> files_;
};

class BuiltFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDamagedEntries();
    table_.Install();
  }
  void TearDown() override {
    SetBuiltFiles({});
    ResetDamagedEntries();
  }
  // `entries` written as the archive "kept.erc" (or `name`) of a folder of
  // its own, its header stamped with `stamp`; its path.
  std::wstring Write(const std::vector<ArchiveEntryPlan>& entries, const std::string& name = "kept.erc",
                     uint32_t stamp = 0) {
    const std::string folder = "case" + std::to_string(++cases_) + "/";
    std::filesystem::create_directories(tovali::test::TempPath(folder));
    tovali::respack::ArchivePlan plan;
    plan.entries = entries;
    plan.buildStamp = stamp;
    std::string bytes;
    std::string error;
    EXPECT_TRUE(tovali::respack::BuildArchive(plan, &bytes, &error)) << error;
    return Wide(tovali::test::WriteTempFile(folder + name, bytes));
  }
  static std::string Load(CeResFile& reader, uint32_t id) {
    void* buffer = nullptr;
    uint32_t size = 0;
    if (!reader.LoadById(id, &buffer, &size)) return "<failed>";
    std::string data(static_cast<char*>(buffer), size);
    EMemFree(buffer);
    return data;
  }
  static std::string FirstNamed() {
    const SDamagedEntry* entry = GetFirstDamagedEntry();
    return entry != nullptr ? entry->entry : "";
  }

  BuiltTable table_{Shipped()};
  int cases_ = 0;
};

TEST_F(BuiltFilesTest, AnArchiveAsTheBuildWroteItNamesNothing) {
  for (bool preload : {false, true}) {
    CeResFile reader;
    ASSERT_EQ(reader.Open(Write(Shipped(), "kept.erc", kStamp).c_str(), preload ? 1 : 0), 1);
    for (const ArchiveEntryPlan& entry : Shipped()) EXPECT_EQ(Load(reader, entry.id), entry.data) << entry.name;
    EXPECT_EQ(FirstNamed(), "") << (preload ? "preloaded" : "read from the file");
  }
}

// Each entry left out of the index: named by the build's name as soon as
// the archive opens, before anything is loaded, once however often it opens;
// the entries still there load as before.
TEST_F(BuiltFilesTest, AnEntryTheIndexLacksIsNamedWhenTheArchiveOpens) {
  for (const ArchiveEntryPlan& missing : Shipped()) {
    SCOPED_TRACE(missing.name);
    ResetDamagedEntries();
    std::vector<ArchiveEntryPlan> entries;
    for (const ArchiveEntryPlan& entry : Shipped()) {
      if (entry.id != missing.id) entries.push_back(entry);
    }
    const std::wstring path = Write(entries);
    testing::internal::CaptureStderr();
    CeResFile reader;
    ASSERT_EQ(reader.Open(path.c_str(), 0), 1);
    EXPECT_EQ(FirstNamed(), missing.name);
    ASSERT_NE(GetFirstDamagedEntry(), nullptr);
    EXPECT_EQ(GetFirstDamagedEntry()->id, missing.id);
    EXPECT_EQ(GetFirstDamagedEntry()->archive, CString(L"kept.erc"));
    CeResFile again;
    ASSERT_EQ(again.Open(path.c_str(), 0), 1);
    for (const ArchiveEntryPlan& entry : entries) EXPECT_EQ(Load(reader, entry.id), entry.data) << entry.name;
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string line = "its entry " + missing.name + " (id " + std::to_string(missing.id) + ") is missing\n";
    EXPECT_EQ(Occurrences(said, line), 1) << said;
    EXPECT_EQ(Occurrences(said, "tovali: "), 1) << "nothing else named: " << said;
  }
}

// Each entry with other bytes than the build wrote, under a stream that
// unpacks: not named at the open, named at its first load (which still
// hands the bytes out, as it did), once however often it loads, preloaded
// or not; one byte more is as different as one byte changed.
TEST_F(BuiltFilesTest, AnEntryWhoseBytesDifferIsNamedAtItsFirstLoad) {
  struct Change {
    const char* what;
    void (*apply)(std::string*);
  };
  const Change changes[] = {
      {"one byte changed", [](std::string* data) { (*data)[data->size() / 2] ^= 0x20; }},
      {"one byte more", [](std::string* data) { data->push_back('z'); }},
  };
  for (const Change& change : changes) {
    for (const ArchiveEntryPlan& changed : Shipped()) {
      for (bool preload : {false, true}) {
        SCOPED_TRACE(std::string(change.what) + " in " + changed.name + (preload ? ", preloaded" : ""));
        ResetDamagedEntries();
        std::vector<ArchiveEntryPlan> entries = Shipped();
        for (ArchiveEntryPlan& entry : entries) {
          if (entry.id == changed.id) change.apply(&entry.data);
        }
        testing::internal::CaptureStderr();
        CeResFile reader;
        ASSERT_EQ(reader.Open(Write(entries).c_str(), preload ? 1 : 0), 1);
        EXPECT_EQ(FirstNamed(), "") << "named before it was read";
        for (const ArchiveEntryPlan& entry : entries) {
          if (entry.id != changed.id) {
            EXPECT_EQ(Load(reader, entry.id), entry.data);
          }
        }
        EXPECT_EQ(FirstNamed(), "") << "named for another entry's load";
        for (const ArchiveEntryPlan& entry : entries) {
          if (entry.id != changed.id) continue;
          EXPECT_EQ(Load(reader, entry.id), entry.data) << "the load goes on as it did";
          EXPECT_EQ(FirstNamed(), changed.name);
          EXPECT_EQ(Load(reader, entry.id), entry.data);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Occurrences(said, "its entry " + changed.name + " (id " + std::to_string(changed.id) +
                                        ") differs from what the game was built with\n"),
                  1)
            << said;
        EXPECT_EQ(Occurrences(said, "tovali: "), 1) << said;
      }
    }
  }
}

// What the table does not name is held to nothing: another archive's name
// (a fixture of a test, an archive of another build), and an entry the
// build did not write; a size query reads nothing and so compares nothing.
TEST_F(BuiltFilesTest, WhatTheTableDoesNotNameReadsAsItAlwaysDid) {
  std::vector<ArchiveEntryPlan> changed = Shipped();
  changed[0].data[5] ^= 0x20;
  changed.erase(changed.begin() + 1);
  changed.push_back({14, "extra", "RAW", "EXTRA"});
  testing::internal::CaptureStderr();
  CeResFile other;
  ASSERT_EQ(other.Open(Write(changed, "other.erc").c_str(), 0), 1);
  EXPECT_EQ(Load(other, 10), changed[0].data);
  EXPECT_EQ(FirstNamed(), "") << "an archive the table does not name";

  CeResFile kept;
  ASSERT_EQ(kept.Open(Write(Shipped()).c_str(), 0), 1);
  uint32_t size = 0;
  EXPECT_EQ(kept.LoadById(10, nullptr, &size), 1);
  EXPECT_EQ(FirstNamed(), "") << "a size query";
  SetBuiltFiles({});
  CeResFile untabled;
  ASSERT_EQ(untabled.Open(Write(changed).c_str(), 0), 1);
  EXPECT_EQ(Load(untabled, 10), changed[0].data);
  EXPECT_EQ(FirstNamed(), "") << "no table installed";
  table_.Install();
  std::vector<ArchiveEntryPlan> extra = Shipped();
  extra.push_back({14, "extra", "RAW", "EXTRA"});
  CeResFile more;
  ASSERT_EQ(more.Open(Write(extra).c_str(), 0), 1);
  EXPECT_EQ(Load(more, 14), "extra");
  EXPECT_EQ(FirstNamed(), "") << "an entry the build did not write";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The header's build stamp says which build wrote an archive: this build's,
// or none (an archive written by other means, as a repack leaves it), holds
// the archive to the table; another build's (the same archive packed from
// other sources) holds it to nothing, and it reads as it always did.
TEST_F(BuiltFilesTest, AnArchiveAnotherBuildStampedIsHeldToNothing) {
  std::vector<ArchiveEntryPlan> changed = Shipped();
  changed.erase(changed.begin());  // SCREEN_LAYOUT missing
  changed[0].data[3] ^= 0x20;      // IMG_TITLE changed
  const struct {
    const char* what;
    uint32_t stamp;
    bool held;
  } cases[] = {
      {"this build's stamp", kStamp, true},
      {"no stamp", 0, true},
      {"another build's stamp", kStamp + 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetDamagedEntries();
    testing::internal::CaptureStderr();
    CeResFile reader;
    ASSERT_EQ(reader.Open(Write(changed, "kept.erc", c.stamp).c_str(), 0), 1);
    EXPECT_EQ(FirstNamed(), c.held ? "SCREEN_LAYOUT" : "");
    EXPECT_EQ(Load(reader, 11), changed[0].data);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Occurrences(said, "its entry IMG_TITLE (id 11) differs"), c.held ? 1 : 0) << said;
  }
}

// The table names a file by its name in the resource folder, whatever
// folder it is opened from, and only that name.
TEST_F(BuiltFilesTest, AFileIsFoundByItsOwnNameOnly) {
  EXPECT_NE(FindBuiltFile(L"kept.erc"), nullptr);
  EXPECT_NE(FindBuiltFile(L"/opt/res/kept.erc"), nullptr);
  for (const wchar_t* other : {L"/opt/res/xkept.erc", L"/opt/res/kept.erc.old", L"/opt/kept.erc/", L"kept.er", L""}) {
    EXPECT_EQ(FindBuiltFile(other), nullptr) << CUtf8String(other).GetText();
  }
  const SBuiltFile* kept = FindBuiltFile(L"kept.erc");
  ASSERT_NE(kept, nullptr);
  for (uint32_t id : {10u, 11u, 12u, 13u}) {
    ASSERT_NE(FindBuiltEntry(*kept, id), nullptr) << id;
    EXPECT_EQ(FindBuiltEntry(*kept, id)->id, id);
  }
  for (uint32_t id : {0u, 9u, 14u}) EXPECT_EQ(FindBuiltEntry(*kept, id), nullptr) << id;
}

}  // namespace
