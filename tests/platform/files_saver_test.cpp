// The saver: files handed over are written on its thread, in order, a save
// still waiting replaced by a newer one of the same file, and the rest of the
// layer sees a waiting save as done. The queue is held where a test looks at
// waiting saves, so nothing here depends on the thread's speed.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "tests/support/temp_dir.h"

using tovali::test::ReadFile;
using tovali::test::TempPath;
using tovali::test::WriteTempFile;

namespace {

ESaveRequest Request(const std::string& path, const std::string& text, const std::string& after = "") {
  ESaveRequest request;
  request.path = path;
  request.bytes.assign(text.begin(), text.end());
  request.after = after;
  return request;
}

class SaverTest : public testing::Test {
 protected:
  void SetUp() override { ESaver::SetSynchronous(false); }
  void TearDown() override {
    ESaver::Hold(false);
    ESaver::SetFrameGate(false);
    ESaver::SetHandHook(nullptr);
    ESaver::WaitAll();
    ESaver::TakeFinished();
    ESaver::SetSynchronous(true);
    EFileFaults::Clear();
  }
};

// The calls that reach the disk's flush: a written file's Close and the
// folder's sync after a rename.
std::vector<EFileCall> Flushes(const std::vector<EFileCall>& calls) {
  std::vector<EFileCall> flushes;
  for (const EFileCall& call : calls) {
    if (call.op == EFileOp::Close || call.op == EFileOp::SyncFolder) flushes.push_back(call);
  }
  return flushes;
}

TEST_F(SaverTest, SavesRunOnItsThreadInOrderAndAWaitingSaveTakesTheNewestBytes) {
  const std::string first = TempPath("first.ino");
  const std::string second = TempPath("second.ino");
  WriteTempFile("first.ino", "old");
  EFileFaults::Record(true);
  ESaver::Hold(true);
  ESaver::Hand(Request(first, "first 1"));
  ESaver::Hand(Request(second, "second 1"));
  ESaver::Hand(Request(first, "first 2"));
  EXPECT_EQ(ESaver::PendingPaths(), (std::vector<std::string>{first, second}));
  EXPECT_EQ(ReadFile(first), "old") << "nothing is written while the queue waits";
  ESaver::Hold(false);
  ESaver::WaitAll();

  const std::vector<ESaveOutcome> outcomes = ESaver::TakeFinished();
  ASSERT_EQ(outcomes.size(), 2u) << "the two saves of one file were written once";
  EXPECT_EQ(outcomes[0].path, first);
  EXPECT_EQ(outcomes[1].path, second);
  for (const ESaveOutcome& outcome : outcomes) EXPECT_EQ(outcome.code, ESAVE_DONE) << outcome.path;
  EXPECT_EQ(ReadFile(first), "first 2");
  EXPECT_EQ(ReadFile(second), "second 1");
  struct stat st {};
  ASSERT_EQ(stat(second.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Each file flushed, then its folder after the rename, and all of it on
  // the saver's thread: the caller never waits for the disk.
  const std::vector<EFileCall> flushes = Flushes(EFileFaults::Calls());
  ASSERT_EQ(flushes.size(), 4u);
  EXPECT_EQ(flushes[0].path, first + ".tmp");
  EXPECT_EQ(flushes[1].op, EFileOp::SyncFolder);
  EXPECT_EQ(flushes[2].path, second + ".tmp");
  for (const EFileCall& call : flushes) {
    EXPECT_NE(call.thread, std::this_thread::get_id()) << call.path;
    EXPECT_EQ(call.thread, ESaver::ThreadId()) << call.path;
  }
}

TEST_F(SaverTest, AWaitingSaveIsSeenAsDoneByTheRestOfTheLayer) {
  const std::string path = TempPath("User_7.ino");
  ESaver::Hold(true);
  ESaver::Hand(Request(path, "profile"));

  EXPECT_EQ(EDataFile::GetAttributes(path.c_str()), EFILE_ATTR_FILE) << "a new file is there at once";
  EDataFile scan;
  char name[64];
  ASSERT_EQ(scan.FindFirst(tovali::test::TempDir().c_str(), "User_*.ino", name, sizeof name), 1)
      << "a folder scan lists it";
  EXPECT_STREQ(name, "User_7.ino");
  scan.FindClose();

  // A read waits for the save and reads what was saved.
  std::thread release([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ESaver::Hold(false);
  });
  EDataFile in;
  ASSERT_EQ(in.Open(path.c_str(), EFILE_READ), 1);
  char bytes[7] = {};
  EXPECT_EQ(in.Read(bytes, 7), 1);
  EXPECT_EQ(std::string(bytes, 7), "profile");
  release.join();
}

TEST_F(SaverTest, ADeletedFileDoesNotComeBackWithItsWaitingSave) {
  const std::string path = TempPath("User_3.ino");
  WriteTempFile("User_3.ino", "old");
  ESaver::Hold(true);
  ESaver::Hand(Request(path, "new"));
  EXPECT_EQ(EDataFile::Delete(path.c_str()), 1);
  ESaver::Hold(false);
  ESaver::WaitAll();
  EXPECT_EQ(EDataFile::GetAttributes(path.c_str()), 0u);
  EXPECT_TRUE(ESaver::TakeFinished().empty());
}

// A save that fails keeps the old file and says why; the next one tries
// again. A file that must follow another is held back when that one failed.
TEST_F(SaverTest, AFailedSaveKeepsTheOldFileAndHoldsBackWhatMustFollowIt) {
  const std::string profile = TempPath("User_1.ino");
  const std::string list = TempPath("Game.ino");
  WriteTempFile("Game.ino", "old list");
  EFileFaults::FailNext(EFileOp::Rename, 1, "User_1.ino.tmp", 0, ENOSPC);
  ESaver::Hand(Request(profile, "profile"));
  ESaver::Hand(Request(list, "list naming the player", profile));
  ESaver::WaitAll();
  std::vector<ESaveOutcome> outcomes = ESaver::TakeFinished();
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0].code, ESAVE_NOT_RENAMED);
  EXPECT_EQ(outcomes[0].error, ENOSPC);
  EXPECT_EQ(outcomes[1].code, ESAVE_HELD_BACK);
  EXPECT_EQ(EDataFile::GetAttributes(profile.c_str()), 0u);
  EXPECT_EQ(ReadFile(list), "old list");

  ESaver::Hand(Request(profile, "profile"));
  ESaver::Hand(Request(list, "list naming the player", profile));
  ESaver::WaitAll();
  outcomes = ESaver::TakeFinished();
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0].code, ESAVE_DONE);
  EXPECT_EQ(outcomes[1].code, ESAVE_DONE);
  EXPECT_EQ(ReadFile(list), "list naming the player");
}

