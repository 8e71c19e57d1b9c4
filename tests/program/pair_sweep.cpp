// The pair sweep: the halves of save pairs that failures and other
// installations leave beside the files, as the next start judges them.
//
// - The renames sweep: every start of the sweeps' starts file (each
//   game's last move, the first start's name, a day's end, the
//   assessment's mark) played from its data folder to its end and closed
//   as a player closes the game, while every rename of a pair's half fails
//   from its N-th on, for good (N = 1 .. --from), with each of the errors a
//   disk gives (EIO, EACCES, ENOSPC, EBUSY): the profile's own saves, which
//   exchange the file in place, go through, as they do on such a disk. Then
//   the program is started again, twice, on what the disk holds. Counted:
//   the runs that left Game.ino.pair, and what the restart did with it:
//   taken (Game.ino holds the half's best rows), kept aside (an .err made:
//   the program's own half set aside) or lost (a best row the half held is
//   in no Game.ino); a failure the run met and did not say; a second
//   restart that still finds a half or says one.
// - The swap sweep: each start's data folder played to its end, and the
//   next one's laid beside it: its Game.ino as Game.ino.pair, its profile
//   as User_N.ino.pair, then both, each time one start. Folders another
//   installation made (each counts its pairs from 1) are said "comes from
//   another installation"; the games' folders, copies of one installation's
//   that went on apart (their numbers alike too), lay only their list,
//   said "does not belong with the files in place". Counted: a half taken
//   (the first's list, players or profile changed), or not kept aside
//   whole, or not said so once each.
//
// Each run is a process of its own; the program plays in it as the kill
// sweep's does, with the platform layer's fault injection.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/narrow_string.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/script.h"
#include "program/program_parts.h"
#include "resources/game_settings.h"
#include "resources/ini_parser.h"
#include "tests/program/data_folder.h"
#include "tests/program/start_lines.h"
#include "tests/support/occurrences.h"

namespace fs = std::filesystem;

namespace {

using tovali::test::Occurrences;

struct Settings {
  std::string resDir;
  std::string work;
  std::string program;
  std::string startsFile;
  std::string only;
  uint32_t from = 6;  // the renames fail from the 1st .. this call on
  uint32_t errors = 4;  // with the first this many of kErrors
  uint32_t jobs = 4;  // starts swept at once
} g_settings;

void Emit(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---- what the disk holds ----

// A list's best rows (every "best_*" section, as text) and its players.
struct ListHeld {
  bool read = false;
  std::string guid;
  std::map<std::string, std::string> best;  // "section key" -> value
  std::map<std::string, std::string> users;
  uint32_t token = 0;   // its pair number
  int32_t partner = 0;  // its pair's profile
  bool operator==(const ListHeld& other) const = default;
};

// A profile's pair number, 0 when it has none or does not read.
uint32_t ProfileNumber(const std::string& path) {
  CeIniParser profile;
  profile.SetScramble(1);
  if (profile.LoadFile(Utf8ToCString(path.c_str()), -1) < 0) return 0;
  uint32_t number = 0;
  ReadPairNumber(profile.FindSection("main"), &number);
  return number;
}

ListHeld ReadList(const std::string& path) {
  ListHeld held;
  CeIniParser list;
  list.SetScramble(1);
  if (list.LoadFile(Utf8ToCString(path.c_str()), -1) < 0) return held;
  held.read = true;
  if (const SIniSectionInfo* main = list.FindSection("main")) {
    const char* guid = main->GetValue("guid");
    held.guid = guid != nullptr ? guid : "";
    ReadPairNumber(main, &held.token);
    held.partner = main->GetInt(kPairPartnerKey, 0);
  }
  for (int at = 0; at < list.GetSectionCount(); ++at) {
    const SIniSectionInfo* section = list.GetSection(at);
    if (section == nullptr || section->name == nullptr) continue;
    const std::string name = section->name;
    const bool best = name.rfind("best_", 0) == 0;
    if (!best && name != "users") continue;
    const char* key = nullptr;
    const char* value = nullptr;
    for (int offset = section->EnumKeys(&key, &value, 0); offset > 0; offset = section->EnumKeys(&key, &value, offset)) {
      (best ? held.best : held.users)[name + " " + key] = value != nullptr ? value : "";
    }
  }
  return held;
}

// Whether every best row `half` holds is in `list`.
bool HoldsRowsOf(const ListHeld& list, const ListHeld& half) {
  for (const auto& [key, value] : half.best) {
    auto found = list.best.find(key);
    if (found == list.best.end() || found->second != value) return false;
  }
  return true;
}

std::vector<std::string> FilesEndingIn(const std::string& data, const std::string& ending) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& file : fs::directory_iterator(data, error)) {
    const std::string name = file.path().filename().string();
    if (name.ends_with(ending)) names.push_back(name);
  }
  return names;
}

