// The results bookkeeping: see results_records.h.
#include "training/results_records.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "resources/game_settings.h"
#include "resources/ini_parser.h"

namespace {

// The room passed to AddSection for each section this file adds, to the profile in
// FindOrAddSection and to the settings in UpdateBestList.
constexpr uint32_t kSectionRoom = 512;

// Formats one number into a 48-byte key, which snprintf cuts short if longer; the unsigned ids
// passed here widen to long long for "%lld". For example, NumberedKey("%lld_mg_res", 57) gives
// "57_mg_res".
std::string NumberedKey(const char* format, long long number) {
  char key[48];
  std::snprintf(key, sizeof(key), format, number);
  return key;
}

// Reads up to count blank-separated decimals; the number read. Values out of
// the 32-bit range are clamped rather than wrapped: they come from files.
int32_t ParseInts(const char* text, int32_t* values, int32_t count) {
  int32_t read = 0;
  const char* p = text;
  // strtoll skips leading blanks itself, so each pass reads the next number. A null text, or count
  // reaching zero, reads nothing and returns 0.
  while (p != nullptr && read < count) {
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(p, &end, 10);
    // Nothing parsed ends the list: the end of the text or a word. "12 x 5" reads only 12.
    if (end == p) break;
    // strtoll saturates at the long long limits, and the clamp then brings the value into int32_t
    // range. For example, "9999999999" is stored as INT32_MAX, not as a wrapped negative.
    values[read++] = static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
    p = end;
  }
  return read;
}

// Writes the identifying keys of a variant section: when a section is first made, and again after
// UpdateStats clears it. A null name is stored as the empty string.
void WriteIdKeys(SIniSectionInfo* section, uint32_t id, uint32_t mgid, const char* name, int32_t diff) {
  section->SetUInt("ID", id);
  section->SetUInt("MGID", mgid);
  section->SetString("name", CString(name != nullptr ? name : ""));
  section->SetInt("diff", diff);
}

// Walks the registry in order, skipping null entries, and returns the first description with this
// mg_id, or null.
const SMiniGameDescription* FindDescription(const MiniGameRegistry& games, uint32_t mgid) {
  for (int32_t i = 0; i < games.GetSize(); ++i) {
    if (games[i] != nullptr && games[i]->mg_id == mgid) return games[i];
  }
  return nullptr;
}

// Index 2 of the level parameters is the progress limit the rules step toward. A null array, or a
// limit of zero or below, means the variant has no level rules.
bool HasLevelRules(const int32_t* levelUpParam) { return levelUpParam != nullptr && levelUpParam[2] > 0; }

// A queued removal names the statistics section of a variant left behind;
// a damaged queue must not take any other part of the profile with it.
bool IsRemovableSection(const char* name) {
  // The two prefixes are the statistics prefixes HistorySectionName uses for the first and second
  // tables; only names starting with one of them pass.
  return name != nullptr && (std::strncmp(name, "stat_", 5) == 0 || std::strncmp(name, "stat2_", 6) == 0);
}

// Whether the queue already holds this change: each kind's values are shown
// once anyway, and a change queued again on every later result would only
// grow the profile.
bool QueueHolds(const SIniSectionInfo& queue, const char* wanted, const std::string& text) {
  const char* key = nullptr;
  const char* value = nullptr;
  // EnumKeys starts at offset 0 and hands back the next offset, ending at zero or below. A section
  // may hold several records of one key, so both the key and the value are matched.
  for (int offset = queue.EnumKeys(&key, &value, 0); offset > 0; offset = queue.EnumKeys(&key, &value, offset)) {
    if (key != nullptr && value != nullptr && std::strcmp(key, wanted) == 0 && text == value) return true;
  }
  return false;
}

void AppendOnce(SIniSectionInfo* queue, const char* key, const std::string& value) {
  // The check keeps one record per key and value in the queue; other values under the same key are
  // still added.
  if (!QueueHolds(*queue, key, value)) queue->SetValue(key, value.c_str());
}

}  // namespace

std::string HistorySectionName(EHistoryTable table, const char* variantSection, bool secondTables) {
  // Both tables are indexed by the table's enum value, so the enumerators must stay in the order
  // of these prefixes. A null variant gives the bare prefix.
  static const char* const kFirst[] = {"dlog_", "log_", "stat_", "best_"};
  static const char* const kSecond[] = {"dlog2_", "log2_", "stat2_", "best2_"};
  auto index = static_cast<size_t>(table);
  std::string name = secondTables ? kSecond[index] : kFirst[index];
  if (variantSection != nullptr) name += variantSection;
  return name;
}

