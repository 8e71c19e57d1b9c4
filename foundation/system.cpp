// Device queries as this platform answers them, the language detection and
// the folders. The folders come from the platform layer, which resolves them
// from the command line and the environment, so tests never touch the real
// home folder.
#include "foundation/system.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/narrow_string.h"
#include "platform/debug.h"
#include "platform/files.h"
#include "platform/options.h"

namespace {

// Rows hold the program code, English name, id and locale code. FindLanguageForLocale walks them
// in this order and answers the first match.
const SLanguageInfo kLanguages[] = {
    {L"en", L"English", 1, L"en"},
    {L"fr", L"French", 2, L"fr"},
    {L"de", L"German", 3, L"de"},
    {L"es", L"Spanish", 4, L"es"},
    {L"it", L"Italian", 5, L"it"},
    {L"sv", L"Swedish", 6, L"sv"},
    {L"da", L"Danish", 7, L"da"},
    {L"nb", L"Norwegian", 8, L"nb"},
    {L"fi", L"Finnish", 9, L"fi"},
    {L"pt", L"Portuguese", 13, L"pt"},
    {L"tr", L"Turkish", 14, L"tr"},
    {L"ru", L"Russian", 16, L"ru"},
    {L"nl", L"Dutch", 18, L"nl"},
    {L"cz", L"Czech", 25, L"cs"},
    {L"sk", L"Slovak", 26, L"sk"},
    {L"pl", L"Polish", 27, L"pl"},
    {L"sc", L"Simplified Chinese", 29, L"zh-Hans"},
    {L"cn", L"Traditional Chinese", 31, L"zh-Hant"},
    {L"jp", L"Japanese", 32, L"ja"},
    {L"th", L"Thai", 33, L"th"},
    {L"ar", L"Arabic", 37, L"ar"},
    {L"gb", L"English UK", 47, L"en_GB"},
    {L"gr", L"Greek", 54, L"el"},
    {L"he", L"Hebrew", 57, L"he"},
    {L"ko", L"Korean", 65, L"ko"},
    {L"br", L"Brazilan Portuguese", 76, L"pt_BR"},
};
// The static_assert keeps the header's promise of 26 rows in step with the table.
constexpr int32_t kLanguageCount = sizeof(kLanguages) / sizeof(kLanguages[0]);
static_assert(kLanguageCount == 26, "the language table has 26 rows");

// Only A-Z are folded, so any other letters must match exactly.
wchar_t FoldAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? c + (L'a' - L'A') : c; }

// Both strings must end together: "en" against "EN" matches, but "en" against "en_GB" does not.
bool EqualNoCase(const wchar_t* a, const wchar_t* b) {
  for (; *a && *b; ++a, ++b) {
    if (FoldAscii(*a) != FoldAscii(*b)) return false;
  }
  return *a == *b;
}

// Names that say the wanted locale was not found (or never asked for).
bool IsPlainLocale(const char* name) {
  // Besides "C" and "POSIX", names such as "C.UTF-8" also count as plain.
  return !name || !*name || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0 ||
         std::strncmp(name, "C.", 2) == 0;
}

struct LanguageCache {
  bool detected = false;
  CString code;
  CString name;
};

// A function-local static is built on first use. ResetSystemCaches replaces it with a fresh
// default.
LanguageCache& Language() {
  static LanguageCache cache;
  return cache;
}

struct FolderCache {
  CString data;
  CString program;
  CString resource;
};

FolderCache& Folders() {
  static FolderCache cache;
  return cache;
}

// The UTF-8 folder is widened and gets exactly one trailing '/': "/opt/game" gives "/opt/game/",
// and an empty folder gives "/".
CString WithTrailingSlash(const std::string& folder) {
  CString wide = Utf8ToCString(folder.c_str());
  if (wide.IsEmpty() || wide[wide.GetLength() - 1] != L'/') wide.AppendChar(L'/');
  return wide;
}

// A null name answers the folder alone.
CString FolderAndName(const CString& folder, const wchar_t* name) {
  if (!name) return folder;
  return CString::ConcatText(folder, name);
}

// The locale text is widened and its first character kept; null or empty text gives 0.
wchar_t FirstCharacter(const char* text) {
  if (!text || !*text) return 0;
  CString wide(text);
  return wide.IsEmpty() ? 0 : wide[0];
}

}  // namespace

