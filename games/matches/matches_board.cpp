// Matches' board model (games/matches/matches_board.h).
#include "games/matches/matches_board.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

constexpr int32_t kCenter = 6;
// A saved board never holds more: a level adds a handful of matches at most.
constexpr int32_t kMaxSavedMatches = 4 * kMatchesGridSize * kMatchesGridSize;

// Wraps any code into 0..7 before folding, so turning or mirroring can add or subtract freely: -1
// becomes ((-1 % 8) + 8) % 8 = 7, and 9 becomes 1.
int32_t Normalize(int32_t code, bool heads) {
  code = ((code % 8) + 8) % 8;
  return heads ? code : FoldDirection(code);
}

// Rows "<prefix>0".."<prefix>12" into a table; false for a row of the wrong
// length. present: whether any row was given.
bool DecodeRows(const SIniSectionInfo& section, const char* prefix, bool ignoreHeads, MatchesTable* table,
                bool* present, std::string* error) {
  // Every cell starts empty (-1), so a row that is missing or blank leaves its cells empty.
  // Characters DecodeMatchChar does not know also decode to -1.
  table->fill(-1);
  *present = false;
  for (int32_t y = 0; y < kMatchesGridSize; ++y) {
    char key[32];
    std::snprintf(key, sizeof key, "%s%d", prefix, y);
    const char* row = section.GetValue(key);
    // A missing key does not set present, but a key with an empty value does, so a solution of
    // blank rows counts as given.
    if (!row) continue;
    *present = true;
    const size_t length = std::strlen(row);
    if (length == 0) continue;
    if (length != static_cast<size_t>(kMatchesGridSize)) {
      if (error) *error = std::string("row \"") + key + "\" is not 13 characters long";
      // The table is left partly filled here; callers drop it on false.
      return false;
    }
    for (int32_t x = 0; x < kMatchesGridSize; ++x) {
      (*table)[MatchesAt(x, y)] = static_cast<int8_t>(DecodeMatchChar(row[x], ignoreHeads));
    }
  }
  return true;
}

// Quarter turn: cell (x, y) moves to (last - y, x) and the code steps by 2. Each code step is an
// eighth of a turn, so code 0 at (0, 0) lands at (12, 0) as code 2. With heads off, a folded 1
// becomes 3, which folds to 7.
MatchesTable Turned(const MatchesTable& table, bool heads) {
  MatchesTable out;
  out.fill(-1);
  for (int32_t y = 0; y < kMatchesGridSize; ++y) {
    for (int32_t x = 0; x < kMatchesGridSize; ++x) {
      const int8_t code = table[MatchesAt(x, y)];
      if (code >= 0) out[MatchesAt(kMatchesLast - y, x)] = static_cast<int8_t>(Normalize(code + 2, heads));
    }
  }
  return out;
}

// A mirror changes where a head points: left-right c -> 8 - c, top-bottom
// c -> 4 - c. Folded codes name only axes, for which both give the same.
MatchesTable Mirrored(const MatchesTable& table, bool leftRight, bool heads) {
  MatchesTable out;
  out.fill(-1);
  for (int32_t y = 0; y < kMatchesGridSize; ++y) {
    for (int32_t x = 0; x < kMatchesGridSize; ++x) {
      const int8_t code = table[MatchesAt(x, y)];
      // Empty cells stay -1 in the output.
      if (code < 0) continue;
      if (leftRight) {
        // For example, with heads on, code 2 becomes 6, and code 0 becomes 8, which wraps back to
        // 0.
        out[MatchesAt(kMatchesLast - x, y)] = static_cast<int8_t>(Normalize(8 - code, heads));
      } else {
        // For example, code 0 becomes 4, and code 2 stays 2.
        out[MatchesAt(x, kMatchesLast - y)] = static_cast<int8_t>(Normalize(4 - code, heads));
      }
    }
  }
  return out;
}

// Counters restored from a saved game may sit at the top of their range.
void Bump(int32_t& counter) {
  // Saturates instead of overflowing, so a saved counter at INT32_MAX stays there.
  if (counter < INT32_MAX) ++counter;
}

bool OnBorder(efcPoint p) { return p.x == 0 || p.y == 0 || p.x == kMatchesLast || p.y == kMatchesLast; }

}  // namespace