std::string HistorySectionName(EHistoryTable table, const SMiniGameInfo& info) {
  // The run's IntGameName is the variant part. PF_SECOND_TABLES in the player flags picks the
  // second set of prefixes.
  return HistorySectionName(table, info.IntGameName, (info.PlayerFlags & PF_SECOND_TABLES) != 0);
}

// The queue keys, one per kind of level change. A value outside the four gives null, which
// GetLevelChangeValues checks before searching.
const char* LevelChangeKey(ELevelChange kind) {
  switch (kind) {
    case LC_DIF_DOWN: return "dif_down";
    case LC_DIF_UP: return "dif_up";
    case LC_LEVEL_UP: return "level_up";
    case LC_ALL_DONE: return "all_done";
  }
  return nullptr;
}

bool ReadVariantStats(const CeIniParser& profile, const char* statsSection, int32_t progressLimit,
                      SVariantStats* out) {
  const SIniSectionInfo* section = statsSection != nullptr ? profile.FindSection(statsSection) : nullptr;
  // Returns false, leaving out untouched, when the section is absent or out is null. An existing
  // but empty section gives all-zero stats and true.
  if (section == nullptr || out == nullptr) return false;
  *out = SVariantStats{};
  out->lastPlay = section->GetUInt("last_play", 0);
  out->lastScore = section->GetInt("last_score", 0);
  out->bestScore = section->GetInt("best_score", 0);
  out->averScore = section->GetInt("aver_score", 0);
  out->tempAverScore = section->GetInt("temp_aver_score", 0);
  // The level rules step this value by one and compare it with the limit: a
  // damaged value outside what they write would wrap or open games at once.
  out->difUpProgress = std::clamp(section->GetInt("dif_up_progress", 0), -1, std::max(progressLimit, 0));
  efcArray<int32_t, int32_t> lres;
  if (section->GetIntList("lres", &lres)) {
    // Up to three held scores are copied, newest first, in the order UpdateStats writes them.
    if (lres.GetSize() <= 3) {
      out->lresCount = lres.GetSize();
      for (int32_t i = 0; i < lres.GetSize(); ++i) out->lres[i] = lres[i];
    } else {
      out->lresCount = 3;
    }
  }
  return true;
}

std::vector<STrainingLogEntry> ReadTrainingLog(const CeIniParser& profile, const char* logSection) {
  std::vector<STrainingLogEntry> entries;
  const SIniSectionInfo* section = logSection != nullptr ? profile.FindSection(logSection) : nullptr;
  if (section == nullptr) return entries;
  const char* key = nullptr;
  const char* value = nullptr;
  // Only "res" records count; other keys, such as the identifying ones WriteIdKeys puts in the
  // section, are skipped.
  for (int offset = section->EnumKeys(&key, &value, 0); offset > 0; offset = section->EnumKeys(&key, &value, offset)) {
    if (key == nullptr || std::strcmp(key, "res") != 0) continue;
    int32_t v[8];
    // A record needs all eight numbers, in the layout UpdateTrainingResult writes: date, score,
    // distance, time, flags, two zeros, pass count. Shorter records are dropped.
    if (ParseInts(value, v, 8) != 8) continue;
    STrainingLogEntry entry;
    entry.date = static_cast<uint32_t>(v[0]);
    entry.score = v[1];
    entry.distance = v[2];
    entry.time = v[3];
    entry.playerFlags = static_cast<uint32_t>(v[4]);
    entry.passCount = static_cast<uint32_t>(v[7]);
    entries.push_back(entry);
  }
  return entries;
}

namespace {

// Returns false when the section or the key is missing, or out is null. Numbers missing from the
// value stay zero, because the result of ParseInts is not checked.
bool ReadRunRecord(const CeIniParser& profile, const char* sectionName, const std::string& key, SRunRecord* out) {
  const SIniSectionInfo* section = profile.FindSection(sectionName);
  const char* value = section != nullptr ? section->GetValue(key.c_str()) : nullptr;
  if (value == nullptr || out == nullptr) return false;
  int32_t v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  ParseInts(value, v, 8);
  *out = SRunRecord{};
  // The layout is the one RecordAssessmentRun and RecordTrainingRun write. Field 5 is never read,
  // field 4 carries the training record's level score, and field 6 the assessment's next
  // difficulty.
  out->mgid = static_cast<uint32_t>(v[0]);
  out->score = v[1];
  out->distance = v[2];
  out->time = v[3];
  out->levelUpScore = v[4];
  out->nextDifficulty = v[6];
  out->passCount = static_cast<uint32_t>(v[7]);
  return true;
}

}  // namespace

