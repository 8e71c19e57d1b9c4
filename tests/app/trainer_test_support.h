// What the trainer tests share: the controls' headless fixture with pictures
// for the bar, the games background, the box's back tile and its buttons, a
// layout of the trainer's sections written as ini text, the stand-in shell
// (fake_shell.h) installed for the trainer, and a root window that records the
// messages it receives.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_ids.h"
#include "app/trainer_host.h"
#include "app/trainer_wnd.h"
#include "tests/app/fake_shell.h"
#include "tests/gui/controls/controls_test_support.h"

namespace tovali::test {

inline constexpr uint32_t kBackImg = 11001;
inline constexpr uint32_t kGamesBack = 11002;
inline constexpr uint32_t kBoxTile = 11003;
inline constexpr uint32_t kBarButton = 11004;
inline constexpr uint32_t kBoxButton = 11005;
inline constexpr uint32_t kArrow = 11006;
inline constexpr uint32_t kWideButton = 11007;

// The root of the test tree: records every message it is sent.
class RecordingRoot : public OwnerWnd {};

// The trainer's sections; "@BOX@" takes extra keys of "trainer_msgbox" and
// "@WND@" extra keys of "trainer_wnd".
inline std::string TrainerLayoutText(const std::string& boxKeys = "", const std::string& wndKeys = "") {
  std::string text = R"(
[trainer_wnd]
rect = 0 0 480 96
games_back = 11002
back_img = 11001
@WND@
[trainer_head_txt]
rect = 100 60 300 20
text = Head
[trainer_menu_btn]
rect = 0 0 40 40
rel_ID = 11004 0 0 0
pres_ID = 11004 0 0 0
dis_ID = 11004 0 0 0
[trainer_pause_btn]
rect = 40 0 40 40
rel_ID = 11004 0 0 0
pres_ID = 11004 0 0 0
dis_ID = 11004 0 0 0
[trainer_play_btn]
rect = 40 0 40 40
rel_ID = 11004 0 0 0
pres_ID = 11004 0 0 0
dis_ID = 11004 0 0 0
[trainer_ex_menu_btn]
rect = 80 0 40 40
rel_ID = 11004 0 0 0
pres_ID = 11004 0 0 0
[trainer_help_btn]
rect = 120 0 40 40
rel_ID = 11004 0 0 0
pres_ID = 11004 0 0 0
dis_ID = 11004 0 0 0
[trainer_exit_btn]
rect = 440 0 40 40
rel_ID = 11004 0 0 0
pres_ID = 11004 0 0 0
[trainer_msgbox]
rect = 0 96 480 200
BackTileRCID = 11003
BackTileTypeHor = 1
scroller_wnd_rect = 20 10 400 100
scroller_bar_rect = 440 10 20 100
scroller_wnd_select_rect = 0 0 0 0
min_max_scroll_size = 380 400 60 300
scroller_to_btn_offset = 6
btn_to_border_offset = 5
@BOX@
[trainer_msgbox_btn]
rel_ID = 11005 1 0 0
pres_ID = 11005 1 0 0
[trainer_msgbox_2btn_back_btn]
rel_ID = 11007 1 0 0
pres_ID = 11007 1 0 0
[trainer_msgbox_2btn_next_btn]
rel_ID = 11007 1 0 0
pres_ID = 11007 1 0 0
[trainer_msgbox_scroll_up_btn]
rect = 440 0 20 10
rel_ID = 11006 0 0 0
[trainer_msgbox_scroll_down_btn]
rect = 440 110 20 10
rel_ID = 11006 0 0 0
[trainer_msgbox_scroll_bar_back_img]
image_rect = 440 10 20 100
image = 11006
[text_a]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = First @SCORE
[text_b]
item_count = 1
1_type = 1 1 0 0 -1 100 0 0
1_value = Second
[text_c]
item_count = 1
1_type = 1 1 0 0 -1 100 0 0
1_value = Third
[text_tall]
item_count = 1
1_type = 1 1 0 0 -1 500 0 0
1_value = Tall
[help_text]
item_count = 1
1_type = 1 1 0 0 -1 80 0 0
1_value = Help
[text_fields]
item_count = 2
1_type = 1 1 0 0 200 20 0 0
1_value = @LOGIN
1_link = ^edit_login
2_type = 1 1 0 10 200 20 0 0
2_value = @PASSWORD
2_link = ^edit_password
)";
  auto put = [&text](const std::string& marker, const std::string& keys) {
    text.replace(text.find(marker), marker.size(), keys);
  };
  put("@BOX@", boxKeys);
  put("@WND@", wndKeys);
  return text;
}

