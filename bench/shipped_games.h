// The shipped games archive and its layout set, opened as the start-up
// opens them, for the benchmarks that repaint a game's real screens.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "gui/display.h"
#include "gui/sprite.h"
#include "gui/window.h"
#include "platform/memory.h"
#include "platform/screen_device.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/res_file.h"
#include "training/minigame_info.h"

namespace tovali::bench {

// resDir: the build's archive folder, ending in '/'. False when the archive
// or one of its layouts cannot be read.
inline bool OpenShippedGames(const std::string& resDir) {
  const std::string path = resDir + "Games_R_480x800.erc";
  const std::wstring wide(path.begin(), path.end());
  if (GetAppContext().m_Resource.AddArchive(wide.c_str(), 0) < 0) return false;
  CeResFile archive;
  if (archive.Open(wide.c_str(), 0) != 1) return false;
  uint32_t first = 0, last = 0;
  void* buffer = nullptr;
  uint32_t size = 0;
  if (archive.GetIdRange(&first, &last) != 1 || !archive.LoadById(first, &buffer, &size))
    return false;
  CeIniParser manifest;
  if (manifest.AddFileFromMemory(static_cast<uint8_t*>(buffer), static_cast<int32_t>(size),
                                 L"manifest", 3) < 0) {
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
    if (std::string(key) == "ino")
      layouts.push_back(static_cast<uint32_t>(std::strtoul(value, nullptr, 10)));
  }
  for (uint32_t id : layouts) {
    // A buffer handed in is filled, not replaced: each entry gets its own.
    buffer = nullptr;
    size = 0;
    if (!archive.LoadById(id, &buffer, &size)) return false;
    if (GetGamesIni().AddFileFromMemory(static_cast<uint8_t*>(buffer), static_cast<int32_t>(size),
                                        L"games", 3) < 0) {
      EMemFree(buffer);
      return false;
    }
  }
  return true;
}

// A memory display made the program's display and the shipped games opened
// on it for one benchmark; all of it let go at the end.
class ShippedGamesScreen {
 public:
  explicit ShippedGamesScreen(const std::string& resDir) {
    display_.Open(EScreenConfig{}, nullptr);
    SetDisplay(&display_);
    opened_ = OpenShippedGames(resDir);
  }
  ~ShippedGamesScreen() {
    CeGLSprite::ClearCache();
    GetGamesIni().FreeAll();
    ClearDisplay();
  }
  ShippedGamesScreen(const ShippedGamesScreen&) = delete;
  ShippedGamesScreen& operator=(const ShippedGamesScreen&) = delete;

  bool Opened() const { return opened_; }
  E2DSurface* Screen() { return display_.GetBackSurface(); }

 private:
  EScreenDevice display_;
  bool opened_ = false;
};

// Lets go of a game's world: the root window, the windows, the shipped
// layouts, the context's archives, the sprite cache and the display.
inline void CloseShippedGameWorld() {
  SetRootWnd(nullptr);
  ResetWindowFramework();
  GetGamesIni().FreeAll();
  GetAppContext().Reset();
  CeGLSprite::ClearCache();
  ClearDisplay();
}

// One game's window on the program's display over the shipped games archive,
// at the hard difficulty, for the games' repaint benchmarks. `make` builds
// the window from this object (whose Random() gives a fixed sequence);
// nothing is ready when the archive or `fieldSection` is missing or the
// window cannot be made.
template <class GameWnd>
struct ShippedGameWindow {
  EScreenDevice display;
  CeWnd root;
  std::unique_ptr<GameWnd> game;
  SMiniGameInfo info;
  uint32_t seed = 1;
  bool ready = false;

  template <class Make>
  ShippedGameWindow(const std::string& resDir, const char* fieldSection, int32_t windowId, Make make) {
    ResetWindowFramework();
    if (display.Open(EScreenConfig{}, nullptr) != 0) return;
    SetDisplay(&display);
    if (!OpenShippedGames(resDir) || GetGamesIni().FindSection(fieldSection) == nullptr) return;
    root.Create(0, efcRect{0, 0, 480, 800}, nullptr, 0);
    SetRootWnd(&root);
    game = make(*this);
    if (game->Create(windowId, efcRect{0, 96, 480, 800}, &root, 0) != 0) return;
    info.Difficulty = 2;
    ready = game->SetGameInfo(&info) == 0;
  }
  ~ShippedGameWindow() {
    game.reset();
    CloseShippedGameWorld();
  }
  ShippedGameWindow(const ShippedGameWindow&) = delete;
  ShippedGameWindow& operator=(const ShippedGameWindow&) = delete;

  int32_t Random() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 16) & 0x7FFF);
  }
  // False, with the reason on the benchmark, when nothing can be measured.
  bool Ready(benchmark::State& state) {
    if (!ready) state.SkipWithError("the shipped games archive cannot be read (build the archives first)");
    return ready;
  }
};

}  // namespace tovali::bench