bool ReadAssessmentRecord(const CeIniParser& profile, uint32_t gameId, SRunRecord* out) {
  // Keyed by the game's id, so game 12 reads "12_res" in the assessment section.
  return ReadRunRecord(profile, kAssessmentRunsSection, NumberedKey("%lld_res", gameId), out);
}

bool ReadTrainingRecord(const CeIniParser& profile, uint32_t mgid, SRunRecord* out) {
  // Keyed by the variant's MGID, so variant 57 reads "57_mg_res" in the day's training section.
  return ReadRunRecord(profile, kTrainingRunsSection, NumberedKey("%lld_mg_res", mgid), out);
}

std::vector<SBestRow> ReadBestRows(const CGameSettings* settings, const char* bestSection) {
  std::vector<SBestRow> rows;
  if (settings == nullptr || bestSection == nullptr) return rows;
  // The parser is reached through const_cast only to search it; this function writes nothing.
  CeIniParser& parser = const_cast<CGameSettings*>(settings)->GetParser();
  const SIniSectionInfo* section = parser.FindSection(bestSection);
  if (section == nullptr) return rows;
  const SIniSectionInfo* users = parser.FindSection("users");
  for (int32_t row = 1; row <= 3; ++row) {
    SBestRow entry;
    // A row without a name ends the list, whatever a damaged file holds after it.
    if (!section->GetPlainString(NumberedKey("%lld_name", row).c_str(), &entry.name)) break;
    entry.score = section->GetInt(NumberedKey("%lld_score", row).c_str(), 0);
    entry.userId = section->GetInt(NumberedKey("%lld_user_id", row).c_str(), 0);
    entry.date = section->GetUInt(NumberedKey("%lld_date", row).c_str(), 0);
    // A row with a user id above zero takes its name from that user's "<id>_name" in the users
    // section, over the name stored in the row.
    if (users != nullptr && entry.userId > 0) {
      users->GetPlainString(NumberedKey("%lld_name", entry.userId).c_str(), &entry.name);
    }
    rows.push_back(entry);
  }
  return rows;
}

int32_t WritePublishRequest(CGameSettings& settings, const SPublishRequest& request) {
  // A null key deletes the whole section first, so nothing from an earlier request is left behind.
  settings.DeleteKey(kPublishSection, nullptr);
  // The write results are combined with &, and the function reports 1 only when the combined value
  // is nonzero.
  int written = settings.SetInt(kPublishSection, "type", request.type);
  written &= settings.SetIntIfChanged(kPublishSection, "MGID", request.mgid);
  written &= settings.SetInt(kPublishSection, "score", request.score);
  written &= settings.SetIntIfChanged(kPublishSection, "id", request.id);
  written &= settings.SetString(kPublishSection, "msg", request.msg);
  return written != 0 ? 1 : 0;
}

bool ReadPublishRequest(const CGameSettings& settings, SPublishRequest* out) {
  // A type of zero, or no type at all, means no request is pending; out is left untouched then.
  if (out == nullptr || settings.GetInt(kPublishSection, "type", 0) == 0) return false;
  out->type = settings.GetInt(kPublishSection, "type", 0);
  out->mgid = settings.GetUInt(kPublishSection, "MGID", 0);
  out->score = settings.GetInt(kPublishSection, "score", 0);
  out->id = settings.GetUInt(kPublishSection, "id", 0);
  out->msg = settings.GetString(kPublishSection, "msg", L"");
  return true;
}

SPublishRequest MakeMiniGamePublishRequest(const SMiniGameInfo& info, const CString& msg) {
  SPublishRequest request;
  request.type = PUBLISH_MINI_GAME;
  // A variant marked all done reports its game id times ten plus three instead of its MGID; for
  // example, ID 4 becomes 43.
  request.mgid = (info.ItemFlags & MGI_ALL_DONE) != 0 ? info.ID * 10 + 3 : info.MGID;
  request.score = info.PlayerScore;
  // The variant's MGID times a million plus its total pass count, in unsigned arithmetic that
  // wraps at 2^32. For example, MGID 57 with 12 passes gives 57000012.
  request.id = info.MGID * 1000000u + info.TotalPassCount;
  request.msg = msg;
  return request;
}

