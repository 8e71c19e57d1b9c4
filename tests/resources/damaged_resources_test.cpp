// The one road of a damaged resource: what is reported, what is kept as the
// run's first, what standard error hears, and the resource set's loads.
#include "resources/damaged_resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/memory.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/res_file.h"
#include "resources/res_file_built.h"
#include "resources/resource_set.h"
#include "tests/resources/resource_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

using tovali::respack::ArchiveEntryPlan;

class DamagedResourcesTest : public ::testing::Test {
 protected:
  // A layout file of `text` that came from archive entry `entry` (0: from
  // no entry); its index in `layouts`, or -1.
  static int AddLayoutFile(CeIniParser& layouts, const std::string& text, uint32_t entry) {
    const std::string image = tovali::test::RecordImage(text);
    const int file = layouts.AddFileFromMemory(tovali::test::OwnedCopy(image), static_cast<int32_t>(image.size()),
                                               L"mem", 1);
    if (file >= 0) layouts.GetFile(file)->resourceId = entry;
    return file;
  }
  void SetUp() override {
    ResetDamagedEntries();
    std::string bytes = tovali::test::Archive({
        {10, std::string(4000, 'a'), "INI", "TEN_LAYOUT", true},
        {11, "eleven", "EBM", "ELEVEN"},
        {12, std::string(4000, 'c'), "EBM", "TWELVE", true},
        {13, "thirteen", "EBM", "BAD\x01NAME"},
    });
    bytes = tovali::test::DamageEntry(bytes, "TEN_LAYOUT");
    path_ = tovali::test::WriteTempFile("damaged.erc", bytes);
    ASSERT_EQ(reader_.Open(tovali::test::Wide(path_).c_str(), 0), 1);
  }
  void TearDown() override { ResetDamagedEntries(); }

  std::string path_;
  CeResFile reader_;
};

TEST_F(DamagedResourcesTest, OnlyEntriesTheIndexHoldsAreReportedAndTheFirstIsKept) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ReportDamagedEntry(nullptr, 10, "does not load")) << "no archive";
  EXPECT_FALSE(ReportDamagedEntry(&reader_, 99, "does not load")) << "absent, not damaged";
  EXPECT_EQ(GetFirstDamagedEntry(), nullptr);

  EXPECT_TRUE(ReportDamagedEntry(&reader_, 10, "does not load"));
  EXPECT_TRUE(ReportDamagedEntry(&reader_, 10, "does not load"));
  EXPECT_TRUE(ReportDamagedEntry(&reader_, 11, "is not a readable picture"));
  EXPECT_TRUE(ReportDamagedEntryAt(&reader_, 3, "is not a readable picture"));
  const std::string said = testing::internal::GetCapturedStderr();

  const SDamagedEntry* first = GetFirstDamagedEntry();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->entry, "TEN_LAYOUT");
  EXPECT_EQ(first->id, 10u);
  EXPECT_EQ(first->archive, CString(L"damaged.erc"));
  EXPECT_EQ(first->path, CString(tovali::test::Wide(path_).c_str()));

  const std::string ten = "tovali: the resource archive \"" + path_ +
                          "\" is damaged: its entry TEN_LAYOUT (id 10) does not load\n";
  EXPECT_EQ(said.find(ten), 0u) << said;
  EXPECT_EQ(said.find("TEN_LAYOUT", ten.size()), std::string::npos) << "said once: " << said;
  EXPECT_NE(said.find("its entry ELEVEN (id 11) is not a readable picture"), std::string::npos) << said;
  EXPECT_NE(said.find("its entry #13 (id 13)"), std::string::npos) << "a garbled name is not shown: " << said;

  ResetDamagedEntries();
  EXPECT_EQ(GetFirstDamagedEntry(), nullptr);
}

TEST_F(DamagedResourcesTest, TheResourceSetReportsAnEntryThatDoesNotLoad) {
  CeResource resources;
  ASSERT_GE(resources.AddArchive(tovali::test::Wide(path_).c_str(), 0), 0);
  testing::internal::CaptureStderr();

  char small[4];
  void* buffer = small;
  uint32_t size = sizeof small;
  EXPECT_EQ(resources.GetResourceData(12, &buffer, &size), 0);
  EXPECT_EQ(GetFirstDamagedEntry(), nullptr) << "a caller's buffer too small is no damage";
  buffer = nullptr;
  EXPECT_EQ(resources.GetResourceData(19999, &buffer, &size), 0);
  EXPECT_EQ(GetFirstDamagedEntry(), nullptr) << "an id no archive holds is no damage";

  buffer = nullptr;
  EXPECT_EQ(resources.GetResourceData(10, &buffer, &size), 0);
  testing::internal::GetCapturedStderr();
  ASSERT_NE(GetFirstDamagedEntry(), nullptr);
  EXPECT_EQ(GetFirstDamagedEntry()->entry, "TEN_LAYOUT");
  EMemFree(buffer);
}

