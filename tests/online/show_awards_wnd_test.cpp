// The awards panel: what it reads from the profile (each mastered game
// once, the last mastered first, unknown games left out) and what a tap on
// a diploma does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/minigames_hook.h"
#include "gui/controls/text.h"
#include "online/online_parts.h"
#include "online/show_awards_wnd.h"
#include "tests/games/common/minigame_test_support.h"
#include "tests/online/online_test_support.h"

namespace tovali::test {
namespace {

// Three games whose ID fields (901, 902, 903) are the values the tests write under "all_done"; the
// mg_id fields are not what the profile keys name.
constexpr const char* kThreeGames = R"([mini_games]
def_opened_gmid_arr = 1 9010
total_games_count = 3
game = g1
game = g2
game = g3
[g1]
mg_id = 9010
ID = 901
name = Game one
short_name = One
[g2]
mg_id = 9020
ID = 902
name = Game two
short_name = Two
[g3]
mg_id = 9030
ID = 903
name = Game three
short_name = Three
)";

class AwardsTest : public MiniGameTest {
 protected:
  // The pictures are added before OpenPictures, and the online parts are registered so that
  // TP_AWARDS can build its panel.
  void SetUp() override {
    MiniGameTest::SetUp();
    AddPicture(kStripPicture, 200, 20);
    AddPicture(kAwardPicture, 40, 40);
    OpenPictures();
    RegisterOnlineParts();
  }
  void TearDown() override {
    // The host points at manager_, so that pointer is cleared and both menu screens are
    // unregistered before the base teardown runs.
    host_.games = nullptr;
    RegisterMenuScreen(IDM_PROFILES, nullptr);
    RegisterMenuScreen(IDM_DIPLOMA, nullptr);
    MiniGameTest::TearDown();
  }
  // The profile's section with these keys, then the panel shown.
  CShowAwardsWnd* Show(const std::vector<std::pair<const char*, const char*>>& keys) {
    // The manager and the layout come first, so the panel can read both the games and the profile
    // section when it is shown.
    MakeManager(kThreeGames);
    host_.games = manager_.get();
    Layout(kPanelSections);
    // With no keys, no "all_done_diploma" section is added at all, so the panel sees a profile
    // without it.
    if (!keys.empty()) {
      SIniSectionInfo* section = AddProfileSection("all_done_diploma");
      for (const auto& [key, value] : keys) section->SetString(key, CString(value));
    }
    // Any earlier message is cleared first; the cast yields null when the panel window is of
    // another type.
    box().ClearMsg(0);
    box().ShowMsg(TP_AWARDS);
    return dynamic_cast<CShowAwardsWnd*>(box().GetPanelWindow());
  }
  // Captions of the mastered games, top to bottom.
  std::vector<std::wstring> GameCaptions() {
    std::vector<std::wstring> captions;
    CeScrollWnd* scroller = box().GetScroller();
    for (int32_t i = 0; i < scroller->GetItemCount(); ++i) {
      CeWnd* item = scroller->GetItem(i);
      // Game captions are text items with IDs strictly between 2004 and 2100; 2004 itself is the
      // splitter and is excluded.
      if (IsValidWnd(item) && item->m_dwId > 2004 && item->m_dwId < 2100 && item->m_nClassType == CE_TYPE_TEXT) {
        captions.emplace_back(item->m_strText.GetString());
      }
    }
    return captions;
  }
  bool HasItem(int32_t id) {
    CeScrollWnd* scroller = box().GetScroller();
    for (int32_t i = 0; i < scroller->GetItemCount(); ++i) {
      if (IsValidWnd(scroller->GetItem(i)) && scroller->GetItem(i)->m_dwId == id) return true;
    }
    return false;
  }
};

TEST_F(AwardsTest, MasteredGamesOnceNewestFirstUnknownSkipped) {
  CShowAwardsWnd* panel = Show({{"all_done", "901"},
                                {"all_done", "903"},
                                {"all_done", "901"},
                                {"all_done", "999"},
                                {"all_done", "abc"},
                                {"all_done", "902"}});
  ASSERT_NE(panel, nullptr);
  // Mastered IDs keep their first occurrences in profile order: the second 901 is dropped, "abc"
  // reads as 0, and the unknown 999 stays in the list.
  EXPECT_EQ(panel->GetMasteredGames(), (std::vector<int32_t>{901, 903, 999, 0, 902}));
  // Captions run from the last mastered game back (902, 903, 901); 999 and 0 match no game and get
  // no caption.
  EXPECT_EQ(GameCaptions(), (std::vector<std::wstring>{L"Game Two", L"Game Three", L"Game One"}));
  EXPECT_TRUE(HasItem(2004)) << "the splitter";
}

TEST_F(AwardsTest, ThePanelOpensOnTheTrainingDiploma) {
  ASSERT_NE(Show({}), nullptr);
  ASSERT_NE(GetFocusWnd(), nullptr);
  EXPECT_EQ(GetFocusWnd()->m_dwId, static_cast<uint32_t>(CMD_AWARDS_BT_DIPLOMA));
}

TEST_F(AwardsTest, NoMasteredGameNoSplitter) {
  CShowAwardsWnd* panel = Show({{"bt_dimploma", "1"}});
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsTrainingDiplomaEarned());
  EXPECT_FALSE(panel->IsAssessmentDiplomaEarned());
  // IDs 2000 to 2003 and both diploma buttons are present even with no mastered game.
  for (int32_t id : {2000, 2001, 2002, 2003, CMD_AWARDS_BT_DIPLOMA, CMD_AWARDS_BM_DIPLOMA}) {
    EXPECT_TRUE(HasItem(id)) << id;
  }
  EXPECT_FALSE(HasItem(2004));
  EXPECT_TRUE(GameCaptions().empty());
}

TEST_F(AwardsTest, EarnedDiplomaOpensTheDiplomaScreen) {
  struct Case {
    const char* what;
    intptr_t command;
    int32_t param;
  } cases[] = {{"training", CMD_AWARDS_BT_DIPLOMA, DIPLOMA_BT}, {"assessment", CMD_AWARDS_BM_DIPLOMA, DIPLOMA_BM}};
  CShowAwardsWnd* panel = Show({{"bt_dimploma", "1"}, {"bm_dimploma", "1"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The command closes the box, so each pass shows the panel again and reads its pointer afresh.
    box().ShowMsg(TP_AWARDS);
    panel = dynamic_cast<CShowAwardsWnd*>(box().GetPanelWindow());
    ASSERT_NE(panel, nullptr);
    // Clearing the recorded menus makes the count of one exact for this case.
    host_.menus.clear();
    SendMessage(panel, CEM_COMMAND, nullptr, c.command);
    ASSERT_EQ(host_.menus.size(), 1u);
    EXPECT_EQ(host_.menus[0], std::make_pair(IDM_DIPLOMA, c.param));
    EXPECT_FALSE(box().IsShown());
    FlushDestroyQueue();
  }
}

TEST_F(AwardsTest, DiplomaNotEarnedShowsHowToEarnIt) {
  CShowAwardsWnd* panel = Show({});
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->IsTrainingDiplomaEarned());
  // An unearned diploma opens its help entry in slot 0 instead of the diploma screen.
  SendMessage(panel, CEM_COMMAND, nullptr, CMD_AWARDS_BM_DIPLOMA);
  EXPECT_TRUE(host_.menus.empty());
  EXPECT_EQ(box().GetTopEntry(), 0);
  EXPECT_EQ(box().GetSlot(0)->section, Section("awards_bm_trainer_help"));
}

}  // namespace
}  // namespace tovali::test