// ---- CResultsRecords ----

CResultsRecords::CResultsRecords(CeIniParser& profile, int32_t profileFile, CGameSettings* settings, uint32_t today,
                                 SRecordsPlayer player)
    : m_Profile(profile), m_nProfileFile(profileFile < 0 ? 0 : profileFile), m_pSettings(settings),
      m_nToday(today), m_Player(std::move(player)) {}

SIniSectionInfo* CResultsRecords::FindOrAddSection(const char* name, bool* created) {
  // created turns true only when the section is added, not when it is found. This lets
  // MakeVariantSection write the identifying keys just once.
  if (created != nullptr) *created = false;
  if (SIniSectionInfo* found = m_Profile.FindSection(name)) return found;
  // The section is added to the profile file chosen at construction. A negative position means the
  // add failed, and null is returned.
  int position = m_Profile.AddSection(m_nProfileFile, name, kSectionRoom);
  if (position < 0) return nullptr;
  if (created != nullptr) *created = true;
  return m_Profile.GetSection(position);
}

SIniSectionInfo* CResultsRecords::MakeVariantSection(const std::string& name, const SMiniGameInfo& info) {
  bool created = false;
  SIniSectionInfo* section = FindOrAddSection(name.c_str(), &created);
  if (section != nullptr && created) WriteIdKeys(section, info.ID, info.MGID, info.IntGameName, info.Difficulty);
  return section;
}

void CResultsRecords::DeleteProfileSection(const char* name) {
  // A null or unknown name removes nothing.
  int position = name != nullptr ? m_Profile.FindSectionIndex(name) : -1;
  if (position >= 0) m_Profile.RemoveSection(position);
}

int32_t CResultsRecords::WriteDailyLog(const SMiniGameInfo& info) {
  SIniSectionInfo* log = MakeVariantSection(HistorySectionName(EHistoryTable::DailyLog, info), info);
  if (log == nullptr) return 0;
  // One record is "score distance time passes", for example "120 35 60 2", stored under today's
  // date as the key.
  char value[64];
  std::snprintf(value, sizeof(value), "%d %d %d %d", info.PlayerScore, info.PlayerDistance, info.PlayerTime,
                static_cast<int32_t>(info.PassGameCount));
  // Several runs a day leave several records under the same date.
  log->SetValue(std::to_string(m_nToday).c_str(), value);
  return 1;
}

int32_t CResultsRecords::UpdateStats(const SMiniGameInfo& info, int32_t count) {
  const std::string statsName = HistorySectionName(EHistoryTable::Stats, info);
  SIniSectionInfo* stats = FindOrAddSection(statsName.c_str(), nullptr);
  if (stats == nullptr) return 0;
  const int32_t* level = info.LevelUpParam;
  SVariantStats previous;
  // The previous values are read before Clear below wipes the section they come from.
  ReadVariantStats(m_Profile, statsName.c_str(), HasLevelRules(level) ? level[2] : 0, &previous);
  int32_t aver = previous.averScore;
  int32_t temp = previous.tempAverScore;
  int32_t progress = previous.difUpProgress;
  int32_t held[4] = {previous.lres[0], previous.lres[1], previous.lres[2], 0};
  int32_t n = previous.lresCount;

  // The section is rebuilt from nothing: only keys written after this point survive.
  stats->Clear();
  WriteIdKeys(stats, info.ID, info.MGID, info.IntGameName, info.Difficulty);
  // A negative score counts as zero in the list, the averages and the best score.
  const int32_t score = std::max(info.PlayerScore, 0);
  // A count of zero rewrites the last and best scores, but keeps the held list and averages as
  // they were.
  if (count != 0) {
    // The held scores shift one place, newest first, and the oldest of three falls off. For
    // example, {50,40,30} with a new 60 becomes {60,50,40}: temp is 50, and aver is 50.
    for (int32_t i = 3; i > 0; --i) held[i] = held[i - 1];
    held[0] = score;
    if (n < 3) ++n;
    long long sum = 0;
    for (int32_t i = 0; i < n; ++i) sum += held[i];
    temp = static_cast<int32_t>(sum / n);
    // The average is published only once three scores are held. With {80} and a new 40, n is 2,
    // temp is 60 and aver is -1.
    aver = n == 3 ? temp : -1;
  }
  stats->SetUInt("last_play", m_nToday);
  stats->SetInt("last_score", score);
  stats->SetInt("best_score", std::max(previous.bestScore, score));
  stats->SetInt("aver_score", aver);
  stats->SetInt("temp_aver_score", temp);
  stats->SetIntArray("lres", held, n);
  // With no held scores, the key is still written, as "0".
  if (n == 0) stats->SetValue("lres", "0");

  // A variant marked all done has its progress reset to 0.
  if ((info.ItemFlags & MGI_ALL_DONE) != 0) {
    progress = 0;
  } else if (count != 0 && HasLevelRules(level)) {
    // With level {100, 200, 3}: a score of 40 with an average of 45 steps down, to no lower than
    // -1. A score of 210 steps up, to no higher than 3.
    if (level[0] >= 0 && score < level[0] && aver > 0 && aver < level[0] / 2) {
      progress = std::max(progress - 1, -1);
    } else if (level[1] >= 0 && score >= level[1]) {
      progress = std::min(progress + 1, level[2]);
    }
  }
  stats->SetInt("dif_up_progress", progress);

  // The best list gets the clamped score, so zero or negative runs never enter it.
  return UpdateBestList(info, score);
}

