// EDataFile and EKeyValueReader on real files in the test's temporary folder.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/options.h"
#include "tests/support/temp_dir.h"

using tovali::test::ReadFile;
using tovali::test::TempPath;
using tovali::test::WriteTempFile;

namespace {

// Widens each byte to one UTF-16 unit without decoding, so a byte such as 0xC3 would become
// U+00C3; the names the tests pass through it are plain ASCII.
std::u16string U16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

class FilesTest : public testing::Test {
 protected:
  // Disarms any fault and stops any recording, so a test that arms FailNext and then stops at a
  // failed ASSERT cannot make a call in a later test fail.
  void TearDown() override { EFileFaults::Clear(); }
};

TEST_F(FilesTest, WrittenBytesReadBackThroughBothPathForms) {
  std::string path8 = TempPath("plain.bin");
  std::u16string path16 = U16(TempPath("wide.bin"));
  const char payload[] = "0123456789";

  EDataFile out;
  // Every EDataFile call in these tests reports 1 for success and 0 for failure.
  ASSERT_EQ(out.Create(path8.c_str()), 1);
  ASSERT_EQ(out.Write(payload, 10), 1);
  out.Close();
  // The same object is reused after Close, this time through the UTF-16 overload of Create.
  ASSERT_EQ(out.Create(path16.c_str()), 1);
  ASSERT_EQ(out.Write(payload, 10), 1);
  // The size is taken from the open file before Close, so the ten written bytes are already
  // counted.
  EXPECT_EQ(out.GetSize(), 10u);
  out.Close();

  for (bool wide : {false, true}) {
    EDataFile in;
    int opened = wide ? in.Open(path16.c_str(), EFILE_READ) : in.Open(path8.c_str(), EFILE_READ);
    ASSERT_EQ(opened, 1) << wide;
    // GetSize(nullptr) measures the open file like the no-argument form; the path forms below
    // measure a named file even on a fresh object.
    EXPECT_EQ(in.GetSize(nullptr), 10u);
    // Seeking to 4 of 10 bytes leaves exactly 6, the buffer's size, so the read fills it with
    // "456789".
    ASSERT_EQ(in.Seek(4), 1);
    char buf[6] = {};
    ASSERT_EQ(in.Read(buf, 6), 1);
    EXPECT_EQ(std::string(buf, 6), "456789");
    // Nothing is left: a read that cannot be filled fails.
    EXPECT_EQ(in.Read(buf, 1), 0);
  }
  EXPECT_EQ(EDataFile().GetSize(path16.c_str()), 10u);
  EXPECT_EQ(EDataFile().GetSize(path8.c_str()), 10u);
}

// Asking for 8 of 5 bytes returns 0, but the position still moves to the end: the next 1-byte read
// also fails, and only Seek(0) brings back a read of exactly 5 that succeeds.
TEST_F(FilesTest, ShortReadFailsButAdvances) {
  std::string path = WriteTempFile("short.bin", "abcde");
  EDataFile file;
  ASSERT_EQ(file.Open(path.c_str(), EFILE_READ), 1);
  char buf[8];
  EXPECT_EQ(file.Read(buf, 8), 0);
  EXPECT_EQ(file.Read(buf, 1), 0);  // at the end now
  ASSERT_EQ(file.Seek(0), 1);
  EXPECT_EQ(file.Read(buf, 5), 1);
}

TEST_F(FilesTest, OpenRefusesWhatIsNotAnExistingRegularFile) {
  ASSERT_EQ(EDataFile::CreateFolder(TempPath("folder").c_str()), 1);
  std::string fifo = TempPath("pipe");
  // Opening a FIFO for reading would wait for a writer, so this case checks that Open returns 0
  // instead of blocking.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Each case pairs a label for the failure message with a path and a mode; READ|WRITE on a
  // missing file checks that Open never creates, and the last case gives EFILE_RELATIVE without
  // EFILE_READ.
  struct Case {
    const char* what;
    std::string path;
    uint32_t mode;
  } cases[] = {
      {"missing file is not created", TempPath("missing.txt"), EFILE_READ | EFILE_WRITE},
      {"a folder", TempPath("folder"), EFILE_READ},
      {"a pipe (must not hang either)", fifo, EFILE_READ},
      {"empty path", "", EFILE_READ},
      {"empty path relative to the program", "", EFILE_RELATIVE},
  };
  for (const Case& c : cases) {
    EDataFile file;
    EXPECT_EQ(file.Open(c.path.c_str(), c.mode), 0) << c.what;
    EXPECT_FALSE(file.IsOpen()) << c.what;
  }
  // A missing path has no attributes at all, which also shows that the read-write open above made
  // no file.
  EXPECT_EQ(EDataFile::GetAttributes(TempPath("missing.txt").c_str()), 0u);
}

TEST_F(FilesTest, ReopeningClosesTheFirstFile) {
  std::string a = WriteTempFile("a.txt", "A");
  std::string b = WriteTempFile("b.txt", "BB");
  EDataFile file;
  ASSERT_EQ(file.Open(a.c_str(), EFILE_READ), 1);
  ASSERT_EQ(file.Open(b.c_str(), EFILE_READ), 1);
  // Size 2 belongs to b.txt, so the second Open replaced a.txt (size 1) rather than failing or
  // keeping it.
  EXPECT_EQ(file.GetSize(), 2u);
  // A failed open leaves nothing open.
  EXPECT_EQ(file.Open(TempPath("none").c_str(), EFILE_READ), 0);
  EXPECT_FALSE(file.IsOpen());
  char c;
  // The failed open did not fall back to b.txt: reads fail once nothing is open.
  EXPECT_EQ(file.Read(&c, 1), 0);
}

TEST_F(FilesTest, ReadWriteModeKeepsContentAndWritesInPlace) {
  std::string path = WriteTempFile("rw.txt", "hello world");
  EDataFile file;
  // READ|WRITE does not truncate, so writing 5 bytes at offset 6 of "hello world" changes only
  // those bytes.
  ASSERT_EQ(file.Open(path.c_str(), EFILE_READ | EFILE_WRITE), 1);
  ASSERT_EQ(file.Seek(6), 1);
  ASSERT_EQ(file.Write("WORLD", 5), 1);
  file.Close();
  EXPECT_EQ(ReadFile(path), "hello WORLD");
}

TEST_F(FilesTest, RelativePathsResolveAgainstTheProgramFolderOnlyWithModeBit4) {
  EGetProcessOptions().programDir = TempPath("prog");
  // Every change of programDir in these tests is followed by EResetFolders before any relative
  // path is used.
  EResetFolders();
  ASSERT_EQ(EDataFile::CreateFolder(TempPath("prog/sub").c_str()), 1);
  WriteTempFile("prog/sub/side.txt", "program");
  EDataFile file;
  // With EFILE_RELATIVE, "sub/side.txt" resolves under TempPath("prog"); without it the working
  // folder is used, where no such file exists.
  EXPECT_EQ(file.Open("sub/side.txt", EFILE_READ | EFILE_RELATIVE), 1);
  EXPECT_EQ(file.Open("sub/side.txt", EFILE_READ), 0) << "working folder, not the program's";
  // An absolute path is not touched by the bit.
  EXPECT_EQ(file.Open(TempPath("prog/sub/side.txt").c_str(), EFILE_READ | EFILE_RELATIVE), 1);
}

TEST_F(FilesTest, BackslashIsAnOrdinaryCharacterOfAName) {
  // A folder named "a\b" is one folder: nothing is made at "a/b", and a
  // name of "x\..\..\y" cannot climb out of the folder it names.
  ASSERT_EQ(EDataFile::CreateFolder(TempPath("a\\b").c_str()), 1);
  // The folder reports EFILE_ATTR_FOLDER alone, and "a" does not exist, so no nested "a/b" was
  // made.
  EXPECT_EQ(EDataFile::GetAttributes(TempPath("a\\b").c_str()), EFILE_ATTR_FOLDER);
  EXPECT_EQ(EDataFile::GetAttributes(TempPath("a").c_str()), 0u);
  EDataFile file;
  // The only separator here is the '/' after "a\b", so the file is created inside that folder
  // under the single name "x\..\..\y.txt", and nothing is made at the temporary root.
  ASSERT_EQ(file.Create(TempPath("a\\b/x\\..\\..\\y.txt").c_str()), 1);
  file.Close();
  EXPECT_EQ(EDataFile::GetAttributes(TempPath("y.txt").c_str()), 0u);
  char name[64];
  // FindFirst takes the folder, a pattern, and an output buffer with its size; it returns 1 and
  // writes the first matching name.
  ASSERT_EQ(file.FindFirst(TempPath("a\\b").c_str(), "*", name, sizeof name), 1);
  EXPECT_STREQ(name, "x\\..\\..\\y.txt");
  // Ends the scan before the object is reused for Open below.
  file.FindClose();
  // Through the UTF-16 road too, relative to the program folder.
  EGetProcessOptions().programDir = TempPath("prog");
  EResetFolders();
  ASSERT_EQ(EDataFile::CreateFolder(TempPath("prog/sub").c_str()), 1);
  WriteTempFile("prog/sub/side.txt", "program");
  // u"sub\\side.txt" is one name containing a backslash, not sub/side.txt, so the lookup in the
  // program folder finds nothing.
  EXPECT_EQ(file.Open(u"sub\\side.txt", EFILE_READ | EFILE_RELATIVE), 0);
}

TEST_F(FilesTest, UnpairedSurrogateFailsEveryPathOperation) {
  // One path holds a lone high surrogate followed by ".txt", and the other ends with a lone low
  // surrogate.
  std::u16string bad = U16(TempPath("x")) + u'\xD800' + u".txt";
  std::u16string lowAlone = U16(TempPath("y")) + u'\xDC00';
  std::u16string good = U16(TempPath("ok.txt"));
  // Every path operation must return 0 for both paths; Rename gets the bad path as the new name
  // and the good one as the existing name.
  for (const std::u16string& path : {bad, lowAlone}) {
    EDataFile file;
    EXPECT_EQ(file.Create(path.c_str()), 0);
    EXPECT_EQ(file.Open(path.c_str(), EFILE_READ), 0);
    EXPECT_EQ(EDataFile::CreateFolder(path.c_str()), 0);
    EXPECT_EQ(EDataFile::GetAttributes(path.c_str()), 0u);
    EXPECT_EQ(EDataFile::Delete(path.c_str()), 0);
    EXPECT_EQ(EDataFile::Rename(path.c_str(), good.c_str()), 0);
  }
  // A proper pair is a real character and works.
  std::u16string pair = U16(TempPath("emoji-")) + u"\U0001F600.txt";
  EDataFile file;
  // A proper high-low pair converts to a single character, so Create succeeds.
  EXPECT_EQ(file.Create(pair.c_str()), 1);
  file.Close();
  // The narrow path spells the name with the UTF-8 bytes that the test expects the pair to be
  // stored as.
  EXPECT_EQ(EDataFile::GetAttributes(TempPath("emoji-\xF0\x9F\x98\x80.txt").c_str()), EFILE_ATTR_FILE);
}

TEST_F(FilesTest, RenameReplacesAnExistingTarget) {
  std::string target = WriteTempFile("Game.ino", "old settings");
  std::string temp = WriteTempFile("Game.ino.tmp", "new settings");
  // New path first, existing path second.
  ASSERT_EQ(EDataFile::Rename(target.c_str(), temp.c_str()), 1);
  // The target now holds the temporary file's bytes, and the temporary name is gone.
  EXPECT_EQ(ReadFile(target), "new settings");
  EXPECT_EQ(EDataFile::GetAttributes(temp.c_str()), 0u);
  // With the source consumed, repeating the rename fails and leaves the target untouched.
  EXPECT_EQ(EDataFile::Rename(target.c_str(), temp.c_str()), 0) << "source is gone";
  EXPECT_EQ(ReadFile(target), "new settings");
}

TEST_F(FilesTest, ARenameIsFollowedByASyncOfTheFolderOfTheNewName) {
  // Without the folder's flush a power cut may bring the old name back.
  ASSERT_EQ(EDataFile::CreateFolder(TempPath("saves").c_str()), 1);
  std::string target = WriteTempFile("saves/Game.ino", "old settings");
  std::string temp = WriteTempFile("saves/Game.ino.tmp", "new settings");
  // Record(true) starts logging each file call, which Calls() returns in order.
  EFileFaults::Record(true);
  ASSERT_EQ(EDataFile::Rename(target.c_str(), temp.c_str()), 1);
  std::vector<EFileCall> calls = EFileFaults::Calls();
  ASSERT_FALSE(calls.empty());
  // The last logged call flushes the folder of the new name ("saves"), and the first is the
  // rename, so the flush comes after the rename.
  EXPECT_EQ(calls.back().op, EFileOp::SyncFolder);
  EXPECT_EQ(calls.back().path, TempPath("saves"));
  EXPECT_EQ(calls.front().op, EFileOp::Rename);

  // A folder that cannot be flushed leaves the rename done.
  WriteTempFile("saves/Game.ino.tmp", "newer settings");
  // Even when the folder flush fails, Rename still reports 1 and the new content stays.
  // EWriteWholeFile treats the same failure differently, as ESAVE_NOT_RENAMED.
  EFileFaults::FailNext(EFileOp::SyncFolder);
  EXPECT_EQ(EDataFile::Rename(target.c_str(), temp.c_str()), 1);
  EXPECT_EQ(ReadFile(target), "newer settings");
}

TEST_F(FilesTest, DeleteRemovesFilesOnly) {
  std::string file = WriteTempFile("gone.txt", "x");
  EXPECT_EQ(EDataFile::Delete(file.c_str()), 1);
  // Deleting an already deleted file returns 0.
  EXPECT_EQ(EDataFile::Delete(file.c_str()), 0);
  ASSERT_EQ(EDataFile::CreateFolder(TempPath("keep").c_str()), 1);
  // Delete refuses a folder, and the folder stays in place.
  EXPECT_EQ(EDataFile::Delete(TempPath("keep").c_str()), 0);
  EXPECT_EQ(EDataFile::GetAttributes(TempPath("keep").c_str()), EFILE_ATTR_FOLDER);
}

TEST_F(FilesTest, AttributesTellFileFolderAndReadOnly) {
  std::string file = WriteTempFile("attr.txt", "x");
  std::string locked = WriteTempFile("locked.txt", "x");
  // Mode 0444 must add EFILE_ATTR_READONLY to EFILE_ATTR_FILE.
  ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
  ASSERT_EQ(EDataFile::CreateFolder(TempPath("dir").c_str()), 1);
  // A link to a regular file reports EFILE_ATTR_FILE, so attributes are those of the link's
  // target.
  ASSERT_EQ(symlink(file.c_str(), TempPath("link.txt").c_str()), 0);
  struct Case {
    std::string path;
    uint32_t attributes;
  } cases[] = {
      {file, EFILE_ATTR_FILE},
      {locked, EFILE_ATTR_FILE | EFILE_ATTR_READONLY},
      {TempPath("dir"), EFILE_ATTR_FOLDER},
      {TempPath("link.txt"), EFILE_ATTR_FILE},
      {TempPath("nothing"), 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(EDataFile::GetAttributes(c.path.c_str()), c.attributes) << c.path;
}

TEST_F(FilesTest, CreateFolderMakesParentsWithTheMode) {
  // The mask is cleared so the requested 0700 reaches the folders unchanged, then it is restored
  // before anything else runs.
  mode_t old = umask(0);
  std::string deep = TempPath("a/b/c");
  EXPECT_EQ(EDataFile::CreateFolder(deep.c_str(), 0700), 1);
  umask(old);
  for (const std::string& path : {TempPath("a"), TempPath("a/b"), deep}) {
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << path;
    // Every level made along the way gets the mode, not only the last one.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << path;
  }
  // An existing folder counts as success, even when the path has a trailing slash.
  EXPECT_EQ(EDataFile::CreateFolder((deep + "/").c_str()), 1) << "existing, trailing slash";
  EXPECT_EQ(EDataFile::CreateFolder(u"relative/made"), 1) << "relative to the working folder";
  std::string file = WriteTempFile("plainfile", "x");
  // A regular file in the folder's place is refused, and so is any path that continues below a
  // file.
  EXPECT_EQ(EDataFile::CreateFolder(file.c_str()), 0);
  EXPECT_EQ(EDataFile::CreateFolder((file + "/below").c_str()), 0);
}

TEST_F(FilesTest, FolderScanListsMatchingFilesInByteOrder) {
  std::string folder = TempPath("res");
  ASSERT_EQ(EDataFile::CreateFolder(folder.c_str()), 1);
  // Created out of order; 'Z' (0x5A) sorts before 'a', UTF-8 bytes last.
  for (const char* name : {"b.erc", "a.erc", "Z.erc", "\xC3\xA9t\xC3\xA9.erc", ".hidden.erc", "notes.txt",
                           "a.erc.bak"}) {
    WriteTempFile(std::string("res/") + name, "x");
  }
  // This folder matches "*.erc" but is left out of the results, like the dangling link below; the
  // link to a.erc is listed.
  ASSERT_EQ(EDataFile::CreateFolder((folder + "/dir.erc").c_str()), 1);
  ASSERT_EQ(symlink((folder + "/a.erc").c_str(), (folder + "/linked.erc").c_str()), 0);
  ASSERT_EQ(symlink((folder + "/gone").c_str(), (folder + "/dangling.erc").c_str()), 0);

  std::vector<std::u16string> wide;
  EDataFile scan;
  EChar16 name[64];
  std::u16string folder16 = U16(folder);
  // FindFirst starts a scan and FindNext continues it; each returns 0 once no match is left.
  for (int more = scan.FindFirst(folder16.c_str(), u"*.erc", name, 64); more; more = scan.FindNext(name, 64)) {
    wide.emplace_back(name);
  }
  scan.FindClose();
  // Names come in byte order of their UTF-8 form, which puts "linked.erc" after "b.erc" and the
  // accented name last. ".hidden.erc" is left out even though "*" matches a leading dot (see
  // ".erc" in the pattern test).
  std::vector<std::u16string> expected = {u"Z.erc", u"a.erc", u"b.erc", u"linked.erc", u"\u00E9t\u00E9.erc"};
  EXPECT_EQ(wide, expected);

  std::vector<std::string> narrow;
  char name8[64];
  // "?.erc" needs exactly one character before ".erc", so only the single-letter names match.
  for (int more = scan.FindFirst(folder.c_str(), "?.erc", name8, 64); more; more = scan.FindNext(name8, 64)) {
    narrow.emplace_back(name8);
  }
  EXPECT_EQ(narrow, (std::vector<std::string>{"Z.erc", "a.erc", "b.erc"}));

  // A name that does not fit is skipped rather than cut.
  EChar16 small[6];
  // Six units hold five characters plus the terminator. "linked.erc" (10) and the accented name
  // (7) do not fit, so after "b.erc" the scan ends.
  ASSERT_EQ(scan.FindFirst(folder16.c_str(), u"*.erc", small, 6), 1);
  EXPECT_EQ(std::u16string(small), u"Z.erc");
  ASSERT_EQ(scan.FindNext(small, 6), 1);
  EXPECT_EQ(std::u16string(small), u"a.erc");
  ASSERT_EQ(scan.FindNext(small, 6), 1);
  EXPECT_EQ(std::u16string(small), u"b.erc");
  EXPECT_EQ(scan.FindNext(small, 6), 0);

  EXPECT_EQ(scan.FindFirst(U16(TempPath("no-such")).c_str(), u"*", name, 64), 0);
  // After a failed FindFirst, FindNext returns nothing left over from the earlier scans.
  EXPECT_EQ(scan.FindNext(name, 64), 0);
}

// Saved files hold the player's results: nobody else may read them, and a
// save's temporary copy is never written through a link or over a file.
TEST_F(FilesTest, FilesAreCreatedPrivateAndNewFilesMustBeNew) {
  std::string path = TempPath("private.bin");
  EDataFile file;
  ASSERT_EQ(file.Create(path.c_str()), 1);
  file.Close();
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // A plain Create must give an owner-only 0600 file.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // CreateNew refuses a path that already exists.
  EXPECT_EQ(file.CreateNew(path.c_str()), 0) << "an existing file";
  std::string target = WriteTempFile("target.bin", "keep");
  std::string link = TempPath("link.bin");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  // A link is refused even though its target exists, and the target keeps its bytes.
  EXPECT_EQ(file.CreateNew(link.c_str()), 0) << "a link";
  EXPECT_EQ(ReadFile(target), "keep");
  std::string fresh = TempPath("fresh.bin");
  ASSERT_EQ(file.CreateNew(fresh.c_str()), 1);
  ASSERT_EQ(file.Write("new", 3), 1);
  // Close returns 1 once the written bytes have been flushed.
  EXPECT_EQ(file.Close(), 1);
  EXPECT_EQ(ReadFile(fresh), "new");
}

// A whole save whose folder cannot be flushed may not survive a power cut:
// it is taken back, whatever stood at the path before. A folder in the
// file's place is refused by the rename, never moved to make room.
TEST_F(FilesTest, AWholeSaveWhoseFolderIsNotFlushedLeavesThePathAsItWas) {
  const std::string bytes = "new";
  const auto save = [&](const std::string& path) {
    // Saves through a ".tmp" sibling with a null final argument; the outcome carries a code and an
    // error number.
    return EWriteWholeFile(path, ".tmp", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr);
  };
  const std::string first = TempPath("first.ino");
  // The five-argument form fails the next folder flush for any path (empty name, nothing skipped)
  // with EIO, which is reported back in outcome.error.
  EFileFaults::FailNext(EFileOp::SyncFolder, 1, "", 0, EIO);
  ESaveOutcome outcome = save(first);
  EXPECT_EQ(outcome.code, ESAVE_NOT_RENAMED);
  EXPECT_EQ(outcome.error, EIO);
  // A first save whose flush fails leaves neither the file nor its ".tmp" copy.
  EXPECT_EQ(EDataFile::GetAttributes(first.c_str()), 0u) << "a first save leaves no file";
  EXPECT_EQ(EDataFile::GetAttributes((first + ".tmp").c_str()), 0u);

  const std::string kept = WriteTempFile("kept.ino", "old");
  EFileFaults::FailNext(EFileOp::SyncFolder, 1, "", 0, EIO);
  EXPECT_EQ(save(kept).code, ESAVE_NOT_RENAMED);
  // When a file already stood at the path, its old bytes are put back and the temporary copy is
  // gone.
  EXPECT_EQ(ReadFile(kept), "old");
  EXPECT_EQ(EDataFile::GetAttributes((kept + ".tmp").c_str()), 0u);
  // Without a fault the same save completes.
  EXPECT_EQ(save(kept).code, ESAVE_DONE);
  EXPECT_EQ(ReadFile(kept), "new");
  EXPECT_EQ(EDataFile::GetAttributes((kept + ".tmp").c_str()), 0u) << "the old file is not kept once saved";

  const std::string folder = TempPath("folder.ino");
  ASSERT_EQ(EDataFile::CreateFolder(folder.c_str()), 1);
  // A folder at the target path makes the rename fail; the folder stays, and the temporary copy is
  // removed.
  outcome = save(folder);
  EXPECT_EQ(outcome.code, ESAVE_NOT_RENAMED);
  EXPECT_EQ(EDataFile::GetAttributes(folder.c_str()), static_cast<uint32_t>(EFILE_ATTR_FOLDER));
  EXPECT_EQ(EDataFile::GetAttributes((folder + ".tmp").c_str()), 0u);
}

// A damaged file is kept under the first free name; nothing already there,
// a file or a folder, is replaced, and the file itself is never deleted.
TEST_F(FilesTest, MovingAsideTakesTheNextFreeName) {
  std::string stem = TempPath("aside/User_1_error");
  ASSERT_EQ(EDataFile::CreateFolder(TempPath("aside/User_1_error.err").c_str()), 1);
  WriteTempFile("aside/User_1_error_2.err", "older");
  std::string path = WriteTempFile("aside/User_1.ino", "damaged");
  // Candidates are stem + ".err" (taken by a folder), then stem + "_2.err" (taken by a file), so
  // "_3" is chosen; no "_1" is tried, or it would have won.
  EXPECT_EQ(EMoveAside(path, stem, ".err"), TempPath("aside/User_1_error_3.err"));
  EXPECT_EQ(ReadFile(TempPath("aside/User_1_error_3.err")), "damaged");
  EXPECT_EQ(ReadFile(TempPath("aside/User_1_error_2.err")), "older");
  // The damaged file was moved, not copied.
  EXPECT_EQ(EDataFile::GetAttributes(path.c_str()), 0u);

  path = WriteTempFile("aside/User_1.ino", "again");
  EFileFaults::FailNext(EFileOp::Rename, 1);
  // With the rename failing, the result is an empty string and the file stays.
  EXPECT_EQ(EMoveAside(path, stem, ".err"), "") << "a failed move leaves the file";
  EXPECT_EQ(ReadFile(path), "again");
  // A missing source also yields an empty string.
  EXPECT_EQ(EMoveAside(TempPath("aside/missing.ino"), stem, ".err"), "");
}

TEST_F(FilesTest, AFolderLockIsHeldAgainstASecondHolder) {
  std::string path = TempPath("lock-folder/tovali.lock");
  ASSERT_EQ(EDataFile::CreateFolder(TempPath("lock-folder").c_str(), 0700), 1);
  std::string error;
  EFileLock first;
  // TryLock returns 1 when it takes the lock; error receives text when a call fails.
  ASSERT_EQ(first.TryLock(path, &error), 1) << error;
  {
    // flock belongs to the open file, so a second open in the same process
    // stands for a second copy of the program.
    EFileLock second;
    // While the first holder keeps the lock, a second open gets 0 and holds nothing.
    EXPECT_EQ(second.TryLock(path, &error), 0);
    EXPECT_FALSE(second.IsLocked());
  }
  first.Unlock();
  EFileLock third;
  EXPECT_EQ(third.TryLock(path, &error), 1) << "released with its holder";
  // A lock file that cannot be made (missing folder) gives -1 with an error message, unlike the 0
  // of a lock held elsewhere.
  EXPECT_EQ(third.TryLock(TempPath("no-such-folder/tovali.lock"), &error), -1);
  EXPECT_FALSE(error.empty());

  // A 0700 folder is not readable by others; after chmod 0755 it is.
  EXPECT_FALSE(EIsReadableByOthers(TempPath("lock-folder")));
  chmod(TempPath("lock-folder").c_str(), 0755);
  EXPECT_TRUE(EIsReadableByOthers(TempPath("lock-folder")));
}

// Matching covers the whole name and is case-sensitive: '*' takes any run, including an empty one,
// and '?' takes exactly one character. An empty pattern matches only an empty name.
TEST(FilePattern, MatchesStarAndQuestionMarkCaseSensitively) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.erc", "Games.erc", true},     {"*.erc", "Games.ERC", false},
      {"*.erc", ".erc", true},          {"*.erc", "Games.erc.bak", false},
      {"*", "", true},                  {"", "", true},
      {"", "a", false},                 {"?", "", false},
      {"a?c", "abc", true},             {"a?c", "ac", false},
      {"*a*b*c", "xxaxxbxxc", true},    {"*a*b*c", "xxaxxcxxb", false},
      {"User_*.ino", "User_12.ino", true},
      {"**.txt", "a.txt", true},
      // Many stars against a long name: must stay fast (no exponential
      // backtracking).
      {"*a*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
  };
  // The last case has no 'b' in the name, so it cannot match; it must also finish quickly.
  for (const Case& c : cases) EXPECT_EQ(EMatchPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(FilesTest, InjectedFaultsFailTheChosenCallsOnly) {
  std::string path = TempPath("User_1.ino");
  EDataFile file;

  // The second write to this file fails once; other files are unaffected.
  EFileFaults::FailNext(EFileOp::Write, 1, "User_1.ino", 1);
  ASSERT_EQ(file.Create(path.c_str()), 1);
  EXPECT_EQ(file.Write("ab", 2), 1);
  EXPECT_EQ(file.Write("cd", 2), 0);
  EXPECT_EQ(file.Write("ef", 2), 1);
  file.Close();
  // The failed write stored nothing, and the writes before and after it are intact.
  EXPECT_EQ(ReadFile(path), "abef");
  // Injected counts the faults that actually fired, here one.
  EXPECT_EQ(EFileFaults::Injected(), 1u);

  // Two renames fail, whichever side matches; the files stay as they were.
  std::string temp = WriteTempFile("User_1.ino.tmp", "new");
  EFileFaults::FailNext(EFileOp::Rename, 2, ".ino");
  EXPECT_EQ(EDataFile::Rename(path.c_str(), temp.c_str()), 0);
  EXPECT_EQ(EDataFile::Rename(path.c_str(), temp.c_str()), 0);
  EXPECT_EQ(ReadFile(path), "abef");
  EXPECT_EQ(ReadFile(temp), "new");
  // Both armed failures are used up, so the third rename goes through.
  EXPECT_EQ(EDataFile::Rename(path.c_str(), temp.c_str()), 1);

  // A failed flush on close is reported, so a saver can keep the old file.
  EFileFaults::FailNext(EFileOp::Close, 1, "User_1.ino");
  ASSERT_EQ(file.Open(path.c_str(), EFILE_READ), 1);
  // The armed Close fault does not fire on a read-only open, since nothing was written, and it
  // stays armed.
  EXPECT_EQ(file.Close(), 1) << "nothing written, nothing to flush";
  ASSERT_EQ(file.Open(path.c_str(), EFILE_READ | EFILE_WRITE), 1);
  ASSERT_EQ(file.Write("x", 1), 1);
  // After a write the flush fails, and Close reports 0; the file is closed anyway.
  EXPECT_EQ(file.Close(), 0);
  EXPECT_FALSE(file.IsOpen());
  // Closing an object that is already closed returns 1.
  EXPECT_EQ(file.Close(), 1);

  struct Case {
    EFileOp op;
    const char* what;
  } cases[] = {{EFileOp::Open, "open"},     {EFileOp::Create, "create"}, {EFileOp::Read, "read"},
               {EFileOp::Seek, "seek"},     {EFileOp::Delete, "delete"},
               {EFileOp::CreateFolder, "create folder"}};
  for (const Case& c : cases) {
    std::string target = WriteTempFile("target.bin", "1234");
    // Each case arms one failure for "target.bin"; in the Read and Seek cases the preceding Open
    // is not that operation, so it still succeeds.
    EFileFaults::FailNext(c.op, 1, "target.bin");
    EDataFile f;
    int result = 1;
    switch (c.op) {
      case EFileOp::Open: result = f.Open(target.c_str(), EFILE_READ); break;
      case EFileOp::Create: result = f.Create(target.c_str()); break;
      case EFileOp::Read: {
        char buf[4];
        result = f.Open(target.c_str(), EFILE_READ) && f.Read(buf, 4);
        break;
      }
      case EFileOp::Seek: result = f.Open(target.c_str(), EFILE_READ) && f.Seek(2); break;
      case EFileOp::Delete: result = EDataFile::Delete(target.c_str()); break;
      // The default case covers CreateFolder, at a path that ends in the same filtered name.
      default: result = EDataFile::CreateFolder(TempPath("x/target.bin").c_str()); break;
    }
    EXPECT_EQ(result, 0) << c.what;
    f.Close();
    // Whatever failed, including Delete, the file still exists with its bytes.
    EXPECT_EQ(ReadFile(target), "1234") << c.what << ": a refused call changes nothing";
  }
  EFileFaults::Clear();
  // Clear also resets the injected count, and later calls run without faults.
  EXPECT_EQ(EFileFaults::Injected(), 0u);
  EXPECT_EQ(file.Create(TempPath("free.bin").c_str()), 1);
}

// Key-value reader ---------------------------------------------------------

TEST(KeyValueReader, ParsesNameValueLines) {
  EKeyValueReader reader;
  // The text is parsed from memory; the lines cover CRLF endings, comments, a section header,
  // blanks, and a last line without a newline.
  ASSERT_EQ(reader.OpenText("\xEF\xBB\xBF"
                            "first = 1\r\n"
                            "# comment = no\n"
                            "; other = no\n"
                            "[section]\n"
                            "  Spaced Name  =  value with  blanks  \n"
                            "novalue\n"
                            "empty =\n"
                            "= nameless\n"
                            "FIRST = second one\n"
                            "url = http://host/a=b\n"
                            "utf8 = \xC3\xA9t\xC3\xA9\n"
                            "last=no newline"),
            1);
  struct Case {
    const char* key;
    bool found;
    const char* value;
  } cases[] = {
      {"first", true, "1"},  // byte-order mark stripped, first match wins
      {"First", true, "1"},
      {"spaced name", true, "value with  blanks"},
      {"comment", false, ""},
      {"other", false, ""},
      {"novalue", false, ""},
      {"empty", true, ""},
      {"url", true, "http://host/a=b"},
      {"utf8", true, "\xC3\xA9t\xC3\xA9"},
      {"last", true, "no newline"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    // The buffer is checked only when a key is found, so nothing is asserted about it on a miss.
    char buf[64] = "untouched";
    // Keys match without regard to case, and the value is split at the first '=', so "url" keeps
    // "a=b". Lines without '=' or with an empty name give no key.
    EXPECT_EQ(reader.GetValue(c.key, buf, sizeof buf), c.found ? 1 : 0) << c.key;
    if (c.found) {
      EXPECT_STREQ(buf, c.value) << c.key;
    }
  }
}

TEST(KeyValueReader, CutsValuesToTheBuffer) {
  EKeyValueReader reader;
  ASSERT_EQ(reader.OpenText("key = abcdef\n"), 1);
  // The bytes behind the buffer are watched: one written past its end is a
  // failure here, not only under a sanitizer.
  char guarded[8];
  std::memset(guarded, '#', sizeof guarded);
  char* buf = guarded;
  // Size 4 gives three characters plus the terminator, and the guard bytes from index 4 on stay
  // '#'.
  EXPECT_EQ(reader.GetValue("key", buf, 4), 1);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(std::string(guarded + 4, 4), "####") << "written past the buffer";
  // A buffer of one receives only the terminator; guarded[1] still holds 'b' from the previous
  // call.
  EXPECT_EQ(reader.GetValue("key", buf, 1), 1);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(guarded[1], 'b') << "written past a buffer of one";
  // A zero-size buffer cannot hold even the terminator and returns 0.
  EXPECT_EQ(reader.GetValue("key", buf, 0), 0);
  reader.Close();
  // After Close, every lookup fails.
  EXPECT_EQ(reader.GetValue("key", buf, 4), 0);
}

TEST(KeyValueReader, BareNamesAreFoundInTheProgramFolder) {
  EGetProcessOptions().programDir = TempPath("install");
  EResetFolders();
  ASSERT_EQ(EDataFile::CreateFolder(TempPath("install").c_str()), 1);
  WriteTempFile("install/KestroTQ_Ex.ini", "pregames = 3\n");
  WriteTempFile("KestroTQ_Ex.ini", "pregames = working folder\n");
  EKeyValueReader reader;
  // A bare name is looked up in the program folder rather than the working folder, so the value is
  // "3".
  ASSERT_EQ(reader.Open(u"KestroTQ_Ex.ini", EFILE_READ), 1);
  char buf[32];
  ASSERT_EQ(reader.GetValue("pregames", buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "3");
  // A path with a folder is taken as given.
  ASSERT_EQ(reader.Open(TempPath("KestroTQ_Ex.ini").c_str(), EFILE_READ), 1);
  ASSERT_EQ(reader.GetValue("pregames", buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "working folder");
}

TEST(KeyValueReader, RefusesMissingAndOversizedFiles) {
  EKeyValueReader reader;
  EXPECT_EQ(reader.Open(TempPath("none.ini").c_str(), EFILE_READ), 0);
  // An empty path is refused like a missing file.
  EXPECT_EQ(reader.Open("", EFILE_READ), 0);
  std::string big = WriteTempFile("big.ini", "a = 1\n" + std::string(1024 * 1024, '#'));
  // A file of 1,048,582 bytes is refused even though its first line is valid.
  EXPECT_EQ(reader.Open(big.c_str(), EFILE_READ), 0);
  char buf[4];
  // The refused open left no data, so even "a" is not found.
  EXPECT_EQ(reader.GetValue("a", buf, sizeof buf), 0);
}

}  // namespace