bool PairFilesLeft(const std::string& data) {
  std::error_code error;
  for (const auto& file : fs::directory_iterator(data, error)) {
    if (file.path().filename().string().find(kSavePairSuffix) != std::string::npos) return true;
  }
  return false;
}

// The first profile of a data folder ("User_N.ino"), empty when none.
std::string FirstProfile(const std::string& data) {
  for (const std::string& name : FilesEndingIn(data, ".ino")) {
    if (name.rfind("User_", 0) == 0) return name;
  }
  return std::string();
}

// ---- the program ----

// The program started on the data folder, a few frames and out, as a
// player starting the game; standard error kept in `log`.
bool Restart(const std::string& data, const std::string& log) {
  std::vector<std::string> args = {g_settings.program, "--headless", "--offline", "--trace", "--frames", "2",
                                   "--res-dir",        g_settings.resDir, "--data-dir", data};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (std::freopen(log.c_str(), "w", stderr) == nullptr) _exit(126);
    dup2(fileno(stderr), STDOUT_FILENO);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Plays `start` from its data folder to its last frame and closes the game
// as a player does, every rename of a pair's half failing from the
// `from`-th on with `error`; in a process of its own, whose standard error
// goes to `log` (beside the folder, which the start makes afresh). The data
// folder played, or empty when the run failed.
std::string PlayFailing(const tovali::test::SweepStart& start, const std::string& folder, uint32_t from, int error,
                        const std::string& log) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    fs::create_directories(fs::path(folder).parent_path());
    if (std::freopen(log.c_str(), "w", stderr) == nullptr) _exit(126);
    alarm(300);
    tovali::test::StartHeadlessIn(folder, start.fixture, g_settings.resDir, start.seed);
    std::vector<EScriptCommand> script;
    std::string problem;
    if (!EParseScript(start.script, start.name, &script, &problem)) _exit(2);
    // The halves' renames alone: a whole file's save exchanges it in place.
    EFileFaults::FailNext(EFileOp::Rename, 1000000, kSavePairSuffix, from - 1, error);
    EHeadless driver{std::unique_ptr<ClassEdge>(CreateApplication())};
    driver.AddScript(std::move(script));
    if (driver.Start() != 0) _exit(3);
    while (driver.IsRunning() && driver.Frame() < start.stop) driver.RunFrame();
    // The screen the run returns to saves it again; then the game is closed.
    driver.RunFrames(90);
    driver.CloseWindow();
    driver.RunFrames(30);
    driver.Finish();
    std::fprintf(stderr, "pair sweep: injected %u\n", EFileFaults::Injected());
    std::fflush(nullptr);
    _exit(0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::string();
  }
  return folder + "/data";
}

// ---- the renames sweep ----

struct RenameTally {
  uint64_t runs = 0;
  uint64_t injected = 0;  // runs that met a failed rename
  uint64_t untold = 0;    // ... and did not say it
  uint64_t halves = 0;    // runs that left Game.ino.pair
  uint64_t movedOn = 0;   // ... behind a profile whose number moved past it
  uint64_t taken = 0;
  uint64_t keptAside = 0;
  uint64_t lost = 0;
  uint64_t secondFound = 0;  // the second restart found a half or said one
  uint64_t failed = 0;       // a run or a restart that did not end as it should
};