int32_t CResultsRecords::UpdateBestList(const SMiniGameInfo& info, int32_t score) {
  // Without settings there is no best list to keep, and that counts as success.
  if (m_pSettings == nullptr) return 1;
  const std::string name = HistorySectionName(EHistoryTable::Best, info);
  CeIniParser& parser = m_pSettings->GetParser();
  SIniSectionInfo* best = parser.FindSection(name.c_str());
  if (best == nullptr) {
    // The best section is added to the settings' own file, using file 0 when the index is
    // negative.
    int position = parser.AddSection(m_pSettings->GetFileIndex() < 0 ? 0 : m_pSettings->GetFileIndex(), name.c_str(),
                                     kSectionRoom);
    best = position >= 0 ? parser.GetSection(position) : nullptr;
  }
  if (best == nullptr) return 0;

  // The old rows are read before Clear, and the current player joins them as the last candidate.
  std::vector<SBestRow> candidates = ReadBestRows(m_pSettings, name.c_str());
  candidates.push_back(SBestRow{m_Player.name, score, m_Player.userIndex, m_nToday});
  best->Clear();
  std::vector<bool> taken(candidates.size(), false);
  // A selection sort of at most three rows, each the highest remaining positive score. With 300,
  // 200, 100 and a new 200, the rows become 300, the old 200, then the new 200.
  for (int32_t row = 1; row <= 3; ++row) {
    int32_t pick = -1;
    for (size_t i = 0; i < candidates.size(); ++i) {
      // Strictly higher: on equal scores the earlier candidate keeps its place.
      if (!taken[i] && candidates[i].score > 0 &&
          (pick < 0 || candidates[i].score > candidates[static_cast<size_t>(pick)].score)) {
        pick = static_cast<int32_t>(i);
      }
    }
    if (pick < 0) break;
    taken[static_cast<size_t>(pick)] = true;
    const SBestRow& entry = candidates[static_cast<size_t>(pick)];
    best->SetString(NumberedKey("%lld_name", row).c_str(), entry.name);
    best->SetInt(NumberedKey("%lld_score", row).c_str(), entry.score);
    best->SetInt(NumberedKey("%lld_user_id", row).c_str(), entry.userId);
    best->SetUInt(NumberedKey("%lld_date", row).c_str(), entry.date);
  }
  return 1;
}

