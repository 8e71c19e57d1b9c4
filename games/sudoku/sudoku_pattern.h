// Which cells of a generated Sudoku are holes. Five source boxes are drawn
// freely (box 4 is the centre); four of them repeat in a partner box, as they
// are or turned a half turn, so the holes stay symmetric at the level of the
// 3 x 3 boxes. A plain value: the generator copies it onto its snapshot stack.
#pragma once

#include <cstdint>

class ISudokuRandom;

struct SSudokuBox {
  int32_t cells[3][3] = {};  // 1 hole, 0 given

  // Clockwise: the new cell (c, 2 - r) takes the old cell (r, c).
  void RotateQuarter();
  void RotateHalf() {
    RotateQuarter();
    RotateQuarter();
  }
  // One of the cells that are 0 becomes 1; nothing when none is left.
  void MarkRandomCell(ISudokuRandom& random);
};

class CSudokuPattern {
 public:
  // The type from a draw of Random() % 1200: 0..400 -> 1, 401..800 -> 2,
  // 801..1199 -> 3.
  static int32_t SymmetryFromDraw(int32_t draw);

  // Reseeds the second stream, then draws the type and the four half turns.
  void ChooseSymmetry(ISudokuRandom& random);
  // Sets the type and half turns directly (tests, and replays of a pattern).
  void SetSymmetry(int32_t type, const int32_t halfTurns[4]);
  // Source boxes without holes, composed.
  void ClearBoxes();
  void Compose();
  // One given of one source box becomes a hole, then composes (also when the
  // chosen box had no given left).
  void AddHole(ISudokuRandom& random);
  int32_t IsAllHoles() const;
  // 1 hole, 0 given, -1 outside the grid.
  int32_t IsHole(int32_t row, int32_t column) const;

  int32_t GetSymmetry() const { return m_nSymmetry; }
  SSudokuBox& GetBox(int32_t index) { return m_Boxes[index]; }

 private:
  int32_t m_Cells[9][9] = {};
  SSudokuBox m_Boxes[5];
  int32_t m_nSymmetry = -1;
  int32_t m_nHalfTurn[4] = {-1, -1, -1, -1};
};
