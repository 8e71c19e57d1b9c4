// The Sudoku windows on the shared headless fixture: pictures of their own
// colour per sheet, the game's layout written as sections (a test leaves
// one out or replaces it), and a hard game (kind 2) whose bank holds one
// known puzzle, so every test knows the board and its solution.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "games/sudoku/sudoku_board_wnd.h"
#include "games/sudoku/sudoku_bottom.h"
#include "games/sudoku/sudoku_game_wnd.h"
#include "tests/games/common/game_window_support.h"
#include "tests/games/sudoku/sudoku_test_support.h"
#include "games/sudoku/sudoku_tuning.h"

namespace tovali::test {

inline constexpr uint32_t kSudCell1 = 14001;
inline constexpr uint32_t kSudCell2 = 14002;
inline constexpr uint32_t kSudChosen = 14003;
inline constexpr uint32_t kSudCursor = 14004;
inline constexpr uint32_t kSudGiven = 14005;
inline constexpr uint32_t kSudEntered = 14006;
inline constexpr uint32_t kSudWrong = 14007;
inline constexpr uint32_t kSudPencil = 14008;
inline constexpr uint32_t kSudBack = 14009;
inline constexpr uint32_t kSudButton = 14010;
inline constexpr uint32_t kSudButtonOn = 14011;
inline constexpr uint32_t kSudEightFrames = 14012;

// The colours the sheets draw with (frame k adds k to the red).
inline constexpr uint32_t kGivenRed = 10;
inline constexpr uint32_t kEnteredRed = 100;
inline constexpr uint32_t kWrongRed = 200;

using Sections = std::map<std::string, std::string>;

// The game's sections; `changes` replaces a section's keys, and an empty
// text leaves the section out.
inline std::string SudokuLayout(const Sections& changes = {}) {
  Sections sections = {
      {"sudoku_help", "item_count = 0\n"},
      {"sudoku_show_results", "items_count = 0\n"},
      {"sudoku_game_wnd", "rect = 0 96 480 704\nback_img_rect = 0 0 480 704\n"},
      {"sudoku_theme_1",
       "emptyCell1 = 14001\nemptyCell2 = 14002\nchoosenCell = 14003\nnumSelection = 14004\n"
       "numSelectionAnimSpeed = 2\npredefinedNumbers = 14005\ncorrectNumbers = 14006\n"
       "incorrectNumbers = 14007\npencilmarks = 14008\ncellSize = 48 48\nbarFirstCellCoord = 0 0\nbackImg = 14009\n"},
      {"sudoku_game_field", "rect = 24 16 432 432\ndraw_clip_rect = 0 0 432 432\n"},
      {"sudoku_wait_picture", "fill_color = 1 2 3 0\nfill_rect = 0 0 480 704\n"},
      {"sud_msgbox",
       "sud_msg_box_pmcost_head = Cost\nsud_msg_box_pmcost_text = ^It costs %d points\nsud_msg_type = no_such_box\n"},
      {"sudoku_gmb_bottom", "rect = 0 464 480 240\n"},
      {"sudoku_gmb_pencil_checkbox", "rect = 26 96 120 56\nrel_ID = 14010 0 0 0\npres_ID = 14011 0 0 0\n"},
      {"sudoku_gmb_eraser_btn", "rect = 158 96 100 56\nrel_ID = 14010 0 0 0\npres_ID = 14011 0 0 0\n"},
      {"sudoku_gmb_onetimepm_btn", "rect = 270 96 100 56\nrel_ID = 14010 0 0 0\npres_ID = 14011 0 0 0\n"},
      {"sudoku_gmb_timer_btn", "text_rect = 370 108 94 32\ntext = ^%d:%02d\n"},
      {"2_global", "puzzles_count = 1\n"},
      {"2_puzzle1", std::string("difficulty = 2\npattern_value = ") + sudoku_test::kPuzzle + "\n"},
      {"3_global", "puzzles_count = 1\n"},
      {"3_puzzle1", std::string("difficulty = 3\npattern_value = ") + sudoku_test::kPuzzle + "\n"},
  };
  for (int32_t digit = 1; digit <= 9; ++digit) {
    sections["sudoku_iphone_btn" + std::to_string(digit)] =
        "rect = " + std::to_string(26 + 48 * (digit - 1)) + " 10 44 56\nrel_ID = 14010 0 0 0\npres_ID = 14011 0 0 0\n";
  }
  for (const auto& [name, keys] : changes) sections[name] = keys;
  std::string text;
  for (const auto& [name, keys] : sections) {
    if (!keys.empty()) text += "[" + name + "]\n" + keys;
  }
  return text;
}

class SudokuWindowTest : public GameWindowTest<CSudokuGameWnd> {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    AddSheet(kSudCell1, 1, 240, 240, 240);
    AddSheet(kSudCell2, 1, 210, 230, 230);
    AddSheet(kSudChosen, 1, 250, 230, 180);
    AddSheet(kSudCursor, 4, 230, 160, 0, true);
    AddSheet(kSudGiven, 9, kGivenRed, 0, 0);
    AddSheet(kSudEntered, 9, kEnteredRed, 0, 0);
    AddSheet(kSudWrong, 9, kWrongRed, 0, 0);
    AddSheet(kSudPencil, 9, 50, 50, 50, true);
    AddSheet(kSudEightFrames, 8, 50, 50, 50);
    // Small: encoding a whole-window picture would cost each test more than the test.
    AddPicture(kSudBack, 48, 48);
    AddPicture(kSudButton, 44, 56);
    AddPicture(kSudButtonOn, 44, 56);
    OpenPictures();
  }
  // A sheet of 48 x 48 frames in one colour each (red + frame); a hole
  // sheet keeps only a 4 x 4 dot in its corner, the rest see-through.
  void AddSheet(uint32_t id, int32_t frames, uint32_t red, uint32_t green, uint32_t blue, bool hole = false) {
    std::vector<art::RgbaImage> images;
    for (int32_t k = 0; k < frames; ++k) {
      art::RgbaImage image(48, 48, art::Rgba(red + k, green, blue));
      if (hole) {
        for (uint32_t y = 0; y < 48; ++y)
          for (uint32_t x = 0; x < 48; ++x)
            if (x >= 4 || y >= 4) image.At(x, y) = art::kMagenta | 0xFF000000u;
      }
      images.push_back(image);
    }
    std::vector<uint8_t> bytes =
        frames == 1 ? art::MakeEbm("32_", images[0]) : art::MakeStrip("32_", images, art::kMagenta);
    pictures_[id] = std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // The trainer, the layout and a game window handed a run of the kind; the
  // level is not set up yet (see Play).
  void MakeGame(int32_t kind = 2, const Sections& changes = {}) {
    MakeTrainer();
    GamesLayout(SudokuLayout(changes));
    ASSERT_EQ(CreateGame(IDW_SUDOKU_GAME), 0);
    info_ = SMiniGameInfo{};
    info_.Difficulty = kind;
    ASSERT_EQ(game_->SetGameInfo(&info_), 0);
  }
  // The waiting picture drawn, then the tick that sets the level up (a
  // generated puzzle takes a slice of its steps a tick).
  void MakePlayingGame(int32_t kind = 2, const Sections& changes = {}) {
    ASSERT_NO_FATAL_FAILURE(MakeGame(kind, changes));
    Frame();
    Tick();
    TickWhileMaking();
    ASSERT_EQ(game_->m_nWaitState, CSudokuGameWnd::kWaitDone);
  }
  // Ticks while the level's puzzle is made, no more than the generator's
  // attempts take; how many.
  int32_t TickWhileMaking() {
    int32_t ticks = 0;
    while (game_->m_nWaitState == CSudokuGameWnd::kWaitMaking && ticks < 1000) {
      Tick();
      ++ticks;
    }
    return ticks;
  }
  CSudokuGameField& Board() { return *game_->Board(); }
  CSudokuGameMenuBottom& Bar() { return *game_->Bottom(); }
  CSudokuPuzzle& Puzzle() { return Board().Puzzle(); }
  CSudokuTheme& Theme() { return Board().Theme(); }
  // Screen position of a cell's middle (the board at (24, 16) of a game
  // window at (0, 96)).
  static efcPoint CellCenter(int32_t row, int32_t column) {
    return efcPoint{24 + column * 48 + 24, 96 + 16 + row * 48 + 24};
  }
  static efcPoint Cell(int32_t row, int32_t column) { return efcPoint{column, row}; }
  static int32_t SolutionAt(int32_t row, int32_t column) { return sudoku_test::kSolution[row * 9 + column] - '0'; }
  static bool IsGiven(int32_t row, int32_t column) { return sudoku_test::kPuzzle[row * 9 + column] != '0'; }
  // Every open cell but the last gets its solution; the last one is returned.
  efcPoint FillAllButOne() {
    efcPoint last{-1, -1};
    SSudokuMoveRules rules{0, 1};
    for (int32_t i = 0; i < 81; ++i) {
      if (IsGiven(i / 9, i % 9)) continue;
      if (last.x >= 0) Puzzle().EnterValue(last, SolutionAt(last.y, last.x), rules);
      last = Cell(i / 9, i % 9);
    }
    Puzzle().m_bMoved = 0;
    Puzzle().m_bChanged = 0;
    return last;
  }
};

}  // namespace tovali::test
