// What AntHead's window tests share: the trainer fixture with small AntHead
// pictures (antennas 8 x 14, bodies 16 x 16, one plain colour per picture so
// a pixel tells what was drawn), the game's sections written as ini text, a
// game window made from them with a fixed random source, and boards written
// into a saved section as the game saves them.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "games/anthead/anthead_game_wnd.h"
#include "tests/games/common/game_window_support.h"
#include "tools/art/ebm_writer.h"

namespace tovali::test {

inline constexpr uint32_t kAntennasL = 12001;
inline constexpr uint32_t kAntennasT = 12002;
inline constexpr uint32_t kAntennasR = 12003;
inline constexpr uint32_t kAntennasB = 12004;
inline constexpr uint32_t kShapes = 12005;
inline constexpr uint32_t kTextures = 12006;
inline constexpr uint32_t kCursor = 12007;
inline constexpr uint32_t kBarAntennas = 12010;
inline constexpr uint32_t kBarShapes = 12011;
inline constexpr uint32_t kBarTextures = 12012;
inline constexpr uint32_t kBarColour = 12013;
inline constexpr uint32_t kBarSeparator = 12014;
inline constexpr uint32_t kBarFrame = 12015;
inline constexpr uint32_t kAntBack = 12016;

// Colours of the pictures, as colour words.
inline constexpr uint32_t kBackColour = 0x00EEEEEE;
inline constexpr uint32_t kAntennaColour = 0x00101010;
inline constexpr uint32_t kSeparatorColour = 0x000000FF;
inline constexpr uint32_t kBarAntennaColour = 0x0000FF00;
inline constexpr uint32_t kBarTextureColour = 0x00FF0000;
inline constexpr uint32_t kCursorColour = 0x0000FFFF;
// The layout's colours: color1, color2, color3.
inline constexpr uint32_t kCreatureColours[3] = {0x000080FF, 0x00FF8000, 0x0080FF00};

// Whether two colour words differ by at most 2 in each channel (a masked
// blit at full coverage may round a channel down).
inline bool NearColour(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    int da = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (da < -2 || da > 2) return false;
  }
  return true;
}

// The game window sits below the trainer's bar, the field at its top left.
inline constexpr int32_t kWndTop = 96;
inline constexpr int32_t kFieldSize = 200;

inline std::string AntHeadLayoutText() {
  return R"(
[ant_head_wnd]
rect = 0 96 480 608
back_img = 12016
points_good_move_arr = 3 100 200 300
points_wrong_move_arr = 3 -10 -20 -30
time_penalty_arr = 3 -1 -2 -3
[ant_head_game_field]
rect = 0 0 200 200
pixel_size = 2
wrong_move_time = 3
wrong_move_rect = 0 0 200 200
wrong_move_color = 0 0 255 0
wrong_move_thick = 2
antennas_l = 12001
antennas_t = 12002
antennas_r = 12003
antennas_b = 12004
shapes = 12005
textures = 12006
colors_count = 4
color1 = 255 128 0 0
color2 = 0 128 255 0
color3 = 0 255 128 0
cursor_img = 12007
cursor_anim = 1 -2 2 1
easy_gen_var = 1234 2 4 3
med_gen_var = 1234 2 4 5
hard_gen_var = 1234 4 6 2
bm_easy_gen_var = 1234 1 3 2
easy_qa_gen_var = 0 0 0 0
med_qa_gen_var = 0 0 0 0
hard_qa_gen_var = 0 0 0 0
[ant_head_bottom]
rect = 0 400 480 100
items_rect = 0 20 40 40
borders_tile = 12015
borders_offset = 4 4 4 4
separator = 12014
antennas = 12010
shapes = 12011
textures = 12012
color_shape_a = 12013
color1 = 255 128 0 0
color2 = 0 128 255 0
color3 = 0 255 128 0
[ant_head_info_txt]
text_rect = 0 380 480 20
text = Find
[ant_head_field_border]
start_b_rect = 0 0 200 200
borders_count = 1
b1_color = 1 2 3 0
b1_thick = 1
)";
}

// One creature of a board: antenna kinds, shape, colour, texture and its
// centre in saved (halved) coordinates.
struct SBoardItem {
  int32_t antennas[4];
  int32_t shape, colour, texture;
  int32_t x, y;
};