TEST_F(SaverTest, TheSynchronousModeWritesInTheCall) {
  ESaver::SetSynchronous(true);
  const std::string path = TempPath("now.ino");
  ESaver::Hand(Request(path, "now"));
  EXPECT_EQ(ReadFile(path), "now");
  const std::vector<ESaveOutcome> outcomes = ESaver::TakeFinished();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].code, ESAVE_DONE);
}

ESaveRequest Owned(const std::string& path, const std::string& text) {
  ESaveRequest request = Request(path, text);
  request.ownerTakesOutcome = true;
  return request;
}

// A save whose owner tells its outcome: kept for the owner alone, a failure
// as much as a success, while every other save is told as before.
TEST_F(SaverTest, AnOwnersOutcomeIsKeptForItAlone) {
  const std::string link = TempPath("link.url");
  const std::string other = TempPath("other.ino");
  ESaveOutcome outcome;
  EXPECT_EQ(ESaver::TakeOwnOutcome(link, &outcome), -1) << "nothing handed";

  ESaver::Hold(true);
  ESaver::Hand(Owned(link, "link"));
  ESaver::Hand(Request(other, "other"));
  EXPECT_EQ(ESaver::TakeOwnOutcome(link, &outcome), 0) << "waiting";
  ESaver::Hold(false);
  ESaver::WaitAll();
  const std::vector<ESaveOutcome> told = ESaver::TakeFinished();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].path, other);
  ASSERT_EQ(ESaver::TakeOwnOutcome(link, &outcome), 1);
  EXPECT_EQ(outcome.path, link);
  EXPECT_EQ(outcome.code, ESAVE_DONE);
  EXPECT_EQ(ReadFile(link), "link");
  EXPECT_EQ(ESaver::TakeOwnOutcome(link, &outcome), -1) << "taken once";

  // A failure; a waiting save replaced by one without the claim keeps it
  // for its owner.
  EFileFaults::FailNext(EFileOp::Rename, 1, "link.url.tmp", 0, ENOSPC);
  ESaver::Hold(true);
  ESaver::Hand(Owned(link, "new link"));
  ESaver::Hand(Request(link, "newer link"));
  ESaver::Hold(false);
  ESaver::WaitAll();
  EXPECT_TRUE(ESaver::TakeFinished().empty()) << "the owner tells it, not the shell";
  ASSERT_EQ(ESaver::TakeOwnOutcome(link, &outcome), 1);
  EXPECT_EQ(outcome.code, ESAVE_NOT_RENAMED);
  EXPECT_EQ(outcome.error, ENOSPC);
  EXPECT_EQ(ReadFile(link), "link") << "the old file stays";

  // The synchronous mode keeps it for the owner too.
  ESaver::SetSynchronous(true);
  ESaver::Hand(Owned(link, "now"));
  EXPECT_TRUE(ESaver::TakeFinished().empty());
  ASSERT_EQ(ESaver::TakeOwnOutcome(link, &outcome), 1);
  EXPECT_EQ(outcome.code, ESAVE_DONE);
  EXPECT_EQ(ReadFile(link), "now");
}