// A tally as a line of numbers, for the parent of the process that swept
// a start.
std::string Line(const RenameTally& t) {
  std::ostringstream line;
  line << t.runs << ' ' << t.injected << ' ' << t.untold << ' ' << t.halves << ' ' << t.movedOn << ' ' << t.taken
       << ' ' << t.keptAside << ' ' << t.lost << ' ' << t.secondFound << ' ' << t.failed;
  return line.str();
}

void Add(const std::string& line, RenameTally* t) {
  std::istringstream in(line);
  RenameTally read;
  in >> read.runs >> read.injected >> read.untold >> read.halves >> read.movedOn >> read.taken >> read.keptAside >>
      read.lost >> read.secondFound >> read.failed;
  t->runs += read.runs;
  t->injected += read.injected;
  t->untold += read.untold;
  t->halves += read.halves;
  t->movedOn += read.movedOn;
  t->taken += read.taken;
  t->keptAside += read.keptAside;
  t->lost += read.lost;
  t->secondFound += read.secondFound;
  t->failed += read.failed;
}

uint64_t Bad(const RenameTally& t) { return t.keptAside + t.lost + t.untold + t.secondFound + t.failed; }

const struct {
  int error;
  const char* name;
} kErrors[] = {{EIO, "EIO"}, {EACCES, "EACCES"}, {ENOSPC, "ENOSPC"}, {EBUSY, "EBUSY"}};

void SweepRenames(const tovali::test::SweepStart& start, std::map<std::string, RenameTally>* byError) {
  {
    for (const auto& error : std::span(kErrors).first(std::min<size_t>(g_settings.errors, std::size(kErrors)))) {
      RenameTally& tally = (*byError)[error.name];
      for (uint32_t from = 1; from <= g_settings.from; ++from) {
        const std::string folder =
            g_settings.work + "/renames/" + start.name + "_" + error.name + "_" + std::to_string(from);
        const std::string where = start.name + " " + error.name + " from " + std::to_string(from) + ":";
        const std::string data = PlayFailing(start, folder, from, error.error, folder + ".log");
        ++tally.runs;
        if (data.empty()) {
          ++tally.failed;
          Emit("pair sweep: failed: " + where + " the run did not end:\n" + ReadText(folder + ".log"));
          continue;
        }
        const std::string played = ReadText(folder + ".log");
        const bool injected = played.find("pair sweep: injected 0\n") == std::string::npos;
        if (injected) {
          ++tally.injected;
          if (played.find("could not be written") == std::string::npos) {
            ++tally.untold;
            Emit("pair sweep: untold: " + where + " a rename failed and nothing was said");
          }
        }
        std::error_code ignored;
        fs::remove(data + "/tovali.lock", ignored);
        const bool halfLeft = fs::exists(data + "/Game.ino.pair");
        const ListHeld half = halfLeft ? ReadList(data + "/Game.ino.pair") : ListHeld{};
        const bool movedOn = halfLeft && half.partner > 0 &&
                             ProfileNumber(data + "/User_" + std::to_string(half.partner) + ".ino") > half.token;
        const size_t errBefore = FilesEndingIn(data, ".err").size();
        if (!Restart(data, folder + "/restart.log")) {
          ++tally.failed;
          Emit("pair sweep: failed: " + where + " the restart failed:\n" + ReadText(folder + "/restart.log"));
          continue;
        }
        const ListHeld after = ReadList(data + "/Game.ino");
        const size_t errAfter = FilesEndingIn(data, ".err").size();
        if (errAfter > errBefore) {
          ++tally.keptAside;
          Emit("pair sweep: kept aside: " + where + " the restart kept " + std::to_string(errAfter - errBefore) +
               " of the program's own files aside:\n" + ReadText(folder + "/restart.log"));
        }
        if (halfLeft) {
          ++tally.halves;
          tally.movedOn += movedOn ? 1 : 0;
          if (!HoldsRowsOf(after, half)) {
            ++tally.lost;
            Emit("pair sweep: lost: " + where + " a best row Game.ino.pair held is in no Game.ino");
          } else if (errAfter == errBefore) {
            ++tally.taken;
          }
        }
        if (PairFilesLeft(data)) {
          ++tally.secondFound;
          Emit("pair sweep: left: " + where + " the restart left a half");
        }
        if (!Restart(data, folder + "/second.log")) {
          ++tally.failed;
          Emit("pair sweep: failed: " + where + " the second restart failed");
          continue;
        }
        const std::string second = ReadText(folder + "/second.log");
        if (PairFilesLeft(data) || second.find("An unfinished save") != std::string::npos ||
            !(ReadList(data + "/Game.ino") == after)) {
          ++tally.secondFound;
          Emit("pair sweep: second: " + where + " the second restart still found a half or changed the list");
        }
        // The folder is kept only when it tells something.
        if (Bad(tally) == 0) fs::remove_all(folder, ignored);
      }
    }
  }
}

