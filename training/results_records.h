// The history a finished run leaves behind, without any window: the daily
// and training logs, a variant's statistics with its last three counted
// scores, the best three of the device, the records the assessment and the
// training day read back, the queue of level changes (down, up, opened,
// mastered) and the pending publish request.
//
// CResultsRecords works on the stores it is handed (the active profile, the
// settings store) and on the date it is told, so every rule can be driven on
// stores in memory; the mini-games manager and the shell's best-three message
// are thin callers of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/array.h"
#include "foundation/cstring.h"
#include "training/minigame_info.h"

class CeIniParser;
class CGameSettings;
struct SIniSectionInfo;

using MiniGameRegistry = efcArray<SMiniGameDescription*, SMiniGameDescription*>;

// Button id of the level-change messages' Next: it comes back to the window
// that asked for them, which then asks for the next step.
constexpr int32_t IDC_LEVEL_CHANGES_NEXT = 20168;

// Profile sections that other screens read or own some keys of.
inline constexpr const char kLevelQueueSection[] = "new_level_up";
inline constexpr const char kAllDoneDiplomaSection[] = "all_done_diploma";
inline constexpr const char kAssessmentRunsSection[] = "brain_mark";
inline constexpr const char kTrainingRunsSection[] = "brain_train";
// Settings-store section of the one pending publish request.
inline constexpr const char kPublishSection[] = "publish_to_web";

// The per-variant tables; a run with PF_SECOND_TABLES uses the second set.
enum class EHistoryTable { DailyLog, TrainingLog, Stats, Best };
// "dlog_", "log_", "stat_", "best_" (or "dlog2_" ...) + the variant's section.
std::string HistorySectionName(EHistoryTable table, const char* variantSection, bool secondTables);
std::string HistorySectionName(EHistoryTable table, const SMiniGameInfo& info);

// The kinds of the level-change queue, in the order they are shown.
enum ELevelChange : int32_t { LC_DIF_DOWN = 1, LC_DIF_UP = 2, LC_LEVEL_UP = 3, LC_ALL_DONE = 4 };
// "dif_down", "dif_up", "level_up", "all_done"; null for another value.
const char* LevelChangeKey(ELevelChange kind);

// A variant's statistics as last written ("stat_" section).
struct SVariantStats {
  uint32_t lastPlay = 0;
  int32_t lastScore = 0;
  int32_t bestScore = 0;
  int32_t averScore = 0;      // -1 until three counted results
  int32_t tempAverScore = 0;  // average of the counted results held
  int32_t lresCount = 0;      // 0..3
  int32_t lres[3] = {0, 0, 0};  // most recent first
  int32_t difUpProgress = 0;
};
// False when the section is missing. A "lres" list longer than three reads
// as three zeros, as the writer does; the progress reads clamped to what the
// level rules write, -1 to progressLimit (the variant's level_up_param[2], 0
// for a variant without level rules).
bool ReadVariantStats(const CeIniParser& profile, const char* statsSection, int32_t progressLimit,
                      SVariantStats* out);

// One counted training result of the training log ("res" of "log_").
struct STrainingLogEntry {
  uint32_t date = 0;
  int32_t score = 0;
  int32_t distance = 0;
  int32_t time = 0;
  uint32_t playerFlags = 0;
  uint32_t passCount = 0;
};
// In the order they were written; empty when the section is missing. Records
// that do not hold eight numbers are skipped.
std::vector<STrainingLogEntry> ReadTrainingLog(const CeIniParser& profile, const char* logSection);

// The record one game leaves in the running assessment ("brain_mark",
// "%d_res" by game id) or training day ("brain_train", "%d_mg_res" by MGID).
struct SRunRecord {
  uint32_t mgid = 0;
  int32_t score = 0;
  int32_t distance = 0;
  int32_t time = 0;
  int32_t levelUpScore = 0;    // training: the variant's level-up score
  int32_t nextDifficulty = 0;  // assessment: the difficulty of the next one
  uint32_t passCount = 0;      // assessment: the variant's pass count
};
bool ReadAssessmentRecord(const CeIniParser& profile, uint32_t gameId, SRunRecord* out);
bool ReadTrainingRecord(const CeIniParser& profile, uint32_t mgid, SRunRecord* out);

// A row of a best-three list (Game.ino "best_" section).
struct SBestRow {
  CString name;
  int32_t score = 0;
  int32_t userId = 0;
  uint32_t date = 0;
};
// Rows 1..3 up to the first without "%d_name"; a row of a player still listed
// in "users" carries that player's current name. Null settings: none.
std::vector<SBestRow> ReadBestRows(const CGameSettings* settings, const char* bestSection);