// An owner that goes, or a save dropped before it was written: nothing is
// lost and nobody waits for an outcome that will not come.
TEST_F(SaverTest, AnOwnerThatGoesLeavesTheOutcomeToEveryoneElse) {
  const std::string link = TempPath("link.url");
  ESaveOutcome outcome;

  // Gone while the save waits, and after it finished.
  EFileFaults::FailNext(EFileOp::Rename, 2, "link.url.tmp", 0, EACCES);
  ESaver::Hold(true);
  ESaver::Hand(Owned(link, "a"));
  ESaver::Disown(link);
  ESaver::Hold(false);
  ESaver::WaitAll();
  std::vector<ESaveOutcome> told = ESaver::TakeFinished();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].error, EACCES);

  ESaver::Hand(Owned(link, "b"));
  ESaver::WaitAll();
  EXPECT_TRUE(ESaver::TakeFinished().empty());
  ESaver::Disown(link);
  told = ESaver::TakeFinished();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].code, ESAVE_NOT_RENAMED);
  EXPECT_EQ(ESaver::TakeOwnOutcome(link, &outcome), -1);

  // Dropped by a Delete while it waited: there is no outcome to wait for.
  ESaver::Hold(true);
  ESaver::Hand(Owned(link, "c"));
  EDataFile::Delete(link.c_str());
  EXPECT_EQ(ESaver::TakeOwnOutcome(link, &outcome), -1);
}

// The renames that put files in place, in order: which file reached the
// disk first.
std::vector<std::string> PutInPlace(const std::vector<EFileCall>& calls) {
  std::vector<std::string> renamed;
  for (const EFileCall& call : calls) {
    if (call.op == EFileOp::Rename && call.path.find(".tmp") == std::string::npos &&
        call.path.find(".pair") == std::string::npos) {
      renamed.push_back(call.path);
    }
  }
  return renamed;
}

// A list that names a profile must not reach the disk before it, even when
// it replaces a list save that was waiting ahead of the profile's.
TEST_F(SaverTest, AListSaveThatReplacesAWaitingOneStaysBehindTheProfileItNames) {
  const std::string profile = TempPath("User_1.ino");
  const std::string list = TempPath("Game.ino");
  EFileFaults::Record(true);
  ESaver::Hold(true);
  ESaver::Hand(Request(list, "options changed"));
  ESaver::Hand(Request(profile, "profile"));
  ESaver::Hand(Request(list, "list naming the player", profile));
  ESaver::Hold(false);
  ESaver::WaitAll();
  EXPECT_EQ(PutInPlace(EFileFaults::Calls()), (std::vector<std::string>{list, profile, list}))
      << "the list naming the player is written after the player's profile";
  EXPECT_EQ(ReadFile(list), "list naming the player");

  // Without a save of its `after` behind it, it still takes the waiting
  // save's place: the file is written once.
  EFileFaults::Record(true);
  ESaver::Hold(true);
  ESaver::Hand(Request(profile, "profile 2"));
  ESaver::Hand(Request(list, "list 2"));
  ESaver::Hand(Request(list, "list 3", profile));
  ESaver::Hold(false);
  ESaver::WaitAll();
  EXPECT_EQ(PutInPlace(EFileFaults::Calls()), (std::vector<std::string>{profile, list}));
  EXPECT_EQ(ReadFile(list), "list 3");
}

