// Matches' board model: the 13 x 13 positions, the matches on them, the level
// section and its decoding, the editing operations of the bar and the keys,
// the selection and keyboard cursor, the solution check with mirrors and
// quarter turns, and the board's saved keys. No window: the field window
// (`CMatches_GameField`) owns one, draws it, hit-tests the pen against its
// masks and turns pen and keys into the calls below.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/geometry.h"

class CeIniParser;
struct SIniSectionInfo;

constexpr int32_t kMatchesGridSize = 13;
constexpr int32_t MG_LEVEL_DONE = 0x1023345;
constexpr int32_t MG_NO_MORE_MOVES = 0x1023346;

// One match. Direction codes name where the head points, clockwise in steps
// of 45 degrees from 0 up; -1 none.
struct SMatchesItem {
  int32_t direction = -1;
  int32_t flags = 0;  // bit 0: highlighted (drawn with the selection picture)
  int32_t x = 0;
  int32_t y = 0;
};

constexpr int32_t kMatchHighlighted = 1;

// 0..32767, as the program's Random; tests hand in a scripted sequence.
using MatchesRandom = std::function<int32_t()>;

// A level character's code; ignoring heads folds the code to its axis.
int32_t DecodeMatchChar(char c, bool ignoreHeads);
// Axis of a code when heads are ignored: 0/4 -> 0, 1/5 -> 1, 2/6 -> 2, 3/7 -> 7.
int32_t FoldDirection(int32_t code);

// One board or solution as 169 codes, row by row; -1 empty.
using MatchesTable = std::array<int8_t, kMatchesGridSize * kMatchesGridSize>;
// The highest column or row, and a place's index in a table.
constexpr int32_t kMatchesLast = kMatchesGridSize - 1;
constexpr int32_t MatchesAt(int32_t x, int32_t y) { return y * kMatchesGridSize + x; }

struct SMatchesSolution {
  MatchesTable table{};
  bool noLeftRightMirror = false;  // "x" in "s%d_no_mirror"
  bool noTopBottomMirror = false;  // "y"
  int32_t turnsRemoved = 0;        // distinct digits 1, 2, 3 given
};

// A level section "matches_d%d_lev_%d", decoded.
struct SMatchesLevel {
  std::vector<SMatchesItem> start;  // reading order
  int32_t add = 0;
  int32_t del = 0;
  int32_t mips = 0;
  std::string task;  // language key
  bool testDirection = false;
  std::vector<SMatchesSolution> solutions;
  // Every table the solutions accept (their mirrors and turns), made once
  // when the level is decoded so that an accept only compares.
  std::vector<MatchesTable> acceptedTables;
};

// Decodes a level section; false, with the reason, when a row has the wrong
// length or a solution counted by "solution_count" has no row at all. A
// level that does not decode is treated as missing, never half-loaded.
bool DecodeMatchesLevel(const SIniSectionInfo& section, SMatchesLevel* level, std::string* error);

// The table of a board; later matches on a position overwrite earlier ones.
MatchesTable TableOf(const std::vector<SMatchesItem>& matches, bool heads);
// The solution, its mirrors and quarter turns as the solution allows.
std::vector<MatchesTable> AcceptedTables(const SMatchesSolution& solution, bool heads);
// Whether a board table is one of them.
bool SolutionAccepts(const SMatchesSolution& solution, const MatchesTable& board, bool heads);

struct SMatchesBoardOptions {
  std::vector<int32_t> maxMoves;  // "diff_max_moves": tries per difficulty
  bool smartScroll = false;       // "use_smart_scroll": a level starts with the cursor in the middle
};

class MatchesBoard {
 public:
  // levels: the games layout set holding the level sections.
  MatchesBoard(const CeIniParser* levels, SMatchesBoardOptions options, MatchesRandom random);

  // A new level: counters at 0, tries from the difficulty, the start figure.
  int32_t InitLevel(int32_t difficulty, int32_t level);
  // The start figure again (reset: counted, tries not given back). 0, or
  // CE_E_NOTFOUND with an empty board when the level is missing or damaged.
  int32_t LoadLevel(bool reset);
  // One accept: MG_LEVEL_DONE, MG_NO_MORE_MOVES, 0 (wrong, tries left), or
  // CE_E_LAYOUT without a level. LastCheckWasWrong tells the window to show
  // the wrong-move frame.
  int32_t CheckSolution();
  bool LastCheckWasWrong() const { return lastCheckWrong_; }

