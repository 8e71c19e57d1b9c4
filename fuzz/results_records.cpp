// Fuzz target: a player's history as a damaged profile and Game.ino may hold
// it ("[section]" lines, then "key = value" lines; "best_" and "users"
// sections go to the settings store), recorded over by a training, a quick
// play and an assessment run, then the queue of level changes read, shown
// and committed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "resources/game_settings.h"
#include "resources/ini_parser.h"
#include "training/results_records.h"

namespace {

// Strips spaces, tabs and carriage returns from both ends, so "  a = 1\r" becomes "a = 1"; an
// all-blank part gives an empty string, and its npos is never used in the substr arithmetic.
std::string Trim(const std::string& part) {
  size_t first = part.find_first_not_of(" \t\r");
  size_t last = part.find_last_not_of(" \t\r");
  return first == std::string::npos ? std::string() : part.substr(first, last - first + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  CeIniParser profile;
  const int profileFile = profile.NewFile(0, -1);
  CGameSettings settings;
  const int settingsFile = settings.GetParser().NewFile(0, -1);
  // Both stores need a file index before any section can be added, so a failed NewFile ends the
  // run early.
  if (profileFile < 0 || settingsFile < 0) return 0;

  std::string text(reinterpret_cast<const char*>(data), size);
  SIniSectionInfo* section = nullptr;
  // Each pass takes one line; the last line may lack a newline and then ends at the text's size.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = Trim(text.substr(start, end - start));
    start = end + 1;
    // Requiring more than two characters keeps "[]" from opening a section with an empty name; it
    // falls through and is dropped for having no '='.
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
      std::string name = line.substr(1, line.size() - 2);
      // rfind at position 0 is a prefix test: "best_easy" and "users" go to the settings store,
      // every other name to the profile.
      bool shared = name.rfind("best_", 0) == 0 || name == "users";
      CeIniParser& store = shared ? settings.GetParser() : profile;
      section = store.GetSection(store.AddSection(shared ? settingsFile : profileFile, name.c_str(), 512));
      continue;
    }
    size_t equals = line.find('=');
    // Lines before the first header, or without '=', are ignored; the split is at the first '=',
    // so "a=b=c" sets key "a" to "b=c".
    if (section == nullptr || equals == std::string::npos) continue;
    section->SetValue(Trim(line.substr(0, equals)).c_str(), Trim(line.substr(equals + 1)).c_str());
  }

  // Three difficulties of one game share ID 901; level_up_param[2] is 1, which becomes the
  // progress limit checked below.
  SMiniGameDescription variants[3];
  MiniGameRegistry games;
  const char* names[3] = {"fake_easy", "fake_medium", "fake_hard"};
  for (int32_t i = 0; i < 3; ++i) {
    variants[i].ID = 901;
    variants[i].mg_id = 9010 + static_cast<uint32_t>(i);
    variants[i].diff = i;
    variants[i].section = names[i];
    const int32_t level[4] = {400, 600, 1, i};
    for (int32_t k = 0; k < 4; ++k) variants[i].level_up_param[k] = level[k];
    for (int32_t v : {100, 300, 150, 400, 200, 500, 0, 0}) variants[i].bm_dif_arr.Add(v);
    games.Add(&variants[i]);
  }
  // Two low bits of the size choose the starting counter, 0 to 3.
  int32_t counter = static_cast<int32_t>(size % 4);
  CResultsRecords records(profile, profileFile, &settings, 20261214, SRecordsPlayer{1, CString(L"Ann")});
  for (int32_t i = 0; i < 3; ++i) {
    SMiniGameInfo info;
    info.ID = variants[i].ID;
    info.MGID = variants[i].mg_id;
    info.IntGameName = variants[i].section.c_str();
    info.Difficulty = variants[i].diff;
    info.LevelUpParam = variants[i].level_up_param;
    info.BMDifArr = &variants[i].bm_dif_arr;
    // The last byte sets the score: 0 gives -100, 255 gives 1685. Flags take the first byte's low
    // four bits, only when size exceeds one.
    info.PlayerScore = size > 0 ? static_cast<int32_t>(data[size - 1]) * 7 - 100 : 0;
    info.PlayerFlags = size > 1 ? data[0] & 0xF : 0;
    records.WriteDailyLog(info);
    records.RecordTrainingRun(info, games, &counter);
    records.UpdateTrainingResult(info, games, &counter);
    records.UpdateStats(info, 0);
    records.RecordAssessmentRun(info);
    // Whatever the profile held, the level rules write a progress the next
    // run can step without leaving -1..limit.
    const std::string statsName = HistorySectionName(EHistoryTable::Stats, info);
    const SIniSectionInfo* written = profile.FindSection(statsName.c_str());
    const int32_t progress = written != nullptr ? written->GetInt("dif_up_progress", 0) : 0;
    // With a limit of 1, only -1, 0 or 1 may be stored; anything else aborts so the fuzzer records
    // the input.
    if (progress < -1 || progress > variants[i].level_up_param[2]) std::abort();
    SVariantStats stats;
    ReadVariantStats(profile, statsName.c_str(), variants[i].level_up_param[2], &stats);
    ReadTrainingLog(profile, HistorySectionName(EHistoryTable::TrainingLog, info).c_str());
    CResultsRecords::BestRowPosition(ReadBestRows(&settings, HistorySectionName(EHistoryTable::Best, info).c_str()),
                                     info.PlayerScore);
  }
  // Every queued kind is read before the queue is committed.
  for (ELevelChange kind : records.GetLevelChangeKinds()) records.GetLevelChangeValues(kind);
  records.HasLevelChanges();
  records.CommitLevelChanges();
  return 0;
}
