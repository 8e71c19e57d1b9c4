// The assessment's rules without any window: which list of games is drawn,
// which game comes next and at what difficulty, how a score becomes points
// and the points a mark, and the records the mark leaves in the profile. The
// assessment screen and the first start are thin callers of these; tests
// drive them on stores in memory.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/array.h"

class CeIniParser;
struct SIniSectionInfo;

using AssessmentList = efcArray<int32_t, int32_t>;

// Layout and profile names the screens and the graphs share.
inline constexpr const char kAssessmentListsSection[] = "b_mark_lists";
inline constexpr const char kPointTablesSection[] = "b_mark_pnt_tables";
inline constexpr const char kAssessmentPoolSection[] = "bm_list";
inline constexpr const char kLastMarkSection[] = "last_bm";
inline constexpr const char kMarkHistorySection[] = "bm_history";
inline constexpr const char kMarkDetailsSection[] = "dbm_history";

inline constexpr int32_t kDefaultMaxPoints = 10000;
// A list longer than this is a damaged record, not an assessment.
inline constexpr int32_t kMaxListElements = 64;

// {date, mark, number of completed assessments, list number}.
struct SAssessmentRecord {
  int32_t date = 0;
  int32_t mark = 0;
  int32_t count = 0;
  int32_t list = 0;
};

// Draws a list number from the pool "not_used_list" of `pool` (every list
// 1.."list_count" when the key is missing or holds no usable number), reads
// that list into `list` and writes "cur_bm_list_index_id" and "cur_bm_list"
// into `runs`, which is cleared first. `random` is 0..32767. 0, or CE_E_FAIL
// when no list can be had (the pool is then left as it was).
int32_t DrawAssessmentList(SIniSectionInfo* runs, SIniSectionInfo* pool, const SIniSectionInfo* lists,
                           int32_t random, AssessmentList* list, int32_t* listIndex);

// The game id a list entry is stored under: the entry itself in an adaptive
// list, the entry / 10 in a fixed one.
int32_t AssessmentGameId(const AssessmentList& list, int32_t position);

struct SNextGame {
  int32_t status = -1;  // -1 no list, 0 every entry has a result, 1 mgid is next
  uint32_t mgid = 0;
};
SNextGame NextAssessmentGame(const AssessmentList& list, const SIniSectionInfo* runs, int32_t startDifficulty);

// The points of a score through the game's table; the score itself when the
// game has no table.
int32_t ScoreToPoints(const SIniSectionInfo* tables, int32_t gameId, int32_t score, int32_t maximum);

// The mark 1..100 of the results in `runs`; a maximum of 0 or less counts as
// kDefaultMaxPoints.
int32_t ComputeMark(const AssessmentList& list, const SIniSectionInfo* runs, const SIniSectionInfo* tables,
                    int32_t maximum);

// Writes "last_bm", appends to "bm_history" and "dbm_history" (with each
// entry's result "g%d" when `runs` is given). 1, or 0 when a section cannot
// be made (what was written stays).
int32_t WriteAssessmentHistory(int32_t profileFile, const SAssessmentRecord& record, const AssessmentList& list,
                               const SIniSectionInfo* runs);
// The abort of the first assessment: the same record under "res" in every
// history section.
int32_t WriteAbortRecord(int32_t profileFile, const SAssessmentRecord& record);

// "last_bm"'s record with the mark clamped to 0..100; false without one.
bool ReadLastMark(const CeIniParser& profile, SAssessmentRecord* out);

// The marks of "bm_history"'s "res..." records in write order, each within
// 0..100 as a mark can be.
std::vector<int32_t> ReadMarkHistory(const SIniSectionInfo* history);

// A running assessment as the profile keeps it: the list (empty when the
// record is missing or damaged), its number and the state.
struct SSavedAssessment {
  int32_t listIndex = 0;
  int32_t state = 0;
};
SSavedAssessment ReadSavedAssessment(const SIniSectionInfo* runs, AssessmentList* list);

// The first status band 1.."status_count" of the screen section holding the
// mark; 0 when none does.
int32_t FindStatusBand(const SIniSectionInfo* screen, int32_t mark);
