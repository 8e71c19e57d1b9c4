// Opening the resource folder: which archives suit the screen, and how each
// archive's manifest feeds the shell, games and sound layout sets.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "app/application.h"
#include "foundation/narrow_string.h"
#include "foundation/result_codes.h"
#include "foundation/system.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "resources/app_context.h"
#include "resources/damaged_resources.h"
#include "resources/res_file.h"

namespace {

// Case-insensitive substring search that tries each start offset where the part still fits. A part
// longer than the text is refused before the loop, and an empty part matches at offset 0.
bool ContainsNoCase(const std::string& text, const char* part) {
  size_t n = std::strlen(part);
  if (text.size() < n) return false;
  for (size_t i = 0; i + n <= text.size(); ++i) {
    if (strncasecmp(text.c_str() + i, part, n) == 0) return true;
  }
  return false;
}

// Width and height read from a "Games_R_" archive name; height is 0 when the name gives only a
// width.
struct ArchiveSize {
  int32_t width;
  int32_t height;
};

}  // namespace

// Picks one games size for the screen, then keeps only the archives whose names carry that size
// tag or contain "Sound.erc". Returns -1 when the size matched only after swapping width and
// height, and 0 otherwise. When no size is found or none fits, the list is left untouched.
int32_t SelectResolutionArchives(int32_t width, int32_t height, std::vector<std::string>* paths) {
  std::vector<ArchiveSize> sizes;
  for (const std::string& path : *paths) {
    if (ContainsNoCase(path, "Sound.erc")) continue;
    size_t at = path.find("Games_R_");
    if (at == std::string::npos) continue;
    int first = 0;
    int second = 0;
    // "Games_R_800x480.erc" reads 2 numbers and gives {800,480}; "Games_R_800.erc" reads 1 and
    // gives {800,0}.
    int read = std::sscanf(path.c_str() + at, "Games_R_%dx%d.erc", &first, &second);
    if (read >= 1) sizes.push_back({first, read >= 2 ? second : 0});
  }
  if (sizes.empty()) return 0;

  // Pointers into sizes stay valid because the vector is not changed after parsing.
  const ArchiveSize* chosen = nullptr;
  int32_t result = 0;
  for (const ArchiveSize& size : sizes) {
    if (size.width == width && size.height == height) {
      chosen = &size;
      break;
    }
  }
  // For a 480x800 screen, an 800x480 archive matches here, and the caller turns the display.
  if (!chosen) {
    for (const ArchiveSize& size : sizes) {
      if (size.width == height && size.height == width) {
        chosen = &size;
        result = -1;
        break;
      }
    }
  }
  // Takes the largest area that fits within the screen. For an 800x600 screen with 640x480 and
  // 800x480 archives, 800x480 wins (384000 > 307200). A zero area never beats the starting 0.
  if (!chosen) {
    int64_t best = 0;
    for (const ArchiveSize& size : sizes) {
      int64_t product = static_cast<int64_t>(size.width) * size.height;
      if (size.width <= width && size.height <= height && product > best) {
        best = product;
        chosen = &size;
      }
    }
  }
  if (!chosen) return 0;

  char tag[64];
  // For example "_R_800x480". The search below is case-sensitive, unlike the Sound.erc test.
  std::snprintf(tag, sizeof tag, "_R_%dx%d", chosen->width, chosen->height);
  // Walks backward so that erasing index i leaves the indices still to visit unchanged.
  for (size_t i = paths->size(); i-- > 0;) {
    const std::string& path = (*paths)[i];
    if (ContainsNoCase(path, "Sound.erc")) continue;
    if (path.find(tag) == std::string::npos) paths->erase(paths->begin() + static_cast<long>(i));
  }
  return result;
}

// Kind from the letters after a layout id, case-insensitive and by priority: any A gives 3, else P
// gives 1, else L gives 2, else 255. Null counts as empty. "lp" gives 1, because P is checked
// before L.
int32_t InoFileKind(const char* rest) {
  std::string upper;
  for (const char* c = rest ? rest : ""; *c; ++c) {
    upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*c))));
  }
  if (upper.find('A') != std::string::npos) return 3;
  if (upper.find('P') != std::string::npos) return 1;
  if (upper.find('L') != std::string::npos) return 2;
  return 255;
}

// Unknown or null types give -1, which SetOfIndex turns into nullptr.
int32_t ManifestSetIndex(const char* type) {
  if (!type) return -1;
  if (strcasecmp(type, "shell") == 0) return 0;
  if (strcasecmp(type, "games") == 0) return 1;
  if (strcasecmp(type, "sound") == 0) return 2;
  return -1;
}