class AntHeadTest : public GameWindowTest<CAntHead_GameWnd> {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    AddAntHeadPictures();
    MakeTrainer();
  }
  void AddStrip(uint32_t id, const char* tag, uint32_t w, uint32_t h, int32_t frames, uint32_t colour,
                bool keyedEdge = false) {
    std::vector<art::RgbaImage> images;
    for (int32_t k = 0; k < frames; ++k) {
      art::RgbaImage image(w, h, colour | 0xFF000000u);
      if (keyedEdge) {
        // Only a 2 x 2 spot in the middle is drawn.
        for (uint32_t y = 0; y < h; ++y) {
          for (uint32_t x = 0; x < w; ++x) {
            bool spot = x >= w / 2 - 1 && x <= w / 2 && y >= h / 2 - 1 && y <= h / 2;
            if (!spot) image.At(x, y) = art::kMagenta | 0xFF000000u;
          }
        }
      }
      images.push_back(image);
    }
    std::vector<uint8_t> bytes = frames == 1 ? art::MakeEbm(tag, images[0]) : art::MakeStrip(tag, images, art::kMagenta);
    pictures_[id] = std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void AddAntHeadPictures() {
    AddStrip(kAntennasL, "32_", 14, 8, 3, kAntennaColour);
    AddStrip(kAntennasT, "32_", 8, 14, 3, kAntennaColour);
    AddStrip(kAntennasR, "32_", 14, 8, 3, kAntennaColour);
    AddStrip(kAntennasB, "32_", 8, 14, 3, kAntennaColour);
    // Full coverage: the body is a 16 x 16 square of its colour.
    AddStrip(kShapes, "8GA", 16, 16, 3, art::Rgba(255, 255, 255));
    // Texture: a dark 2 x 2 spot in the middle, the rest keyed.
    AddStrip(kTextures, "32_", 16, 16, 2, 0x00000000, true);
    AddStrip(kCursor, "32_", 20, 20, 3, kCursorColour);
    AddStrip(kBarAntennas, "32_", 20, 20, 3, kBarAntennaColour);
    AddStrip(kBarShapes, "32_", 20, 20, 3, 0x00808080);
    AddStrip(kBarTextures, "32_", 20, 20, 2, kBarTextureColour);
    AddStrip(kBarColour, "8GA", 20, 20, 1, art::Rgba(255, 255, 255));
    AddStrip(kBarSeparator, "32_", 2, 30, 1, kSeparatorColour);
    AddSlicedPicture(kBarFrame, 4, 4, 48);
    AddStrip(kAntBack, "32_", 480, 608, 1, kBackColour);
    OpenPictures();
  }

  // The game window from the layout (with one text replaced), focused.
  int32_t MakeGame(const std::string& from = "", const std::string& to = "") {
    std::string text = AntHeadLayoutText();
    if (!from.empty()) {
      size_t at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    game_.reset();
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
    GamesLayout(text);
    seed_ = 7;
    return CreateGame(IDW_ANT_HEAD_GAME_WND, [this] {
      seed_ = seed_ * 1103515245u + 12345u;
      return static_cast<int32_t>((seed_ >> 16) & 0x7FFF);
    });
  }
  // Starts the run at a difficulty.
  void Start(int32_t difficulty, uint32_t flags = MGF_FREE_PLAY) {
    info_ = SMiniGameInfo{};
    info_.Difficulty = difficulty;
    info_.MGFlags = flags;
    ASSERT_EQ(game_->SetGameInfo(&info_), 0);
  }
  CAntHead_GameField& Field() { return *game_->Field(); }
  CAntHead_FieldModel& Board() { return game_->Model().Field(); }

  // Writes a board into a saved section, as the game saves one: a right
  // pick for every board made before it, of the level's `boards` (the easy
  // record's 3).
  static void PutBoard(SIniSectionInfo* section, const std::vector<SBoardItem>& items, uint32_t filter, bool grid,
                       int32_t fieldsLeft, int32_t difficulty = 0, uint32_t timer = 0, int32_t boards = 3) {
    section->SetUInt("m_dwTimer", timer);
    section->SetInt("m_nLevelNum", 1);
    section->SetInt("m_nDifficulty", difficulty);
    section->SetInt("m_nMovesRight", boards - 1 - fieldsLeft);
    section->SetInt("m_nMovesWrong", 0);
    section->SetInt("m_nFieldsLeft", fieldsLeft);
    section->SetUInt("m_dwFeaturesFilter", filter);
    section->SetBool("m_bUseMashKeySelectMode", grid ? 1 : 0);
    section->SetInt("ItemsCount", static_cast<int32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
      const SBoardItem& b = items[i];
      SAntHeadItem item;
      std::memcpy(item.antennas, b.antennas, sizeof item.antennas);
      item.shape = b.shape;
      item.colour = b.colour;
      item.texture = b.texture;
      int32_t values[8] = {b.antennas[0], b.antennas[1], b.antennas[2], b.antennas[3], b.shape, b.colour, b.texture,
                           static_cast<int32_t>(AntHeadFeatureWord(item))};
      const std::string key = "item" + std::to_string(i + 1);
      section->SetInt8(key.c_str(), values);
      section->SetPoint((key + "_xy").c_str(), {b.x, b.y});
    }
  }
  // Plays this board on the running game.
  void LoadBoard(const std::vector<SBoardItem>& items, uint32_t filter, bool grid, int32_t fieldsLeft = 2) {
    SIniSectionInfo* section = AddProfileSection("board");
    section->Clear();
    PutBoard(section, items, filter, grid, fieldsLeft);
    ASSERT_EQ(game_->LoadGameState(section), 1);
  }

  uint32_t seed_ = 7;
};

// The filter "shape 0 and colour 0" and a board for it: the target first.
inline constexpr uint32_t kShape0Colour0 = (1u << 8) | (1u << 4);

}  // namespace tovali::test