// A serial is finished only once the disk holds it: a save that another
// took the place of waits for that one.
TEST_F(SaverTest, ASerialIsFinishedOnceItsSaveOrTheOneThatTookItsPlaceIs) {
  const std::string a = TempPath("a.ino");
  const std::string b = TempPath("b.ino");
  EXPECT_TRUE(ESaver::Finished(ESaver::Handed()));
  ESaver::Hold(true);
  const uint64_t first = ESaver::Hand(Request(a, "a 1"));
  const uint64_t second = ESaver::Hand(Request(b, "b 1"));
  const uint64_t third = ESaver::Hand(Request(a, "a 2"));
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_EQ(ESaver::Handed(), third);
  EXPECT_FALSE(ESaver::Finished(first));
  ESaver::Hold(false);
  ESaver::WaitAll();
  EXPECT_TRUE(ESaver::Finished(third));
  EXPECT_EQ(ReadFile(a), "a 2");

  // A failure finishes its serial too: whoever waits for it goes on, and
  // the failure is told.
  EFileFaults::FailNext(EFileOp::Rename, 1, "a.ino.tmp", 0, ENOSPC);
  const uint64_t failed = ESaver::Hand(Request(a, "a 3"));
  ESaver::WaitAll();
  EXPECT_TRUE(ESaver::Finished(failed));
  std::vector<ESaveOutcome> outcomes = ESaver::TakeFinished();
  ASSERT_FALSE(outcomes.empty());
  EXPECT_EQ(outcomes.back().code, ESAVE_NOT_RENAMED);
}

// A pair: both files made complete beside their own before either is put
// in place, the first before the second.
TEST_F(SaverTest, APairIsMadeCompleteBeforeEitherFileIsPutInPlace) {
  const std::string profile = TempPath("User_1.ino");
  const std::string list = TempPath("Game.ino");
  WriteTempFile("User_1.ino", "old profile");
  WriteTempFile("Game.ino", "old list");
  EFileFaults::Record(true);
  const uint64_t serial = ESaver::HandPair(Request(profile, "run kept"), Request(list, "its best row"));
  ESaver::WaitAll();
  EXPECT_TRUE(ESaver::Finished(serial));
  EXPECT_EQ(ReadFile(profile), "run kept");
  EXPECT_EQ(ReadFile(list), "its best row");
  std::vector<std::string> order;
  for (const EFileCall& call : EFileFaults::Calls()) {
    if (call.op == EFileOp::Close || call.op == EFileOp::Rename) order.push_back(call.path);
  }
  // Each half is saved whole (written, flushed, renamed), and only then is
  // either put in place.
  const std::vector<std::string> expected = {
      profile + ".pair.tmp", profile + ".pair.tmp", profile + ".pair", list + ".pair.tmp",
      list + ".pair.tmp",    list + ".pair",        profile + ".pair", profile,
      list + ".pair",        list};
  EXPECT_EQ(order, expected);
  for (const std::string& left : {profile + ".pair", list + ".pair", profile + ".pair.tmp", list + ".pair.tmp"}) {
    EXPECT_EQ(EDataFile::GetAttributes(left.c_str()), 0u) << left;
  }
  const std::vector<ESaveOutcome> outcomes = ESaver::TakeFinished();
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0].path, profile);
  EXPECT_EQ(outcomes[1].path, list);
}

