// The halves of save pairs a kill or a failure left, as the whole program's
// start judges them (app/pair_halves.h): taken only by their own partner
// and installation, removed when their pair never completed, and otherwise
// kept aside and said once, in words that say why.
#include "app/pair_halves.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/app_ids.h"
#include "app/application.h"
#include "gui/screens/message_box.h"
#include "gui/window.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/options.h"
#include "resources/game_settings.h"
#include "resources/ini_parser.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "tests/resources/resource_fixtures.h"
#include "tests/support/occurrences.h"
#include "tests/support/temp_dir.h"

namespace {

using tovali::test::Occurrences;

namespace fs = std::filesystem;

std::string SettingsImage(int32_t starts, const std::string& more) {
  return tovali::test::RecordImage("[main]\nguid = {7}\nrand = 0\n[version]\nVersion 2.1 (3644) = " +
                                       std::to_string(starts) + "\n" + more,
                                   true, true);
}

// What one start of the whole program on `data` showed and said: a few
// frames, then closed as a player closes it.
struct SStart {
  std::string said;    // standard error
  std::wstring notice;  // the start's notice box about the player's files
};

SStart StartAndClose(const std::string& data) {
  SStart start;
  tovali::test::ResetGuiWorld();
  setenv("TOVALI_RES_DIR", TOVALI_TEST_RES_DIR, 1);
  setenv("TOVALI_DATA_DIR", data.c_str(), 1);
  EResetFolders();
  testing::internal::CaptureStderr();
  {
    EHeadless headless(std::make_unique<CMyApp>());
    EXPECT_EQ(headless.Start(), 0);
    headless.RunFrames(2);
    if (auto* box = static_cast<CeMessageBox*>(FindWndById(IDW_NOTICE_BOX))) {
      start.notice = box->BodyText().m_strText.GetString();
      // Read and answered, as a player does before closing the game.
      headless.Key(EKEY_RETURN);
      headless.RunFrames(2);
    }
    headless.CloseWindow();
    headless.RunFrames(3);
    headless.Finish();
  }
  start.said = testing::internal::GetCapturedStderr();
  tovali::test::ResetGuiWorld();
  unsetenv("TOVALI_RES_DIR");
  setenv("TOVALI_DATA_DIR", tovali::test::TempPath("data").c_str(), 1);
  return start;
}

// Game.ino's start count and one key of it as the disk holds them.
int32_t SavedStarts(const std::string& data) {
  CeIniParser saved;
  saved.SetScramble(1);
  if (saved.LoadFile(CString((data + "Game.ino").c_str()), -1) < 0) return -1;
  const SIniSectionInfo* version = saved.FindSection("version");
  return version != nullptr ? version->GetInt(CGameSettings::VersionKey(), 0) : 0;
}

std::string SavedValue(const std::string& data, const char* section, const char* key) {
  CeIniParser saved;
  saved.SetScramble(1);
  if (saved.LoadFile(CString((data + "Game.ino").c_str()), -1) < 0) return "<unreadable>";
  const SIniSectionInfo* found = saved.FindSection(section);
  const char* value = found != nullptr ? found->GetValue(key) : nullptr;
  return value != nullptr ? value : "<missing>";
}

// The files a pair's save writes beside its own that are in the folder.
std::vector<std::string> PairFilesLeft(const std::string& data) {
  std::vector<std::string> left;
  for (const auto& file : fs::directory_iterator(data)) {
    const std::string name = file.path().filename().string();
    if (name.find(".pair") != std::string::npos) left.push_back(name);
  }
  return left;
}

}  // namespace

