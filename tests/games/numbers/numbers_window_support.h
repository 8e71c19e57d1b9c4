// What Numbers' window tests share: the framework's fixture (trainer, games
// layout, profile store) with Numbers' sections written as ini text, a cell
// strip whose frames each have their own colour (so a pixel tells which
// picture a cell shows), score tiles told apart by colour, and the game
// window made under the test root with a seeded board.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "games/numbers/numbers_game_wnd.h"
#include "tests/games/common/game_window_support.h"
#include "tests/games/test_random.h"
#include "tools/art/ebm_writer.h"

namespace tovali::test {

inline constexpr uint32_t kNumbersCells = 12001;
inline constexpr uint32_t kNumbersGain = 12002;
inline constexpr uint32_t kNumbersLoss = 12003;
inline constexpr uint32_t kNumbersButton = 12004;
inline constexpr uint32_t kNumbersBack = 12005;
inline constexpr int32_t kCell = 30;
// The game window sits below the trainer's 96-pixel bar; the field is 10
// pixels in and 20 down in it, 9 cells of 30.
inline constexpr int32_t kFieldLeft = 10;
inline constexpr int32_t kFieldTop = 96 + 20;

// The colour word of frame k of the cell strip.
inline uint32_t NumbersFrameColor(int32_t k) { return static_cast<uint32_t>(10 + 20 * k) | (200u << 8) | (60u << 16); }
inline constexpr uint32_t kGainColor = 0x00FF0000;
inline constexpr uint32_t kLossColor = 0x000080FF;

inline std::string NumbersLayoutText(const std::string& fieldKeys = "") {
  return HelpAndResultsText("numbers") + R"([numbers_trainer_back_img]
image_rect = 0 0 480 704
image = 12005
[numbers_wnd]
rect = 0 96 480 704
back_img = 12005
[numbers_game_field]
rect = 10 20 270 270
field_number_size = 30 30
numbers_big = 12001
border_offset = 2 2 2 2
border_color = 0 0 255 0
border_thick = 2
border_transparent = 255
border1_color = 255 255 255 0
border1_thick = 1
border1_transparent = 255
number_disappear_speed = 5
inc_scores_tile = 12002
dec_scores_tile = 12003
scores_show_param = 100 250 0 50
scores_text_param = 10 0 2 0
wrong_move_time = 3
wrong_move_rect = 0 0 270 270
wrong_move_color = 255 0 0 0
wrong_move_thick = 2
points_good_move_arr = 2 10 20
points_wrong_move_arr = 3 -5 -6 -7
time_penalty_arr = 3 -1 -2 -3
)" + fieldKeys + R"(
[numbers_bottom]
rect = 0 500 480 104
[numbers_bottom_task_txt]
text_rect = 10 10 300 40
text = ^Sums %d, %d, %d
[numbers_bottom_accept_move_btn]
rect = 340 10 60 60
rel_ID = 12004 0 0 0
pres_ID = 12004 0 0 0
)";
}

class NumbersWindowTest : public GameWindowTest<CNumbers_GameWnd> {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    std::vector<art::RgbaImage> frames;
    for (int32_t k = 0; k < 12; ++k) frames.emplace_back(kCell, kCell, art::Rgba(10 + 20 * k, 200, 60));
    std::vector<uint8_t> strip = art::MakeStrip("32_", frames, art::kMagenta);
    pictures_[kNumbersCells] = std::string(strip.begin(), strip.end());
    AddTile(kNumbersGain, art::Rgba(0, 0, 255));
    AddTile(kNumbersLoss, art::Rgba(255, 128, 0));
    AddPicture(kNumbersButton, 60, 60);
    AddPicture(kNumbersBack, 480, 704);
    OpenPictures();
  }
  void AddTile(uint32_t id, uint32_t colour) {
    art::RgbaImage image(30, 24, colour);
    art::SliceGuides guides;
    guides.red = 0;
    guides.green = 10;
    guides.blue = 20;
    std::vector<uint8_t> bytes = art::MakeEbm("32_", art::AddGuides(image, true, guides));
    pictures_[id] = std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // The trainer, Numbers' layout and the game window, started at the
  // difficulty with a seeded board.
  void MakeGame(int32_t difficulty = 0, const std::string& fieldKeys = "") {
    MakeTrainer();
    GamesLayout(NumbersLayoutText(fieldKeys));
    ASSERT_EQ(CreateGame(IDW_NUMBERS_GAME_WND, random_.Source()), 0);
    info_.Difficulty = difficulty;
    ASSERT_EQ(game_->SetGameInfo(&info_), 0);
  }
  CNumbers_GameField& Field() { return *game_->Field(); }
  CNumbers_Board& Board() { return Field().Board(); }
  CNumbers_GameMenuBottom& Bar() { return *game_->Bar(); }
  // Lays a board drawn as 9 rows ('#' outside, '-' free, digits).
  void LayBoard(std::initializer_list<const char*> rows) {
    int32_t row = 0;
    for (const char* line : rows) {
      for (int32_t column = 0; column < kNumbersSide; ++column) {
        const char c = line[column];
        SNumbersCell& cell = Board().Cell(column, row);
        cell.Reset();
        cell.value = c == '-' ? kNumbersFree : (c == '#' ? kNumbersOutside : c - '0');
      }
      ++row;
    }
  }
  efcPoint CellCentre(int32_t column, int32_t row) const {
    return efcPoint{kFieldLeft + column * kCell + kCell / 2, kFieldTop + row * kCell + kCell / 2};
  }

  TestRandom random_{5};
};

}  // namespace tovali::test
