// Record files: byte format, checksum, scrambling, loading, saving and the
// save that is interrupted at any step.
#include "resources/ini_parser.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/files.h"
#include "resources/ini_format.h"
#include "tests/resources/resource_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tools/respack/bytes.h"

using tovali::respack::GetU16;
using tovali::respack::GetU32;
using tovali::test::OwnedCopy;
using tovali::test::RecordImage;
using tovali::test::TempPath;
using tovali::test::Wide;

namespace {

std::string ByteString(const uint8_t* data, int32_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// A parser holding one owned file with the given sections, ready to save.
int FillFile(CeIniParser& parser, int scramble) {
  int file = parser.NewFile(scramble, -1);
  int main = parser.AddSection(file, "main", 64);
  parser.GetSection(main)->SetValue("rand", "0");
  parser.GetSection(main)->SetValue("guid", "{01234567-89AB-CDEF-0123-456789ABCDEF}");
  return file;
}

std::string Value(CeIniParser& parser, const char* section, const char* key) {
  SIniSectionInfo* found = parser.FindSection(section);
  const char* value = found ? found->GetValue(key) : nullptr;
  return value ? value : "<missing>";
}

class IniParserTest : public ::testing::Test {
 protected:
  void SetUp() override { EFakeClock::Install(); }
  void TearDown() override {
    EFileFaults::Clear();
    EFakeClock::Uninstall();
  }
};

}  // namespace

TEST_F(IniParserTest, RecordsHaveTheDocumentedBytes) {
  CeIniParser parser;
  int file = parser.NewFile(0, -1);
  int main = parser.AddSection(file, "main", 0);
  ASSERT_EQ(parser.GetSection(main)->SetValue("rand", "0"), 1);
  uint8_t* image = nullptr;
  int32_t size = 0;
  ASSERT_EQ(parser.BuildImage(file, &image, &size), 1);
  std::string bytes = ByteString(image, size);
  EMemFree(image);
  ASSERT_EQ(size, 24 + 10 + 10);
  EXPECT_EQ(bytes.substr(24, 10), std::string("\x0A\x00[main]\x00\x0A", 10));
  EXPECT_EQ(bytes.substr(34, 10), std::string("\x0A\x00rand\x00" "0\x00\x0A", 10));
  EXPECT_EQ(GetU16(bytes, 0), 24);
  EXPECT_EQ(GetU16(bytes, 2), 0x102A);
  // Adler-32 started from 0 over the 20 body bytes above is 0x318A045A;
  // continued over the salt "Kv7tOvA1" it is 0x60CB06FD (worked out by hand
  // from those bytes, not by the program's own function). Started from 1, or
  // without the salt, or over the header too, it would differ.
  EXPECT_EQ(GetU32(bytes, 4), 0x60CB06FDu);

  // A 38-character guid makes a 47-byte record, written as 48 with a pad.
  ASSERT_EQ(parser.GetSection(main)->SetValue("guid", "{01234567-89AB-CDEF-0123-456789ABCDEF}"), 1);
  ASSERT_EQ(parser.BuildImage(file, &image, &size), 1);
  bytes = ByteString(image, size);
  EMemFree(image);
  EXPECT_EQ(GetU16(bytes, 44), 48);
  EXPECT_EQ(bytes[44 + 47], '\0');
  EXPECT_EQ(bytes[44 + 46], '\n');
}

TEST_F(IniParserTest, VerifyHeaderChecksTheSaltedSumOfTheBody) {
  // The 20 body bytes of [main] rand=0, written out here with the sum worked
  // out by hand, so a mistake shared by the reader and the writer shows.
  std::string image("\x18\x00\x2A\x10" "\xFD\x06\xCB\x60" "0123456789abcdef"
                    "\x0A\x00[main]\x00\x0A" "\x0A\x00rand\x00" "0\x00\x0A",
                    44);
  CeIniParser parser;
  auto* bytes = reinterpret_cast<uint8_t*>(image.data());
  EXPECT_EQ(parser.VerifyHeader(bytes, 44), 1) << "the time stamps are not covered";
  struct Case {
    const char* what;
    uint32_t checksum;
  } refused[] = {
      {"plain Adler-32 of the body, no salt", 0x318A045Au},
      {"started from 1 as RFC 1950 starts", 0x60E706FEu},
  };
  for (const Case& c : refused) {
    std::string wrong = image;
    for (int i = 0; i < 4; ++i) wrong[4 + i] = static_cast<char>(c.checksum >> (8 * i));
    EXPECT_EQ(parser.VerifyHeader(reinterpret_cast<uint8_t*>(wrong.data()), 44), 0) << c.what;
  }
  CeIniParser reader;
  ASSERT_GE(reader.AddFileFromMemory(OwnedCopy(image), 44, L"hand", -1), 0);
  EXPECT_EQ(Value(reader, "main", "rand"), "0");
}

TEST_F(IniParserTest, SavedFilesRoundTripPlainAndScrambled) {
  for (int scramble : {0, 1}) {
    SCOPED_TRACE(scramble);
    std::string path = TempPath("round" + std::to_string(scramble) + ".ino");
    CeIniParser writer;
    int file = FillFile(writer, scramble);
    ASSERT_EQ(writer.SaveFile(file, Wide(path).c_str()), 1);
    std::string onDisk = tovali::test::ReadFile(path);
    EXPECT_EQ(GetU16(onDisk, 2) == 0x102A, scramble == 0) << "plain files show the magic, scrambled ones do not";

    CeIniParser reader;
    reader.SetScramble(scramble);
    ASSERT_GE(reader.LoadFile(Wide(path).c_str(), -1), 0);
    EXPECT_EQ(Value(reader, "main", "rand"), "0");
    EXPECT_EQ(Value(reader, "main", "guid"), "{01234567-89AB-CDEF-0123-456789ABCDEF}");

    // The same scrambled bytes through memory are unscrambled without a header test.
    CeIniParser memory;
    memory.SetScramble(scramble);
    ASSERT_GE(memory.AddFileFromMemory(OwnedCopy(onDisk), static_cast<int32_t>(onDisk.size()), L"mem", -1), 0);
    EXPECT_EQ(Value(memory, "main", "rand"), "0");
  }
}

TEST_F(IniParserTest, LoadRefusesWhatItCannotTrust) {
  std::string good = RecordImage("[main]\nrand = 0\n", true);
  std::string changed = good;
  changed[changed.size() - 4] ^= 1;  // one body byte
  struct Case {
    const char* what;
    std::string bytes;
    int expected;
  } cases[] = {
      {"one changed body byte", changed, -10},
      {"23 bytes, even without a header", RecordImage("[abcdefghijklmno]\n").substr(0, 23), -5},
      {"a record length of 0", std::string("\x00\x00[x]\x00\x0A" "abcdefghijklmnopqrstu", 28), -5},
      {"a record running past the end", std::string("\xF0\x00[main]\x00\x0A" "abcdefghijklmnopqrst", 30), -5},
      {"a key record without its value's NUL", RecordImage("[m]\n") + std::string("\x0A\x00kkkkkk\x00vv", 10) + RecordImage("[n]\n"), -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = tovali::test::WriteTempFile("bad.ino", c.bytes);
    CeIniParser parser;
    EXPECT_EQ(parser.LoadFile(Wide(path).c_str(), -1), c.expected);
    EXPECT_EQ(parser.GetFileCount(), 0);
    EXPECT_EQ(parser.GetSectionCount(), 0);
  }
  CeIniParser parser;
  EXPECT_EQ(parser.LoadFile(Wide(TempPath("missing.ino")).c_str(), -1), -3);
  EXPECT_EQ(parser.AddFileFromMemory(nullptr, 10, L"mem", -1), -1);
}

TEST_F(IniParserTest, HeaderlessImagesAreTakenUnchecked) {
  CeIniParser parser;
  std::string layout = RecordImage("[screen]\nrect = 0 0 480 800\n[]\nk = v\n");
  ASSERT_GE(parser.AddFileFromMemory(OwnedCopy(layout), static_cast<int32_t>(layout.size()), L"mem", 3), 0);
  ASSERT_NE(parser.FindSection("screen"), nullptr);
  EXPECT_STREQ(parser.FindSection("screen")->GetValue("rect"), "0 0 480 800");
  EXPECT_STREQ(parser.FindSection("")->GetValue("k"), "v") << "\"[]\" is a section with an empty name";
}

TEST_F(IniParserTest, KeysBeforeTheFirstSectionAreDroppedAndEmptyFilesSaveAsHeader) {
  std::string image = std::string("\x0A\x00stra\x00v\x00\x0A", 10) +
                      RecordImage("[main]\nrand = 0\n");
  CeIniParser parser;
  int file = parser.AddFileFromMemory(OwnedCopy(image), static_cast<int32_t>(image.size()), L"mem", -1);
  ASSERT_GE(file, 0);
  EXPECT_EQ(parser.GetSectionCount(), 1);
  uint8_t* built = nullptr;
  int32_t size = 0;
  ASSERT_EQ(parser.BuildImage(file, &built, &size), 1);
  EXPECT_EQ(ByteString(built + 24, size - 24), RecordImage("[main]\nrand = 0\n"));
  EMemFree(built);

  CeIniParser empty;
  int none = empty.NewFile(0, -1);
  std::string path = TempPath("empty.ino");
  ASSERT_EQ(empty.SaveFile(none, Wide(path).c_str()), 1) << "saving where no file exists yet";
  EXPECT_EQ(tovali::test::ReadFile(path).size(), 24u);
  CeIniParser reader;
  EXPECT_GE(reader.LoadFile(Wide(path).c_str(), -1), 0);
  EXPECT_EQ(reader.GetSectionCount(), 0);
}

// Whatever step of a save fails, the path still holds a complete file that
// loads: the old one, or the new one once the rename went through.
TEST_F(IniParserTest, ASaveInterruptedAtAnyStepLeavesALoadableFile) {
  struct Step {
    const char* what;
    EFileOp op;
    uint32_t count;
    int expected;
    int error;  // what the saver is told, for the player
  } steps[] = {
      {"temporary file never created", EFileOp::Create, 2, -1, EACCES},
      {"writing failed twice", EFileOp::Write, 2, -2, ENOSPC},
      {"flushing the temporary file failed", EFileOp::Close, 1, -2, EIO},
      {"rename failed", EFileOp::Rename, 1, -10, EXDEV},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    std::string path = TempPath("step.ino");
    CeIniParser old;
    int file = FillFile(old, 1);
    ASSERT_EQ(old.SaveFile(file, Wide(path).c_str()), 1);

    CeIniParser changed;
    changed.SetScramble(1);
    ASSERT_GE(changed.LoadFile(Wide(path).c_str(), -1), 0);
    CeIniParser editable;
    int copy = editable.CopyAllSectionsFrom(&changed, -1);
    editable.FindSection("main")->DeleteKey("rand");
    editable.FindSection("main")->SetValue("rand", "7");
    EFileFaults::FailNext(step.op, step.count, ".tmp", 0, step.error);
    EXPECT_EQ(editable.SaveFile(copy, Wide(path).c_str()), step.expected);
    EXPECT_EQ(editable.LastSaveError(), step.error);
    EFileFaults::Clear();

    CeIniParser reader;
    reader.SetScramble(1);
    ASSERT_GE(reader.LoadFile(Wide(path).c_str(), -1), 0);
    EXPECT_EQ(Value(reader, "main", "rand"), "0");
    // Once the disk works again, the next save goes through.
    EXPECT_EQ(editable.SaveFile(copy, Wide(path).c_str()), 1);
    CeIniParser after;
    after.SetScramble(1);
    ASSERT_GE(after.LoadFile(Wide(path).c_str(), -1), 0);
    EXPECT_EQ(Value(after, "main", "rand"), "7");
    EXPECT_EQ(editable.LastSaveError(), 0);
  }
}

// The handheld refused paths over 251 characters; here only the system
// limits them, and a data folder deeper than that must still save.
TEST_F(IniParserTest, PathsLongerThanTheHandheldsSaveAndLoad) {
  std::string folder = TempPath(std::string(120, 'a') + "/" + std::string(120, 'b') + "/" + std::string(60, 'c'));
  ASSERT_EQ(EDataFile::CreateFolder(folder.c_str()), 1);
  std::string path = folder + "/User_1.ino";
  ASSERT_GT(path.size(), 300u);
  CeIniParser writer;
  int file = FillFile(writer, 1);
  ASSERT_EQ(writer.SaveFile(file, Wide(path).c_str()), 1);
  CeIniParser reader;
  reader.SetScramble(1);
  ASSERT_GE(reader.LoadFile(Wide(path).c_str(), -1), 0);
  EXPECT_EQ(Value(reader, "main", "rand"), "0");
}

TEST_F(IniParserTest, ASaveFlushesTheFileBeforeTheRenameAndTheFolderAfterIt) {
  // The order that makes a save survive a power cut: the new bytes on the
  // disk before the name points at them, then the name itself on the disk.
  std::string path = TempPath("order.ino");
  CeIniParser parser;
  int file = FillFile(parser, 1);
  EFileFaults::Record(true);
  ASSERT_EQ(parser.SaveFile(file, Wide(path).c_str()), 1);
  std::vector<EFileCall> calls = EFileFaults::Calls();
  // The first call of `op` on `path` after the call at index `after`.
  auto next = [&](int after, EFileOp op, const std::string& path) {
    for (size_t i = static_cast<size_t>(after + 1); i < calls.size(); ++i) {
      if (calls[i].op == op && calls[i].path == path) return static_cast<int>(i);
    }
    return -1;
  };
  const std::string& temp = tovali::test::TempDir();
  int write = next(-1, EFileOp::Write, path + ".tmp");
  ASSERT_GE(write, 0);
  int flush = next(write, EFileOp::Close, path + ".tmp");
  ASSERT_GE(flush, 0) << "the temporary file is flushed after it is written";
  int rename = next(flush, EFileOp::Rename, path + ".tmp");
  ASSERT_GE(rename, 0) << "and only then renamed";
  EXPECT_EQ(next(-1, EFileOp::Rename, path + ".tmp"), rename) << "never renamed before the flush";
  EXPECT_GE(next(rename, EFileOp::SyncFolder, temp.substr(0, temp.size() - 1)), 0)
      << "the folder is flushed after the rename";
}

TEST_F(IniParserTest, ASaveThatRetriesWaitsAndSucceeds) {
  std::string path = TempPath("retry.ino");
  CeIniParser parser;
  int file = FillFile(parser, 0);
  EFileFaults::FailNext(EFileOp::Create, 1, ".tmp");
  EXPECT_EQ(parser.SaveFile(file, Wide(path).c_str()), 1);
  EXPECT_EQ(EFakeClock::SleptMs(), 1000u);
}

TEST_F(IniParserTest, ATemporaryFileIsUsedOnlyWhenThePathIsGoneAndItChecks) {
  std::string path = TempPath("crash.ino");
  CeIniParser parser;
  int file = FillFile(parser, 1);
  ASSERT_EQ(parser.SaveFile(file, Wide(path).c_str()), 1);
  // A crash between writing the temporary file and the rename.
  ASSERT_EQ(EDataFile::Rename((path + ".tmp").c_str(), path.c_str()), 1);
  CeIniParser reader;
  reader.SetScramble(1);
  ASSERT_GE(reader.LoadFile(Wide(path).c_str(), -1), 0);
  EXPECT_EQ(Value(reader, "main", "rand"), "0");

  // A half-written temporary file is not taken.
  std::string bytes = tovali::test::ReadFile(path + ".tmp");
  tovali::test::WriteTempFile("crash.ino.tmp", bytes.substr(0, bytes.size() - 3));
  CeIniParser partial;
  partial.SetScramble(1);
  EXPECT_EQ(partial.LoadFile(Wide(path).c_str(), -1), -3);
}

// Whatever was planted at the temporary name is removed as a name and never
// written through: a link's target keeps its bytes, and the save goes on.
TEST_F(IniParserTest, ASaveNeverWritesThroughALinkAtTheTemporaryName) {
  std::string path = TempPath("linked.ino");
  std::string victim = tovali::test::WriteTempFile("victim.txt", "someone else's file");
  ASSERT_EQ(symlink(victim.c_str(), (path + ".tmp").c_str()), 0);
  CeIniParser parser;
  int file = FillFile(parser, 1);
  ASSERT_EQ(parser.SaveFile(file, Wide(path).c_str()), 1);
  EXPECT_EQ(tovali::test::ReadFile(victim), "someone else's file");
  struct stat st;
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode)) << "the saved file is a file of its own";
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "saved files are private";
  EXPECT_NE(lstat((path + ".tmp").c_str(), &st), 0) << "the link is gone";
}

TEST_F(IniParserTest, ScrambleNeedsTheFlagAndABuffer) {
  CeIniParser parser;
  uint8_t byte = 0x41;
  EXPECT_EQ(parser.Scramble(&byte, 1), 1);
  EXPECT_EQ(byte, 0x41) << "flag off leaves the buffer";
  parser.SetScramble(1);
  EXPECT_EQ(parser.Scramble(nullptr, 4), 0);
  EXPECT_EQ(parser.Scramble(&byte, 1), 1);
  EXPECT_EQ(byte, 0x41 ^ 'S');
}