// ---- the swap sweep ----

struct SwapTally {
  uint64_t swaps = 0;
  uint64_t copies = 0;     // of those, a copy of the same installation's folder
  uint64_t taken = 0;      // the first's list or players changed
  uint64_t notKept = 0;    // a half removed, or kept aside other than whole
  uint64_t misTold = 0;    // not said once as another installation's
  uint64_t failed = 0;
};

// The data folders the starts played to their end without a failure (each
// one's own installation; PlayInstallation), in the starts' order.
std::vector<std::pair<std::string, std::string>> PlayedFolders(const std::vector<tovali::test::SweepStart>& starts) {
  std::vector<std::pair<std::string, std::string>> folders;
  for (const auto& start : starts) {
    const std::string data = g_settings.work + "/installations/" + start.name + "/data";
    if (fs::exists(data + "/Game.ino") && !FirstProfile(data).empty()) folders.emplace_back(start.name, data);
  }
  return folders;
}

void SweepSwaps(const std::vector<std::pair<std::string, std::string>>& folders, SwapTally* tally) {
  const char* kTold = "comes from another installation of the game";
  // Each folder with the next one's halves laid beside it (and the last
  // with the first's): every folder is once the files in place and once the
  // other installation.
  for (size_t a = 0; a < folders.size(); ++a) {
    {
      const size_t b = (a + 1) % folders.size();
      if (b == a) continue;
      const std::string& ours = folders[a].second;
      const std::string& theirs = folders[b].second;
      const std::string theirProfile = FirstProfile(theirs);
      const std::string ourProfile = FirstProfile(ours);
      // Two copies of one installation's folder that went on apart count
      // their pairs alike too: their lists are laid as the other's are, and
      // said as not belonging (a profile's half of this installation whose
      // pair never completed goes, so only the list is laid).
      const bool copies = ReadList(ours + "/Game.ino").guid == ReadList(theirs + "/Game.ino").guid;
      const char* told = copies ? "does not belong with the files in place" : kTold;
      // Their list, their profile's half (at our player's name), or both.
      for (int laid = 1; laid <= 3; ++laid) {
        if ((laid & 2) != 0 && (copies || theirProfile.empty() || ourProfile.empty())) continue;
        const std::string folder = g_settings.work + "/swaps/" + folders[a].first + "_" + folders[b].first + "_" +
                                   std::to_string(laid);
        const std::string data = folder + "/data";
        const std::string where = folders[b].first + " laid beside " + folders[a].first + " (" +
                                  (laid == 1 ? "list" : laid == 2 ? "profile" : "both") + "):";
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        fs::create_directories(folder);
        fs::copy(ours, data, fs::copy_options::recursive, ignored);
        std::vector<std::pair<std::string, std::string>> halves;  // laid as, from
        if ((laid & 1) != 0) halves.emplace_back("Game.ino.pair", theirs + "/Game.ino");
        if ((laid & 2) != 0) halves.emplace_back(ourProfile + kSavePairSuffix, theirs + "/" + theirProfile);
        for (const auto& [as, from] : halves) fs::copy_file(from, data + "/" + as, ignored);
        const ListHeld before = ReadList(data + "/Game.ino");
        const std::string profileBefore = ourProfile.empty() ? "" : ReadText(data + "/" + ourProfile);
        ++tally->swaps;
        tally->copies += copies ? 1 : 0;
        if (!Restart(data, folder + "/restart.log")) {
          ++tally->failed;
          Emit("pair sweep: failed: " + where + " the start failed");
          continue;
        }
        const std::string said = ReadText(folder + "/restart.log");
        const ListHeld after = ReadList(data + "/Game.ino");
        if (after.guid != before.guid || after.users != before.users || !HoldsRowsOf(after, before) ||
            (!ourProfile.empty() && ReadText(data + "/" + ourProfile) != profileBefore)) {
          ++tally->taken;
          Emit("pair sweep: taken: " + where + " the list, its players or the profile changed");
        }
        // Each half kept aside whole, under an .err name of its own.
        std::vector<std::string> kept = FilesEndingIn(data, ".err");
        for (const auto& [as, from] : halves) {
          const std::string bytes = ReadText(from);
          bool found = false;
          for (const std::string& name : kept) found |= ReadText(data + "/" + name) == bytes;
          if (!found) {
            ++tally->notKept;
            Emit("pair sweep: not kept: " + where + " " + as + " is in no .err file");
          }
          const std::string line = "An unfinished save, " + as + ", " + told;
          if (Occurrences(said, line) != 1) {
            ++tally->misTold;
            Emit("pair sweep: told " + std::to_string(Occurrences(said, line)) + " times: " + where + " " + as);
          }
        }
        if (Occurrences(said, "An unfinished save") != static_cast<int>(halves.size())) {
          ++tally->misTold;
          Emit("pair sweep: mistold: " + where + " another half was said:\n" + said);
        }
        if (tally->taken + tally->notKept + tally->misTold + tally->failed == 0) fs::remove_all(folder, ignored);
      }
    }
  }
}

