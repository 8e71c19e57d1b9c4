// Shared by the fuzz targets of what a player's profile keeps beside the
// games' own state, the saved screen and the games manager's saved run: the
// whole program, headless on this build's archives, started as a new
// process would start it on a data folder that holds a returning player
// whose profile carries the input's "key = value" lines as one section. The
// program runs through the intro's hand-over (which restores the screen and
// the run), then a few seconds of keys a player might press; whatever the
// section held, a screen must be on show at every step the check visits,
// and the program must end through its usual exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "app/main_wnd.h"
#include "app/menu_manager.h"
#include "app/minigames_hook.h"
#include "app/trainer_wnd.h"
#include "tests/support/headless_program.h"
#include "fuzz/run_judge.h"
#include "gui/screens/menu_wnd.h"
#include "platform/input.h"
#include "tools/respack/record_image.h"

#ifndef TOVALI_FUZZ_RES_DIR
#error "the program's fuzz targets are built with TOVALI_FUZZ_RES_DIR (program/CMakeLists.txt)"
#endif

namespace tovali::fuzz {

// A returning player as the program leaves one after the first start: the
// assessment's history says the first start is done, and the day's plan
// stands. The fuzzed section joins it.
inline void AddReturningPlayer(respack::IniDocument& profile) {
  const auto add = [&profile](const char* name, std::initializer_list<std::pair<const char*, const char*>> keys) {
    respack::IniSection& section = profile.Add(name);
    for (const auto& [key, value] : keys) section.keys.push_back({key, value, 0});
  };
  add("main", {{"name", "Ann"}});
  add("interesting_facts", {{"last_opened_fact_index", "3"}});
  add("version", {{"Version 2.1 (3644)", "2"}});
  add("bm_list", {});
  add("last_bm", {{"res", "20090314 0 6 1"}});
  add("bm_history", {{"res", "20090314 0 6 1"}});
  add("dbm_history", {{"res", "20090314 0 6 1"}});
  add("save_trainer", {});
  add("brain_train", {{"date", "20090314"}, {"mg_count", "2"}, {"train_items_count", "2"},
                      {"train_sub_items_count", "2"}});
}

// The input's lines as the keys of a section, trimmed as the profile store
// trims them; lines without '=' are skipped.
inline void AddFuzzedSection(respack::IniDocument& profile, const char* name, std::string_view input) {
  respack::IniSection& section = profile.Add(name);
  const auto trim = [](std::string_view part) {
    const size_t first = part.find_first_not_of(" \t\r");
    const size_t last = part.find_last_not_of(" \t\r");
    return first == std::string_view::npos ? std::string() : std::string(part.substr(first, last - first + 1));
  };
  for (size_t start = 0; start < input.size();) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view line = input.substr(start, end - start);
    start = end + 1;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    // Embedded NULs end a record's text, as they would in a profile file.
    std::string key = trim(line.substr(0, equals));
    key = key.substr(0, key.find('\0'));
    std::string value = trim(line.substr(equals + 1));
    value = value.substr(0, value.find('\0'));
    if (!key.empty()) section.keys.push_back({key, value, 0});
  }
}

// False for a document no profile file can hold (a record too large).
inline bool WriteDataFile(const std::filesystem::path& path, const respack::IniDocument& document) {
  std::string image;
  std::string error;
  respack::RecordImageOptions options;
  options.header = true;
  options.scramble = true;
  if (!respack::BuildRecordImage(document, options, &image, &error)) return false;
  std::ofstream(path, std::ios::binary) << image;
  return true;
}

// The archives: TOVALI_RES_DIR when set (a fuzz build makes none), else this
// build's.
inline const char* ArchiveFolder() {
  const char* folder = std::getenv("TOVALI_RES_DIR");
  return folder != nullptr && *folder != '\0' ? folder : TOVALI_FUZZ_RES_DIR;
}

// Something on show that the player can answer: the menu's current screen,
// a running game, or the trainer's box (a message, a panel) over either.
inline void JudgeLiveScreen(const char* when) {
  CMainWnd* main = tovali::test::ProgramMainWnd();
  if (main == nullptr) return;  // the program ended (a quit key), nothing to show
  IMiniGamesManager* games = main->Games();
  const bool gameShown = games != nullptr && games->IsGameRunning() && games->m_bShown;
  CM_MenuManager* menu = main->MenuManager();
  CeMenuWnd* screen = menu != nullptr ? menu->GetCurrentMenu() : nullptr;
  const bool screenShown = screen != nullptr && menu->m_bShown && screen->m_bShown;
  CTrainerWnd* trainer = GetTrainer();
  const bool boxShown = trainer != nullptr && trainer->m_bShown && trainer->MsgBox().IsShown();
  if (!gameShown && !screenShown && !boxShown) {
    std::fprintf(stderr, "%s: ", when);
    Fault("no screen and no game is on show");
  }
}

// Each section a name and its input lines.
struct SFuzzedSection {
  const char* name;
  std::string_view lines;
};

inline void RunSavedProfile(std::initializer_list<SFuzzedSection> sections) {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tovali_fuzz_XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    if (made == nullptr) Fault("no data folder can be made");
    return std::filesystem::path(made);
  }();
  if (!std::filesystem::exists(std::filesystem::path(ArchiveFolder()) / "Shell_R_480x800.erc")) {
    Fault("no archives: build them, or name their folder in TOVALI_RES_DIR");
  }
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
  respack::IniDocument profile;
  AddReturningPlayer(profile);
  for (const SFuzzedSection& section : sections) AddFuzzedSection(profile, section.name, section.lines);
  if (!WriteDataFile(folder / "User_1.ino", profile)) return;
  respack::IniDocument settings;
  settings.Add("users").keys = {{"1_name", "Ann", 0}, {"count", "1", 0}};
  WriteDataFile(folder / "Game.ino", settings);

  tovali::test::ResetProgramWorld();
  EProcessOptions& options = EGetProcessOptions();
  options.resDir = ArchiveFolder();
  options.dataDir = folder.string() + "/";
  options.hasSeed = true;
  options.seed = 7;
  options.offline = true;
  // The program's trace shows what a replayed input restored.
  options.trace = std::getenv("TOVALI_FUZZ_TRACE") != nullptr;
  EResetFolders();
  InstallProgramParts();
  auto driver = std::make_unique<EHeadless>(std::unique_ptr<ClassEdge>(CreateApplication()));
  if (driver->Start() != 0) Fault("the program did not start");
  // The intro's countdown ends in its hand-over, which restores the saved
  // screen and run; the trainer's messages settle after it.
  driver->RunFrames(90);
  JudgeLiveScreen("after the restore");
  // A player answering what shows: forward, back, and on.
  const int32_t keys[] = {EKEY_DOWN, EKEY_RETURN, EKEY_RETURN, EKEY_ESCAPE, EKEY_RETURN, EKEY_DOWN, EKEY_RETURN};
  for (int32_t key : keys) {
    driver->Key(key, driver->Frame() + 1);
    driver->RunFrames(12);
    if (!driver->IsRunning()) break;
    JudgeLiveScreen("after a key");
  }
  tovali::test::FinishHeadlessProgram(std::move(driver));
}

}  // namespace tovali::fuzz
