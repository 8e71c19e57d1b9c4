// What MS's window tests share: the framework's fixture (trainer, games
// layout, profile store) with MS's sections written as ini text, cell strips
// whose frames each have their own colour (so a pixel tells which picture a
// cell shows), and the game window made under the test root.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "games/ms/ms_game_bar.h"
#include "games/ms/ms_game_field.h"
#include "games/ms/ms_game_wnd.h"
#include "tests/games/common/game_window_support.h"
#include "tests/games/ms/board_text.h"

namespace tovali::test {

inline constexpr uint32_t kMSCells = 12001;
inline constexpr uint32_t kMSCellsBig = 12002;
inline constexpr uint32_t kMSCursor = 12003;
inline constexpr uint32_t kMSMines = 12004;
inline constexpr uint32_t kMSButton = 12005;
inline constexpr uint32_t kMSBack = 12006;

// The colour word of frame k of the test cell strips.
inline uint32_t MSFrameColor(int32_t k) {
  return static_cast<uint32_t>(10 + 15 * k) | (200u << 8) | (60u << 16);
}

// A theme section "ms_theme_<n>" over the test strips: every key a theme
// needs, with some changed, added, or left out (an empty value).
inline std::string MSThemeSection(int32_t n,
                                  const std::map<std::string, std::string>& changed = {}) {
  std::map<std::string, std::string> keys = {
      {"main_sprite", "12001"},       {"big_sprite", "12002"},      {"selection_sprite", "12003"},
      {"m_nClosedSquareOffset", "0"}, {"m_nOpenSquareOffset", "1"}, {"m_nFlagOffset", "2"},
      {"m_nNumOffset", "3"},          {"m_nOpenBombOffset", "11"},  {"m_nBlownBombOffset", "12"}};
  for (const auto& [key, value] : changed) keys[key] = value;
  std::string text = "[ms_theme_" + std::to_string(n) + "]\n";
  for (const auto& [key, value] : keys) {
    if (!value.empty()) text += key + " = " + value + "\n";
  }
  return text;
}

// The game window sits below the trainer's 96-pixel bar, so a pen at
// (x, y + 96) on the screen is (x, y) in the game window; the field is the
// game window's top 616 pixels, the bar the 88 below. In the normal view an
// easy board (7 x 7 cells of 30) starts at (135, 203) in the field.
inline std::string MSLayoutText(const std::string& windowKeys = "",
                                const std::string& themeKeys = "") {
  return HelpAndResultsText("ms") + R"([ms_trainer_back_img]
image_rect = 0 0 480 704
image = 12006
[ms_game_wnd]
rect = 0 96 480 704
back_img_rect = 0 0 480 704
back_img = 12006
)" + windowKeys +
         R"(
[ms_game_filed]
rect = 0 0 480 616
)" + MSThemeSection(1, {{"m_nSelectionSpeed", "2"}, {"maxZoomBorderSpace", "24"}}) +
         themeKeys + R"(
[ms_field_border]
fill_rect = -4 -4 8 8
fill_color = 255 255 255 0
border_offset = -6 -6 12 12
borders_count = 2
b1_color = 255 0 0 0
b1_thick = 2
b2_color = 0 0 255 0
[ms_field_zoom_border]
tile_rect = 40 40 400 400
zoom_border_color = 0 0 255 0
[ms_gmb_bottom]
rect = 0 616 480 88
[ms_gmb_flag_checkbox]
rect = 10 10 60 60
rel_ID = 12005 0 0 0
pres_ID = 12005 0 0 0
[ms_gmb_field_checkbox]
rect = 10 10 60 60
rel_ID = 12005 0 0 0
pres_ID = 12005 0 0 0
[ms_gmb_field_zoom_btn]
rect = 100 10 60 60
rel_ID = 12005 0 0 0
pres_ID = 12005 0 0 0
[ms_gmb_field_unzoom_btn]
rect = 100 10 60 60
rel_ID = 12005 0 0 0
pres_ID = 12005 0 0 0
[ms_gmb_mines_img]
image = 12004
image_rect = 200 20 36 36
[ms_gmb_mines_txt]
text_rect = 240 20 80 30
text = ^Mines %d
[mss_gmb_time_txt]
text_rect = 340 20 130 30
text = ^00:00:00
)";
}

class MSWindowTest : public GameWindowTest<CMSGameWnd> {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    AddMSStrip(kMSCells, 30, 13);
    AddMSStrip(kMSCellsBig, 48, 13);
    AddPicture(kMSCursor, 30, 30, 2, true);
    AddPicture(kMSMines, 36, 36);
    AddPicture(kMSButton, 60, 60);
    AddPicture(kMSBack, 480, 704);
    OpenPictures();
  }
  void AddMSStrip(uint32_t id, int32_t side, int32_t frames) {
    std::vector<art::RgbaImage> images;
    for (int32_t k = 0; k < frames; ++k) {
      images.emplace_back(side, side, art::Rgba(10 + 15 * k, 200, 60));
    }
    std::vector<uint8_t> bytes = art::MakeStrip("32_", images, art::kMagenta);
    pictures_[id] = std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // The trainer, MS's layout and the game window, started at the difficulty.
  void MakeGame(int32_t difficulty = 0, const std::string& windowKeys = "",
                const std::string& themeKeys = "") {
    MakeTrainer();
    GamesLayout(MSLayoutText(windowKeys, themeKeys));
    ASSERT_EQ(CreateGame(IDW_MS_GAME), 0);
    info_.Difficulty = difficulty;
    ASSERT_EQ(game_->SetGameInfo(&info_), 0);
  }
  // Back to no game, for the next row of a table.
  void ResetGame() {
    GameWindowTest::ResetGame();
    ResetGameTuning();
  }
  // Replaces the board with one drawn as text, its bombs already placed.
  void Board(std::initializer_list<const char*> rows) {
    LayBoard(game_->Play().Field(), rows);
    game_->Play().bFirstClick = 0;
  }
  CMSPlay& Play() { return game_->Play(); }
  CMSGameField& Field() { return *game_->Field(); }
  CMSGameMenuBottom& Bar() { return *game_->Bar(); }
  // Screen position of the middle of a cell of the normal view.
  efcPoint CellCenter(int32_t row, int32_t column) {
    const CMSField& field = Play().Field();
    const int32_t left = (480 - field.Width() * 30) / 2;
    const int32_t top = (616 - field.Height() * 30) / 2;
    return efcPoint{left + column * 30 + 15, 96 + top + row * 30 + 15};
  }
  void TapCell(int32_t row, int32_t column) {
    const efcPoint at = CellCenter(row, column);
    Tap(at.x, at.y);
  }
};

}  // namespace tovali::test
