// The awards list on the shared headless fixture: a new player's and an
// advanced player's certificates and games, what tapping them leads to, and
// scrolling only when the rows overflow.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/menu_manager.h"
#include "tests/app/shell_test_support.h"
#include "tests/games/common/minigame_test_support.h"
#include "training/awards_list_wnd.h"

namespace tovali::test {
namespace {

constexpr uint32_t kCertBack = 12011;
constexpr uint32_t kCert = 12012;
constexpr uint32_t kMark = 12013;

// Two games, each with an easy and a hard variant; only the hard ones are
// rows of the list.
constexpr const char* kGames = R"([mini_games]
def_opened_gmid_arr = 2 9010 9030
total_games_count = 2
game = a_easy
game = a_hard
game = b_easy
game = b_hard
[a_easy]
mg_id = 9010
ID = 901
diff = 0
short_name = Alpha
[a_hard]
mg_id = 9012
ID = 901
diff = 2
short_name = Alpha
[b_easy]
mg_id = 9020
ID = 902
diff = 0
short_name = Beta
[b_hard]
mg_id = 9022
ID = 902
diff = 2
short_name = Beta
)";

constexpr const char* kScreen = R"(
[awards_list_wnd]
rect = 0 96 480 704
modal = 0
center = 0
head_text = Awards
scroller_wnd_rect = 10 10 400 @HEIGHT@
scroller_wnd_border_color = 255 0 0 0
scroller_wnd_border_tick = 2
btn_start_offset = 0
[awards_list_bt_back_img]
image_rect = 0 0 400 100
image = 12011
[awards_list_bt_img]
image_rect = 10 10 80 80
image = 12012
[awards_list_bt_sert_txt]
text_rect = 100 0 200 20
text = Training
[awards_list_bt_btn]
rect = 0 0 400 100
rel_ID = 11004 0 0 0
[awards_list_bm_back_img]
image_rect = 0 4 400 100
image = 12011
[awards_list_bm_img]
image_rect = 10 10 80 80
image = 12012
[awards_list_bm_sert_txt]
text_rect = 100 0 200 20
text = Assessment
[awards_list_bm_btn]
parent = awards_list_bt_btn
[awards_list_games_back_img]
image_rect = 0 220 400 10
image = 12011
[awards_list_v_game_img]
image_rect = 350 5 20 20
image = 12013
[awards_list_game_btn]
rect = 0 0 400 50
rel_ID = 11004 0 0 0
text = %ls hard
[awards_list_help]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Help
[awards_bt_trainer_help]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Earn it
[awards_bm_trainer_help]
parent = awards_bt_trainer_help
[awards_games_trainer_help]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Master @MGAME_NAME
)";

class AwardsListTest : public MiniGameTest {
 protected:
  void SetUp() override {
    MiniGameTest::SetUp();
    pictures_.clear();
    AddPicture(kCertBack, 400, 100);
    AddPicture(kCert, 80, 80);
    AddPicture(kMark, 20, 20);
    OpenPictures();
    MakeManager(kGames);
    host_.games = manager_.get();
  }
  void TearDown() override {
    screen_.reset();
    host_.games = nullptr;
    RegisterMenuScreen(IDM_DIPLOMA, nullptr);
    MiniGameTest::TearDown();
  }
  CAwardsListMenuWnd* Make(int32_t listHeight = 600) {
    std::string layout = kScreen;
    layout.replace(layout.find("@HEIGHT@"), 8, std::to_string(listHeight));
    GetShellIni().FreeAll();
    ShellLayout(layout);
    screen_ = std::make_unique<CAwardsListMenuWnd>();
    EXPECT_EQ(screen_->Create(IDM_AWARDS_LIST, efcRect{0, 96, 480, 800}, recRoot_.get(), 0), 0);
    screen_->Show(1);
    screen_->SetMenuParam(0);
    return screen_.get();
  }
  // The layout sections of the list's items, in list order.
  std::vector<std::string> Items() {
    std::vector<std::string> names;
    CeScrollWnd& list = screen_->Scroller();
    for (int32_t i = 0; i < list.GetItemCount(); ++i)
      names.push_back(list.GetItem(i)->m_strLayoutSection.GetText());
    return names;
  }
  CeWnd* Item(const char* section) {
    CeScrollWnd& list = screen_->Scroller();
    for (int32_t i = 0; i < list.GetItemCount(); ++i) {
      if (std::string(list.GetItem(i)->m_strLayoutSection.GetText()) == section)
        return list.GetItem(i);
    }
    return nullptr;
  }
  void Tap(intptr_t id) { screen_->ProcessMessage(CEM_COMMAND, nullptr, id); }
  const char* ShownSection() {
    const STrainerMsgSlot* slot = box().GetSlot(0);
    return slot && slot->shown && slot->section ? slot->section->name : "";
  }
  std::wstring Replacement(const wchar_t* from) {
    for (const SScrollReplacer& r : box().GetSlot(0)->replacers) {
      if (std::wstring(r.from.GetString()) == from) return r.to.GetString();
    }
    return L"<none>";
  }

  FakeShell& shell_ = host_;
  std::unique_ptr<CAwardsListMenuWnd> screen_;
};