// The pending publish request.
enum EPublishType : int32_t { PUBLISH_MINI_GAME = 1, PUBLISH_ASSESSMENT = 2, PUBLISH_TRAINING = 3 };
struct SPublishRequest {
  int32_t type = 0;
  uint32_t mgid = 0;
  int32_t score = 0;
  uint32_t id = 0;
  CString msg;
};
// Replaces whatever request was pending. 1, or 0 when the section cannot be
// written.
int32_t WritePublishRequest(CGameSettings& settings, const SPublishRequest& request);
// False when no request is pending (no section or no "type").
bool ReadPublishRequest(const CGameSettings& settings, SPublishRequest* out);
// The request of a mini-game result: the MGID of a mastered variant is its
// game's id x 10 + 3; the id names the run (MGID x 1000000 + the game's total
// pass count).
SPublishRequest MakeMiniGamePublishRequest(const SMiniGameInfo& info, const CString& msg);

// Whom a best-list row names.
struct SRecordsPlayer {
  int32_t userIndex = -1;
  CString name;
};

class CResultsRecords {
 public:
  // profile: the active player's store, new sections going into its file
  // profileFile; settings: the settings store (null: no best lists); today:
  // yyyymmdd of the day the run ends.
  CResultsRecords(CeIniParser& profile, int32_t profileFile, CGameSettings* settings, uint32_t today,
                  SRecordsPlayer player);

  // Appends the run to the daily log. 1, or 0 when the section cannot be made.
  int32_t WriteDailyLog(const SMiniGameInfo& info);
  // Rewrites the statistics and the best three; with count the score also
  // enters the last three, the averages and the progress. 1, or 0 when a
  // section cannot be made.
  int32_t UpdateStats(const SMiniGameInfo& info, int32_t count);
  // Training log, statistics, the variant's skill and the level rules, which
  // queue their changes. games: the registry (skills change, flags do not);
  // levelUpCounter: the manager's counter, raised on a first rise into a
  // variant never opened. 1, or 0 when the log cannot be made.
  int32_t UpdateTrainingResult(const SMiniGameInfo& info, const MiniGameRegistry& games, int32_t* levelUpCounter);

  // A finished assessment run: its record, the first of its game in the
  // running assessment only. 1 when written.
  int32_t RecordAssessmentRun(const SMiniGameInfo& info);
  // A finished training run: counted (UpdateTrainingResult) while the day
  // holds no scored record of the variant; a positive score then leaves that
  // record. 1 when counted.
  int32_t RecordTrainingRun(const SMiniGameInfo& info, const MiniGameRegistry& games, int32_t* levelUpCounter);
  // The next assessment difficulty (0..2) after this run.
  static int32_t NextAssessmentDifficulty(const SMiniGameInfo& info);

  // ---- the queue of level changes ----
  // 1 when a change waits to be shown; otherwise the sections the queue
  // names for removal are deleted and 0.
  int32_t HasLevelChanges();
  // The kinds present, in show order.
  std::vector<ELevelChange> GetLevelChangeKinds() const;
  // The distinct MGIDs queued for a kind, in first-seen order.
  std::vector<uint32_t> GetLevelChangeValues(ELevelChange kind) const;
  // Carries the queue out (removals, mastered games into the diploma
  // section) and deletes it.
  void CommitLevelChanges();

  // ---- the best three ----
  // Where a score would stand: the index (0..2) it takes in the rows, or 3
  // when it would not enter them.
  static int32_t BestRowPosition(const std::vector<SBestRow>& rows, int32_t score);

  CeIniParser& Profile() { return m_Profile; }
  CGameSettings* Settings() { return m_pSettings; }
  uint32_t Today() const { return m_nToday; }

 private:
  SIniSectionInfo* FindOrAddSection(const char* name, bool* created);
  SIniSectionInfo* MakeVariantSection(const std::string& name, const SMiniGameInfo& info);
  int32_t UpdateBestList(const SMiniGameInfo& info, int32_t score);
  void QueueLevelChanges(const SMiniGameInfo& info, SMiniGameDescription* description, int32_t progress,
                         const MiniGameRegistry& games, int32_t* levelUpCounter);
  void DeleteProfileSection(const char* name);

  CeIniParser& m_Profile;
  int32_t m_nProfileFile = 0;
  CGameSettings* m_pSettings = nullptr;
  uint32_t m_nToday = 0;
  SRecordsPlayer m_Player;
};
