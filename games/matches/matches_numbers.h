// Matches boards read as numbers of seven-segment digits, for the levels
// that ask for the largest number a few moved matches make. The game checks
// a level against the boards its section lists; the level tool uses this to
// list every best board, and the tests to check that no board within a
// level's moves beats the boards it accepts. No window and no state.
#pragma once

#include <cstdint>
#include <vector>

#include "games/matches/matches_board.h"

// The number a board (heads folded, as TableOf(..., false) gives it) shows
// in the band of digit rows top..top + 4, or -1 when it shows none: a match
// outside the band, off a digit's segments, a digit that is no digit, or
// two digits sharing a column. A digit is one cell wide; a lone pair of
// upright matches is a "1" wherever it stands, so digits need not keep to
// the places the level drew them in.
int64_t MatchesNumberOf(const MatchesTable& table, int32_t top);

// The band a board's digits stand in: the digit row at or above its topmost
// match; -1 for an empty board.
int32_t MatchesBandTop(const MatchesTable& table);

struct SMatchesBestNumbers {
  int64_t value = -1;                // the largest number within the moves
  std::vector<MatchesTable> boards;  // every board showing it, reading order of places
};

// Every board reachable from the start by moving at most `moves` matches to
// free places of the start's band, kept when it shows the largest number of
// them all (the start's own included: when no move betters it, the start is
// the one best board).
SMatchesBestNumbers LargestNumbersWithin(const MatchesTable& start, int32_t moves);