// A pair that cannot be made whole leaves both files as they were; one
// whose second rename failed, or whose first rename may not survive a power
// cut, leaves the second's half, as a kill between the renames would, for
// the next start. Every step that fails is told (an outcome neither done
// nor held back), and no file is told as kept that the disk may not keep.
TEST_F(SaverTest, APairIsKeptTogetherOrNotAtAll) {
  struct Case {
    const char* what;
    EFileOp op;
    const char* suffix;
    uint32_t count;
    uint32_t skip;
    int profileCode;
    int listCode;
    const char* profileAfter;
    const char* listAfter;
    bool listLeftComplete;
  };
  // The folder is flushed after each half is made (1, 2) and after each
  // half is put in place (3, 4).
  const Case cases[] = {
      {"the profile cannot be flushed", EFileOp::Close, "User_1.ino.pair.tmp", 1, 0, ESAVE_NOT_WRITTEN,
       ESAVE_HELD_BACK, "old profile", "old list", false},
      {"the list cannot be flushed", EFileOp::Close, "Game.ino.pair.tmp", 1, 0, ESAVE_HELD_BACK, ESAVE_NOT_WRITTEN,
       "old profile", "old list", false},
      {"the profile's half can never be made", EFileOp::Create, "User_1.ino.pair.tmp", 2, 0, ESAVE_NO_TEMPORARY,
       ESAVE_HELD_BACK, "old profile", "old list", false},
      {"the list's half can never be made", EFileOp::Create, "Game.ino.pair.tmp", 2, 0, ESAVE_HELD_BACK,
       ESAVE_NO_TEMPORARY, "old profile", "old list", false},
      {"the profile's half can never be written", EFileOp::Write, "User_1.ino.pair.tmp", 2, 0, ESAVE_NOT_WRITTEN,
       ESAVE_HELD_BACK, "old profile", "old list", false},
      {"the list's half can never be written", EFileOp::Write, "Game.ino.pair.tmp", 2, 0, ESAVE_HELD_BACK,
       ESAVE_NOT_WRITTEN, "old profile", "old list", false},
      {"the profile's half is not flushed in place", EFileOp::SyncFolder, "", 1, 0, ESAVE_NOT_RENAMED,
       ESAVE_HELD_BACK, "old profile", "old list", false},
      {"the profile cannot be put in place", EFileOp::Rename, "User_1.ino", 1, 0, ESAVE_NOT_RENAMED, ESAVE_HELD_BACK,
       "old profile", "old list", false},
      {"the list cannot be put in place", EFileOp::Rename, "Game.ino", 1, 0, ESAVE_DONE, ESAVE_NOT_RENAMED, "run kept",
       "old list", true},
      {"the folder is not flushed after the profile's rename", EFileOp::SyncFolder, "", 1, 2, ESAVE_NOT_RENAMED,
       ESAVE_HELD_BACK, "run kept", "old list", true},
      {"the folder is not flushed after the list's rename", EFileOp::SyncFolder, "", 1, 3, ESAVE_DONE,
       ESAVE_NOT_RENAMED, "run kept", "its best row", false},
  };
  const std::string profile = TempPath("User_1.ino");
  const std::string list = TempPath("Game.ino");
  // A failure that lasts is tried again at once, not a second later.
  ESaver::SkipRetryPauses(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTempFile("User_1.ino", "old profile");
    WriteTempFile("Game.ino", "old list");
    EFileFaults::FailNext(c.op, c.count, c.suffix, c.skip, ENOSPC);
    ESaver::HandPair(Request(profile, "run kept"), Request(list, "its best row"));
    ESaver::WaitAll();
    EXPECT_EQ(EFileFaults::Injected(), c.count);
    EFileFaults::Clear();
    const std::vector<ESaveOutcome> outcomes = ESaver::TakeFinished();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].code, c.profileCode);
    EXPECT_EQ(outcomes[1].code, c.listCode);
    EXPECT_TRUE(std::any_of(outcomes.begin(), outcomes.end(),
                            [](const ESaveOutcome& o) { return o.code != ESAVE_DONE && o.code != ESAVE_HELD_BACK; }))
        << "the failure is told";
    for (const ESaveOutcome& outcome : outcomes) {
      if (outcome.code != ESAVE_DONE && outcome.code != ESAVE_HELD_BACK) {
        EXPECT_EQ(outcome.error, ENOSPC) << "told with its reason";
      }
    }
    EXPECT_EQ(ReadFile(profile), c.profileAfter);
    EXPECT_EQ(ReadFile(list), c.listAfter);
    EXPECT_EQ(ReadFile(list + ".pair"), c.listLeftComplete ? "its best row" : "");
    for (const std::string& left : {profile + ".pair", profile + ".pair.tmp", list + ".pair.tmp"}) {
      EXPECT_EQ(EDataFile::GetAttributes(left.c_str()), 0u) << left;
    }
    // The half left goes in place with the list's next save, never to be
    // taken again over it.
    ESaver::Hand(Request(list, "next list"));
    ESaver::WaitAll();
    ESaver::TakeFinished();
    EXPECT_EQ(ReadFile(list), "next list");
    EXPECT_EQ(EDataFile::GetAttributes((list + ".pair").c_str()), 0u);
    EDataFile::Delete((list + ".pair").c_str());
  }
  ESaver::SkipRetryPauses(false);
}

