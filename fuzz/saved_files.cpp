// Settings and profiles read from disk as the program reads them: Game.ino
// through the settings store (the ".tmp" road, files with or without the
// header, moving a damaged file aside), a profile through a scrambling
// parser, every section copied into the store and every value read back
// through the string readers. The first byte chooses: bit 0 the file is
// left only as its ".tmp" copy, bit 1 it is a profile instead of Game.ino.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/narrow_string.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "resources/game_settings.h"
#include "resources/ini_parser.h"

namespace {

void ReadEverything(CeIniParser& parser) {
  for (int i = 0; i < parser.GetSectionCount(); ++i) {
    const SIniSectionInfo* section = parser.GetSection(i);
    const char* key = nullptr;
    for (int offset = section->EnumKeys(&key, nullptr, 0); offset > 0;
         offset = section->EnumKeys(&key, nullptr, offset)) {
      CString text;
      section->GetPlainString(key, &text);
      section->GetString(key, &text, 0);
      section->GetInt(key, 0);
      section->GetUInt(key, 0);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  static const std::string folder = [] {
    EFakeClock::Install();  // save retries wait on the fake clock
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz-saved-XXXXXX";
    return std::string(mkdtemp(pattern.data())) + "/";
  }();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::filesystem::remove_all(entry.path());
  }
  const bool onlyTemporary = data[0] & 1;
  const bool profile = data[0] & 2;
  std::string name = std::string(profile ? "User_1.ino" : "Game.ino") + (onlyTemporary ? ".tmp" : "");
  {
    std::ofstream out(folder + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  CString wideFolder = Utf8ToCString(folder.c_str());
  if (profile) {
    CeIniParser loaded;
    loaded.SetScramble(1);
    if (loaded.LoadFile(CString::ConcatText(wideFolder, L"User_1.ino"), -1) < 0) return 0;
    CeIniParser store;
    if (store.CopyAllSectionsFrom(&loaded, -1) < 0) return 0;
    ReadEverything(store);
    uint8_t* image = nullptr;
    int32_t imageSize = 0;
    if (store.BuildImage(0, &image, &imageSize) == 1) EMemFree(image);
  } else {
    CGameSettings settings;
    CString id;
    if (settings.Load(wideFolder, &id) != 1) return 0;
    ReadEverything(settings.GetParser());
    settings.GetString("users", "1_name", L"");
    settings.SetString("users", "2_name", CString(L"Fuzz"));
    settings.Save();
  }
  return 0;
}