// Codes run 0..7 in eighth turns. With ignoreHeads, each headed character maps to the code of its
// axis, the same value FoldDirection gives: 'v' to 0, '<' to 2, and so on. '^', '|', '>', '-', '/'
// and '\' decode the same either way.
int32_t DecodeMatchChar(char c, bool ignoreHeads) {
  switch (c) {
    case '^':
    case '|': return 0;
    case '/': return 1;
    case '-':
    case '>': return 2;
    case '(': return ignoreHeads ? 7 : 3;
    case 'v': return ignoreHeads ? 0 : 4;
    case ')': return ignoreHeads ? 1 : 5;
    case '<': return ignoreHeads ? 2 : 6;
    case '\\': return 7;
    default: return -1;
  }
}

// Opposite codes c and c + 4 share one result, the lower code except for 3 and 7, which both give
// 7. Out-of-range codes give -1.
int32_t FoldDirection(int32_t code) {
  switch (code) {
    case 0:
    case 4: return 0;
    case 1:
    case 5: return 1;
    case 2:
    case 6: return 2;
    case 3:
    case 7: return 7;
    default: return -1;
  }
}

bool DecodeMatchesLevel(const SIniSectionInfo& section, SMatchesLevel* level, std::string* error) {
  // The level is built here and moved into *level only on success, so a failed decode leaves the
  // caller's level untouched.
  SMatchesLevel decoded;
  decoded.testDirection = section.GetBool("test_derection", 0) != 0;
  MatchesTable start;
  bool present = false;
  // The start rows always keep heads. Their matches are listed row by row, top to bottom, left to
  // right, with no flags.
  if (!DecodeRows(section, "b", false, &start, &present, error)) return false;
  for (int32_t y = 0; y < kMatchesGridSize; ++y) {
    for (int32_t x = 0; x < kMatchesGridSize; ++x) {
      if (start[MatchesAt(x, y)] >= 0) decoded.start.push_back(SMatchesItem{start[MatchesAt(x, y)], 0, x, y});
    }
  }
  decoded.add = section.GetInt("add", 0);
  decoded.del = section.GetInt("del", 0);
  decoded.mips = section.GetInt("mips", 0);
  if (const char* task = section.GetValue("task")) decoded.task = task;

  // A section without the key has one solution, s0_.
  const int32_t count = section.GetInt("solution_count", 1);
  // Beyond the rows a section can hold, the count is damage, not data.
  if (count < 1 || count > 10000) {
    if (error) *error = "\"solution_count\" out of range";
    return false;
  }
  for (int32_t s = 0; s < count; ++s) {
    SMatchesSolution solution;
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "s%d_", s);
    // Solution rows keep heads only when the level tests direction, matching how CheckSolution
    // builds the board table.
    if (!DecodeRows(section, prefix, !decoded.testDirection, &solution.table, &present, error)) return false;
    if (!present) {
      if (error) *error = "solution " + std::to_string(s) + " has no rows";
      return false;
    }
    char key[32];
    std::snprintf(key, sizeof key, "s%d_no_mirror", s);
    if (const char* limits = section.GetValue(key)) {
      // Any 'x' or 'X' drops the left-right mirror, and any 'y' or 'Y' drops the top-bottom one.
      solution.noLeftRightMirror = std::strpbrk(limits, "xX") != nullptr;
      solution.noTopBottomMirror = std::strpbrk(limits, "yY") != nullptr;
      // Only how many of the digits 1, 2 and 3 appear matters, not which. For example, "x13"
      // removes two turns and keeps one quarter turn.
      for (char digit : {'1', '2', '3'}) {
        if (std::strchr(limits, digit)) ++solution.turnsRemoved;
      }
    }
    decoded.solutions.push_back(solution);
    // The accepted tables are built once per level, so CheckSolution only compares.
    for (const MatchesTable& table : AcceptedTables(solution, decoded.testDirection)) {
      decoded.acceptedTables.push_back(table);
    }
  }
  *level = std::move(decoded);
  return true;
}

