// What the game benchmarks share: the games archive and the games layout
// set opened from the build's archives as the start-up opens them, so a
// benchmark measures the shipped screens.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/res_file.h"

namespace tovali::bench {

// resDir ends with '/'. False when the archive or a layout cannot be read.
inline bool OpenShippedGames(const std::string& resDir) {
  const std::string path = resDir + "Games_R_480x800.erc";
  const std::wstring wide(path.begin(), path.end());
  if (GetAppContext().m_Resource.AddArchive(wide.c_str(), 0) < 0) return false;
  CeResFile archive;
  if (archive.Open(wide.c_str(), 0) != 1) return false;
  uint32_t first = 0, last = 0;
  void* buffer = nullptr;
  uint32_t size = 0;
  if (archive.GetIdRange(&first, &last) != 1 || !archive.LoadById(first, &buffer, &size)) return false;
  CeIniParser manifest;
  if (manifest.AddFileFromMemory(static_cast<uint8_t*>(buffer), static_cast<int32_t>(size), L"manifest", 3) < 0) {
    EMemFree(buffer);
    return false;
  }
  const SIniSectionInfo* main = manifest.FindSection("main");
  if (main == nullptr) return false;
  // The ids first: the enumeration's texts do not outlive the next parse.
  std::vector<uint32_t> layouts;
  const char* key = nullptr;
  const char* value = nullptr;
  for (int offset = 0; (offset = main->EnumKeys(&key, &value, offset)) != -1;) {
    if (std::string(key) == "ino") layouts.push_back(static_cast<uint32_t>(std::strtoul(value, nullptr, 10)));
  }
  for (uint32_t id : layouts) {
    // A buffer handed in is filled, not replaced: each entry gets its own.
    buffer = nullptr;
    size = 0;
    if (!archive.LoadById(id, &buffer, &size)) return false;
    if (GetGamesIni().AddFileFromMemory(static_cast<uint8_t*>(buffer), static_cast<int32_t>(size), L"games", 3) <
        0) {
      EMemFree(buffer);
      return false;
    }
  }
  return true;
}

}  // namespace tovali::bench