// The index of the first recorded call of `op` on `path`, or -1.
int FirstCall(const std::vector<EFileCall>& calls, EFileOp op, const std::string& path) {
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].op == op && calls[i].path == path) return static_cast<int>(i);
  }
  return -1;
}

// A pair whose first rename fails takes back both halves, the second's
// first: a kill between the two removals leaves the first's half alone,
// which says the pair never completed, never the second's, which the start
// would take for a pair cut between its renames.
TEST_F(SaverTest, APairThatNeverRenamedRemovesItsSecondHalfFirst) {
  const std::string profile = TempPath("User_1.ino");
  const std::string list = TempPath("Game.ino");
  WriteTempFile("User_1.ino", "old profile");
  WriteTempFile("Game.ino", "old list");
  // The half is made whole first (its own save renames its temporary file
  // to that name); its rename into place fails.
  EFileFaults::FailNext(EFileOp::Rename, 1, "User_1.ino.pair", 1, EIO);
  EFileFaults::Record(true);
  ESaver::HandPair(Request(profile, "run kept"), Request(list, "its best row"));
  ESaver::WaitAll();
  const std::vector<EFileCall> calls = EFileFaults::Calls();
  EFileFaults::Clear();
  ESaver::TakeFinished();
  EXPECT_EQ(ReadFile(profile), "old profile");
  EXPECT_EQ(ReadFile(list), "old list");
  const int listHalfRemoved = FirstCall(calls, EFileOp::Delete, list + ".pair");
  ASSERT_GE(listHalfRemoved, 0);
  EXPECT_LT(listHalfRemoved, FirstCall(calls, EFileOp::Delete, profile + ".pair"));
}

