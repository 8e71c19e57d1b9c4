// MS boards for the tests, drawn as rows of text: '*' bomb, 'F' flagged safe
// cell, 'B' flagged bomb, '.' safe. Counts are computed as after the first
// tap, so a test starts from a board the player could be looking at.
#pragma once

#include <initializer_list>
#include <string>

#include "games/ms/ms_field.h"

namespace tovali::test {

inline void LayBoard(CMSField& field, std::initializer_list<const char*> rows) {
  const int32_t height = static_cast<int32_t>(rows.size());
  const int32_t width = static_cast<int32_t>(std::string(*rows.begin()).size());
  field.SetSize(height, width);
  auto each = [&](auto visit) {
    int32_t row = 0;
    for (const char* text : rows) {
      for (int32_t column = 0; column < width; ++column) visit(row, column, text[column]);
      ++row;
    }
  };
  int32_t bombs = 0;
  each([&](int32_t row, int32_t column, char cell) {
    if (cell == '*' || cell == 'B') {
      field.SetBomb(row, column);
      ++bombs;
    }
  });
  field.ComputeCounts();
  each([&](int32_t row, int32_t column, char cell) {
    if (cell == 'F' || cell == 'B') field.SetFlag(row, column);
  });
  field.m_nBombsCount = bombs;
}

}  // namespace tovali::test
