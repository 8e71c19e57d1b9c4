// What the tests of the profile, options, awards and diploma panels and
// screens share: the shell's real main window, trainer and intro (the app
// tests' ShellTest) with this folder's panels and screens registered, their
// sections written as ini text in test geometry, and players made the way
// the program makes them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/menu_manager.h"
#include "app/trainer_host.h"
#include "gui/controls/scroll_wnd.h"
#include "online/online_parts.h"
#include "tests/app/shell_test_support.h"

namespace tovali::test {

inline constexpr uint32_t kStripPicture = 11020;
inline constexpr uint32_t kDiplomaPicture = 11021;
inline constexpr uint32_t kRowPicture = 11022;
inline constexpr uint32_t kMarkerPicture = 11023;
inline constexpr uint32_t kAwardPicture = 11024;

// Panel and screen sections: texts 10 px a glyph, buttons of the sliced
// 30 px box button (stretching sideways), the volume strip 200 x 20.
inline constexpr const char* kPanelSections = R"(
[options_wnd]
rect = 0 0 400 100
sound_vol_img = 11020
test_sound_vol_RCID = 0
volume_scale_span = 40 180
stop_BT = StopTraining
skip_BM = SkipAssessment
[options_battery]
text_rect = 0 0 200 10
text = Battery %d
[options_splitter_1_img]
image_rect = 10 4 200 20
image = 11020
[options_sound_off_checkbox]
rect = 10 6 40 40
rel_ID = 11004 0 0 0
pres_ID = 11004 0 0 0
[options_sound_off_txt]
text_rect = 60 0 100 10
text = Sound
[options_on_backlight_checkbox]
rect = 10 6 40 40
rel_ID = 11004 0 0 0
pres_ID = 11004 0 0 0
[options_on_backlight_txt]
text_rect = 60 0 100 10
text = Lit
[options_splitter_2_img]
image_rect = 10 4 200 2
image = 11020
[options_stop_game_btn]
rect = 10 4 30 30
rel_ID = 11005 1 0 0
pres_ID = 11005 1 0 0
text = Stop %ls
[options_help_btn]
rect = 10 4 30 30
rel_ID = 11005 1 0 0
pres_ID = 11005 1 0 0
text = Help
[options_sa_about_btn]
rect = 10 4 30 30
rel_ID = 11005 1 0 0
pres_ID = 11005 1 0 0
text = About
[options_border_txt]
text_rect = 0 4 100 10
text = End
[about_text]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = About @V
[sel_profile_wnd]
rect = 0 0 400 60
[sel_profile_txt]
text_rect = 0 4 100 10
text = Who?
[sel_profile_btn]
rect = 10 6 30 30
rel_ID = 11005 1 0 0
pres_ID = 11005 1 0 0
[sel_profile_border_txt]
text_rect = 0 8 100 10
text = End
[profile_act_wnd]
rect = 0 0 400 60
[profile_act_txt]
text_rect = 0 4 100 10
text = Do %ls
[profile_act_load_btn]
rect = 10 6 30 30
rel_ID = 11005 1 0 0
pres_ID = 11005 1 0 0
text = Load
[profile_act_rename_btn]
rect = 10 6 30 30
rel_ID = 11005 1 0 0
pres_ID = 11005 1 0 0
text = Rename
[profile_act_del_btn]
rect = 10 6 30 30
rel_ID = 11005 1 0 0
pres_ID = 11005 1 0 0
text = Delete
[profile_border_txt]
text_rect = 0 8 100 10
text = End
[show_awards_wnd]
rect = 0 0 400 300
[awards_bt_img]
image_rect = 0 0 40 40
image = 11024
[awards_bt_empty_img]
image_rect = 0 0 40 40
image = 11020
[awards_bt_text]
text_rect = 50 10 200 10
text = BT
[awards_bm_img]
image_rect = 0 50 40 40
image = 11024
[awards_bm_empty_img]
image_rect = 0 50 40 40
image = 11020
[awards_bm_text]
text_rect = 50 60 200 10
text = BM
[awards_splitter_img]
image_rect = 0 100 200 2
image = 11020
[awards_game_img]
image_rect = 0 110 20 20
image = 11024
[awards_game_text]
text_rect = 30 0 200 20
text = Game %ls
[awards_bt_trainer_help]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Earn BT
[awards_bm_trainer_help]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Earn BM
)";

// Stands for the screens this work leads to that other work builds (the
// training, assessment, statistics and awards screens).
class StubScreen : public CeMenuWnd {};
inline CeMenuWnd* MakeStubScreen(int32_t, bool) { return new StubScreen; }
inline constexpr int32_t kStubbedMenus[] = {IDM_BRAIN_TRAIN, IDM_BRAIN_MARK, IDM_GRAPHICS, IDM_AWARDS_LIST};

