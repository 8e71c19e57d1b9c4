// A restart for the kill sweep's own checks (kill_sweep_judges.cmake), and
// the pair sweep's (pair_sweep_judge.cmake): it
// stands in for the program the sweep starts after each kill, and runs the
// real program (KILL_SWEEP_PROGRAM) with one fault planted in what it leaves,
// the fault KILL_SWEEP_FAULT names. Each fault is built to trip one judge of
// the sweep; the sweep must then fail with that judge's own words, or the
// judge has gone blind.
//
// The sweep starts each kill's restarts on one folder, the first with its
// trace in "restart.log", the second (after the player set the volume) in
// "restart_second.log": the stand-in tells the two apart by where its
// trace goes, so a fault can be planted in either alone.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/narrow_string.h"
#include "platform/files.h"
#include "resources/ini_parser.h"

namespace fs = std::filesystem;

namespace {

// The real program on the same arguments, its trace where the stand-in's
// goes. Its exit status; 127 when it could not be started.
int RunProgram(char** argv) {
  const char* program = std::getenv("KILL_SWEEP_PROGRAM");
  if (program == nullptr || *program == 0) return 127;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> args;
    args.push_back(const_cast<char*>(program));
    for (char** arg = argv + 1; *arg != nullptr; ++arg) args.push_back(*arg);
    args.push_back(nullptr);
    execv(program, args.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 127;
  return WEXITSTATUS(status);
}

bool IsSecondRestart() {
  char target[4096];
  const ssize_t length = readlink("/proc/self/fd/2", target, sizeof target - 1);
  if (length <= 0) return false;
  target[length] = 0;
  return std::string(target).ends_with("restart_second.log");
}

// A saved file, read and written as the program reads and writes it: its
// sections copied out of the loaded image, which is read-only.
class SavedFile {
 public:
  explicit SavedFile(const std::string& path) : path_(Utf8ToCString(path.c_str())) {
    CeIniParser loaded;
    loaded.SetScramble(1);
    parser_.SetScramble(1);
    if (loaded.LoadFile(path_, -1) >= 0) file_ = parser_.CopyAllSectionsFrom(&loaded, -1);
  }
  bool Read() const { return file_ >= 0; }
  CeIniParser& Parser() { return parser_; }
  SIniSectionInfo* Section(const char* name) {
    if (SIniSectionInfo* found = parser_.FindSection(name)) return found;
    const int at = file_ >= 0 ? parser_.AddSection(file_, name, 512) : -1;
    return at >= 0 ? parser_.GetSection(at) : nullptr;
  }
  // The sections whose names start with `prefix`.
  std::vector<SIniSectionInfo*> SectionsStartingWith(const std::string& prefix) {
    std::vector<SIniSectionInfo*> found;
    for (int i = 0; i < parser_.GetSectionCount(); ++i) {
      SIniSectionInfo* section = parser_.GetSection(i);
      if (section != nullptr && section->name != nullptr &&
          std::string(section->name).starts_with(prefix)) {
        found.push_back(section);
      }
    }
    return found;
  }
  bool Save() { return file_ >= 0 && parser_.SaveFile(file_, path_) >= 0; }

 private:
  CString path_;
  CeIniParser parser_;
  int file_ = -1;
};

// The keys of a section, in their order.
std::vector<std::pair<std::string, std::string>> Keys(const SIniSectionInfo& section) {
  std::vector<std::pair<std::string, std::string>> keys;
  const char* key = nullptr;
  const char* value = nullptr;
  for (int at = section.EnumKeys(&key, &value, 0); at > 0;
       at = section.EnumKeys(&key, &value, at)) {
    keys.emplace_back(key != nullptr ? key : "", value != nullptr ? value : "");
  }
  return keys;
}

bool IsNumber(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The profiles in the folder ("User_N.ino").
std::vector<std::string> Profiles(const std::string& data) {
  std::vector<std::string> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(data, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("User_") && name.ends_with(".ino")) found.push_back(entry.path().string());
  }
  return found;
}

// Changes every profile in the folder with `change`.
void ChangeProfiles(const std::string& data, const std::function<void(SavedFile&)>& change) {
  for (const std::string& path : Profiles(data)) {
    SavedFile profile(path);
    if (!profile.Read()) continue;
    change(profile);
    profile.Save();
  }
}

// "pass_count" of every variant section that has one, moved by `by`.
void MovePasses(SavedFile& profile, int32_t by) {
  for (int i = 0; i < profile.Parser().GetSectionCount(); ++i) {
    SIniSectionInfo* section = profile.Parser().GetSection(i);
    if (section == nullptr || section->GetValue("pass_count") == nullptr) continue;
    const int32_t passes = section->GetInt("pass_count", 0);
    section->ReplaceInt("pass_count", std::max(passes + by, 0));
  }
}

// The count of assessments in "last_bm" "res" (date, mark, count, list)
// moved by `by`.
void MoveMarkCount(SavedFile& profile, int32_t by) {
  SIniSectionInfo* last = profile.Parser().FindSection("last_bm");
  const char* res = last != nullptr ? last->GetValue("res") : nullptr;
  if (res == nullptr) return;
  int32_t date = 0;
  int32_t mark = 0;
  int32_t count = 0;
  int consumed = 0;
  if (std::sscanf(res, "%d %d %d%n", &date, &mark, &count, &consumed) != 3) return;
  const std::string rest = res + consumed;
  const std::string changed = std::to_string(date) + " " + std::to_string(mark) + " " +
                              std::to_string(std::max(count + by, 0)) + rest;
  last->ReplaceValue("res", changed.c_str());
}

// Every run of the daily logs gone, and their passes with them.
void LoseRuns(const std::string& data) {
  ChangeProfiles(data, [](SavedFile& profile) {
    for (SIniSectionInfo* log : profile.SectionsStartingWith("dlog_")) {
      for (const auto& [key, value] : Keys(*log)) {
        if (IsNumber(key)) log->DeleteKey(key.c_str());
      }
    }
    MovePasses(profile, -1000000);
  });
}

struct Plant {
  const char* fault;
  // What the restart does in place of running the program, given the data
  // folder and the arguments; its exit status.
  std::function<int(const std::string& data, char** argv)> first;
  std::function<int(const std::string& data, char** argv)> second;
};

int Run(const std::string&, char** argv) { return RunProgram(argv); }

// The program, then `after` on what it left.
std::function<int(const std::string&, char**)> RunThen(
    std::function<void(const std::string&)> after) {
  return [after](const std::string& data, char** argv) {
    const int status = RunProgram(argv);
    after(data);
    return status;
  };
}

void Copy(const std::string& from, const std::string& to) {
  std::error_code error;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
}

const std::vector<Plant>& Plants() {
  static const std::vector<Plant> plants = {
      // The second restart's faults: the first completes what the kill cut.
      {"second-fails", Run, [](const std::string&, char**) { return 1; }},
      {"second-leaves-half", Run, RunThen([](const std::string& data) {
         Copy(data + "/Game.ino", data + "/Game.ino" + kSavePairSuffix);
       })},
      {"second-mends", Run, RunThen([](const std::string&) {
         std::fprintf(stderr, "trace: box Err:LoadGameSettings()\n");
       })},
      // Game.ino as the first restart left it, put back under the second:
      // the volume set between them is undone, the start count is not.
      {"second-undoes-setting", RunThen([](const std::string& data) {
         Copy(data + "/Game.ino", data + "/../stand_in_Game.ino");
       }),
       [](const std::string& data, char** argv) {
         Copy(data + "/../stand_in_Game.ino", data + "/Game.ino");
         return RunProgram(argv);
       }},
      {"second-not-counted", Run, [](const std::string&, char**) { return 0; }},
      {"second-drops-list", Run, RunThen([](const std::string& data) {
         std::error_code error;
         fs::remove(data + "/Game.ino", error);
       })},
      {"second-changes-kept", Run, RunThen([](const std::string& data) {
         std::error_code error;
         for (const std::string& path : Profiles(data)) fs::remove(path, error);
       })},
      // Takes Game.ino's half of a pair as the list and saves Game.ino from
      // it, but leaves the half, so that every later start takes it again
      // and undoes what was saved meanwhile.
      {"half-kept",
       [](const std::string& data, char**) {
         if (fs::exists(data + "/Game.ino" + kSavePairSuffix)) {
           Copy(data + "/Game.ino" + kSavePairSuffix, data + "/Game.ino");
         }
         return 0;
       },
       [](const std::string& data, char**) {
         if (fs::exists(data + "/Game.ino" + kSavePairSuffix)) {
           Copy(data + "/Game.ino" + kSavePairSuffix, data + "/Game.ino");
         }
         return 0;
       }},

      // The first restart's faults.
      {"fails", [](const std::string&, char**) { return 1; }, Run},
      {"drops-profile", RunThen([](const std::string& data) {
         std::error_code error;
         for (const std::string& path : Profiles(data)) fs::remove(path, error);
       }),
       Run},
      {"relists", RunThen([](const std::string&) {
         std::fprintf(stderr, "trace: 1 players were missing from Game.ino\n");
       }),
       Run},
      // The player listed a second time, with a profile of their own.
      {"names-twice", RunThen([](const std::string& data) {
         SavedFile list(data + "/Game.ino");
         SIniSectionInfo* users = list.Read() ? list.Section("users") : nullptr;
         if (users == nullptr) return;
         int32_t last = 0;
         std::string name;
         for (const auto& [key, value] : Keys(*users)) {
           const int32_t index = std::atoi(key.c_str());
           if (index > 0 && key == std::to_string(index) + "_name" && !value.empty()) {
             last = std::max(last, index);
             name = value;
           }
         }
         if (last == 0) return;
         users->SetValue((std::to_string(last + 1) + "_name").c_str(), name.c_str());
         Copy(data + "/User_" + std::to_string(last) + ".ino",
              data + "/User_" + std::to_string(last + 1) + ".ino");
         list.Save();
       }),
       Run},
      {"forgets-name", RunThen([](const std::string& data) {
         SavedFile list(data + "/Game.ino");
         SIniSectionInfo* users = list.Read() ? list.Parser().FindSection("users") : nullptr;
         if (users == nullptr) return;
         for (const auto& [key, value] : Keys(*users)) {
           if (key.ends_with("_name")) users->DeleteKey(key.c_str());
         }
         list.Save();
       }),
       Run},
      // Each variant's last run recorded again the next day, and passed.
      {"counts-twice", RunThen([](const std::string& data) {
         ChangeProfiles(data, [](SavedFile& profile) {
           for (SIniSectionInfo* log : profile.SectionsStartingWith("dlog_")) {
             std::string lastKey;
             std::string lastValue;
             for (const auto& [key, value] : Keys(*log)) {
               if (IsNumber(key)) std::tie(lastKey, lastValue) = std::tie(key, value);
             }
             if (lastKey.empty()) continue;
             log->SetValue(std::to_string(std::strtoull(lastKey.c_str(), nullptr, 10) + 1).c_str(),
                           lastValue.c_str());
             if (SIniSectionInfo* variant =
                     profile.Parser().FindSection(log->name + std::strlen("dlog_"))) {
               variant->ReplaceInt("pass_count", variant->GetInt("pass_count", 0) + 1);
             }
           }
         });
       }),
       Run},
      {"passes-alone", RunThen([](const std::string& data) {
         ChangeProfiles(data, [](SavedFile& profile) { MovePasses(profile, 1); });
       }),
       Run},
      {"loses-runs", RunThen(LoseRuns), Run},
      // The same on the assessment: its mark kept without the run.
      {"loses-mark-run", RunThen(LoseRuns), Run},
      {"loses-best", RunThen([](const std::string& data) {
         SavedFile list(data + "/Game.ino");
         if (!list.Read()) return;
         for (SIniSectionInfo* best : list.SectionsStartingWith("best_")) best->Clear();
         list.Save();
       }),
       Run},
      {"day-undone", RunThen([](const std::string& data) {
         ChangeProfiles(data, [](SavedFile& profile) {
           if (SIniSectionInfo* day = profile.Parser().FindSection("brain_train"))
             day->ReplaceValue("all_done", "0");
         });
       }),
       Run},
      {"marks-twice", RunThen([](const std::string& data) {
         ChangeProfiles(data, [](SavedFile& profile) { MoveMarkCount(profile, 1); });
       }),
       Run},
      {"loses-mark", RunThen([](const std::string& data) {
         ChangeProfiles(data, [](SavedFile& profile) { MoveMarkCount(profile, -1); });
       }),
       Run},

      // The pair sweep's faults (pair_sweep_judge.cmake): the restart keeps
      // the program's own Game.ino.pair aside as a stranger's, as the judge
      // of halves did before pairs held an id; or takes whatever half it
      // finds as the list, another installation's too.
      {"pair-sets-half-aside",
       [](const std::string& data, char** argv) {
         std::error_code error;
         if (fs::exists(data + "/Game.ino" + kSavePairSuffix)) {
           fs::rename(data + "/Game.ino" + kSavePairSuffix, data + "/Game_error.err", error);
         }
         return RunProgram(argv);
       },
       Run},
      {"pair-takes-any-half",
       [](const std::string& data, char** argv) {
         std::error_code error;
         if (fs::exists(data + "/Game.ino" + kSavePairSuffix)) {
           Copy(data + "/Game.ino" + kSavePairSuffix, data + "/Game.ino");
           fs::remove(data + "/Game.ino" + kSavePairSuffix, error);
         }
         return RunProgram(argv);
       },
       Run},
  };
  return plants;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--data-dir") == 0) data = argv[i + 1];
  }
  const char* fault = std::getenv("KILL_SWEEP_FAULT");
  if (data.empty() || fault == nullptr) {
    std::fprintf(stderr, "kill sweep stand-in: no --data-dir or no KILL_SWEEP_FAULT\n");
    return 2;
  }
  for (const Plant& plant : Plants()) {
    if (std::strcmp(plant.fault, fault) != 0) continue;
    return IsSecondRestart() ? plant.second(data, argv) : plant.first(data, argv);
  }
  std::fprintf(stderr, "kill sweep stand-in: no fault \"%s\"\n", fault);
  return 2;
}