// A kill between a pair's renames leaves Game.ino's half beside the
// profile in place: the next start takes it, puts it in place and removes
// it before anything else is saved, so that the starts after it read
// Game.ino and keep what it saves (their count goes on); the temporary
// copies a kill inside a half's save leaves go too.
TEST(PairHalves, ATakenPairIsCompletedOnceAndWhatAKillLeftIsCleared) {
  const std::string data = tovali::test::TempPath("taken_pair/");
  fs::create_directories(data);
  tovali::test::WriteTempFile("taken_pair/Game.ino", SettingsImage(2, "[best_cr_easy]\n1_name = Ann\n1_score = 100\n"));
  tovali::test::WriteTempFile("taken_pair/Game.ino.pair",
                              SettingsImage(3, "[best_cr_easy]\n1_name = Ann\n1_score = 300\n"));
  tovali::test::WriteTempFile("taken_pair/Game.ino.pair.tmp", "cut inside its save");
  tovali::test::WriteTempFile("taken_pair/User_1.ino.pair.tmp", "cut inside its save");
  StartAndClose(data);
  EXPECT_EQ(SavedValue(data, "best_cr_easy", "1_score"), "300") << "the half is the list";
  EXPECT_EQ(SavedStarts(data), 4);
  EXPECT_EQ(PairFilesLeft(data), std::vector<std::string>{});
  for (int32_t start = 5; start <= 7; ++start) {
    StartAndClose(data);
    EXPECT_EQ(SavedStarts(data), start) << "a start is undone";
  }
  EXPECT_EQ(SavedValue(data, "best_cr_easy", "1_score"), "300");
  EXPECT_EQ(PairFilesLeft(data), std::vector<std::string>{});

  // A profile's half left means the pair never reached its first rename:
  // neither half is taken, both go, and a later start is not held back.
  tovali::test::WriteTempFile("taken_pair/User_1.ino.pair",
                              tovali::test::RecordImage("[main]\nname = Ann\n", true, true));
  tovali::test::WriteTempFile("taken_pair/Game.ino.pair",
                              SettingsImage(1, "[best_cr_easy]\n1_name = Ann\n1_score = 900\n"));
  StartAndClose(data);
  EXPECT_EQ(SavedValue(data, "best_cr_easy", "1_score"), "300");
  EXPECT_EQ(SavedStarts(data), 8);
  EXPECT_EQ(PairFilesLeft(data), std::vector<std::string>{});
}

