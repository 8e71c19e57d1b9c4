// Matches boards read as numbers (games/matches/matches_numbers.h).
#include "games/matches/matches_numbers.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int8_t kUpright = 0;  // folded codes of TableOf(..., false)
constexpr int8_t kFlat = 2;

// The segments of 0..9, bit 0 segment a (top), then b, c (right, top down),
// d (bottom), e, f (left, bottom up) and g (middle).
constexpr int32_t kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

bool BandFits(int32_t top) { return top >= 0 && top % 2 == 0 && top + 4 <= kMatchesLast; }

// Whether a place of the band may hold a match: flat ones on the digits'
// three rows at odd columns, upright ones between them at even columns.
bool BandPlace(int32_t x, int32_t y, int32_t top, int8_t code) {
  const int32_t row = y - top;
  if (row < 0 || row > 4) return false;
  if (code == kFlat) return x % 2 == 1 && row % 2 == 0;
  if (code == kUpright) return x % 2 == 0 && row % 2 == 1;
  return false;
}

bool ColumnUsed(const MatchesTable& table, int32_t x, int32_t top) {
  for (int32_t row = 0; row <= 4; ++row) {
    if (table[MatchesAt(x, top + row)] >= 0) return true;
  }
  return false;
}

// The digit whose cell starts at column `left`, or -1.
int32_t WideDigit(const MatchesTable& table, int32_t left, int32_t top) {
  const int32_t places[7] = {MatchesAt(left + 1, top),     MatchesAt(left + 2, top + 1), MatchesAt(left + 2, top + 3), MatchesAt(left + 1, top + 4),
                             MatchesAt(left, top + 3),     MatchesAt(left, top + 1),     MatchesAt(left + 1, top + 2)};
  int32_t pattern = 0;
  for (int32_t k = 0; k < 7; ++k) {
    if (table[places[k]] >= 0) pattern |= 1 << k;
  }
  const int32_t* found = std::find(std::begin(kDigitSegments), std::end(kDigitSegments), pattern);
  return found == std::end(kDigitSegments) ? -1 : static_cast<int32_t>(found - std::begin(kDigitSegments));
}

}  // namespace

int64_t MatchesNumberOf(const MatchesTable& table, int32_t top) {
  if (!BandFits(top)) return -1;
  for (int32_t y = 0; y <= kMatchesLast; ++y) {
    for (int32_t x = 0; x <= kMatchesLast; ++x) {
      const int8_t code = table[MatchesAt(x, y)];
      if (code >= 0 && !BandPlace(x, y, top, code)) return -1;
    }
  }
  int64_t value = 0;
  int32_t digits = 0;
  // Left to right: the first used column starts a digit. A flat match there
  // belongs to a cell starting one column before; an upright pair with no
  // flat match beside it is a "1" on its own.
  for (int32_t x = 0; x <= kMatchesLast; ++x) {
    if (!ColumnUsed(table, x, top)) continue;
    int32_t digit = -1;
    int32_t left = x;
    if (x % 2 == 1) {
      left = x - 1;
    } else if (x + 1 > kMatchesLast || !ColumnUsed(table, x + 1, top)) {
      if (table[MatchesAt(x, top + 1)] < 0 || table[MatchesAt(x, top + 3)] < 0) return -1;
      digit = 1;
    }
    if (digit < 0) {
      if (left + 2 > kMatchesLast) return -1;
      digit = WideDigit(table, left, top);
      if (digit < 0) return -1;
      // The next digit starts beyond the cell's right column: one sharing
      // the column with it would be read as neither.
      x = left + 2;
      if (x + 1 <= kMatchesLast && ColumnUsed(table, x + 1, top)) return -1;
    }
    value = value * 10 + digit;
    ++digits;
  }
  return digits > 0 ? value : -1;
}

int32_t MatchesBandTop(const MatchesTable& table) {
  for (int32_t i = 0; i < kMatchesGridSize * kMatchesGridSize; ++i) {
    if (table[i] >= 0) return (i / kMatchesGridSize) & ~1;
  }
  return -1;
}

SMatchesBestNumbers LargestNumbersWithin(const MatchesTable& start, int32_t moves) {
  SMatchesBestNumbers best;
  const int32_t top = MatchesBandTop(start);
  std::vector<int32_t> used;
  for (int32_t i = 0; i < kMatchesGridSize * kMatchesGridSize; ++i) {
    if (start[i] >= 0) used.push_back(i);
  }
  if (!BandFits(top) || MatchesNumberOf(start, top) < 0) return best;
  std::vector<std::pair<int32_t, int8_t>> free;
  for (int32_t y = top; y <= top + 4; ++y) {
    for (int32_t x = 0; x <= kMatchesLast; ++x) {
      if (start[MatchesAt(x, y)] >= 0) continue;
      for (int8_t code : {kUpright, kFlat}) {
        if (BandPlace(x, y, top, code)) free.emplace_back(MatchesAt(x, y), code);
      }
    }
  }
  const auto consider = [&](const MatchesTable& board) {
    const int64_t value = MatchesNumberOf(board, top);
    if (value < best.value) return;
    if (value > best.value) {
      best.value = value;
      best.boards.clear();
    }
    if (std::find(best.boards.begin(), best.boards.end(), board) == best.boards.end()) best.boards.push_back(board);
  };
  consider(start);
  // Take `taken` matches up (in rising order, from `from` on) and lay as
  // many down on free places: every way of moving up to `moves` matches.
  MatchesTable board = start;
  std::function<void(size_t, size_t, int32_t, int32_t)> lay;
  std::function<void(size_t, int32_t, int32_t)> take = [&](size_t from, int32_t taken, int32_t most) {
    if (taken > 0) lay(0, 0, taken, most);
    if (taken == most) return;
    for (size_t i = from; i < used.size(); ++i) {
      const int8_t code = board[used[i]];
      board[used[i]] = -1;
      take(i + 1, taken + 1, most);
      board[used[i]] = code;
    }
  };
  lay = [&](size_t from, size_t laid, int32_t taken, int32_t) {
    if (static_cast<int32_t>(laid) == taken) {
      consider(board);
      return;
    }
    for (size_t i = from; i < free.size(); ++i) {
      if (board[free[i].first] >= 0) continue;
      board[free[i].first] = free[i].second;
      lay(i + 1, laid + 1, taken, 0);
      board[free[i].first] = -1;
    }
  };
  take(0, 0, std::max(0, moves));
  std::sort(best.boards.begin(), best.boards.end());
  return best;
}