// A fixture whose archive holds every picture the trainer's layouts name.
class TrainerPicturesTest : public ControlsTest {
 protected:
  void AddTrainerPictures() {
    AddPicture(kBackImg, 480, 96);
    AddPicture(kGamesBack, 480, 96);
    AddSlicedPicture(kBoxTile, 10, 20, 40);
    AddPicture(kBarButton, 40, 40);
    AddSlicedPicture(kBoxButton, 10, 10, 30);
    AddPicture(kArrow, 20, 10);
    AddSlicedPicture(kWideButton, 20, 10, 30);
    OpenPictures();
  }
};

class TrainerTest : public TrainerPicturesTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    AddTrainerPictures();
    host_.shell = &layout_;
    SetShell(&host_);
    recRoot_ = std::make_unique<RecordingRoot>();
    recRoot_->Create(1, efcRect{0, 0, kScreenWidth, kScreenHeight}, nullptr, 0);
    SetRootWnd(recRoot_.get());
    PushModal(nullptr);
  }
  void TearDown() override {
    trainer_.reset();
    FlushDestroyQueue();
    recRoot_.reset();
    SetShell(nullptr);
    ClearTrainerPanels();
    ControlsTest::TearDown();
  }
  // Builds the trainer from the layout (with extra keys), under the root.
  void MakeTrainer(const std::string& boxKeys = "", const std::string& wndKeys = "") {
    Layout(TrainerLayoutText(boxKeys, wndKeys).c_str());
    trainer_ = std::make_unique<CTrainerWnd>();
    ASSERT_EQ(trainer_->CreateFromLayout(IDW_TRAINER, nullptr, recRoot_.get(), 0), 0);
  }
  // Makes the box slide at its layout speed, as on a device that allows it.
  void MakeSlidingTrainer(const std::string& boxKeys = "") {
    host_.allowSlide = 1;
    MakeTrainer(boxKeys);
  }
  CTrainerMsgBox& box() { return trainer_->MsgBox(); }
  CTrainerTopWnd& top() { return trainer_->TopWnd(); }
  RecordingRoot& rootWnd() { return *recRoot_; }
  // Slot n with a text section and a Next button aimed at the root.
  void Prepare(int32_t slot, const char* section, CeWnd* target = nullptr, intptr_t id = 0) {
    box().ClearMsg(slot);
    box().SetMsgText(slot, Section(section), 0);
    box().SetMsgNextBtn(slot, 1, target, nullptr, id, 0, ETrainerButtonRole::kForward);
  }
  // A box that slides in with slot 0 shown: its Next (id 4242) and Back (id
  // 4343) aimed at `target`, made here under the root.
  void ShowSlidingWithBack(OwnerWnd& target) {
    MakeSlidingTrainer("slide_speed = 20");
    target.Create(77, efcRect{0, 0, 10, 10}, &rootWnd(), 0);
    Prepare(0, "text_a", &target, 4242);
    box().SetMsgBackBtn(0, 1, &target, nullptr, 4343, 0, ETrainerButtonRole::kGoesBack);
    box().ShowMsg(0);
  }
  // A button of the box as a caller gives it: a caption key (null: that
  // side hidden) and the button's role.
  struct BoxButton {
    const wchar_t* caption;
    ETrainerButtonRole role;
  };
  static constexpr BoxButton kHidden{nullptr, ETrainerButtonRole::kForward};
  // A trainer made afresh with slot 0 shown: "text_a" and the buttons given,
  // the left (id 4343) and the right (id 4242) aimed at `target`, made here
  // under the root.
  void ShowWithButtons(OwnerWnd& target, BoxButton left, BoxButton right) {
    MakeTrainer();
    target.Create(77, efcRect{0, 0, 10, 10}, &rootWnd(), 0);
    box().ClearMsg(0);
    box().SetMsgText(0, Section("text_a"), 0);
    box().SetMsgBackBtn(0, left.caption != nullptr ? 1 : 0, &target, left.caption, 4343, 0, left.role);
    box().SetMsgNextBtn(0, right.caption != nullptr ? 1 : 0, &target, right.caption, 4242, 0, right.role);
    box().ShowMsg(0);
  }
  // Ticks until the box stops sliding (at most `limit` ticks); the count.
  int32_t SettleBox(int32_t limit = 100) {
    int32_t ticks = 0;
    while (box().IsSliding() && ticks < limit) {
      Tick(1);
      ++ticks;
    }
    return ticks;
  }
  // The text of the scroller's first item (empty when there is none).
  std::wstring FirstItemText() {
    CeScrollWnd* scroller = box().GetScroller();
    if (scroller == nullptr || scroller->GetItemCount() == 0) return L"";
    CeWnd* item = scroller->GetItem(0);
    if (!IsValidWnd(item) || item->m_nClassType != CE_TYPE_TEXT) return L"";
    return static_cast<CeText*>(item)->m_strText.GetString();
  }

  FakeShell host_;
  std::unique_ptr<RecordingRoot> recRoot_;
  std::unique_ptr<CTrainerWnd> trainer_;
};

}  // namespace tovali::test