bool ParseArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--res-dir") {
      if (!value(&g_settings.resDir)) return false;
    } else if (arg == "--work") {
      if (!value(&g_settings.work)) return false;
    } else if (arg == "--program") {
      if (!value(&g_settings.program)) return false;
    } else if (arg == "--starts") {
      if (!value(&g_settings.startsFile)) return false;
    } else if (arg == "--only") {
      if (!value(&g_settings.only)) return false;
    } else if (arg == "--jobs") {
      if (!value(&text)) return false;
      g_settings.jobs = std::max<uint32_t>(1, static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10)));
    } else if (arg == "--from") {
      if (!value(&text)) return false;
      g_settings.from = std::max<uint32_t>(1, static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10)));
    } else if (arg == "--errors") {
      if (!value(&text)) return false;
      g_settings.errors = std::max<uint32_t>(1, static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10)));
    } else {
      return false;
    }
  }
  return !g_settings.resDir.empty() && !g_settings.work.empty() && !g_settings.program.empty() &&
         !g_settings.startsFile.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (!ParseArguments(argc, argv)) {
    std::fprintf(stderr, "usage: %s --res-dir DIR --work DIR --program TOVALI --starts FILE [--from N] [--errors N] [--jobs N]\n"
                 "       [--only NAME,...]\n",
                 argv[0]);
    return 2;
  }
  std::vector<tovali::test::SweepStart> starts;
  if (!tovali::test::ReadSweepStarts(g_settings.startsFile, &starts)) {
    std::fprintf(stderr, "pair sweep: cannot read the starts of %s\n", g_settings.startsFile.c_str());
    return 2;
  }
  // The first start's name makes the fresh installations, whichever
  // starts are swept.
  const std::vector<tovali::test::SweepStart> all = starts;
  tovali::test::KeepOnly(g_settings.only, &starts);
  std::error_code ignored;
  for (const char* part : {"/renames", "/swaps", "/installations", "/tallies"}) fs::remove_all(g_settings.work + part, ignored);
  fs::create_directories(g_settings.work + "/tallies");
  // A process a start: its own runs, a tally file of its own, and its data
  // folder played without a failure for the swaps.
  const int failed = tovali::test::ForkEach(
      starts.size(), g_settings.jobs,
      [&starts](size_t at) {
        const tovali::test::SweepStart& start = starts[at];
        std::map<std::string, RenameTally> byError;
        SweepRenames(start, &byError);
        std::ofstream out(g_settings.work + "/tallies/" + start.name);
        uint64_t bad = 0;
        for (const auto& [name, t] : byError) {
          out << name << ' ' << Line(t) << '\n';
          bad += Bad(t);
        }
        out.close();
        const std::string folder = g_settings.work + "/installations/" + start.name;
        PlayFailing(start, folder, 1000001, EIO, folder + ".log");
        std::fflush(nullptr);
        _exit(bad == 0 ? 0 : 1);
      },
      "pair sweep");
  if (failed < 0) return 1;
  std::map<std::string, RenameTally> byError;
  for (const auto& start : starts) {
    std::ifstream in(g_settings.work + "/tallies/" + start.name);
    std::string name;
    std::string rest;
    while (in >> name && std::getline(in, rest)) Add(rest, &byError[name]);
  }
  RenameTally total;
  for (const auto& [name, t] : byError) {
    Emit("pair sweep: renames, " + name + ": " + std::to_string(t.runs) + " runs, " + std::to_string(t.injected) +
         " met a failed rename (" + std::to_string(t.untold) + " untold); " + std::to_string(t.halves) +
         " left Game.ino.pair (" + std::to_string(t.movedOn) + " behind a profile that moved on): taken " + std::to_string(t.taken) + ", kept aside " + std::to_string(t.keptAside) +
         ", lost " + std::to_string(t.lost) + "; second restart found " + std::to_string(t.secondFound) +
         "; failed " + std::to_string(t.failed));
    Add(Line(t), &total);
  }
  Emit("pair sweep: renames: " + std::to_string(total.runs) + " runs, " + std::to_string(total.halves) +
       " left Game.ino.pair (" + std::to_string(total.movedOn) + " behind a profile that moved on): taken " + std::to_string(total.taken) + ", kept aside " + std::to_string(total.keptAside) +
       ", lost " + std::to_string(total.lost) + "; untold " + std::to_string(total.untold) + ", second restart found " +
       std::to_string(total.secondFound) + ", failed " + std::to_string(total.failed));

  // Fresh installations besides: the first start's name played on a fresh
  // folder with seeds of their own, each an installation that counts from 1
  // as the others do.
  std::vector<tovali::test::SweepStart> played = starts;
  for (const auto& start : all) {
    if (start.kind != "name") continue;
    for (uint32_t seed = 2; seed <= 7; ++seed) {
      tovali::test::SweepStart fresh = start;
      fresh.name = "fresh_" + std::to_string(seed);
      fresh.seed = seed;
      const std::string folder = g_settings.work + "/installations/" + fresh.name;
      PlayFailing(fresh, folder, 1000001, EIO, folder + ".log");
      played.push_back(fresh);
    }
    break;
  }
  SwapTally swaps;
  SweepSwaps(PlayedFolders(played), &swaps);
  Emit("pair sweep: swaps: " + std::to_string(swaps.swaps) + " halves of another installation laid (" +
       std::to_string(swaps.copies) + " of a copy of the same one): taken " +
       std::to_string(swaps.taken) + ", not kept whole " + std::to_string(swaps.notKept) + ", not told once " +
       std::to_string(swaps.misTold) + ", failed " + std::to_string(swaps.failed));
  const uint64_t bad = Bad(total) + swaps.taken + swaps.notKept + swaps.misTold + swaps.failed;
  return bad == 0 && failed == 0 ? 0 : 1;
}
