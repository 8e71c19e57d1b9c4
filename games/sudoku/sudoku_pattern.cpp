// Given-cell patterns of the generator.
#include "games/sudoku/sudoku_pattern.h"

#include "games/sudoku/sudoku_random.h"

namespace {

// A box's place on the board, both coordinates counted from 1; CopyBox turns place {r, c} into the
// top-left cell (3 * (r - 1), 3 * (c - 1)).
struct SPlace {
  int32_t row;  // box row 1..3
  int32_t column;
};

// Per symmetry type: the places of source boxes 0..3 and their partners.
constexpr SPlace kPlaces[3][4][2] = {
    {{{1, 1}, {1, 3}}, {{1, 2}, {3, 2}}, {{3, 1}, {3, 3}}, {{2, 1}, {2, 3}}},
    {{{1, 1}, {3, 3}}, {{1, 2}, {3, 2}}, {{1, 3}, {3, 1}}, {{2, 1}, {2, 3}}},
    {{{1, 1}, {3, 1}}, {{1, 2}, {3, 2}}, {{1, 3}, {3, 3}}, {{2, 1}, {2, 3}}},
};

// Writes the box's nine cells over the board at its place, e.g. place {2, 3} fills rows 3..5 and
// columns 6..8.
void CopyBox(int32_t (&cells)[9][9], const SSudokuBox& box, SPlace place) {
  for (int32_t r = 0; r < 3; ++r) {
    for (int32_t c = 0; c < 3; ++c) cells[3 * (place.row - 1) + r][3 * (place.column - 1) + c] = box.cells[r][c];
  }
}

}  // namespace

void SSudokuBox::RotateQuarter() {
  // The turn is built in a separate box and copied back whole, because writing in place would
  // overwrite cells not yet read.
  SSudokuBox turned;
  for (int32_t r = 0; r < 3; ++r) {
    for (int32_t c = 0; c < 3; ++c) turned.cells[c][2 - r] = cells[r][c];
  }
  *this = turned;
}

// Collects the row-major indices 0..8 of the given cells and draws one of them uniformly; a single
// free cell skips the draw, so it takes no number from the generator.
void SSudokuBox::MarkRandomCell(ISudokuRandom& random) {
  int32_t free[9];
  int32_t count = 0;
  for (int32_t i = 0; i < 9; ++i) {
    if (cells[i / 3][i % 3] == 0) free[count++] = i;
  }
  if (count == 0) return;
  int32_t chosen = count == 1 ? free[0] : free[random.Random() % count];
  cells[chosen / 3][chosen % 3] = 1;
}

// The three ranges are not equal in size: type 1 takes 401 of the 1200 draws, type 2 takes 400 and
// type 3 takes 399.
int32_t CSudokuPattern::SymmetryFromDraw(int32_t draw) {
  if (draw <= 400) return 1;
  if (draw <= 800) return 2;
  return 3;
}

// The type comes from the program's generator, and the four half turns from the second stream once
// it has been reseeded. Each half-turn value is 0..99, and Compose turns a source box when the
// value is 50 or more.
void CSudokuPattern::ChooseSymmetry(ISudokuRandom& random) {
  random.SeedRand();
  m_nSymmetry = SymmetryFromDraw(random.Random() % 1200);
  for (int32_t& halfTurn : m_nHalfTurn) halfTurn = random.Rand() % 100;
}

void CSudokuPattern::SetSymmetry(int32_t type, const int32_t halfTurns[4]) {
  m_nSymmetry = type;
  for (int32_t k = 0; k < 4; ++k) m_nHalfTurn[k] = halfTurns[k];
}

void CSudokuPattern::ClearBoxes() {
  // Composing right away keeps m_Cells in step with the emptied boxes, which IsAllHoles reads.
  for (SSudokuBox& box : m_Boxes) box = SSudokuBox{};
  Compose();
}

void CSudokuPattern::Compose() {
  // While the type is outside 1..3, as before ChooseSymmetry or SetSymmetry, m_Cells keeps
  // whatever it held.
  if (m_nSymmetry < 1 || m_nSymmetry > 3) return;
  const auto& places = kPlaces[m_nSymmetry - 1];
  for (int32_t k = 0; k < 4; ++k) {
    CopyBox(m_Cells, m_Boxes[k], places[k][0]);
    // The stored box stays turned, so the two places swap layouts on every
    // composition; the partner always shows the place's layout turned.
    if (m_nHalfTurn[k] >= 50) m_Boxes[k].RotateHalf();
    CopyBox(m_Cells, m_Boxes[k], places[k][1]);
  }
  // The centre box has no partner and is never turned.
  CopyBox(m_Cells, m_Boxes[4], SPlace{2, 2});
}

void CSudokuPattern::AddHole(ISudokuRandom& random) {
  // Random() % 5000 gives 0..4999, and dividing by 1000 gives a source box 0..4; for example a
  // draw of 13712 gives 3712 and so box 3.
  int32_t box = (random.Random() % 5000) / 1000;
  m_Boxes[box].MarkRandomCell(random);
  Compose();
}

// Reads the composed board, not the source boxes, so it is only current after a Compose.
int32_t CSudokuPattern::IsAllHoles() const {
  for (const auto& row : m_Cells) {
    for (int32_t cell : row) {
      if (cell != 1) return 0;
    }
  }
  return 1;
}

int32_t CSudokuPattern::IsHole(int32_t row, int32_t column) const {
  if (row < 0 || row > 8 || column < 0 || column > 8) return -1;
  return m_Cells[row][column];
}