int32_t GetScreenClass(int32_t width, int32_t height) {
  if (width == height) {
    if (width == 320) return 5;
    if (width == 480) return 6;
    return 3;
  }
  int32_t shorter = width < height ? width : height;
  if (shorter > 320) return 2;
  if (shorter < 240) return 4;
  return 1;
}

int32_t GetScreenSize(efcSize* size) {
  if (size) {
    size->width = 480;
    size->height = 800;
  }
  return GetScreenClass(480, 800);
}

SMemoryStatus* GetMemoryStatus(SMemoryStatus* status) {
  if (!status) return nullptr;
  // This platform does not measure memory: the answers always pass the
  // start-up's checks.
  status->dwLength = sizeof(SMemoryStatus);
  status->dwMemoryLoad = 100;
  status->dwTotalPhys = status->dwAvailPhys = 20000000;
  status->dwTotalPageFile = status->dwAvailPageFile = 20000000;
  status->dwTotalVirtual = status->dwAvailVirtual = 20000000;
  return status;
}

// The root is the drive letter, upper-cased: "d:\x" and even "data\x" give "D:". A path starting
// with '\' is cut after the first '\' that follows the leading ones. Any other path is cut after
// its last '\', and without one the whole path is the root.
int32_t GetFreeSpaceKB(const wchar_t* path, CString* root) {
  CString result(L"C:");
  if (!path || !*path) {
    if (root) *root = result;
    return -1;
  }
  size_t length = std::wcslen(path);
  wchar_t first = path[0];
  if ((first >= L'A' && first <= L'Z') || (first >= L'a' && first <= L'z')) {
    wchar_t drive[3] = {static_cast<wchar_t>(first >= L'a' ? first - (L'a' - L'A') : first), L':', 0};
    result = drive;
  } else if (first == L'\\') {
    // A network path: the root is the server part, "\\server\".
    size_t i = 0;
    while (path[i] == L'\\') ++i;
    const wchar_t* next = std::wcschr(path + i, L'\\');
    if (next) {
      CString::ConcatBuffers(result, static_cast<int32_t>(next - path + 1), path, 0, nullptr);
    } else {
      result = path;
    }
  } else {
    const wchar_t* last = std::wcsrchr(path, L'\\');
    if (last && last != path) {
      CString::ConcatBuffers(result, static_cast<int32_t>(last - path + 1), path, 0, nullptr);
    } else {
      result = path;
    }
  }
  (void)length;
  if (root) *root = result;
  // This platform does not measure storage.
  return 20000;
}

int32_t GetWeekStartDay() { return 100; }
int32_t GetMeasurementSystem() { return 100; }
int32_t IsSoundAvailable() { return 1; }

// Parent, caption and style are ignored; only the text reaches the debug output, as UTF-16.
void ShowMessageBox(void* parent, const wchar_t* text, const wchar_t* caption, uint32_t style) {
  (void)parent;
  (void)caption;
  (void)style;
  CString message(text);
  EDebugPrint(message.GetUtf16());
}

const SLanguageInfo* GetLanguageTable(int32_t* count) {
  if (count) *count = kLanguageCount;
  return kLanguages;
}

// Each byte is widened through unsigned char so high bytes stay positive. "de_DE.UTF-8" gives "de"
// and the German row; "cs_CZ" gives the row whose code is "cz".
const SLanguageInfo* FindLanguageForLocale(const char* localeName) {
  if (!localeName) return nullptr;
  wchar_t prefix[3] = {0, 0, 0};
  for (int i = 0; i < 2 && localeName[i]; ++i) prefix[i] = static_cast<unsigned char>(localeName[i]);
  if (!prefix[0]) return nullptr;
  for (const SLanguageInfo& row : kLanguages) {
    if (EqualNoCase(prefix, row.locale)) return &row;
  }
  return nullptr;
}

CString GetLanguageForLocale(const char* localeName, bool wantName) {
  const SLanguageInfo* row = FindLanguageForLocale(localeName);
  if (!row) return CString(wantName ? L"English" : L"en");
  return CString(wantName ? row->name : row->code);
}