// Items with a code or position out of range are skipped. A later item on the same cell overwrites
// an earlier one, as LatestAt also prefers the latest.
MatchesTable TableOf(const std::vector<SMatchesItem>& matches, bool heads) {
  MatchesTable table;
  table.fill(-1);
  for (const SMatchesItem& item : matches) {
    if (item.direction < 0 || item.direction > 7) continue;
    if (item.x < 0 || item.x > kMatchesLast || item.y < 0 || item.y > kMatchesLast) continue;
    table[MatchesAt(item.x, item.y)] = static_cast<int8_t>(heads ? item.direction : FoldDirection(item.direction));
  }
  return table;
}

// The result has up to three variants, each followed by its turns, so at most 3 × 4 = 12 tables.
// Duplicates are kept.
std::vector<MatchesTable> AcceptedTables(const SMatchesSolution& solution, bool heads) {
  std::vector<MatchesTable> tables;
  std::vector<MatchesTable> variants{solution.table};
  // Mirrors are always made from the solution itself, then turned.
  if (!solution.noLeftRightMirror) variants.push_back(Mirrored(solution.table, true, heads));
  if (!solution.noTopBottomMirror) variants.push_back(Mirrored(solution.table, false, heads));
  // The clamp keeps the count of turns within 0..3 even for a stray turnsRemoved.
  const int32_t turns = 3 - std::clamp(solution.turnsRemoved, 0, 3);
  for (const MatchesTable& variant : variants) {
    MatchesTable turned = variant;
    tables.push_back(turned);
    for (int32_t t = 0; t < turns; ++t) {
      turned = Turned(turned, heads);
      tables.push_back(turned);
    }
  }
  return tables;
}

// Rebuilds every table on each call. CheckSolution uses the set cached by DecodeMatchesLevel
// instead.
bool SolutionAccepts(const SMatchesSolution& solution, const MatchesTable& board, bool heads) {
  for (const MatchesTable& table : AcceptedTables(solution, heads)) {
    if (table == board) return true;
  }
  return false;
}

MatchesBoard::MatchesBoard(const CeIniParser* levels, SMatchesBoardOptions options, MatchesRandom random)
    : levels_(levels), options_(std::move(options)), random_(std::move(random)) {}

const SIniSectionInfo* MatchesBoard::FindLevelSection(int32_t difficulty, int32_t level) const {
  // Without a parser, no level is found.
  if (!levels_) return nullptr;
  char name[48];
  // Difficulty 1, level 5 gives "matches_d1_lev_5".
  std::snprintf(name, sizeof name, "matches_d%d_lev_%d", difficulty, level);
  return levels_->FindSection(name);
}

int32_t MatchesBoard::InitLevel(int32_t difficulty, int32_t level) {
  m_nLevelNum = level;
  m_nDifficulty = difficulty;
  ResetCount = 0;
  MovesLeft = 0;
  MovesDone = 0;
  MovesWrong = 0;
  // A difficulty outside maxMoves leaves MovesLeft at 0, so the first wrong check ends the game.
  if (difficulty >= 0 && difficulty < static_cast<int32_t>(options_.maxMoves.size())) {
    MovesLeft = options_.maxMoves[difficulty];
  }
  // Passing false means starting a level is not counted as a reset.
  return LoadLevel(false);
}

int32_t MatchesBoard::LoadLevel(bool reset) {
  if (reset) Bump(ResetCount);
  // The board is cleared before the lookup, so a failed load leaves it empty with levelLoaded_
  // false.
  matches_.clear();
  selected_ = -1;
  lastCheckWrong_ = false;
  const SIniSectionInfo* section = FindLevelSection(m_nDifficulty, m_nLevelNum);
  SMatchesLevel level;
  std::string error;
  if (!section || !DecodeMatchesLevel(*section, &level, &error)) {
    // A level that is there but does not read is the layout's damage.
    if (section != nullptr) RefuseLayoutValue("MatchesBoard::LoadLevel()", section, nullptr, error);
    levelLoaded_ = false;
    return CE_E_NOTFOUND;
  }
  level_ = std::move(level);
  levelLoaded_ = true;
  matches_ = level_.start;
  AddMatch = level_.add;
  DelMatch = level_.del;
  // Adding wins when the level allows both.
  BtnAddOrDelMatches = AddMatch > 0 ? 1 : (DelMatch > 0 ? -1 : 0);
  mips = level_.mips;
  ResetCursor();
  return 0;
}

