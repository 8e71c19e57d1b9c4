// Archive manifests into the layout sets, as the start-up reads them: the
// "ino" lines with their orientation letters, "preload", and "parent" links
// across the files of several archives. The input is two archives: a 32-bit
// little-endian length, that many bytes of the shell archive, then the
// games archive; both are opened from a fresh resource folder.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/application.h"
#include "foundation/system.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "resources/app_context.h"

namespace {

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > (1u << 20)) return 0;
  static const std::string folder = [] {
    EFakeClock::Install();  // read retries wait on the fake clock
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz-manifest-XXXXXX";
    return std::string(mkdtemp(pattern.data())) + "/";
  }();
  size_t first = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<size_t>(data[3]) << 24);
  if (first > size - 4) first = size - 4;
  WriteFile(folder + "Shell_R_480x800.erc", data + 4, first);
  WriteFile(folder + "Games_R_480x800.erc", data + 4 + first, size - 4 - first);

  EGetProcessOptions().resDir = folder;
  EResetFolders();
  GetResPath(nullptr, true);
  {
    CMyApp app;
    bool turn = false;
    if (app.LoadResourceArchives(480, 800, &turn) == 0) {
      // What the screens do with the sets: find sections through their parents.
      for (CeIniParser* set : {&GetShellIni(), &GetGamesIni()}) {
        for (int i = 0; i < set->GetSectionCount(); ++i) {
          const SIniSectionInfo* section = set->GetSection(i);
          section->GetValue("rect");
          section->GetValue("parent");
        }
        set->FindSection("intro_wnd");
      }
    }
  }
  GetShellIni().FreeAll();
  GetGamesIni().FreeAll();
  GetSoundIni().FreeAll();
  GetAppContext().m_Resource.RemoveAll();
  return 0;
}