  // Editing; none of them counts as a move. Each answers whether the board
  // changed.
  bool InsertMatch();
  bool RemoveSelected();
  bool RotateRight();
  bool RotateLeft();
  bool MoveSelected(int32_t dx, int32_t dy);
  bool SetSelectedPos(int32_t x, int32_t y);

  bool CanAdd() const { return AddMatch > 0; }
  bool CanDelete() const { return HasSelection() && DelMatch > 0; }
  bool HasSelection() const { return selected_ >= 0; }
  int32_t SelectedIndex() const { return selected_; }
  const std::vector<SMatchesItem>& Items() const { return matches_; }
  // Whether the matches lie as the level began (a reset would change
  // nothing the player sees).
  bool AsLevelBegan() const;
  const SMatchesLevel* Level() const { return levelLoaded_ ? &level_ : nullptr; }

  // Keyboard: an arrow moves the selected match, else the cursor (cursor
  // mode on either way); select picks up or drops the match at the cursor.
  bool Arrow(int32_t dx, int32_t dy);
  bool MoveCursor(int32_t dx, int32_t dy);
  bool ToggleSelection();
  // The next match in reading order after the selection, wrapping; the
  // latest of several on one position.
  void SelectNext();
  efcPoint Cursor() const { return cursor_; }
  // Cursor mode: the keys lead, and the view follows the cursor.
  bool CursorMode() const { return cursorMode_; }
  // The cursor shows wherever nothing is selected, from the level's start
  // (on its first match) and after the pen, so the board always shows where
  // the next key acts; a selected match is that look itself.
  bool CursorShown() const { return selected_ < 0; }
  // Brings the cursor to the nearest grid position within [first, last]
  // (the positions the view shows); false when it stood there already.
  bool KeepCursorWithin(efcPoint first, efcPoint last);

  // Pen. The window tests each candidate against its hit masks: the current
  // selection first, then the list from its end, so that among several hits
  // the earliest in the list wins. -1 when nothing is hit.
  int32_t PickHit(const std::function<bool(const SMatchesItem&)>& hits) const;
  // A pen-down hit: the match becomes the selection, not yet highlighted.
  void GrabForPen(int32_t index);
  // A pen-down miss: the selection is dropped where the cursor can find it
  // again; cursor mode off.
  void ReleaseForPen();
  void SetSelectedHighlight(bool on);
  // Drops the selection and its highlight; the cursor stays.
  void ClearSelection();
  // The grid position nearest to a pen point (relative to the grid origin,
  // with the grab offset added): a half step or more goes on.
  static efcPoint SnapToGrid(efcPoint point, efcSize step);

  // The board's keys in the game-state section.
  int32_t SaveState(SIniSectionInfo* section) const;
  // 1 restored, 0 without a section, CE_E_FAIL (nothing changed) for a
  // damaged state, a value past what a run of the level reaches (its key in
  // *problem) or a level that does not exist.
  int32_t LoadState(const SIniSectionInfo* section, const char** problem = nullptr);

  // Field state; the save keys bear these names.
  int32_t m_nDifficulty = 0;
  int32_t m_nLevelNum = 0;
  int32_t mips = 0;
  int32_t MovesLeft = 0;
  int32_t MovesDone = 0;
  int32_t MovesWrong = 0;
  int32_t ResetCount = 0;
  int32_t AddMatch = 0;
  int32_t DelMatch = 0;
  int32_t BtnAddOrDelMatches = 0;

 private:
  const SIniSectionInfo* FindLevelSection(int32_t difficulty, int32_t level) const;
  void SelectIndex(int32_t index, bool highlight);
  void ResetCursor();
  int32_t LatestAt(int32_t x, int32_t y) const;
  bool FindFreeNear(efcPoint reference, efcPoint* found) const;

  const CeIniParser* levels_;
  SMatchesBoardOptions options_;
  MatchesRandom random_;
  std::vector<SMatchesItem> matches_;
  int32_t selected_ = -1;
  efcPoint cursor_{6, 6};
  bool cursorMode_ = false;
  SMatchesLevel level_;
  bool levelLoaded_ = false;
  bool lastCheckWrong_ = false;
};