// The profile screen's sections: @STYLE@ takes the style keys of
// "profile_wnd". Row pieces are 300 x 40 pictures of one colour; the
// three-piece backgrounds differ by id only.
inline constexpr const char* kProfileSections = R"(
[profile_wnd]
rect = 0 0 480 800
head_text = Profiles
@STYLE@
btn_start_offset = 5
add_height_to_game_item = 2
scroller_wnd_rect = 20 100 300 400
scroller_bar_rect = 330 100 20 400
[profile_top_back_img]
image_rect = 0 0 300 40
image = 11022
[profile_cent1_back_img]
image_rect = 0 0 300 40
image = 11022
[profile_cent2_back_img]
image_rect = 0 0 300 40
image = 11022
[profile_bott1_back_img]
image_rect = 0 0 300 40
image = 11022
[profile_bott2_back_img]
image_rect = 0 0 300 40
image = 11022
[profile_marker_img]
image_rect = 270 10 20 20
image = 11023
[profile_cur_marker_img]
image_rect = 270 10 20 20
image = 11023
[profile_top_btn]
rect = 0 0 300 40
pres_ID = 11022 0 0 0
[profile_cent_btn]
rect = 0 0 300 40
pres_ID = 11022 0 0 0
[profile_bott_btn]
rect = 0 0 300 40
pres_ID = 11022 0 0 0
[profile_profile_btn]
rect = 0 0 30 30
rel_ID = 11005 1 0 0
pres_ID = 11005 1 0 0
[profile_load_profile_btn]
rect = 20 600 30 30
rel_ID = 11005 1 0 0
pres_ID = 11005 1 0 0
text = Load
[profile_change_name_btn]
rect = 100 600 30 30
rel_ID = 11005 1 0 0
pres_ID = 11005 1 0 0
text = Rename
[profile_del_profile_btn]
rect = 200 600 30 30
rel_ID = 11005 1 0 0
pres_ID = 11005 1 0 0
text = Delete
[profile_create_profile_btn]
rect = 20 650 30 30
rel_ID = 11005 1 0 0
pres_ID = 11005 1 0 0
text = New
[profile_help]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Profiles help
[profile_tr_del_profile]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Delete @NAME?
)";

inline std::string ProfileSections(const char* style) {
  std::string text = kProfileSections;
  text.replace(text.find("@STYLE@"), 7, style);
  return text;
}

class OnlineShellTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    AddPicture(kStripPicture, 200, 20);
    AddPicture(kDiplomaPicture, 480, 800);
    AddPicture(kRowPicture, 300, 40);
    AddPicture(kMarkerPicture, 20, 20);
    AddPicture(kAwardPicture, 40, 40);
    OpenPictures();
    RegisterOnlineParts();
    for (int32_t menu : kStubbedMenus) RegisterMenuScreen(menu, &MakeStubScreen);
  }
  void TearDown() override {
    for (int32_t menu : kStubbedMenus) RegisterMenuScreen(menu, nullptr);
    ClearTrainerPanels();
    RegisterMenuScreen(IDM_PROFILES, nullptr);
    RegisterMenuScreen(IDM_DIPLOMA, nullptr);
    ShellTest::TearDown();
  }
  // The shell with the panels' sections and `extra` sections.
  void MakeOnlineMain(const std::string& extra = "") {
    ShellLayout(std::string(kPanelSections) + extra);
    MakeMain();
  }
  // A player made as the intro makes one: listed, with a profile on disk.
  void MakePlayer(int32_t index, const wchar_t* name) {
    GetActiveUser().name = name;
    ASSERT_GE(main_->LoadUserSettings(index, 1), 0);
    ASSERT_EQ(main_->CloseUser(), 0);
  }
  CeScrollWnd* BoxScroller() { return Box().GetScroller(); }
  // The box's scroller item with that window id, or null.
  CeWnd* BoxItem(int32_t id) {
    CeScrollWnd* scroller = BoxScroller();
    for (int32_t i = 0; scroller != nullptr && i < scroller->GetItemCount(); ++i) {
      CeWnd* item = scroller->GetItem(i);
      if (IsValidWnd(item) && item->m_dwId == id) return item;
    }
    return nullptr;
  }
  std::vector<int32_t> BoxItemIds() {
    std::vector<int32_t> ids;
    CeScrollWnd* scroller = BoxScroller();
    for (int32_t i = 0; scroller != nullptr && i < scroller->GetItemCount(); ++i) {
      if (IsValidWnd(scroller->GetItem(i))) ids.push_back(scroller->GetItem(i)->m_dwId);
    }
    return ids;
  }
  int32_t CurrentMenu() { return main_->MenuManager() != nullptr ? main_->MenuManager()->m_dwCurActiveMenuID : -1; }
};

}  // namespace tovali::test
