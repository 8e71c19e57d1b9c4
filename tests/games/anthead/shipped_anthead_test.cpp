// AntHead's shipped layout, read from the archives the build made: the field
// and its pictures make a playable board, every level record (training and
// assessment, each difficulty) gives a board that meets its quotas within
// the generator's 500 attempts with every creature placed freely, and the
// game window built from the shipped sections draws its creatures and bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/application.h"
#include "games/anthead/anthead_game_wnd.h"
#include "resources/res_file.h"
#include "gui/sprite.h"
#include "resources/app_context.h"
#include "tests/games/anthead/anthead_test_support.h"
#include "tests/games/game_fixtures.h"
#include "tests/gui/fixture/gui_fixture.h"

namespace tovali::test {
namespace {

class ShippedAntHeadTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    std::string error;
    games_ = BuiltGamesLayout(&error);
    // The layout comes from the build's own output. A null result fails with the parser's error
    // text.
    ASSERT_NE(games_, nullptr) << error;
#ifdef TOVALI_TEST_RES_DIR
    // TOVALI_TEST_RES_DIR, when defined, points to the build's archive directory. Otherwise the
    // path is relative to the working directory.
    const std::string path = std::string(TOVALI_TEST_RES_DIR) + "Games_R_480x800.erc";
#else
    const std::string path = "res/Games_R_480x800.erc";
#endif
    // The path is widened byte by byte, which keeps its characters only when it is ASCII.
    ASSERT_GE(GetAppContext().m_Resource.AddArchive(std::wstring(path.begin(), path.end()).c_str(), 0), 0);
    path_ = path;
  }
  void TearDown() override {
    GetGamesIni().FreeAll();
    GuiFixture::TearDown();
  }
  // The games layout set as the program loads it.
  void LoadGamesLayout() {
    CeResFile archive;
    ASSERT_EQ(archive.Open(std::wstring(path_.begin(), path_.end()).c_str(), 0), 1);
    uint32_t first = 0, last = 0;
    ASSERT_EQ(archive.GetIdRange(&first, &last), 1);
    CeIniParser manifest;
    void* buffer = nullptr;
    uint32_t size = 0;
    // The archive's first id holds a manifest. Each "ino" key in its main section names the
    // decimal id of a layout file, and those files are added to the games layout in manifest
    // order.
    ASSERT_TRUE(archive.LoadById(first, &buffer, &size));
    ASSERT_GE(manifest.AddFileFromMemory(static_cast<uint8_t*>(buffer), static_cast<int32_t>(size), L"mem", -1), 0);
    const SIniSectionInfo* main = manifest.FindSection("main");
    ASSERT_NE(main, nullptr);
    const char* key = nullptr;
    const char* value = nullptr;
    // EnumKeys returns the offset of the next key, and 0 ends the walk.
    for (int offset = main->EnumKeys(&key, &value, 0); offset > 0; offset = main->EnumKeys(&key, &value, offset)) {
      if (std::string(key) != "ino") continue;
      void* layout = nullptr;
      uint32_t layoutSize = 0;
      ASSERT_TRUE(archive.LoadById(static_cast<uint32_t>(std::strtoul(value, nullptr, 10)), &layout, &layoutSize));
      ASSERT_GE(GetGamesIni().AddFileFromMemory(static_cast<uint8_t*>(layout), static_cast<int32_t>(layoutSize),
                                                L"mem", 3),
                0);
    }
  }
  std::string path_;
  int32_t Frames(const SIniSectionInfo* section, const char* key) {
    CeGLSprite sprite;
    // A missing sprite fails the check with its key and gives that sprite's frame count.
    EXPECT_EQ(section->LoadSprite(&sprite, key, 0), 1) << key;
    return sprite.GetFrameCount();
  }
  std::unique_ptr<CeIniParser> games_;
};

