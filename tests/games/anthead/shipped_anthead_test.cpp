// AntHead's shipped layout, read from the archives the build made: the field
// and its pictures make a playable board, and every level record (training
// and assessment, each difficulty) gives a board that meets its quotas
// within the generator's 500 attempts with every creature placed freely.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "games/anthead/field_model.h"
#include "gui/sprite.h"
#include "resources/app_context.h"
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
    ASSERT_NE(games_, nullptr) << error;
#ifdef TOVALI_TEST_RES_DIR
    const std::string path = std::string(TOVALI_TEST_RES_DIR) + "Games_R_480x800.erc";
#else
    const std::string path = "res/Games_R_480x800.erc";
#endif
    ASSERT_GE(GetAppContext().m_Resource.AddArchive(std::wstring(path.begin(), path.end()).c_str(), 0), 0);
  }
  int32_t Frames(const SIniSectionInfo* section, const char* key) {
    CeGLSprite sprite;
    EXPECT_EQ(section->LoadSprite(&sprite, key, 0), 1) << key;
    return sprite.GetFrameCount();
  }
  std::unique_ptr<CeIniParser> games_;
};

TEST_F(ShippedAntHeadTest, EveryLevelRecordMakesItsBoardsWithinTheAttempts) {
  const SIniSectionInfo* field = games_->FindSection("ant_head_game_field");
  ASSERT_NE(field, nullptr);
  const char* problem = nullptr;
  ASSERT_EQ(CAntHead_FieldModel::ValidateLevelRecords(field, &problem), 0) << problem;

  int32_t antennas = 16;
  for (const char* key : {"antennas_l", "antennas_t", "antennas_r", "antennas_b"}) {
    antennas = std::min(antennas, Frames(field, key));
  }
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
  CAntHead_FieldModel board([&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 16) & 0x7FFF);
  });
  ASSERT_EQ(board.SetCounts(counts), 0);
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
        EXPECT_LE(board.m_QaGenVar[i], board.m_GenVar[2] - 1) << "quota " << i;
      }
      int32_t worst = 0;
      for (int32_t round = 0; round < 200; ++round) {
        board.GenerateField();
        worst = std::max(worst, board.m_nLastAttempts);
        ASSERT_EQ(board.ItemCount(), board.m_GenVar[2]);
        ASSERT_FALSE(board.m_bUseMashKeySelectMode) << "the board must have room for every creature";
      }
      EXPECT_LT(worst, 500) << "a board met its quotas every time";
    }
  }
}

}  // namespace
}  // namespace tovali::test
