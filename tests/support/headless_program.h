// What the benchmarks and fuzz targets that run the whole program share: a
// data folder of their own, the build's archives, and a reset of what a
// finished run leaves process-wide, so each run starts as a new process would.
#pragma once

#include <stdlib.h>

#include <memory>
#include <string>

#include "app/application.h"
#include "app/main_wnd.h"
#include "gui/display.h"
#include "gui/sprite.h"
#include "gui/window.h"
#include "gui/window_registry.h"
#include "platform/application.h"
#include "platform/headless.h"
#include "platform/options.h"
#include "program/program_parts.h"
#include "resources/app_context.h"

namespace tovali::test {

inline void ResetProgramWorld() {
  // Each run is the headless program's, as `--headless` starts it: among
  // other things it never reaches the desktop's keyring over a session bus
  // (a fuzzed password stored there, a benchmark's frame waiting on it).
  EGetProcessOptions().headless = true;
  ResetWindowFramework();
  ResetLiveWndRegistry();
  GetAppContext().Reset();
  ClearSpriteCache();
  ClearDisplay();
}

// Points the program at the archives and at a data folder made once per
// process (`pattern` ends in XXXXXX, as mkdtemp wants).
inline void UseProgramFolders(const char* resDir, const char* pattern) {
  static const std::string data = [pattern] {
    std::string name = pattern;
    const char* made = mkdtemp(name.data());
    return std::string(made ? made : "/tmp") + "/";
  }();
  EProcessOptions& options = EGetProcessOptions();
  options.resDir = resDir;
  options.dataDir = data;
  EResetFolders();
}

// The whole program started headless on those folders, as a new process
// would start it; null when it did not start.
inline std::unique_ptr<EHeadless> StartHeadlessProgram(const char* resDir, const char* pattern) {
  ResetProgramWorld();
  UseProgramFolders(resDir, pattern);
  InstallProgramParts();
  auto driver = std::make_unique<EHeadless>(std::unique_ptr<ClassEdge>(CreateApplication()));
  if (driver->Start() != 0) return nullptr;
  return driver;
}

// The running program's main window (null before the start or after the
// end): benchmarks and fuzz targets drive the screens through it as a player's taps would.
inline CMainWnd* ProgramMainWnd() {
  auto* app = dynamic_cast<CMyApp*>(GetAppCore());
  return app != nullptr ? dynamic_cast<CMainWnd*>(app->GetMainWnd()) : nullptr;
}

// The exit path of such a run, and what it leaves process-wide reset.
inline void FinishHeadlessProgram(std::unique_ptr<EHeadless> driver) {
  if (driver) driver->Finish();
  driver.reset();
  ResetProgramWorld();
}

}  // namespace tovali::test