TEST_F(ShippedAntHeadTest, EveryLevelRecordMakesItsBoardsWithinTheAttempts) {
  const SIniSectionInfo* field = games_->FindSection("ant_head_game_field");
  ASSERT_NE(field, nullptr);
  const char* problem = nullptr;
  // ValidateLevelRecords answers 0 when every record is well formed; otherwise it names the
  // problem.
  ASSERT_EQ(CAntHead_FieldModel::ValidateLevelRecords(field, &problem), 0) << problem;

  int32_t antennas = 16;
  for (const char* key : {"antennas_l", "antennas_t", "antennas_r", "antennas_b"}) {
    // The usable antenna count is the smallest frame count among the four sides, capped at 16.
    antennas = std::min(antennas, Frames(field, key));
  }
  // One fewer colour than colors_count is offered to the generator.
  const SAntHeadCounts counts{antennas, Frames(field, "shapes"), field->GetInt("colors_count", 0) - 1,
                              Frames(field, "textures")};
  EXPECT_EQ(Frames(field, "cursor_img"), counts.shapes) << "a cursor ring for every shape";
  CeGLSprite top, right;
  ASSERT_EQ(field->LoadSprite(&top, "antennas_t", 0), 1);
  ASSERT_EQ(field->LoadSprite(&right, "antennas_r", 0), 1);
  int32_t w = 0, h = 0, rw = 0, rh = 0;
  top.GetSize(0, &w, &h);
  right.GetSize(0, &rw, &rh);
  efcRect rect{0, 0, 0, 0};
  ASSERT_TRUE(field->GetRect("rect", &rect));

  uint32_t seed = 1;
  // A fixed-seed linear congruential source yields 0..32767 from bits 16–30, so every run draws
  // the same boards.
  CAntHead_FieldModel board([&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 16) & 0x7FFF);
  });
  ASSERT_EQ(board.SetCounts(counts), 0);
  // The margin kept around each creature is the larger of the top antenna's height and the right
  // antenna's width.
  ASSERT_EQ(board.SetGeometry(rect.right - rect.left, rect.bottom - rect.top, std::max(h, rw),
                              field->GetInt("pixel_size", 1)),
            0);
  for (bool assessment : {false, true}) {
    board.SetLevelSource(field, assessment);
    for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
      SCOPED_TRACE(std::string(assessment ? "assessment" : "training") + " difficulty " +
                   std::to_string(difficulty));
      ASSERT_EQ(board.InitLevel(difficulty), 0);
      for (int32_t i = 0; i < 4; ++i) {
        // Each feature quota must leave at least one creature outside it, so no quota reaches the
        // board's creature count.
        EXPECT_LE(board.m_QaGenVar[i], board.m_GenVar[2] - 1) << "quota " << i;
      }
      int32_t worst = 0;
      for (int32_t round = 0; round < 200; ++round) {
        board.GenerateField();
        worst = std::max(worst, board.m_nLastAttempts);
        ASSERT_EQ(board.ItemCount(), board.m_GenVar[2]);
        // The mash-key mode would mean the generator failed to place every creature freely.
        ASSERT_FALSE(board.m_bUseMashKeySelectMode) << "the board must have room for every creature";
      }
      EXPECT_LT(worst, 500) << "a board met its quotas every time";
    }
  }
}

TEST_F(ShippedAntHeadTest, GameWindowDrawsTheBoardAndTheFeaturesToFind) {
  LoadGamesLayout();
  CeWnd root;
  root.Create(0, efcRect{0, 0, kScreenWidth, kScreenHeight}, nullptr, 0);
  SetRootWnd(&root);
  uint32_t seed = 3;
  CAntHead_GameWnd game([&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 16) & 0x7FFF);
  });
  ASSERT_EQ(game.Create(IDW_ANT_HEAD_GAME_WND, efcRect{0, 96, 480, 800}, &root, 0), 0);
  game.MoveWindow(0, 96);
  SMiniGameInfo info;
  info.Difficulty = 2;
  ASSERT_EQ(game.SetGameInfo(&info), 0);
  Frame();
  const CAntHead_FieldModel& board = game.Model().Field();
  // Hard boards hold 16 creatures.
  ASSERT_EQ(board.ItemCount(), 16);
  const efcRect& field = game.Field()->m_rcWnd;
  // A plain creature's body shows its colour above its face.
  const efcArray<uint32_t, uint32_t>& colours = game.Field()->Colours();
  for (int32_t i = 0; i < board.ItemCount(); ++i) {
    const SAntHeadItem& item = board.Item(i);
    if (item.texture != 0) continue;
    // The body is sampled 12 px above the creature's point, offset by the window's top (96) and
    // the field's top. Textured creatures are skipped because their texture covers the colour.
    const ECOLOR body = Pixel(field.left + item.x, 96 + field.top + item.y - 12);
    // The stored colour's top byte is masked off before comparing.
    EXPECT_TRUE(NearColour(body, colours[item.colour] & 0xFFFFFF)) << i << std::hex << " " << body;
  }
  // The bar shows all four features on hard: four cells in the card.
  const efcRect cell = game.Bar()->CellRect(3, 4);
  // CellRect(3, 4) is the last of four cells. Its centre near the right edge differs from a pixel
  // of the card's top row at x 4, so that cell holds a feature.
  EXPECT_NE(Pixel(cell.right - 2, 96 + (cell.top + cell.bottom) / 2), Pixel(4, 96 + cell.top));
  // The root is cleared before the local windows are destroyed.
  SetRootWnd(nullptr);
}

}  // namespace
}  // namespace tovali::test
