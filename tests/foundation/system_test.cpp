// Device queries, language detection and the folders.
#include "foundation/system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "foundation/narrow_string.h"
#include "platform/debug.h"
#include "platform/options.h"
#include "tests/foundation/wide_text.h"
#include "tests/support/temp_dir.h"

namespace {

using tovali::test::Text;

// Each byte becomes one wide character, so only ASCII text keeps its characters; the temporary
// paths compared here are expected to be ASCII.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Goes through Utf8ToCString, so file names with non-ASCII characters keep them when passed as
// wide text.
CString Utf8Path(const std::string& s) { return Utf8ToCString(s.c_str()); }

// Both orientations of 480 x 800 map to class 2. GetScreenSize reports that size, returns its
// class and also works without an output argument.
TEST(DeviceQueries, ScreenClassTable) {
  struct Case {
    int32_t w, h, cls;
  } cases[] = {{320, 320, 5}, {480, 480, 6}, {240, 240, 3}, {480, 800, 2},
               {800, 480, 2}, {240, 320, 1}, {176, 208, 4}, {320, 480, 1}};
  for (const Case& c : cases) EXPECT_EQ(GetScreenClass(c.w, c.h), c.cls) << c.w << "x" << c.h;
  efcSize size;
  EXPECT_EQ(GetScreenSize(&size), 2);
  EXPECT_EQ(size, (efcSize{480, 800}));
  EXPECT_EQ(GetScreenSize(), 2);
}

// GetMemoryStatus fills the caller's block with fixed values and returns the same pointer; given
// null it returns null without writing.
TEST(DeviceQueries, FixedAnswers) {
  SMemoryStatus status;
  EXPECT_EQ(GetMemoryStatus(&status), &status);
  EXPECT_EQ(status.dwLength, 32u);
  EXPECT_EQ(status.dwMemoryLoad, 100u);
  EXPECT_EQ(status.dwAvailPhys, 20000000u);
  EXPECT_EQ(GetMemoryStatus(nullptr), nullptr);
  EXPECT_EQ(GetWeekStartDay(), 100);
  EXPECT_NE(GetMeasurementSystem(), 0);
  EXPECT_EQ(IsSoundAvailable(), 1);
}

// A path with no drive or server part is returned whole as its root. A drive letter comes back
// upper-cased, a server path keeps its trailing separator, and empty or null input returns −1 with
// root "C:".
TEST(DeviceQueries, FreeSpaceRoots) {
  struct Case {
    const wchar_t* path;
    int32_t kb;
    const wchar_t* root;
  } cases[] = {
      {L"/home/me/data/TempFile.txt", 20000, L"/home/me/data/TempFile.txt"},
      {L"c:\\x", 20000, L"C:"},
      {L"\\\\srv\\share\\x", 20000, L"\\\\srv\\"},
      {L"\\\\srv", 20000, L"\\\\srv"},
      {L"/dir\\file", 20000, L"/dir\\"},
      {L"\\file", 20000, L"\\file"},
      {L"", -1, L"C:"},
      {nullptr, -1, L"C:"},
  };
  for (const Case& c : cases) {
    // Starting from "unset" proves that every call writes the root. The call after the loop shows
    // that a null root pointer is accepted.
    CString root(L"unset");
    EXPECT_EQ(GetFreeSpaceKB(c.path, &root), c.kb);
    EXPECT_EQ(Text(root), c.root) << (c.path ? Text(CString(c.path)) : L"null");
  }
  EXPECT_EQ(GetFreeSpaceKB(L"/x", nullptr), 20000);
}

// Only the language part of the locale is matched, and the encoding suffix is ignored. An unknown
// language, "C", empty and null all fall back to en / English. The table holds 26 rows, and the
// last has code "br".
TEST(Language, LocaleNameTable) {
  struct Case {
    const char* locale;
    const wchar_t* code;
    const wchar_t* name;
  } cases[] = {
      {"de_DE.UTF-8", L"de", L"German"},
      {"cs_CZ", L"cz", L"Czech"},
      {"pt_BR", L"pt", L"Portuguese"},  // the two-letter row wins
      {"ja_JP.eucJP", L"jp", L"Japanese"},
      {"EL", L"gr", L"Greek"},
      {"nb_NO", L"nb", L"Norwegian"},
      {"zh_CN", L"en", L"English"},
      {"C", L"en", L"English"},
      {"", L"en", L"English"},
      {nullptr, L"en", L"English"},
  };
  for (const Case& c : cases) {
    const char* label = c.locale ? c.locale : "null";
    EXPECT_EQ(Text(GetLanguageForLocale(c.locale, false)), c.code) << label;
    EXPECT_EQ(Text(GetLanguageForLocale(c.locale, true)), c.name) << label;
  }
  int32_t count = 0;
  const SLanguageInfo* table = GetLanguageTable(&count);
  EXPECT_EQ(count, 26);
  EXPECT_EQ(Text(CString(table[25].code)), L"br");
}

TEST(Language, SystemLanguageFromTheEnvironment) {
  // This machine has no German locale: its name is still read from the
  // environment.
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  EXPECT_EQ(Text(GetSystemLanguage()), L"de");
  EXPECT_EQ(Text(GetSystemLanguage(true)), L"German");
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  EXPECT_EQ(Text(GetSystemLanguage()), L"de");  // detected once per run
  // Unset so that later tests do not inherit the German setting.
  unsetenv("LC_ALL");
}

// Case is ignored, as "JP" and "He" show, and only whole codes count: "jpn" is not taken for "jp".
TEST(Language, Support) {
  struct Case {
    const wchar_t* code;
    int32_t supported;
  } cases[] = {{L"JP", 0}, {L"jp", 0}, {L"ko", 0}, {L"He", 0}, {L"de", 1}, {L"", 1}, {L"jpn", 1}};
  for (const Case& c : cases) EXPECT_EQ(IsLanguageSupported(CString(c.code)), c.supported) << Text(CString(c.code));
}

// In the C locale the decimal point is '.', and the missing thousands separator comes back as 0.
TEST(Locale, Separators) {
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(GetDecimalPoint(), L'.');
  EXPECT_EQ(GetThousandsSep(), 0);
}

// Echo is off, so the box text only reaches the capture. Its text is captured but its title is
// not.
TEST(MessageBox, GoesToTheDebugOutput) {
  EDebugClearCapture();
  EDebugSetEcho(false);
  ShowMessageBox(nullptr, L"Error saving user profile.\nExit game.", L"Err:Save()");
  EXPECT_NE(EDebugCaptured().find("Error saving user profile."), std::string::npos);
  EXPECT_EQ(EDebugCaptured().find("Err:Save()"), std::string::npos);
}

// Asking for the data folder's name makes nothing: a start that cannot run
// names the folder in its box and must leave it unmade. Only MakeDataFolder
// makes it, with its parents, private to the user.
TEST(Folders, DataFolderIsMadeOnlyWhenAskedAndPrivate) {
  std::string parent = tovali::test::TempPath("parent");
  std::string folder = parent + "/data/";
  EProcessOptions& options = EGetProcessOptions();
  options.dataDir = folder;
  // The folder caches are reset after setting dataDir so that the new option is read instead of a
  // cached name. The same resets at the end undo it for later tests.
  EResetFolders();
  ResetSystemCaches();
  CString path = GetDataPath(L"Game.ino");
  EXPECT_EQ(Text(path), Wide(folder) + L"Game.ino");
  EXPECT_EQ(Text(GetDataPath()), Wide(folder));
  struct stat info {};
  // stat fails on the parent, which shows that asking for the names created nothing on disk.
  EXPECT_NE(stat(parent.c_str(), &info), 0) << "the name alone made the folder's parent";

  EXPECT_EQ(MakeDataFolder(), 1);
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // Only the owner's read, write and search bits may be set.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(MakeDataFolder(), 1) << "a folder that is there already";
  options.dataDir.clear();
  EResetFolders();
  ResetSystemCaches();
}

// The file name holds a non-ASCII character to exercise the wide path conversion. With a second
// argument of 1, the temporary directory is also reported as existing.
TEST(Folders, WideFileExists) {
  std::string file = tovali::test::WriteTempFile("Caf\xC3\xA9.txt", "x");
  EXPECT_EQ(WideFileExists(Utf8Path(file).GetString()), 1);
  EXPECT_EQ(WideFileExists(Utf8Path(tovali::test::TempDir()).GetString(), 1), 1);
  EXPECT_EQ(WideFileExists(Utf8Path(file + ".missing").GetString()), 0);
  EXPECT_EQ(WideFileExists(nullptr), 0);
}

TEST(Folders, ProgramAndResourceFoldersFromTheOptions) {
  EProcessOptions& options = EGetProcessOptions();
  options.programDir = "/opt/app";
  options.resDir = tovali::test::TempPath("res");
  EResetFolders();
  // These calls with true come right after EResetFolders and before any plain read, so the later
  // reads reflect the new options. A program folder given without a trailing '/' gains one.
  GetProgramPath(true);
  GetResPath(nullptr, true);
  EXPECT_EQ(Text(GetProgramPath()), L"/opt/app/");
  EXPECT_EQ(Text(GetResPath(L"Sound.erc")), Wide(tovali::test::TempPath("res")) + L"/Sound.erc");
  EXPECT_EQ(Text(GetResPath()), Wide(tovali::test::TempPath("res")) + L"/");
}

}  // namespace