// A half left beside its file once its partner is in place (a pair's
// failed last rename, or a start that took it) goes in place before
// anything else is saved at that name: a save standing under it would be
// undone by the next start, which takes the half. When it cannot go in
// place, the save fails and the half stays, to be tried again.
TEST_F(SaverTest, AHalfLeftBesideItsFileGoesInPlaceBeforeTheFilesNextSave) {
  const std::string profile = TempPath("User_1.ino");
  const std::string list = TempPath("Game.ino");
  const std::string half = list + ".pair";
  WriteTempFile("User_1.ino", "old profile");
  WriteTempFile("Game.ino", "old list");
  EFileFaults::FailNext(EFileOp::Rename, 1, "Game.ino", 0, EIO);
  ESaver::HandPair(Request(profile, "run kept"), Request(list, "its best row"));
  ESaver::WaitAll();
  EFileFaults::Clear();
  ESaver::TakeFinished();
  ASSERT_EQ(ReadFile(half), "its best row");

  EFileFaults::Record(true);
  ESaver::Hand(Request(list, "volume set"));
  ESaver::WaitAll();
  std::vector<EFileCall> calls = EFileFaults::Calls();
  EXPECT_EQ(ReadFile(list), "volume set");
  EXPECT_EQ(EDataFile::GetAttributes(half.c_str()), 0u) << "no later start takes it again";
  EXPECT_LT(FirstCall(calls, EFileOp::Rename, half), FirstCall(calls, EFileOp::Create, list + ".tmp"))
      << "the half goes in place before the new bytes are written";
  std::vector<ESaveOutcome> outcomes = ESaver::TakeFinished();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].code, ESAVE_DONE);

  // Taken by a start: noted from outside. Its rename refused, the save
  // fails and is told; the half stays with the list it holds.
  WriteTempFile("Game.ino.pair", "taken at the start");
  ESaver::NoteLeftHalf(list);
  EFileFaults::FailNext(EFileOp::Rename, 1, "Game.ino.pair", 0, EACCES);
  ESaver::Hand(Request(list, "options 2"));
  ESaver::WaitAll();
  EFileFaults::Clear();
  outcomes = ESaver::TakeFinished();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].code, ESAVE_NOT_RENAMED);
  EXPECT_EQ(outcomes[0].error, EACCES);
  EXPECT_EQ(ReadFile(list), "volume set");
  EXPECT_EQ(ReadFile(half), "taken at the start");

  // Tried again by the next save, here the second of a pair, before either
  // half of the pair is made.
  EFileFaults::Record(true);
  ESaver::HandPair(Request(profile, "next run"), Request(list, "next row"));
  ESaver::WaitAll();
  calls = EFileFaults::Calls();
  EXPECT_EQ(ReadFile(profile), "next run");
  EXPECT_EQ(ReadFile(list), "next row");
  EXPECT_EQ(EDataFile::GetAttributes(half.c_str()), 0u);
  EXPECT_LT(FirstCall(calls, EFileOp::Rename, half), FirstCall(calls, EFileOp::Create, profile + ".pair.tmp"));
  outcomes = ESaver::TakeFinished();
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0].code, ESAVE_DONE);
  EXPECT_EQ(outcomes[1].code, ESAVE_DONE);

  // Nothing noted once it went: a half made by hand later is not taken.
  WriteTempFile("Game.ino.pair", "someone's file");
  ESaver::Hand(Request(list, "options 3"));
  ESaver::WaitAll();
  EXPECT_EQ(ReadFile(half), "someone's file");
  EDataFile::Delete(half.c_str());
}

// A pair still waiting takes the newest bytes of both files; a pair never
// parts from its first, even behind other saves.
TEST_F(SaverTest, AWaitingPairTakesTheNewestBytesOfBoth) {
  const std::string profile = TempPath("User_1.ino");
  const std::string list = TempPath("Game.ino");
  EFileFaults::Record(true);
  ESaver::Hold(true);
  ESaver::HandPair(Request(profile, "profile 1"), Request(list, "list 1"));
  const uint64_t last = ESaver::HandPair(Request(profile, "profile 2"), Request(list, "list 2"));
  EXPECT_EQ(ESaver::PendingPaths(), (std::vector<std::string>{profile, list}));
  ESaver::Hold(false);
  ESaver::WaitAll();
  EXPECT_TRUE(ESaver::Finished(last));
  EXPECT_EQ(ReadFile(profile), "profile 2");
  EXPECT_EQ(ReadFile(list), "list 2");
  EXPECT_EQ(PutInPlace(EFileFaults::Calls()), (std::vector<std::string>{profile, list}));
}

}  // namespace