bool MatchesBoard::AsLevelBegan() const {
  // Compares in order and ignores flags, so the same matches in a different order do not count as
  // the start.
  if (!levelLoaded_ || matches_.size() != level_.start.size()) return false;
  for (size_t i = 0; i < matches_.size(); ++i) {
    const SMatchesItem& now = matches_[i];
    const SMatchesItem& began = level_.start[i];
    if (now.direction != began.direction || now.x != began.x || now.y != began.y) return false;
  }
  return true;
}

void MatchesBoard::ResetCursor() {
  cursor_ = efcPoint{kCenter, kCenter};
  // With smart scroll, the cursor stays in the middle, cell 6 of rows 0..12.
  if (options_.smartScroll) return;
  // The level starts with nothing selected and the cursor on its first match.
  SelectNext();
  if (selected_ >= 0) {
    cursor_ = efcPoint{matches_[selected_].x, matches_[selected_].y};
    matches_[selected_].flags &= ~kMatchHighlighted;
    selected_ = -1;
  }
}

int32_t MatchesBoard::CheckSolution() {
  // A check counts as a move even when no level is loaded.
  Bump(MovesDone);
  lastCheckWrong_ = false;
  if (!levelLoaded_) return CE_E_LAYOUT;
  const bool heads = level_.testDirection;
  const MatchesTable board = TableOf(matches_, heads);
  for (const MatchesTable& table : level_.acceptedTables) {
    if (table == board) return MG_LEVEL_DONE;
  }
  lastCheckWrong_ = true;
  Bump(MovesWrong);
  // For example, with MovesLeft 3, the third wrong check returns MG_NO_MORE_MOVES. A right check
  // never counts as wrong.
  return MovesWrong >= MovesLeft ? MG_NO_MORE_MOVES : 0;
}

bool MatchesBoard::FindFreeNear(efcPoint reference, efcPoint* found) const {
  // Cells hold one flag each, however many matches share them.
  bool occupied[kMatchesGridSize * kMatchesGridSize] = {};
  for (const SMatchesItem& item : matches_) occupied[MatchesAt(item.x, item.y)] = true;
  int64_t best = -1;
  for (int32_t y = 0; y < kMatchesGridSize; ++y) {
    for (int32_t x = 0; x < kMatchesGridSize; ++x) {
      if (occupied[MatchesAt(x, y)]) continue;
      // Squared distance. The strict < keeps the first free cell in row order on ties.
      const int64_t d = static_cast<int64_t>(x - reference.x) * (x - reference.x) +
                        static_cast<int64_t>(y - reference.y) * (y - reference.y);
      if (best < 0 || d < best) {
        best = d;
        *found = efcPoint{x, y};
      }
    }
  }
  // False only when every cell is occupied; *found is then untouched.
  return best >= 0;
}

bool MatchesBoard::InsertMatch() {
  if (AddMatch <= 0) return false;
  const efcPoint center{kCenter, kCenter};
  // A new match goes near the selected one, or near the middle when nothing is selected.
  const efcPoint reference = selected_ >= 0 ? efcPoint{matches_[selected_].x, matches_[selected_].y} : center;
  efcPoint position;
  if (!FindFreeNear(reference, &position)) return false;
  // The outer ring is never a place for a new match: retry from the middle.
  if (OnBorder(position)) {
    // The result is not checked: if this search fails or also lands on the ring, the match goes to
    // the middle even if that cell is taken.
    FindFreeNear(center, &position);
    if (OnBorder(position)) position = center;
  }
  // Biased toward "up": draws past 7 fold into code 0.
  const int64_t draw = random_ ? random_() : 0;
  // Only draws 0..20970 give 0..7 (20970 × 100 / 262136 = 7). For example, 10000 gives 3, and
  // 30000 gives 11, which becomes 0. Without random_, the code is 0.
  int32_t code = static_cast<int32_t>(draw * 100 / 262136);
  if (code > 7 || code < 0) code = 0;
  if (selected_ >= 0) matches_[selected_].flags &= ~kMatchHighlighted;
  matches_.push_back(SMatchesItem{code, kMatchHighlighted, position.x, position.y});
  selected_ = static_cast<int32_t>(matches_.size()) - 1;
  // Adding and removing trade one for one, so AddMatch + DelMatch stays constant apart from
  // saturation.
  --AddMatch;
  Bump(DelMatch);
  return true;
}