int32_t CResultsRecords::UpdateTrainingResult(const SMiniGameInfo& info, const MiniGameRegistry& games,
                                              int32_t* levelUpCounter) {
  SIniSectionInfo* log = MakeVariantSection(HistorySectionName(EHistoryTable::TrainingLog, info), info);
  if (log == nullptr) return 0;
  // The training log record: the layout ReadTrainingLog expects, with the date first and a clamped
  // score.
  const int32_t record[8] = {static_cast<int32_t>(m_nToday),
                             std::max(info.PlayerScore, 0),
                             info.PlayerDistance,
                             info.PlayerTime,
                             static_cast<int32_t>(info.PlayerFlags),
                             0,
                             0,
                             static_cast<int32_t>(info.PassGameCount)};
  log->SetInt8("res", record);

  UpdateStats(info, 1);

  // The registry entry is written through, since its skill is set below; without one, only the log
  // and statistics are updated.
  auto* description = const_cast<SMiniGameDescription*>(FindDescription(games, info.MGID));
  if (description == nullptr) return 1;
  const int32_t* level = description->level_up_param;
  SVariantStats stats;
  // The statistics were just rewritten by UpdateStats, so aver and progress include this run.
  ReadVariantStats(m_Profile, HistorySectionName(EHistoryTable::Stats, info).c_str(), level[2], &stats);
  const int32_t aver = stats.averScore;
  int32_t progress = stats.difUpProgress;

  int32_t skill = aver;
  bool counts = info.PlayerScore > 0;
  // A forced rise puts skill just above the rising score and progress at the limit, and counts
  // even a pointless run. A forced fall puts skill just below the falling score and progress at
  // -1, but counts only with points.
  if ((info.PlayerFlags & PF_FORCE_LEVEL_UP) != 0) {
    skill = level[1] + 1;
    progress = level[2];
    counts = true;
  } else if ((info.PlayerFlags & PF_FORCE_LEVEL_DOWN) != 0) {
    skill = level[0] - 1;
    progress = -1;
  }
  description->skill = skill;

  // Runs without points, variants already all done, and runs flagged to skip the rule queue
  // nothing.
  if (!counts || (info.ItemFlags & MGI_ALL_DONE) != 0 || (info.PlayerFlags & PF_NO_LEVEL_RULE) != 0) return 1;
  // A variant without level-up parameters has no level to leave: without
  // this every counted result would move the player up.
  if (!HasLevelRules(level)) return 1;
  QueueLevelChanges(info, description, progress, games, levelUpCounter);
  return 1;
}

void CResultsRecords::QueueLevelChanges(const SMiniGameInfo& info, SMiniGameDescription* description,
                                        int32_t progress, const MiniGameRegistry& games, int32_t* levelUpCounter) {
  SIniSectionInfo* queue = FindOrAddSection(kLevelQueueSection, nullptr);
  if (queue == nullptr) return;
  const bool second = (info.PlayerFlags & PF_SECOND_TABLES) != 0;
  const std::string statsName = HistorySectionName(EHistoryTable::Stats, description->section.c_str(), second);
  const int32_t* level = description->level_up_param;

  // Progress at -1 queues a drop for variants above difficulty 0, along with the removal of their
  // statistics.
  if (progress < 0) {
    if (description->diff >= 1) {
      AppendOnce(queue, LevelChangeKey(LC_DIF_DOWN), std::to_string(description->mg_id));
      AppendOnce(queue, "remove", statsName);
    }
    return;
  }
  // Below the limit, nothing is queued.
  if (progress < level[2]) return;

  // Difficulty 1 targets 2 as a normal rise. Difficulty 2 would target 3, so it is marked done and
  // looks for the difficulty 2 variant of the same game.
  int32_t target = description->diff + 1;
  const bool done = target > 2;
  if (done) target = 2;
  SMiniGameDescription* next = nullptr;
  for (int32_t i = 0; i < games.GetSize() && next == nullptr; ++i) {
    if (games[i] != nullptr && games[i]->ID == description->ID && games[i]->diff == target) next = games[i];
  }
  if (next == nullptr) return;
  // The target opens only when a completed day shows the queue; until then
  // every further result at the limit reaches the same rise, which must
  // neither count again (each count may open another game) nor queue again.
  const std::string nextId = std::to_string(next->mg_id);
  if (QueueHolds(*queue, LevelChangeKey(done ? LC_ALL_DONE : LC_DIF_UP), nextId)) return;

  const std::string nextStats = HistorySectionName(EHistoryTable::Stats, next->section.c_str(), second);
  // The next variant's statistics, if it has none, start with the current variant's last and best
  // scores, so it does not open empty.
  if (m_Profile.FindSection(nextStats.c_str()) == nullptr) {
    int32_t lastScore = 0;
    int32_t bestScore = 0;
    if (const SIniSectionInfo* stats = m_Profile.FindSection(statsName.c_str())) {
      lastScore = stats->GetInt("last_score", 0);
      bestScore = stats->GetInt("best_score", 0);
    }
    if (SIniSectionInfo* made = FindOrAddSection(nextStats.c_str(), nullptr)) {
      WriteIdKeys(made, next->ID, next->mg_id, next->section.c_str(), next->diff);
      made->SetInt("last_score", lastScore);
      made->SetInt("best_score", bestScore);
    }
  }

  // The counter rises once per target not yet opened. Every unopened game whose threshold, at
  // parameter index 3, the counter has reached is then queued under the level-up key.
  if ((next->flags & MGI_OPENED) == 0 && levelUpCounter != nullptr) {
    ++*levelUpCounter;
    for (int32_t i = 0; i < games.GetSize(); ++i) {
      const SMiniGameDescription* opened = games[i];
      if (opened == nullptr || (opened->flags & MGI_OPENED) != 0) continue;
      if (opened->level_up_param[3] > 0 && opened->level_up_param[3] <= *levelUpCounter) {
        queue->SetUInt(LevelChangeKey(LC_LEVEL_UP), opened->mg_id);
      }
    }
  }

  // An all-done rise keeps the current statistics; a normal rise queues their removal.
  if (done) {
    queue->SetValue(LevelChangeKey(LC_ALL_DONE), nextId.c_str());
    return;
  }
  queue->SetValue(LevelChangeKey(LC_DIF_UP), nextId.c_str());
  AppendOnce(queue, "remove", statsName);
}