namespace {

uint32_t g_killAt = 0;
uint32_t g_steps = 0;

void KillAtChosenStep() {
  if (++g_steps == g_killAt) kill(getpid(), SIGKILL);
}

// The kill sweep's hook runs before each file operation of the saver's
// thread: a process ended there leaves what a crash there leaves.
TEST_F(SaverTest, TheStepHookRunsBeforeEachFileOperationOfTheSaver) {
  const std::string path = TempPath("killed.ino");
  WriteTempFile("killed.ino", "old");
  struct Case {
    uint32_t step;
    const char* left;
  };
  // Delete the old temporary, create, seek, write, flush, rename, flush the
  // folder: killed before the rename the old file stands, after it the new.
  const Case cases[] = {{1, "old"}, {5, "old"}, {6, "old"}, {7, "new"}};
  for (const Case& c : cases) {
    WriteTempFile("killed.ino", "old");
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      g_killAt = c.step;
      ESaver::SetStepHook(KillAtChosenStep);
      ESaver::Hand(Request(path, "new"));
      ESaver::WaitAll();
      std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "step " << c.step;
    EXPECT_EQ(ReadFile(path), c.left) << "step " << c.step;
  }
}

// The headless frames' gate: what the thread finished reaches the program
// only where it waits for the saver (WaitAll, which each headless frame
// starts with), so a save handed during a frame is under way for the rest of
// it however quickly the thread wrote it; without the gate the program sees
// the thread as it stands.
TEST_F(SaverTest, TheFrameGateShowsFinishedSavesOnlyWhereTheFramesWaitForThem) {
  const std::string early = TempPath("early.ino");
  const std::string late = TempPath("late.ino");
  const std::string link = TempPath("gated.url");
  ESaveOutcome outcome;
  ESaver::SetFrameGate(true);
  const uint64_t earlySerial = ESaver::Hand(Request(early, "early"));
  ESaver::WaitAll();
  // Handed in the frame and written by the thread before the frame asks
  // (WaitFor waits for the thread alone).
  const uint64_t lateSerial = ESaver::Hand(Request(late, "late"));
  ESaver::Hand(Owned(link, "link"));
  ESaver::WaitFor(late);
  ESaver::WaitFor(link);
  EXPECT_EQ(ReadFile(link), "link") << "the thread wrote it";
  EXPECT_TRUE(ESaver::Finished(earlySerial));
  EXPECT_FALSE(ESaver::Finished(lateSerial)) << "not before the next frame";
  std::vector<ESaveOutcome> told = ESaver::TakeFinished();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].path, early);
  EXPECT_EQ(ESaver::TakeOwnOutcome(link, &outcome), 0) << "still under way to the frames";

  ESaver::WaitAll();
  EXPECT_TRUE(ESaver::Finished(lateSerial));
  told = ESaver::TakeFinished();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].path, late);
  ASSERT_EQ(ESaver::TakeOwnOutcome(link, &outcome), 1);
  EXPECT_EQ(outcome.code, ESAVE_DONE);

  // Without the gate (a window, --async-saves), at once; turning it off
  // shows what waited behind it.
  const uint64_t waitingSerial = ESaver::Hand(Request(early, "waiting"));
  ESaver::WaitFor(early);
  EXPECT_FALSE(ESaver::Finished(waitingSerial));
  ESaver::SetFrameGate(false);
  EXPECT_TRUE(ESaver::Finished(waitingSerial));
  const uint64_t openSerial = ESaver::Hand(Request(late, "open"));
  ESaver::WaitFor(late);
  EXPECT_TRUE(ESaver::Finished(openSerial));
  EXPECT_EQ(ESaver::TakeFinished().size(), 2u);
}

// The hand hook runs on the handing thread once the save is handed, for a
// single save and for a pair alike.
TEST_F(SaverTest, TheHandHookRunsAfterEachSaveHanded) {
  static std::vector<bool> seen;
  seen.clear();
  const std::string first = TempPath("hooked.ino");
  const std::string second = TempPath("hooked_list.ino");
  ESaver::Hold(true);
  ESaver::SetHandHook([] { seen.push_back(ESaver::IsPending(TempPath("hooked.ino"))); });
  ESaver::Hand(Request(first, "one"));
  ESaver::HandPair(Request(first, "two"), Request(second, "list"));
  ESaver::SetHandHook(nullptr);
  ESaver::Hand(Request(second, "unhooked"));
  EXPECT_EQ(seen, (std::vector<bool>{true, true})) << "once each, after the save was in the queue";
}

// A forked child has none of its parent's threads: a save waiting in the
// parent's queue, held there, must neither block the child's own saves nor
// be written by the child.
TEST_F(SaverTest, AForkedChildSavesOnAThreadOfItsOwn) {
  const std::string parents = TempPath("parent.ino");
  const std::string childs = TempPath("child.ino");
  ESaver::Hold(true);
  ESaver::Hand(Request(parents, "parent"));
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    ESaver::Hand(Request(childs, "child"));
    ESaver::WaitAll();
    std::_Exit(ReadFile(childs) == "child" && ReadFile(parents).empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ESaver::Hold(false);
  ESaver::WaitAll();
  EXPECT_EQ(ReadFile(parents), "parent");
}

}  // namespace