namespace {

CeIniParser* SetOfIndex(int32_t index) {
  switch (index) {
    case 0: return &GetShellIni();
    case 1: return &GetGamesIni();
    case 2: return &GetSoundIni();
    default: return nullptr;
  }
}

// Reads one archive's manifest and adds its layout files to their set.
void AddArchiveLayouts(CeResFile* archive) {
  // The first id in the archive's range holds its manifest.
  uint32_t first = 0;
  uint32_t last = 0;
  if (!archive || !archive->GetIdRange(&first, &last)) return;
  void* data = nullptr;
  uint32_t size = 0;
  if (!archive->LoadById(first, &data, &size) || !data) {
    ReportDamagedEntry(archive, first, "does not load");
    return;
  }
  CeIniParser manifest;
  if (manifest.AddFileFromMemory(static_cast<uint8_t*>(data), static_cast<int32_t>(size), L"mem",
                                 -1) < 0) {
    EMemFree(data);
    ReportDamagedEntry(archive, first, "is not a readable manifest");
    return;
  }
  SIniSectionInfo* main = manifest.FindSection("main");
  if (!main || !main->GetValue("filter") || !main->GetValue("type")) {
    ReportDamagedEntry(archive, first, "is not a readable manifest");
    return;
  }
  // Null for an unknown type. Its listed layouts are still loaded and then freed, so missing ids
  // are still reported.
  CeIniParser* set = SetOfIndex(ManifestSetIndex(main->GetValue("type")));

  if (main->GetBool("preload", 0)) {
    uint32_t limit = main->GetUInt("preload_mem_limit", 0);
    SMemoryStatus status{};
    GetMemoryStatus(&status);
    if (limit == 0 || limit > status.dwAvailPhys) archive->Preload();
  }

  const char* key = nullptr;
  const char* value = nullptr;
  // EnumKeys hands back the offset to continue from; a result of 0 or less ends the walk.
  for (int offset = main->EnumKeys(&key, &value, 0); offset > 0;
       offset = main->EnumKeys(&key, &value, offset)) {
    if (!key || strcasecmp(key, "ino") != 0 || !value) continue;
    char* rest = nullptr;
    // "12 L" gives id 12 and rest " L", so kind 2. A value with no digits, or a value of 0, yields
    // id 0 and is skipped.
    unsigned long id = std::strtoul(value, &rest, 10);
    if (id == 0) continue;
    void* layout = nullptr;
    uint32_t layoutSize = 0;
    if (!archive->LoadById(static_cast<uint32_t>(id), &layout, &layoutSize) || !layout) {
      // A listed layout the index does not hold is the manifest's damage.
      if (!ReportDamagedEntry(archive, static_cast<uint32_t>(id), "does not load")) {
        ReportDamagedEntry(archive, first, "lists a layout the archive does not hold");
      }
      continue;
    }
    int32_t kind = InoFileKind(rest);
    if (!set) {
      EMemFree(layout);
      continue;
    }
    const int file =
        set->AddFileFromMemory(static_cast<uint8_t*>(layout), static_cast<int32_t>(layoutSize), L"mem", kind);
    // A negative index means the parser refused the data; the buffer is freed here on that path
    // only.
    if (file < 0) {
      EMemFree(layout);
      ReportDamagedEntry(archive, static_cast<uint32_t>(id), "is not a readable layout");
    } else {
      set->GetFile(file)->resourceId = static_cast<uint32_t>(id);
    }
  }
}

}  // namespace

// Scans the resource folder for .erc files, drops duplicates, narrows them to one screen size, and
// adds each archive and its layouts. Parents are linked only after every archive is in. Sets *turn
// when the chosen size is the rotated one.
int32_t CMyApp::LoadResourceArchives(int32_t width, int32_t height, bool* turn) {
  *turn = false;
  CUtf8String folder(GetResPath());
  std::vector<std::string> paths;
  EDataFile scan;
  char name[1024];
  for (int found = scan.FindFirst(folder.GetText(), "*.erc", name, sizeof name); found;
       found = scan.FindNext(name, sizeof name)) {
    // Keeps only names containing ".erc" (case-sensitive), whatever the pattern search returned.
    if (!std::strstr(name, ".erc")) continue;
    std::string path = std::string(folder.GetText()) + name;
    bool known = false;
    for (const std::string& existing : paths) known = known || existing == path;
    if (!known) paths.push_back(path);
  }
  scan.FindClose();

  *turn = SelectResolutionArchives(width, height, &paths) < 0;

  CeResource& resources = GetAppContext().m_Resource;
  for (const std::string& path : paths) {
    CString wide = Utf8ToCString(path.c_str());
    int index = resources.AddArchive(wide, 0);
    // An archive the resource list refuses is skipped, and its layouts are never read.
    if (index < 0) continue;
    AddArchiveLayouts(resources.GetArchive(index));
  }
  // Once all archives are in: a layout may name a parent from any of them,
  // and linking after each archive walked every section again each time.
  for (int set = 0; set < 3; ++set) {
    SetOfIndex(set)->LinkParents(1);
    SetOfIndex(set)->LinkParents(2);
  }
  // Success needs shell and games sections; an empty sound set still returns 0.
  return GetShellIni().GetSectionCount() > 0 && GetGamesIni().GetSectionCount() > 0 ? 0
                                                                                     : CE_E_FAIL;
}