namespace {

// The marks a pair gives its files ("main"): its number, the list's
// partner, the profile's installation. A mark's value may be any text, so
// that a damaged one can be laid too.
std::string Token(const std::string& number) { return "pair_token = " + number + "\n"; }
std::string Partner(const std::string& index) { return "pair_partner = " + index + "\n"; }
std::string Installation(const std::string& id) { return "pair_installation = " + id + "\n"; }
std::string Id(const std::string& id) { return "pair_id = " + id + "\n"; }
// A list's marks: its number, its partner and its pair's id.
std::string List(const std::string& number, const std::string& partner, const std::string& id) {
  return Token(number) + Partner(partner) + Id(id);
}
// A profile's marks: its number, its installation, its last pair's id and
// the ids of its pairs since the list was last in place.
std::string Profile(const std::string& number, const std::string& installation, const std::string& id,
                    const std::string& ids) {
  return Token(number) + Installation(installation) + Id(id) + "pair_ids = " + ids + "\n";
}

// A profile named `name` with the marks given.
std::string ProfileImage(const std::string& marks, const char* name = "Ann") {
  return tovali::test::RecordImage(std::string("[main]\nname = ") + name + "\n" + marks, true, true);
}

// A list (Game.ino or its half) of installation `guid`: its marks, player 1
// listed as `name` and the best score of CR easy.
std::string ListImage(const std::string& guid, const std::string& marks, int score, const char* name = "Ann") {
  return tovali::test::RecordImage("[main]\nguid = " + guid + "\nrand = 0\n" + marks +
                                       "[version]\nVersion 2.1 (3644) = 3\n[users]\ncount = 1\n1_name = " + name +
                                       "\n[best_cr_easy]\n1_name = " + name + "\n1_score = " + std::to_string(score) +
                                       "\n",
                                   true, true);
}

std::set<std::string> ErrFiles(const std::string& data) {
  std::set<std::string> kept;
  for (const auto& file : fs::directory_iterator(data)) {
    const std::string name = file.path().filename().string();
    if (name.ends_with(".err")) kept.insert(name);
  }
  return kept;
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Two installations, Ann's (in place) and Bob's, that both counted their
// pairs from 1.
const std::string kAnn = "{A}";
const std::string kBob = "{B}";

}  // namespace

// A list's half is taken only by its own partner, of its own installation:
// a half another installation wrote is kept aside and told whatever its
// number, as is one of a copy of this folder that went on apart (the same
// installation and numbers, another pair), and one whose number or partner
// says nothing of a profile; one whose partner's half lies beside it never
// completed and goes (with its damaged partner too, which is told as
// damaged); this installation's own half whose first rename happened is
// taken, however far the profile's own saves moved its number on. Each
// half kept aside is said once, in words that say why, and the second start
// finds nothing to do.
TEST(PairHalves, AListsHalfIsTakenOnlyByItsOwnPartner) {
  const std::string damaged = "random bytes where a half of a pair stood";
  struct File {
    const char* name;
    std::string bytes;
  };
  struct Kept {
    const char* as;
    const char* half;
  };
  struct Case {
    const char* what;
    std::vector<File> files;
    const char* score;          // the best score Game.ino holds after the start
    std::vector<Kept> keptAs;   // every .err the start leaves
    std::vector<const char*> told;  // every line said of the halves, once each
    const char* installation;   // Game.ino's "guid" after the start (null: a new one)
  };
  const Case cases[] = {
      // Another installation's.
      {"two fresh installations: the other's list, of the same number",
       {{"Game.ino", ListImage(kAnn, List("1", "1", "a1"), 100)},
        {"User_1.ino", ProfileImage(Profile("1", kAnn, "a1", "a1"))},
        {"Game.ino.pair", ListImage(kBob, List("1", "1", "b1"), 900, "Bob")}},
       "100",
       {{"Game_error.err", "Game.ino.pair"}},
       {"An unfinished save, Game.ino.pair, comes from another installation of the game. It was kept as "
        "Game_error.err."},
       "{A}"},
      {"the other's list of the same number, without Game.ino in place",
       {{"User_1.ino", ProfileImage(Profile("1", kAnn, "a1", "a1"))},
        {"Game.ino.pair", ListImage(kBob, List("1", "1", "b1"), 900, "Bob")}},
       "<missing>",
       {{"Game_error.err", "Game.ino.pair"}},
       {"An unfinished save, Game.ino.pair, comes from another installation of the game. It was kept as "
        "Game_error.err."},
       nullptr},
      {"both of the other's halves, cut before their first rename",
       {{"Game.ino", ListImage(kAnn, List("1", "1", "a1"), 100)},
        {"User_1.ino", ProfileImage(Profile("1", kAnn, "a1", "a1"))},
        {"User_1.ino.pair", ProfileImage(Profile("2", kBob, "b2", "b2"), "Bob")},
        {"Game.ino.pair", ListImage(kBob, List("2", "1", "b2"), 900, "Bob")}},
       "100",
       {{"Game_error.err", "Game.ino.pair"}, {"User_1_error.err", "User_1.ino.pair"}},
       {"An unfinished save, Game.ino.pair, comes from another installation of the game. It was kept as "
        "Game_error.err.",
        "An unfinished save, User_1.ino.pair, comes from another installation of the game. It was kept as "
        "User_1_error.err."},
       "{A}"},
      {"the other's profile's half alone",
       {{"Game.ino", ListImage(kAnn, List("1", "1", "a1"), 100)},
        {"User_1.ino", ProfileImage(Profile("1", kAnn, "a1", "a1"))},
        {"User_1.ino.pair", ProfileImage(Profile("2", kBob, "b2", "b2"), "Bob")}},
       "100",
       {{"User_1_error.err", "User_1.ino.pair"}},
       {"An unfinished save, User_1.ino.pair, comes from another installation of the game. It was kept as "
        "User_1_error.err."},
       "{A}"},
      {"the other's list beside a profile written before profiles held the installation",
       {{"Game.ino", ListImage(kAnn, "", 100)},
        {"User_1.ino", ProfileImage(Token("4"))},
        {"Game.ino.pair", ListImage(kBob, Token("4") + Partner("1"), 900, "Bob")}},
       "100",
       {{"Game_error.err", "Game.ino.pair"}},
       {"An unfinished save, Game.ino.pair, comes from another installation of the game. It was kept as "
        "Game_error.err."},
       "{A}"},
      {"the other's list written before halves held a number",
       {{"Game.ino", ListImage(kAnn, "", 100)}, {"Game.ino.pair", ListImage(kBob, "", 900, "Bob")}},
       "100",
       {{"Game_error.err", "Game.ino.pair"}},
       {"An unfinished save, Game.ino.pair, comes from another installation of the game. It was kept as "
        "Game_error.err."},
       "{A}"},
      // A copy of this installation's folder that went on apart: the same
      // installation and numbers, other pairs.
      {"a copy's list of the same number",
       {{"Game.ino", ListImage(kAnn, List("4", "1", "a4"), 100)},
        {"User_1.ino", ProfileImage(Profile("5", kAnn, "a5", "a5"))},
        {"Game.ino.pair", ListImage(kAnn, List("5", "1", "c5"), 900)}},
       "100",
       {{"Game_error.err", "Game.ino.pair"}},
       {"An unfinished save, Game.ino.pair, does not belong with the files in place. It was kept as "
        "Game_error.err."},
       "{A}"},
      {"a copy's list of an earlier number, behind a profile that moved on",
       {{"Game.ino", ListImage(kAnn, List("4", "1", "a4"), 100)},
        {"User_1.ino", ProfileImage(Profile("7", kAnn, "a7", "a6 a7"))},
        {"Game.ino.pair", ListImage(kAnn, List("5", "1", "c5"), 900)}},
       "100",
       {{"Game_error.err", "Game.ino.pair"}},
       {"An unfinished save, Game.ino.pair, does not belong with the files in place. It was kept as "
        "Game_error.err."},
       "{A}"},
      // This installation's.
      {"a pair cut between its renames",
       {{"Game.ino", ListImage(kAnn, List("4", "1", "a4"), 100)},
        {"User_1.ino", ProfileImage(Profile("5", kAnn, "a5", "a5"))},
        {"Game.ino.pair", ListImage(kAnn, List("5", "1", "a5"), 500)}},
       "500",
       {},
       {},
       "{A}"},
      {"a pair cut between its renames, written before pairs held an id",
       {{"Game.ino", ListImage(kAnn, Token("4") + Partner("1"), 100)},
        {"User_1.ino", ProfileImage(Token("5"))},
        {"Game.ino.pair", ListImage(kAnn, Token("5") + Partner("1"), 500)}},
       "500",
       {},
       {},
       "{A}"},
      {"a pair cut before its first rename",
       {{"Game.ino", ListImage(kAnn, List("4", "1", "a4"), 100)},
        {"User_1.ino", ProfileImage(Profile("4", kAnn, "a4", "a4"))},
        {"User_1.ino.pair", ProfileImage(Profile("5", kAnn, "a5", "a5"))},
        {"Game.ino.pair", ListImage(kAnn, List("5", "1", "a5"), 500)}},
       "100",
       {},
       {},
       "{A}"},
      {"the list's half behind a profile its own saves moved on",
       {{"Game.ino", ListImage(kAnn, List("4", "1", "a4"), 100)},
        {"User_1.ino", ProfileImage(Profile("7", kAnn, "a7", "a5 a6 a7"))},
        {"Game.ino.pair", ListImage(kAnn, List("5", "1", "a5"), 500)}},
       "500",
       {},
       {},
       "{A}"},
      {"the list's half behind a profile that moved on, without Game.ino in place",
       {{"User_1.ino", ProfileImage(Profile("7", kAnn, "a7", "a5 a6 a7"))},
        {"Game.ino.pair", ListImage(kAnn, List("5", "1", "a5"), 500)}},
       "500",
       {},
       {},
       "{A}"},
      {"the list's half behind a profile that moved on, written before pairs held an id",
       {{"Game.ino", ListImage(kAnn, Token("4") + Partner("1"), 100)},
        {"User_1.ino", ProfileImage(Token("7") + Installation(kAnn))},
        {"Game.ino.pair", ListImage(kAnn, Token("5") + Partner("1"), 500)}},
       "500",
       {},
       {},
       "{A}"},
      {"the list's half whose profile is gone",
       {{"Game.ino", ListImage(kAnn, List("4", "1", "a4"), 100)},
        {"Game.ino.pair", ListImage(kAnn, List("5", "1", "a5"), 500)}},
       "100",
       {{"Game_error.err", "Game.ino.pair"}},
       {"An unfinished save, Game.ino.pair, does not belong with the files in place. It was kept as "
        "Game_error.err."},
       "{A}"},
      {"the list's half whose partner in place is another installation's profile",
       {{"Game.ino", ListImage(kAnn, List("4", "1", "a4"), 100)},
        {"User_1.ino", ProfileImage(Profile("7", kBob, "a5", "a5"), "Bob")},
        {"Game.ino.pair", ListImage(kAnn, List("5", "1", "a5"), 500)}},
       "100",
       {{"Game_error.err", "Game.ino.pair"}},
       {"An unfinished save, Game.ino.pair, does not belong with the files in place. It was kept as "
        "Game_error.err."},
       "{A}"},
      {"the list's half whose partner in place holds an earlier pair and no half beside it",
       {{"Game.ino", ListImage(kAnn, List("3", "1", "a3"), 100)},
        {"User_1.ino", ProfileImage(Profile("4", kAnn, "a4", "a4"))},
        {"Game.ino.pair", ListImage(kAnn, List("9", "1", "a9"), 900)}},
       "100",
       {{"Game_error.err", "Game.ino.pair"}},
       {"An unfinished save, Game.ino.pair, does not belong with the files in place. It was kept as "
        "Game_error.err."},
       "{A}"},
      {"a stale profile's half beside a pair cut between its renames",
       {{"Game.ino", ListImage(kAnn, List("8", "5", "a8"), 100)},
        {"User_3.ino.pair", ProfileImage(Profile("2", kAnn, "a2", "a2"))},
        {"User_5.ino", ProfileImage(Profile("9", kAnn, "a9", "a9"))},
        {"Game.ino.pair", ListImage(kAnn, List("9", "5", "a9"), 300)}},
       "300",
       {{"User_3_error.err", "User_3.ino.pair"}},
       {"An unfinished save, User_3.ino.pair, does not belong with the files in place. It was kept as "
        "User_3_error.err."},
       "{A}"},
      // A number without a partner a player can have.
      {"a number with partner 0",
       {{"Game.ino", ListImage(kAnn, List("4", "1", "a4"), 100)},
        {"User_0.ino", ProfileImage(Profile("5", kAnn, "a5", "a5"))},
        {"Game.ino.pair", ListImage(kAnn, List("5", "0", "a5"), 500)}},
       "100",
       {{"Game_error.err", "Game.ino.pair"}},
       {"An unfinished save, Game.ino.pair, does not name the profile it goes with. It was kept as Game_error.err."},
       "{A}"},
      {"a number with a partner past the highest profile number",
       {{"Game.ino", ListImage(kAnn, List("4", "1", "a4"), 100)},
        {"User_1000000000.ino", ProfileImage(Profile("5", kAnn, "a5", "a5"))},
        {"Game.ino.pair", ListImage(kAnn, List("5", "1000000000", "a5"), 500)}},
       "100",
       {{"Game_error.err", "Game.ino.pair"}},
       {"An unfinished save, Game.ino.pair, does not name the profile it goes with. It was kept as Game_error.err."},
       "{A}"},
      {"a number without a partner",
       {{"Game.ino", ListImage(kAnn, List("4", "1", "a4"), 100)},
        {"User_0.ino", ProfileImage(Profile("5", kAnn, "a5", "a5"))},
        {"Game.ino.pair", ListImage(kAnn, Token("5") + Id("a5"), 500)}},
       "100",
       {{"Game_error.err", "Game.ino.pair"}},
       {"An unfinished save, Game.ino.pair, does not name the profile it goes with. It was kept as Game_error.err."},
       "{A}"},
      // A damaged mark or a damaged half.
      {"a list's half whose number is 0, beside its partner's half",
       {{"Game.ino", ListImage(kAnn, List("4", "1", "a4"), 100)},
        {"User_1.ino", ProfileImage(Profile("4", kAnn, "a4", "a4"))},
        {"User_1.ino.pair", ProfileImage(Profile("5", kAnn, "a5", "a5"))},
        {"Game.ino.pair", ListImage(kAnn, List("0", "1", "a5"), 500)}},
       "100",
       {{"Game_error.err", "Game.ino.pair"}},
       {"An unfinished save, Game.ino.pair, holds a damaged pair number. It was kept as Game_error.err."},
       "{A}"},
      {"a list's half whose number is a letter, beside its partner's half",
       {{"Game.ino", ListImage(kAnn, List("4", "1", "a4"), 100)},
        {"User_1.ino", ProfileImage(Profile("4", kAnn, "a4", "a4"))},
        {"User_1.ino.pair", ProfileImage(Profile("5", kAnn, "a5", "a5"))},
        {"Game.ino.pair", ListImage(kAnn, List("x", "1", "a5"), 500)}},
       "100",
       {{"Game_error.err", "Game.ino.pair"}},
       {"An unfinished save, Game.ino.pair, holds a damaged pair number. It was kept as Game_error.err."},
       "{A}"},
      {"a list's half whose number is empty, beside its partner's half",
       {{"Game.ino", ListImage(kAnn, List("4", "1", "a4"), 100)},
        {"User_1.ino", ProfileImage(Profile("4", kAnn, "a4", "a4"))},
        {"User_1.ino.pair", ProfileImage(Profile("5", kAnn, "a5", "a5"))},
        {"Game.ino.pair", ListImage(kAnn, List("", "1", "a5"), 500)}},
       "100",
       {{"Game_error.err", "Game.ino.pair"}},
       {"An unfinished save, Game.ino.pair, holds a damaged pair number. It was kept as Game_error.err."},
       "{A}"},
      {"a damaged profile's half beside its list's half",
       {{"Game.ino", ListImage(kAnn, List("4", "1", "a4"), 100)},
        {"User_1.ino", ProfileImage(Profile("4", kAnn, "a4", "a4"))},
        {"User_1.ino.pair", damaged},
        {"Game.ino.pair", ListImage(kAnn, List("5", "1", "a5"), 500)}},
       "100",
       {{"User_1_error.err", "User_1.ino.pair"}},
       {"An unfinished save, User_1.ino.pair, was damaged. It was kept as User_1_error.err."},
       "{A}"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "judged_" + std::to_string(++n);
    const std::string data = tovali::test::TempPath(name + "/");
    fs::remove_all(data);
    fs::create_directories(data);
    for (const File& file : c.files) tovali::test::WriteTempFile(name + "/" + file.name, file.bytes);
    const SStart start = StartAndClose(data);
    EXPECT_EQ(SavedValue(data, "best_cr_easy", "1_score"), c.score);
    if (c.installation != nullptr) {
      EXPECT_EQ(SavedValue(data, "main", "guid"), c.installation);
    }
    EXPECT_EQ(SavedValue(data, "users", "1_name"), "Ann") << "no player is renamed by another's list";
    EXPECT_EQ(PairFilesLeft(data), std::vector<std::string>{}) << "the second start finds nothing to do";
    std::set<std::string> kept;
    for (const Kept& k : c.keptAs) {
      kept.insert(k.as);
      for (const File& file : c.files) {
        if (std::string(k.half) == file.name) {
          EXPECT_EQ(tovali::test::ReadFile(data + k.as), file.bytes) << k.as;
        }
      }
    }
    EXPECT_EQ(ErrFiles(data), kept) << "nothing else is kept aside";
    const std::string notice = Narrow(start.notice);
    for (const char* line : c.told) {
      EXPECT_EQ(Occurrences(notice, line), 1) << "on screen, once: " << line << "\n" << notice;
      EXPECT_EQ(Occurrences(start.said, line), 1) << "on standard error, once: " << line << "\n" << start.said;
    }
    EXPECT_EQ(Occurrences(notice, "An unfinished save") + Occurrences(notice, "The last save of Game.ino"),
              static_cast<int>(c.told.size()))
        << "no other half is said: " << notice;
    // Told once: the next start has nothing to keep aside or say, and
    // undoes nothing.
    const SStart next = StartAndClose(data);
    EXPECT_EQ(Occurrences(next.said, "An unfinished save"), 0) << next.said;
    EXPECT_EQ(SavedValue(data, "best_cr_easy", "1_score"), c.score);
    EXPECT_EQ(ErrFiles(data), kept);
  }
}

// A half of a pair that fails its checks is never read nor removed: it is
// kept under a free ".err" name and the start says so, on screen and on
// standard error, as it does for a damaged Game.ino.
TEST(PairHalves, ADamagedHalfOfAPairIsKeptAsideAndTold) {
  const std::string damaged = "random bytes where a half of a pair stood";
  const std::string soundProfile = tovali::test::RecordImage("[main]\nname = Ann\n", true, true);
  const std::string soundList = SettingsImage(3, "[best_cr_easy]\n1_name = Ann\n1_score = 300\n");
  struct Case {
    const char* what;
    std::string profileHalf;  // User_1.ino.pair, none when empty
    std::string listHalf;     // Game.ino.pair
    const char* keptAs;
    const char* told;
  };
  const Case cases[] = {
      {"the list's half beside the profile in place", "", damaged, "Game_error.err",
       "The last save of Game.ino, Game.ino.pair, was damaged. It was kept as Game_error.err; Game.ino is read as "
       "it was before that save"},
      {"the list's half of a pair never completed", soundProfile, damaged, "Game_error.err",
       "An unfinished save, Game.ino.pair, was damaged. It was kept as Game_error.err."},
      {"the profile's half", damaged, soundList, "User_1_error.err",
       "An unfinished save, User_1.ino.pair, was damaged. It was kept as User_1_error.err."},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "damaged_half_" + std::to_string(++n);
    const std::string data = tovali::test::TempPath(name + "/");
    fs::create_directories(data);
    tovali::test::WriteTempFile(name + "/Game.ino", SettingsImage(2, "[best_cr_easy]\n1_name = Ann\n1_score = 100\n"));
    if (!c.profileHalf.empty()) tovali::test::WriteTempFile(name + "/User_1.ino.pair", c.profileHalf);
    tovali::test::WriteTempFile(name + "/Game.ino.pair", c.listHalf);
    const SStart start = StartAndClose(data);
    EXPECT_EQ(tovali::test::ReadFile(data + c.keptAs), damaged) << "its bytes are kept";
    EXPECT_EQ(PairFilesLeft(data), std::vector<std::string>{});
    EXPECT_EQ(SavedValue(data, "best_cr_easy", "1_score"), "100") << "no half was taken";
    EXPECT_EQ(SavedStarts(data), 3) << "Game.ino read as it was";
    const std::wstring told(c.told, c.told + std::strlen(c.told));
    EXPECT_NE(start.notice.find(told), std::wstring::npos) << "on screen";
    EXPECT_NE(start.said.find(c.told), std::string::npos) << start.said;
  }
}