// setlocale(LC_ALL, "") sets the locale from the environment. When the wanted locale is missing,
// the query answers "C". For example, LANG=fr_FR.UTF-8 without that locale installed still yields
// French through the variable loop.
CString GetSystemLanguage(bool wantName) {
  LanguageCache& cache = Language();
  if (!cache.detected) {
    // Also makes numbers follow the user's locale (decimal point of %f).
    std::setlocale(LC_ALL, "");
    const char* name = std::setlocale(LC_MESSAGES, nullptr);
    if (IsPlainLocale(name)) {
      // The wanted locale may simply not be installed: its name is still in
      // the environment, in the order the C library reads it.
      for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
          name = value;
          break;
        }
      }
    }
    // The name is copied, because the strings from setlocale and getenv belong to the C library
    // and can change on later calls.
    std::string localeName = name ? name : "";
    cache.code = GetLanguageForLocale(localeName.c_str(), false);
    cache.name = GetLanguageForLocale(localeName.c_str(), true);
    cache.detected = true;
  }
  if (wantName && !cache.name.IsEmpty()) return cache.name;
  return cache.code;
}

// g_nPlatformKind is the constant 3, so in this build the refusal list always applies. For
// example, "JP" is refused because case is folded.
int32_t IsLanguageSupported(const CString& code) {
  if (code.IsEmpty()) return 1;
  if (g_nPlatformKind == 2 || g_nPlatformKind == 3) {
    // Scripts the handheld's fonts cannot draw.
    for (const wchar_t* refused : {L"ko", L"sc", L"cn", L"jp", L"ar", L"gr", L"th", L"tr", L"fi", L"he"}) {
      if (EqualNoCase(code.GetString(), refused)) return 0;
    }
  }
  return 1;
}

// The separator reads whichever locale is current. A call made before GetSystemLanguage sets the
// locale caches the C locale's answer. The C locale's empty thousands separator gives 0, so it is
// read again on each call.
wchar_t GetThousandsSep() {
  static wchar_t separator = 0;
  if (!separator) separator = FirstCharacter(std::localeconv()->thousands_sep);
  return separator;
}

wchar_t GetDecimalPoint() {
  static wchar_t point = 0;
  if (!point) point = FirstCharacter(std::localeconv()->decimal_point);
  return point;
}

// The folder is cached on the first request. The release call answers the emptied cache itself.
CString GetDataPath(const wchar_t* fileName, bool release) {
  CString& folder = Folders().data;
  if (release) {
    folder.Empty();
    return folder;
  }
  if (folder.IsEmpty()) folder = WithTrailingSlash(EGetDataFolder());
  return FolderAndName(folder, fileName);
}

int MakeDataFolder() {
  // Saved files are the player's own: the folder is private to the user.
  return EDataFile::CreateFolder(EGetDataFolder().c_str(), EDATA_FOLDER_MODE);
}

// An empty answer from the platform is not cached, so the next call asks again.
CString GetProgramPath(bool release) {
  CString& folder = Folders().program;
  if (release) {
    folder.Empty();
    return folder;
  }
  if (folder.IsEmpty()) {
    std::string path = EGetProgramFolder();
    if (!path.empty()) folder = WithTrailingSlash(path);
  }
  return folder;
}

// Without a resource folder the bare fileName is answered, and the platform is asked again on the
// next call.
CString GetResPath(const wchar_t* fileName, bool release) {
  CString& folder = Folders().resource;
  if (release) {
    folder.Empty();
    return folder;
  }
  if (folder.IsEmpty()) {
    std::string path = EGetResourceFolder();
    if (!path.empty()) folder = WithTrailingSlash(path);
  }
  if (folder.IsEmpty()) return CString(fileName);
  return FolderAndName(folder, fileName);
}

// Only the folders and the language are reset. The cached separators in GetThousandsSep and
// GetDecimalPoint keep their values.
void ResetSystemCaches() {
  Folders() = FolderCache{};
  Language() = LanguageCache{};
}

// A path exists when its attributes are nonzero; the flag is ignored.
int32_t WideFileExists(const wchar_t* path, int32_t flag) {
  (void)flag;
  if (!path) return 0;
  CString text(path);
  return EDataFile::GetAttributes(text.GetUtf16()) != 0 ? 1 : 0;
}