bool MatchesBoard::RemoveSelected() {
  if (selected_ < 0 || DelMatch <= 0) return false;
  // Later indices shift down by one, which is why the selection is dropped rather than kept.
  matches_.erase(matches_.begin() + selected_);
  selected_ = -1;
  --DelMatch;
  Bump(AddMatch);
  return true;
}

bool MatchesBoard::RotateRight() {
  if (selected_ < 0) return false;
  // An eighth turn clockwise in code order: 7 wraps to 0.
  matches_[selected_].direction = (matches_[selected_].direction + 1) % 8;
  return true;
}

bool MatchesBoard::RotateLeft() {
  if (selected_ < 0) return false;
  // Adding 7 instead of subtracting 1 keeps the result non-negative: 0 becomes 7.
  matches_[selected_].direction = (matches_[selected_].direction + 7) % 8;
  return true;
}

bool MatchesBoard::MoveSelected(int32_t dx, int32_t dy) {
  if (selected_ < 0 || (dx == 0 && dy == 0)) return false;
  const SMatchesItem& item = matches_[selected_];
  // At an edge, the clamp gives the same cell, so this returns false.
  return SetSelectedPos(std::clamp(item.x + dx, 0, kMatchesLast), std::clamp(item.y + dy, 0, kMatchesLast));
}

bool MatchesBoard::SetSelectedPos(int32_t x, int32_t y) {
  if (selected_ < 0) return false;
  x = std::clamp(x, 0, kMatchesLast);
  y = std::clamp(y, 0, kMatchesLast);
  SMatchesItem& item = matches_[selected_];
  // Reports whether anything moved. Landing on another match's cell is allowed.
  if (item.x == x && item.y == y) return false;
  item.x = x;
  item.y = y;
  return true;
}

int32_t MatchesBoard::LatestAt(int32_t x, int32_t y) const {
  // Scans from the end so the newest match on a cell wins.
  for (int32_t i = static_cast<int32_t>(matches_.size()) - 1; i >= 0; --i) {
    if (matches_[i].x == x && matches_[i].y == y) return i;
  }
  return -1;
}

// index must be -1 or a valid match index; it is not checked. The old highlight is cleared only
// when the selection changes.
void MatchesBoard::SelectIndex(int32_t index, bool highlight) {
  if (selected_ >= 0 && selected_ != index) matches_[selected_].flags &= ~kMatchHighlighted;
  selected_ = index;
  if (index < 0) return;
  if (highlight) {
    matches_[index].flags |= kMatchHighlighted;
  } else {
    matches_[index].flags &= ~kMatchHighlighted;
  }
}

void MatchesBoard::SelectNext() {
  const int32_t cells = kMatchesGridSize * kMatchesGridSize;
  // For example, a selection at (12, 3) is cell 51, so the scan starts at 52, that is (0, 4), and
  // wraps past the last cell.
  const int32_t first = selected_ >= 0 ? MatchesAt(matches_[selected_].x, matches_[selected_].y) + 1 : 0;
  for (int32_t step = 0; step < cells; ++step) {
    const int32_t position = (first + step) % cells;
    // Only the newest match in each cell can be reached this way. A lone selected match is found
    // again after a full lap.
    const int32_t found = LatestAt(position % kMatchesGridSize, position / kMatchesGridSize);
    if (found >= 0) {
      SelectIndex(found, true);
      return;
    }
  }
}

bool MatchesBoard::MoveCursor(int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0) return false;
  // Returns true even when the clamp leaves the cursor where it was, unlike MoveSelected.
  cursor_.x = std::clamp(cursor_.x + dx, 0, kMatchesLast);
  cursor_.y = std::clamp(cursor_.y + dy, 0, kMatchesLast);
  return true;
}

bool MatchesBoard::KeepCursorWithin(efcPoint first, efcPoint last) {
  const efcPoint before = cursor_;
  // A last before first collapses the range to first. For example, first (2, 2) and last (1, 5)
  // pin x to 2.
  cursor_.x = std::clamp(std::clamp(cursor_.x, first.x, std::max(first.x, last.x)), 0, kMatchesLast);
  cursor_.y = std::clamp(std::clamp(cursor_.y, first.y, std::max(first.y, last.y)), 0, kMatchesLast);
  return cursor_.x != before.x || cursor_.y != before.y;
}