TEST_F(AwardsListTest, ANewPlayerSeesEmptyCertificatesThatExplainThemselves) {
  // The diploma screen is in the game, but nothing was earned.
  RegisterMenuScreen(IDM_DIPLOMA, [](int32_t, bool) -> CeMenuWnd* { return nullptr; });
  Make();
  EXPECT_EQ(Items(),
            (std::vector<std::string>{
                "awards_list_bt_back_img", "awards_list_bt_sert_txt", "awards_list_bt_btn",
                "awards_list_bm_back_img", "awards_list_bm_sert_txt", "awards_list_bm_btn",
                "awards_list_games_back_img", "awards_list_game_btn", "awards_list_game_btn"}));
  // Images and texts are numbered in building order.
  EXPECT_EQ(Item("awards_list_bt_sert_txt")->m_dwId, IDC_AWL_FIRST_ITEM + 1);
  EXPECT_EQ(Item("awards_list_bm_back_img")->m_dwId, IDC_AWL_FIRST_ITEM + 2);
  // The assessment block follows the training block; the games block has
  // its own place.
  EXPECT_EQ(
      Item("awards_list_bm_back_img")->m_rcWnd.top - Item("awards_list_bt_back_img")->m_rcWnd.top,
      104);
  // One row per hard variant, the caption formatted with its short name;
  // the block's card reaches down to the last row.
  CeButton* beta = static_cast<CeButton*>(screen_->Scroller().FindItemById(CMD_AWL_GAME + 3));
  ASSERT_NE(beta, nullptr);
  CString caption;
  beta->GetText(caption);
  EXPECT_STREQ(caption.GetString(), L"Beta hard");
  EXPECT_EQ(Item("awards_list_games_back_img")->m_rcWnd.bottom, beta->m_rcWnd.bottom);

  for (auto [command, section] : {std::pair{CMD_AWL_BT_CERT, "awards_bt_trainer_help"},
                                  std::pair{CMD_AWL_BM_CERT, "awards_bm_trainer_help"},
                                  std::pair{CMD_AWL_GAME + 1, "awards_games_trainer_help"}}) {
    Tap(command);
    EXPECT_STREQ(ShownSection(), section);
  }
  EXPECT_EQ(Replacement(L"@MGAME_NAME"), L"Alpha");
  EXPECT_TRUE(shell_.menus.empty());
}

TEST_F(AwardsListTest, SeenCertificatesOpenTheDiplomaAndMasteredGamesAreMarkedOnce) {
  RegisterMenuScreen(IDM_DIPLOMA, [](int32_t, bool) -> CeMenuWnd* { return nullptr; });
  SIniSectionInfo* diplomas = AddProfileSection("all_done_diploma");
  diplomas->SetBool("bm_dimploma", 1);
  // Mastered twice: one mark.
  diplomas->SetInt("all_done", 902);
  diplomas->SetInt("all_done", 902);
  Make();
  EXPECT_EQ(screen_->MasteredGames(), (std::vector<int32_t>{902}));
  const std::vector<std::string> items = Items();
  EXPECT_EQ(std::count(items.begin(), items.end(), "awards_list_bm_img"), 1);
  EXPECT_EQ(std::count(items.begin(), items.end(), "awards_list_bt_img"), 0);
  EXPECT_EQ(std::count(items.begin(), items.end(), "awards_list_v_game_img"), 1);
  // The mark sits in Beta's row, and the row still explains itself.
  CeWnd* beta = screen_->Scroller().FindItemById(CMD_AWL_GAME + 3);
  CeWnd* mark = Item("awards_list_v_game_img");
  EXPECT_GE(mark->m_rcWnd.top, beta->m_rcWnd.top - 5);
  EXPECT_LE(mark->m_rcWnd.bottom, beta->m_rcWnd.bottom);
  Tap(CMD_AWL_GAME + 3);
  EXPECT_STREQ(ShownSection(), "awards_games_trainer_help");
  EXPECT_EQ(Replacement(L"@MGAME_NAME"), L"Beta");

  Tap(CMD_AWL_BM_CERT);
  ASSERT_EQ(shell_.menus.size(), 1u);
  EXPECT_EQ(shell_.menus[0], (std::pair<int32_t, int32_t>{IDM_DIPLOMA, DIPLOMA_BM_FROM_AWARDS}));
  // Not seen yet: the training certificate only explains.
  Tap(CMD_AWL_BT_CERT);
  EXPECT_EQ(shell_.menus.size(), 1u);
  EXPECT_STREQ(ShownSection(), "awards_bt_trainer_help");
}

// Without a background picture the screen is a plain one with the list's
// frame painted around it.
TEST_F(AwardsListTest, WithoutABackgroundPictureTheListStillHasItsFrame) {
  Make();
  Frame();
  const auto red = [](ECOLOR pixel) { return (pixel & 0xFF) > 200 && ((pixel >> 8) & 0xFF) < 60; };
  // The list starts at (10, 10) of the screen, which starts 96 down.
  for (auto [x, y] : {std::pair{9, 96 + 50}, std::pair{8, 96 + 50}, std::pair{200, 96 + 9}}) {
    EXPECT_TRUE(red(Pixel(x, y))) << x << "," << y;
  }
  EXPECT_FALSE(red(Pixel(7, 96 + 50))) << "two pixels thick";
}

TEST_F(AwardsListTest, TheListScrollsOnlyWhenItsRowsOverflow) {
  for (auto [height, scrolls] : {std::pair{600, false}, std::pair{200, true}}) {
    Make(height);
    EXPECT_EQ(screen_->Scroller().CanScroll(0), scrolls) << height;
    screen_.reset();
  }
}

}  // namespace
}  // namespace tovali::test