int32_t CResultsRecords::RecordAssessmentRun(const SMiniGameInfo& info) {
  // The assessment section must already exist, since it is never created here.
  SIniSectionInfo* runs = m_Profile.FindSection(kAssessmentRunsSection);
  const std::string key = NumberedKey("%lld_res", info.ID);
  // Only the first result of a game counts in the running assessment.
  if (runs == nullptr || runs->GetValue(key.c_str()) != nullptr) return 0;
  const int32_t record[8] = {static_cast<int32_t>(info.MGID),
                             info.PlayerScore,
                             info.PlayerDistance,
                             info.PlayerTime,
                             0,
                             0,
                             NextAssessmentDifficulty(info),
                             static_cast<int32_t>(info.PassGameCount)};
  // The record is stored in the layout ReadAssessmentRecord reads back, with the next difficulty
  // in field 6.
  runs->SetInt8(key.c_str(), record);
  return 1;
}

int32_t CResultsRecords::RecordTrainingRun(const SMiniGameInfo& info, const MiniGameRegistry& games,
                                           int32_t* levelUpCounter) {
  const std::string key = NumberedKey("%lld_mg_res", info.MGID);
  // A variant already recorded today returns 0 and updates nothing, so its log and statistics
  // count once a day.
  const SIniSectionInfo* runs = m_Profile.FindSection(kTrainingRunsSection);
  if (runs == nullptr || runs->GetValue(key.c_str()) != nullptr) return 0;
  UpdateTrainingResult(info, games, levelUpCounter);
  // A result without points leaves no record, so the day counts the variant
  // again when it is played once more.
  if (info.PlayerScore <= 0) return 1;
  // Found again because runs is a const pointer. The record stores the variant's rising score in
  // field 4, read back as levelUpScore.
  if (SIniSectionInfo* day = m_Profile.FindSection(kTrainingRunsSection)) {
    const int32_t record[8] = {static_cast<int32_t>(info.MGID),
                               info.PlayerScore,
                               info.PlayerDistance,
                               info.PlayerTime,
                               info.LevelUpParam != nullptr ? info.LevelUpParam[1] : 0,
                               0,
                               0,
                               0};
    day->SetInt8(key.c_str(), record);
  }
  return 1;
}

int32_t CResultsRecords::NextAssessmentDifficulty(const SMiniGameInfo& info) {
  const efcArray<int32_t, int32_t>* bounds = info.BMDifArr;
  // The bounds hold a low and a high score per difficulty, pairs 0 to 3; a table shorter than 8
  // gives difficulty 1.
  if (bounds == nullptr || bounds->GetSize() < 8) return 1;
  const int32_t difficulty = info.Difficulty;
  int32_t next = difficulty;
  // A difficulty outside the table (a damaged registry) keeps its value.
  if (difficulty >= 0 && 2 * difficulty + 1 < bounds->GetSize()) {
    const int32_t score = std::max(info.PlayerScore, 0);
    const int32_t low = (*bounds)[2 * difficulty];
    const int32_t high = (*bounds)[2 * difficulty + 1];
    // With difficulty 1 and bounds 50 and 150: a score of 40 gives 0, 160 gives 2, and 100 stays
    // 1. A negative bound disables that side.
    if (low >= 0 && score < low) {
      next = difficulty - 1;
    } else if (high >= 0 && score > high) {
      next = difficulty + 1;
    }
  }
  // The result is kept within difficulties 0 to 2.
  return std::clamp(next, 0, 2);
}

// ---- the queue ----