bool MatchesBoard::Arrow(int32_t dx, int32_t dy) {
  cursorMode_ = true;
  return selected_ >= 0 ? MoveSelected(dx, dy) : MoveCursor(dx, dy);
}

bool MatchesBoard::ToggleSelection() {
  cursorMode_ = true;
  if (selected_ >= 0) {
    // Dropping a match leaves the cursor on it, so keyboard play goes on from there.
    cursor_ = efcPoint{matches_[selected_].x, matches_[selected_].y};
    matches_[selected_].flags &= ~kMatchHighlighted;
    selected_ = -1;
  } else {
    // Returns true even when the cursor is over an empty cell.
    const int32_t found = LatestAt(cursor_.x, cursor_.y);
    if (found >= 0) SelectIndex(found, true);
  }
  return true;
}

int32_t MatchesBoard::PickHit(const std::function<bool(const SMatchesItem&)>& hits) const {
  // The selected match wins overlaps. Otherwise the oldest hit is chosen, the opposite of
  // LatestAt.
  if (selected_ >= 0 && hits(matches_[selected_])) return selected_;
  for (int32_t i = 0; i < static_cast<int32_t>(matches_.size()); ++i) {
    if (hits(matches_[i])) return i;
  }
  return -1;
}

void MatchesBoard::GrabForPen(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(matches_.size())) return;
  // A pen grab selects without highlighting; an index out of range is ignored.
  SelectIndex(index, false);
}

void MatchesBoard::ReleaseForPen() {
  if (selected_ >= 0) {
    cursor_ = efcPoint{matches_[selected_].x, matches_[selected_].y};
    matches_[selected_].flags &= ~kMatchHighlighted;
    selected_ = -1;
  }
  // Switches back to pen mode, ending the keyboard mode set by Arrow and ToggleSelection.
  cursorMode_ = false;
}

void MatchesBoard::ClearSelection() { SelectIndex(-1, false); }

void MatchesBoard::SetSelectedHighlight(bool on) {
  if (selected_ >= 0) SelectIndex(selected_, on);
}

efcPoint MatchesBoard::SnapToGrid(efcPoint point, efcSize step) {
  if (step.width <= 0 || step.height <= 0) return efcPoint{0, 0};
  // Rounds to the nearest step without clamping to the grid: (25, 10) with step 20 gives (1, 1).
  return efcPoint{(point.x + step.width / 2) / step.width, (point.y + step.height / 2) / step.height};
}

int32_t MatchesBoard::SaveState(SIniSectionInfo* section) const {
  // Returns 0 with no section, 1 once written.
  if (!section) return 0;
  section->ReplaceInt("m_nLevelNum", m_nLevelNum);
  section->ReplaceInt("m_nDifficulty", m_nDifficulty);
  section->ReplaceInt("mips", mips);
  section->ReplaceInt("MovesLeft", MovesLeft);
  section->ReplaceInt("MovesDone", MovesDone);
  section->ReplaceInt("MovesWrong", MovesWrong);
  section->ReplaceInt("ResetCount", ResetCount);
  section->ReplaceInt("AddMatch", AddMatch);
  section->ReplaceInt("DelMatch", DelMatch);
  section->ReplaceInt("BtnAddOrDelMatches", BtnAddOrDelMatches);
  section->ReplaceInt("matches_count", static_cast<int32_t>(matches_.size()));
  for (size_t i = 0; i < matches_.size(); ++i) {
    char key[32];
    // These keys match the "match_%d" keys LoadState reads.
    std::snprintf(key, sizeof key, "match_%zu", i);
    const int32_t values[4] = {matches_[i].x, matches_[i].y, matches_[i].direction, matches_[i].flags};
    section->ReplaceInt4(key, values);
  }
  section->ReplaceInt("SelectedItemIndex", selected_);
  return 1;
}

