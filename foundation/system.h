// What the program asks of the device: screen size class, memory and free
// space (fixed, sufficient answers on this platform), the user's language and
// number punctuation, and the data, program and resource folders.
#pragma once

#include <cstdint>

#include "foundation/cstring.h"
#include "foundation/geometry.h"

// Platform kind of this build, shared with the shell's font and text choices.
constexpr int32_t g_nPlatformKind = 3;

int32_t GetScreenClass(int32_t width, int32_t height);
// Fills size (when given) with 480 x 800 and answers its class, 2.
int32_t GetScreenSize(efcSize* size = nullptr);

// Record size, load figure, then six memory sizes in bytes; the start-up
// reads the fourth word (dwAvailPhys) as the free program memory.
struct SMemoryStatus {
  uint32_t dwLength;
  uint32_t dwMemoryLoad;
  uint32_t dwTotalPhys;
  uint32_t dwAvailPhys;
  uint32_t dwTotalPageFile;
  uint32_t dwAvailPageFile;
  uint32_t dwTotalVirtual;
  uint32_t dwAvailVirtual;
};
// Fills the fixed record (32, 100, 6 x 20000000); null for null.
SMemoryStatus* GetMemoryStatus(SMemoryStatus* status);
// -1 for a null or empty path; otherwise stores the path's root in root
// (when given) and answers 20000.
int32_t GetFreeSpaceKB(const wchar_t* path, CString* root);

int32_t GetWeekStartDay();
// Nonzero: metric units.
int32_t GetMeasurementSystem();
int32_t IsSoundAvailable();
// The text goes to the debug output; nothing is shown on this platform.
void ShowMessageBox(void* parent, const wchar_t* text, const wchar_t* caption, uint32_t style = 0);

struct SLanguageInfo {
  const wchar_t* code;      // the program's language code ("cz")
  const wchar_t* name;      // English display name ("Czech")
  int32_t id;
  const wchar_t* locale;    // locale code compared with the system's ("cs")
};
// The 26 rows in their fixed order.
const SLanguageInfo* GetLanguageTable(int32_t* count);
// The row whose locale code equals the first two characters of a locale
// name ("de_DE.UTF-8" -> de), ignoring the case of A-Z; null when none.
const SLanguageInfo* FindLanguageForLocale(const char* localeName);
// The program language code ("en" when nothing matches), or with wantName
// its English name.
CString GetLanguageForLocale(const char* localeName, bool wantName);
// Detected once from the environment and cached: the C library's locale is
// set from the environment, and its messages locale decides; when that is
// "C" or "POSIX" (the wanted locale is not installed) the variables LC_ALL,
// LC_MESSAGES and LANG are read, in that order.
CString GetSystemLanguage(bool wantName = false);
// 0 for a language this platform cannot show ("ko", "sc", "cn", "jp", "ar",
// "gr", "th", "tr", "fi", "he", any case); 1 otherwise, also for "".
int32_t IsLanguageSupported(const CString& code);

// First character of the locale's separators; asked again while it is 0.
wchar_t GetThousandsSep();
wchar_t GetDecimalPoint();

// Whether a file or folder exists at a wide path; 0 for null. The flag is
// accepted for the callers' sake and changes nothing.
int32_t WideFileExists(const wchar_t* path, int32_t flag = 0);

// The user-data folder (from the platform: --data-dir, $TOVALI_DATA_DIR, else
// "$XDG_DATA_HOME/kestrotovali/", default "$HOME/.local/share/kestrotovali/"),
// followed by fileName when given; asking makes nothing on the disk.
// release empties the cache and answers the empty string.
CString GetDataPath(const wchar_t* fileName = nullptr, bool release = false);
// Makes the user-data folder with its parents, mode 0700; 1 when it is a
// folder afterwards. Only a start that knows it can run calls it: one that
// cannot leaves no folder behind.
int MakeDataFolder();
// The program's own folder with a trailing '/'; empty when the platform
// knows none.
CString GetProgramPath(bool release = false);
// The resource folder (from the platform's search) followed by fileName;
// without a resource folder the answer is fileName itself.
CString GetResPath(const wchar_t* fileName = nullptr, bool release = false);
// Forgets the folders and the system language found so far, so that the next
// use asks the platform and the environment again.
void ResetSystemCaches();