int32_t CResultsRecords::HasLevelChanges() {
  const SIniSectionInfo* queue = m_Profile.FindSection(kLevelQueueSection);
  if (queue == nullptr) return 0;
  // With any change kind queued, the removals wait for CommitLevelChanges.
  if (!GetLevelChangeKinds().empty()) return 1;
  std::vector<std::string> removals;
  const char* key = nullptr;
  const char* value = nullptr;
  for (int offset = queue->EnumKeys(&key, &value, 0); offset > 0; offset = queue->EnumKeys(&key, &value, offset)) {
    if (key != nullptr && std::strcmp(key, "remove") == 0 && IsRemovableSection(value)) removals.emplace_back(value);
  }
  // Otherwise, the queued removals are done at once. The queue itself is kept, and 0 is reported.
  for (const std::string& name : removals) DeleteProfileSection(name.c_str());
  return 0;
}

std::vector<ELevelChange> CResultsRecords::GetLevelChangeKinds() const {
  std::vector<ELevelChange> kinds;
  const SIniSectionInfo* queue = m_Profile.FindSection(kLevelQueueSection);
  if (queue == nullptr) return kinds;
  // Kinds come out in this fixed order, each at most once, whatever order the queue holds them in.
  for (ELevelChange kind : {LC_DIF_DOWN, LC_DIF_UP, LC_LEVEL_UP, LC_ALL_DONE}) {
    if (queue->GetValue(LevelChangeKey(kind)) != nullptr) kinds.push_back(kind);
  }
  return kinds;
}

std::vector<uint32_t> CResultsRecords::GetLevelChangeValues(ELevelChange kind) const {
  std::vector<uint32_t> values;
  const SIniSectionInfo* queue = m_Profile.FindSection(kLevelQueueSection);
  const char* wanted = LevelChangeKey(kind);
  if (queue == nullptr || wanted == nullptr) return values;
  const char* key = nullptr;
  const char* value = nullptr;
  // Values come out in the order first seen, without repeats; records that do not start with a
  // number are skipped.
  for (int offset = queue->EnumKeys(&key, &value, 0); offset > 0; offset = queue->EnumKeys(&key, &value, offset)) {
    if (key == nullptr || std::strcmp(key, wanted) != 0) continue;
    int32_t number = 0;
    if (ParseInts(value, &number, 1) != 1) continue;
    auto mgid = static_cast<uint32_t>(number);
    if (std::find(values.begin(), values.end(), mgid) == values.end()) values.push_back(mgid);
  }
  return values;
}

void CResultsRecords::CommitLevelChanges() {
  const SIniSectionInfo* queue = m_Profile.FindSection(kLevelQueueSection);
  if (queue == nullptr) return;
  // Collected first: deleting sections while walking the queue's records
  // would walk freed memory if the queue named itself.
  std::vector<std::pair<bool, std::string>> steps;
  const char* key = nullptr;
  const char* value = nullptr;
  for (int offset = queue->EnumKeys(&key, &value, 0); offset > 0; offset = queue->EnumKeys(&key, &value, offset)) {
    if (key == nullptr || value == nullptr) continue;
    // Only removals and all-done records are acted on. Drops, rises and level-ups go when the
    // queue is deleted at the end.
    if (std::strcmp(key, "remove") == 0) steps.emplace_back(true, value);
    if (std::strcmp(key, LevelChangeKey(LC_ALL_DONE)) == 0) steps.emplace_back(false, value);
  }
  for (const auto& [remove, text] : steps) {
    if (remove) {
      if (IsRemovableSection(text.c_str())) DeleteProfileSection(text.c_str());
      continue;
    }
    int32_t mgid = 0;
    if (ParseInts(text.c_str(), &mgid, 1) != 1) continue;
    if (SIniSectionInfo* diploma = FindOrAddSection(kAllDoneDiplomaSection, nullptr)) {
      // The diploma keeps the all-done id divided by ten; each all-done record rewrites it, so the
      // last record wins.
      diploma->SetUInt("all_done", static_cast<uint32_t>(mgid) / 10);
    }
  }
  // The queue goes last, after every step has been done.
  DeleteProfileSection(kLevelQueueSection);
}

int32_t CResultsRecords::BestRowPosition(const std::vector<SBestRow>& rows, int32_t score) {
  int32_t position = 0;
  // Counts the leading rows that score at least as much, so an equal score goes after them. With
  // rows 300, 200, 100, a score of 200 gives 2; beating none gives the row count.
  while (position < static_cast<int32_t>(rows.size()) && rows[static_cast<size_t>(position)].score >= score) {
    ++position;
  }
  return position;
}