int32_t MatchesBoard::LoadState(const SIniSectionInfo* section, const char** problem) {
  // Everything is read into locals, and the board changes only after all checks pass. So CE_E_FAIL
  // leaves the game as it was.
  if (!section) return 0;
  const int32_t difficulty = section->GetInt("m_nDifficulty", m_nDifficulty);
  const int32_t levelNumber = section->GetInt("m_nLevelNum", 0);
  const int32_t button = section->GetInt("BtnAddOrDelMatches", 0);
  const int32_t count = section->GetInt("matches_count", 0);
  // Bounds the loop below and rejects an unknown button state.
  if (button < -1 || button > 1 || count < 0 || count > kMaxSavedMatches) return CE_E_FAIL;

  std::vector<SMatchesItem> matches;
  for (int32_t i = 0; i < count; ++i) {
    char key[24];
    std::snprintf(key, sizeof key, "match_%d", i);
    int32_t values[4] = {0, 0, 0, 0};
    // A missing record is skipped and the later matches move up.
    if (!section->GetInt4(key, values)) continue;
    // Positions must lie on the grid and codes in 0..7. Flags are not checked, as only the
    // highlight bit is kept.
    if (values[0] < 0 || values[0] > kMatchesLast || values[1] < 0 || values[1] > kMatchesLast || values[2] < 0 || values[2] > 7) {
      return CE_E_FAIL;
    }
    matches.push_back(SMatchesItem{values[2], values[3] & kMatchHighlighted, values[0], values[1]});
  }

  const int32_t selectedKey = section->GetInt("SelectedItemIndex", -1);
  // Checked against the list after skipped records, so an index past its end drops the selection.
  const int32_t selected = selectedKey >= 0 && selectedKey < static_cast<int32_t>(matches.size()) ? selectedKey : -1;

  const SIniSectionInfo* levelSection = FindLevelSection(difficulty, levelNumber);
  SMatchesLevel level;
  // The saved level must still exist and decode. Its error text is not collected.
  if (!levelSection || !DecodeMatchesLevel(*levelSection, &level, nullptr)) return CE_E_FAIL;

  // What a run of the level reaches: its points are the level's; its tries
  // are the difficulty's, and the one that uses the last ends it; each check
  // is a right or a wrong one, and a right one ends the level; a match added
  // is one fewer to add and one more to take away, and back; a reset is a
  // tap, at most one a frame.
  const int32_t tries =
      difficulty >= 0 && difficulty < static_cast<int32_t>(options_.maxMoves.size()) ? options_.maxMoves[difficulty] : 0;
  // The clamps keep the sum from overflowing on a damaged level.
  const int32_t changes = std::clamp(level.add, 0, kMaxSavedMatches) + std::clamp(level.del, 0, kMaxSavedMatches);
  int32_t points = 0;
  int32_t movesLeft = 0;
  int32_t wrong = 0;
  int32_t done = 0;
  int32_t resets = 0;
  int32_t add = 0;
  int32_t del = 0;
  const SSavedBound run[] = {
      {"mips", level.mips, level.mips, &points},
      {"MovesLeft", tries, tries, &movesLeft},
      {"MovesWrong", 0, std::max(tries, 1) - 1, &wrong},
      {"ResetCount", 0, kMostRunMoves, &resets},
      {"AddMatch", 0, changes, &add},
  };
  // The second table's bounds use wrong and add, which only this first read fills.
  if (LoadSavedBounds(section, run, problem) != 0) return CE_E_FAIL;
  // For example, with add 2 and del 1, changes is 3, so a saved AddMatch of 1 leaves 2 as
  // DelMatch's only value.
  const SSavedBound after[] = {
      {"MovesDone", wrong, wrong + 1, &done},
      {"DelMatch", changes - add, changes - add, &del},
  };
  if (LoadSavedBounds(section, after, problem) != 0) return CE_E_FAIL;

  m_nDifficulty = difficulty;
  m_nLevelNum = levelNumber;
  mips = points;
  MovesLeft = movesLeft;
  MovesDone = done;
  MovesWrong = wrong;
  ResetCount = resets;
  AddMatch = add;
  DelMatch = del;
  BtnAddOrDelMatches = button;
  matches_ = std::move(matches);
  // Saved highlight bits are dropped so that only the restored selection is highlighted.
  for (SMatchesItem& item : matches_) item.flags &= ~kMatchHighlighted;
  selected_ = -1;
  if (selected >= 0) SelectIndex(selected, true);
  level_ = std::move(level);
  levelLoaded_ = true;
  lastCheckWrong_ = false;
  // Keyboard play goes on from the next match, as after a level start.
  if (!options_.smartScroll) SelectNext();
  return 1;
}