// A layout file knows the archive entry it came from: a value of one of its
// sections that cannot be used names that entry, or the entry of the first
// parent that holds the key itself. A file of no entry, or no section, names
// nothing.
TEST_F(DamagedResourcesTest, ALayoutValueNamesTheEntryItsKeyCameFrom) {
  CeResource& resources = GetAppContext().m_Resource;
  ASSERT_GE(resources.AddArchive(tovali::test::Wide(path_).c_str(), 0), 0);
  CeIniParser layouts;
  ASSERT_GE(AddLayoutFile(layouts, "[child]\nparent = base\nown = 1\n", 11), 0);
  ASSERT_GE(AddLayoutFile(layouts, "[base]\ninherited = 2\n", 12), 0);
  ASSERT_GE(AddLayoutFile(layouts, "[loose]\nown = 3\n", 0), 0);
  ASSERT_EQ(layouts.LinkParents(1), 1);
  const SIniSectionInfo* child = layouts.FindSection("child");
  ASSERT_NE(child, nullptr);

  testing::internal::CaptureStderr();
  EXPECT_FALSE(ReportDamagedLayoutValue(layouts.FindSection("loose"), "own", "negative"));
  EXPECT_FALSE(ReportDamagedLayoutValue(nullptr, "own", "negative"));
  EXPECT_EQ(GetFirstDamagedEntry(), nullptr);
  EXPECT_TRUE(ReportDamagedLayoutValue(child, "inherited", "negative"));
  ASSERT_NE(GetFirstDamagedEntry(), nullptr);
  EXPECT_EQ(GetFirstDamagedEntry()->entry, "TWELVE") << "the parent's file holds the key";
  EXPECT_TRUE(ReportDamagedLayoutValue(child, "own", "negative"));
  EXPECT_TRUE(ReportDamagedLayoutValue(child, "missing", "it is missing")) << "the section's own file";
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("its entry TWELVE (id 12) holds a value that cannot be used: [child] inherited (negative)"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("its entry ELEVEN (id 11) holds a value that cannot be used: [child] own (negative)"),
            std::string::npos)
      << said;
  resources.RemoveAll();
}

