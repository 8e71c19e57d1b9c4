// What the benchmarks of the whole program share: a data folder of their
// own, the build's archives, and a reset of what a finished run leaves
// process-wide, so each run starts as a new process would.
#pragma once

#include <stdlib.h>

#include <string>

#include "gui/display.h"
#include "gui/sprite.h"
#include "gui/window.h"
#include "gui/window_registry.h"
#include "platform/options.h"
#include "resources/app_context.h"

namespace tovali::bench {

inline void ResetProgramWorld() {
  ResetWindowFramework();
  ResetLiveWndRegistry();
  GetAppContext().Reset();
  ClearSpriteCache();
  ClearDisplay();
}

// Points the program at the archives and at a data folder made once per
// benchmark process (`pattern` ends in XXXXXX, as mkdtemp wants).
inline void UseBenchFolders(const char* resDir, const char* pattern) {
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

}  // namespace tovali::bench