// A section a window needs that no file holds (its header damaged) names
// the file whose section names share the most with it, at least its first
// word; a file of no entry is never the one, and a name no file's sections
// share a word with names nothing rather than a stranger.
TEST_F(DamagedResourcesTest, AMissingSectionNamesTheFileOfItsNeighbours) {
  CeResource& resources = GetAppContext().m_Resource;
  ASSERT_GE(resources.AddArchive(tovali::test::Wide(path_).c_str(), 0), 0);
  CeIniParser layouts;
  ASSERT_GE(AddLayoutFile(layouts, "[ms_game_wnd]\na = 1\n[ms_helX]\nb = 2\n", 11), 0);
  ASSERT_GE(AddLayoutFile(layouts, "[msg_box]\na = 1\n[msg_box_btn]\nb = 2\n", 12), 0);
  ASSERT_GE(AddLayoutFile(layouts, "[ms_help_copy]\na = 1\n", 0), 0);
  const struct {
    const char* missing;
    const char* named;  // null: nothing
  } cases[] = {
      {"ms_help", "ELEVEN"},
      {"ms_theme_1", "ELEVEN"},
      {"msg_box_title", "TWELVE"},
      {"mx_help", nullptr},
      {"help", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    ResetDamagedEntries();
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReportMissingLayoutSection(&layouts, c.missing, "lacks a section"), c.named != nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    if (c.named == nullptr) {
      EXPECT_EQ(GetFirstDamagedEntry(), nullptr) << said;
      continue;
    }
    ASSERT_NE(GetFirstDamagedEntry(), nullptr);
    EXPECT_EQ(GetFirstDamagedEntry()->entry, c.named);
    EXPECT_NE(said.find(std::string("lacks a section: no section [") + c.missing + "]"), std::string::npos) << said;
  }
  resources.RemoveAll();
}

// A list whose count its items do not back is refused by every list reader
// and names the layout entry it came from; the held reader gives the items
// there. A list of a file from no entry (a saved file) names nothing here.
TEST_F(DamagedResourcesTest, AListWhoseCountItsItemsDoNotBackNamesItsEntry) {
  CeResource& resources = GetAppContext().m_Resource;
  ASSERT_GE(resources.AddArchive(tovali::test::Wide(path_).c_str(), 0), 0);
  CeIniParser layouts;
  ASSERT_GE(AddLayoutFile(layouts,
                          "[lists]\nshort = 3 1010 1020\nhuge = 2147483647 5\npoints = 2 1 2 3\nright = 2 7 8\n", 11),
            0);
  ASSERT_GE(AddLayoutFile(layouts, "[saved]\nshort = 3 1 2\n", 0), 0);
  const SIniSectionInfo* lists = layouts.FindSection("lists");
  ASSERT_NE(lists, nullptr);
  efcArray<int32_t, int32_t> list;
  efcArray<efcPoint, const efcPoint&> points;

  testing::internal::CaptureStderr();
  EXPECT_EQ(layouts.FindSection("saved")->GetIntList("short", &list), 0);
  EXPECT_EQ(lists->GetIntList("right", &list), 1);
  EXPECT_EQ(GetFirstDamagedEntry(), nullptr) << "a backed list, or one of no entry, names nothing";

  const struct {
    const char* key;
    std::function<int()> read;
  } refused[] = {
      {"short", [&] { return lists->GetIntList("short", &list); }},
      {"huge", [&] {
         int32_t* array = nullptr;
         int32_t count = 0;
         return lists->GetIntArray("huge", &array, &count);
       }},
      {"points", [&] { return lists->GetPointList("points", &points); }},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.key);
    ResetDamagedEntries();
    EXPECT_EQ(c.read(), 0);
    ASSERT_NE(GetFirstDamagedEntry(), nullptr);
    EXPECT_EQ(GetFirstDamagedEntry()->entry, "ELEVEN");
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("[lists] short (its count 3 is above the 2 items that follow it)"), std::string::npos) << said;
  EXPECT_NE(said.find("[lists] points (its count 2 is above the 1 items that follow it)"), std::string::npos) << said;

  ResetDamagedEntries();
  ASSERT_EQ(lists->GetHeldIntList("short", &list), 1);
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list[0], 1010);
  EXPECT_EQ(list[1], 1020);
  EXPECT_NE(GetFirstDamagedEntry(), nullptr) << "held, and named all the same";
  ASSERT_EQ(lists->GetHeldIntList("huge", &list), 1);
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list[0], 5);
  EXPECT_EQ(lists->GetHeldIntList("absent", &list), 0);
  resources.RemoveAll();
}

// Every file of the build's table the folder lacks is named by its file
// name, whether a reader would ask for it or not; a file that is there is
// its reader's to judge, and without a table nothing is named.
TEST_F(DamagedResourcesTest, EveryFileOfTheBuildsTableThatIsMissingIsNamed) {
  const std::string folder = tovali::test::TempPath("install/");
  std::filesystem::create_directories(folder);
  tovali::test::WriteTempFile("install/Shell.erc", "anything");
  const SBuiltEntry entry{0, 1, 0, "x"};
  const SBuiltFile table[] = {
      {"Shell.erc", &entry, 1, 7}, {"Sound.erc", &entry, 1, 7}, {"KESTROTovali_en.txt", &entry, 1, 0}};
  const CString wide(tovali::test::Wide(folder).c_str());
  EXPECT_EQ(ReportMissingBuiltFiles(wide), 0) << "no table";
  EXPECT_EQ(GetFirstDamagedEntry(), nullptr);
  const std::string empty = tovali::test::TempPath("elsewhere/");
  std::filesystem::create_directories(empty);

  SetBuiltFiles(table);
  EXPECT_EQ(ReportMissingBuiltFiles(CString(tovali::test::Wide(empty).c_str())), 0)
      << "a folder of none of them is no installation";
  EXPECT_EQ(GetFirstDamagedEntry(), nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ReportMissingBuiltFiles(wide), 2);
  const std::string said = testing::internal::GetCapturedStderr();
  SetBuiltFiles({});
  const SDamagedEntry* first = GetFirstDamagedEntry();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->archive, CString(L"Sound.erc"));
  EXPECT_EQ(first->kind, EDamageKind::kMissing);
  EXPECT_TRUE(first->wholeFile);
  EXPECT_NE(said.find("tovali: the resource archive \"" + folder + "Sound.erc\" is damaged: it is missing\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find(folder + "KESTROTovali_en.txt\" is damaged: it is missing"), std::string::npos) << said;
  EXPECT_EQ(said.find("Shell.erc"), std::string::npos) << said;
}

}  // namespace
