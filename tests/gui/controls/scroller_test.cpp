// The screens' list-with-bar helper: what it reads from a screen's section,
// and that the list, its bar and its arrow buttons end up talking to each
// other (the bar follows the list, the list follows the bar and the arrows).
#include "gui/controls/scroller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/result_codes.h"
#include "tests/gui/controls/controls_test_support.h"
#ifdef TOVALI_CONTROLS_TEST_RES_DIR
#include "resource_ids.h"
#endif

namespace tovali::test {
namespace {

constexpr int32_t kScrollerId = 60;
constexpr int32_t kScrollerBarId = 61;
constexpr int32_t kUpId = 62;
constexpr int32_t kDownId = 63;
constexpr uint32_t kTrack = 20001;
constexpr uint32_t kThumbNormal = 20002;
constexpr uint32_t kThumbPressed = 20003;

// A list at (20, 100), 200 x 200, with a 20 x 200 bar to its right.
constexpr const char* kFullSection = R"([list_screen]
scroller_bar_rect = 230 100 20 200
scroller_bar_back_rect = 4 0 12 200
scroller_bar_back = 20001 2 0 0
scroller_bar_rel_btn = 20002 2 0 0
scroller_bar_pr_btn = 20003 2 0 0
scroller_wnd_rect = 20 100 200 200
scroller_wnd_BtnSoundRCID = 40001
scroller_wnd_BtnSoundVol = 80
scroller_wnd_scroll_speed = 3 12 20 100
scroller_wnd_select_rect = 0 0 200 200
scroller_wnd_select_color = 230 159 0 0
scroller_wnd_select_thick = 2
scroller_wnd_border_color = 201 211 219 0
scroller_wnd_border_tick = 1

[bare_list]
scroller_wnd_rect = 20 100 200 200
)";

class ScrollerTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    list_ = std::make_unique<CeScrollWnd>();
    bar_ = std::make_unique<CeScrollBar>();
    up_ = std::make_unique<CeButton>();
    down_ = std::make_unique<CeButton>();
    // The shipped set's tests open the built archive instead: the first
    // archive whose ids hold an id answers for it.
    if (!shippedSet_) {
      AddPicture(kTrack, 12, 40);
      AddSlicedPicture(kThumbNormal, 6, 4, 20);
      AddSlicedPicture(kThumbPressed, 6, 4, 20);
      OpenPictures();
    }
    Layout(kFullSection);
  }
  void TearDown() override {
    down_.reset();
    up_.reset();
    bar_.reset();
    list_.reset();
    ControlsTest::TearDown();
  }
  // `count` items of 50 px in a column.
  static void Fill(CeScrollWnd& list, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      auto* item = new CeWnd();
      item->Create(0, efcRect{0, i * 50, 200, i * 50 + 50}, &list, 0);
      list.AddItem(item, 0, nullptr);
    }
  }
  SScrollerParts Parts(int32_t items) {
    SScrollerParts parts;
    parts.list = list_.get();
    parts.listId = kScrollerId;
    parts.bar = bar_.get();
    parts.barId = kScrollerBarId;
    parts.fillItems = [items](CeScrollWnd& list) { Fill(list, items); };
    return parts;
  }
  void MakeArrows(SScrollerParts& parts) {
    const uint32_t none[4] = {0, 0, 0, 0};
    ASSERT_EQ(up_->Create(kUpId, efcRect{260, 100, 300, 140}, &root(), 0, none, nullptr), 0);
    ASSERT_EQ(down_->Create(kDownId, efcRect{260, 260, 300, 300}, &root(), 0, none, nullptr), 0);
    parts.upArrow = up_.get();
    parts.downArrow = down_.get();
  }

  std::unique_ptr<CeScrollWnd> list_;
  std::unique_ptr<CeScrollBar> bar_;
  std::unique_ptr<CeButton> up_;
  std::unique_ptr<CeButton> down_;
  bool shippedSet_ = false;
};

TEST_F(ScrollerTest, FullSectionBuildsListAndBarAsTheScreenDescribes) {
  SScrollerParts parts = Parts(20);
  SScrollerBorder border;
  ASSERT_EQ(BuildScroller(&root(), Section("list_screen"), parts, &border), 0);

  EXPECT_EQ(list_->m_dwId, kScrollerId);
  EXPECT_EQ(list_->m_dwCreateFlags & 0xFFFF0000u, CE_SW_PEN_DRAG);
  EXPECT_EQ(list_->m_nStylusMode, -1);
  EXPECT_EQ(list_->m_bTransparent, 1);
  EXPECT_EQ(list_->GetWidth(), 200);
  EXPECT_EQ(list_->GetHeight(), 200);
  ASSERT_NE(list_->m_pItemSound, nullptr);
  EXPECT_EQ(list_->m_nItemSoundVolume, 80);
  EXPECT_EQ(list_->m_speedV.firstStep, 3);
  EXPECT_EQ(list_->m_speedV.fastStep, 12);
  EXPECT_EQ(list_->m_speedV.framesBeforeFast, 20);
  EXPECT_EQ(list_->m_speedV.maxFrames, 100);
  EXPECT_EQ(list_->m_rcSelFrame, (efcRect{0, 0, 200, 200}));
  EXPECT_EQ(list_->m_nSelThickness, 2);
  EXPECT_EQ(list_->m_clrSelFrame, ERgb(230, 159, 0));
  EXPECT_NE(list_->m_dwCreateFlags & CE_WF_PAINT_AFTER, 0u);
  EXPECT_EQ(border.color, ERgb(201, 211, 219));
  EXPECT_EQ(border.thickness, 1);

  EXPECT_EQ(bar_->m_dwId, kScrollerBarId);
  EXPECT_EQ(bar_->m_dwCreateFlags & 0xFFFF0000u, CE_SB_VERTICAL | CE_SB_AUTO_INACTIVE);
  EXPECT_EQ(bar_->m_bVertical, 1);
  EXPECT_EQ(bar_->m_dwTrackResId, kTrack);
  EXPECT_EQ(bar_->m_rcTrack, (efcRect{4, 0, 16, 200}));
  EXPECT_EQ(bar_->m_aThumb[CE_SB_THUMB_NORMAL].m_bLoaded, 1);
  EXPECT_EQ(bar_->m_aThumb[CE_SB_THUMB_PRESSED].m_bLoaded, 1);
  // The items went in before the ranges were measured, and the bar got them:
  // 1000 px of content in a 200 px view.
  EXPECT_EQ(list_->GetItemCount(), 20);
  EXPECT_EQ(list_->m_siV.max, 810);
  EXPECT_EQ(bar_->m_si.max, 810);
  EXPECT_EQ(bar_->m_si.page, 200);
  EXPECT_EQ(bar_->m_pNotify, list_.get());
  EXPECT_EQ(list_->m_apBar[0], bar_.get());
  EXPECT_EQ(list_->m_aBarId[0], static_cast<uint32_t>(kScrollerBarId));
}

TEST_F(ScrollerTest, BareSectionTakesThePatternDefaults) {
  SScrollerParts parts = Parts(0);
  parts.bar = nullptr;
  SScrollerBorder border{ERgb(1, 2, 3), 9};
  ASSERT_EQ(BuildScroller(&root(), Section("bare_list"), parts, &border), 0);
  EXPECT_EQ(list_->m_pItemSound, nullptr);  // no sound id: the items keep their own
  EXPECT_EQ(list_->m_speedV.firstStep, 2);
  EXPECT_EQ(list_->m_speedV.fastStep, 10);
  EXPECT_EQ(list_->m_speedV.framesBeforeFast, 30);
  EXPECT_EQ(list_->m_speedV.maxFrames, -1);
  EXPECT_EQ(list_->m_nSelThickness, 0);
  EXPECT_EQ(list_->m_dwCreateFlags & CE_WF_PAINT_AFTER, 0u);
  EXPECT_EQ(list_->m_apBar[0], nullptr);
  EXPECT_EQ(border.thickness, 0);
}

TEST_F(ScrollerTest, ExtraBarFlagsAndNothingToScrollHideTheBar) {
  SScrollerParts parts = Parts(2);  // 100 px of content in a 200 px view
  parts.barExtraFlags = CE_SB_AUTO_HIDE;
  ASSERT_EQ(BuildScroller(&root(), Section("list_screen"), parts), 0);
  EXPECT_NE(bar_->m_dwCreateFlags & CE_SB_AUTO_HIDE, 0u);
  EXPECT_FALSE(bar_->IsActive());
  EXPECT_EQ(bar_->m_bShown, 0);

  // A refill that overflows the view brings the bar back.
  list_->RemoveAllItems(1);
  Fill(*list_, 10);
  RefreshScroller(*list_);
  EXPECT_EQ(list_->m_siV.max, 310);
  EXPECT_EQ(bar_->m_si.max, 310);
  EXPECT_TRUE(bar_->IsActive());
  EXPECT_EQ(bar_->m_bShown, 1);
}

TEST_F(ScrollerTest, MissingSectionOrListBuildsNothing) {
  SScrollerParts parts = Parts(3);
  EXPECT_EQ(BuildScroller(&root(), nullptr, parts), CE_E_FAIL);
  EXPECT_FALSE(list_->m_bCreated);
  EXPECT_FALSE(bar_->m_bCreated);
  parts.list = nullptr;
  EXPECT_EQ(BuildScroller(&root(), Section("list_screen"), parts), CE_E_FAIL);
  EXPECT_FALSE(bar_->m_bCreated);
}

TEST_F(ScrollerTest, TapOnTheBarTrackScrollsTheList) {
  SScrollerParts parts = Parts(20);
  ASSERT_EQ(BuildScroller(&root(), Section("list_screen"), parts), 0);
  Frame();
  // The end of the track: the list is asked for its last position and
  // glides there.
  Tap(240, 299);
  Frame(60);
  EXPECT_EQ(list_->m_siV.pos, 810);
}

TEST_F(ScrollerTest, HeldArrowButtonsScrollAtTheSectionSpeed) {
  SScrollerParts parts = Parts(20);
  MakeArrows(parts);
  ASSERT_EQ(BuildScroller(&root(), Section("list_screen"), parts), 0);
  EXPECT_EQ(up_->m_pNotify, list_.get());
  EXPECT_EQ(list_->m_aArrowId[0], kUpId);
  EXPECT_EQ(list_->m_aArrowId[1], kDownId);
  // The list's keys scroll it: the arrows are the pen's, never a focus stop.
  EXPECT_EQ(up_->IsFocusable(), 0);
  EXPECT_EQ(down_->IsFocusable(), 0);
  Frame();

  // A press shows the next row whole at once; held on, the arrow goes on
  // at the section's 3 px a tick.
  PenDown(280, 280);
  for (int32_t frames = 0; frames < 30 && list_->m_siV.pos < 50; ++frames) Frame();
  ASSERT_GE(list_->m_siV.pos, 50);
  Frame();
  const int32_t held = list_->m_siV.pos;
  Frame(5);
  EXPECT_EQ(list_->m_siV.pos, held + 15);
  PenUp(280, 280);
  Frame(10);
  EXPECT_EQ(list_->m_siV.pos, held + 15) << "no further once let go of";

  // The upper arrow brings the rows back, a row a tap.
  for (int32_t taps = 0; taps < 3; ++taps) {
    PenDown(280, 120);
    PenUp(280, 120);
    Frame(20);
  }
  EXPECT_EQ(list_->m_siV.pos, 0);
}

#ifdef TOVALI_CONTROLS_TEST_RES_DIR

// The shared list section and arrow buttons as the build ships them, named
// as a parent the way screens do.
class ShippedListTest : public ScrollerTest {
 protected:
  ShippedListTest() { shippedSet_ = true; }
  void SetUp() override {
    ScrollerTest::SetUp();
    const std::string path = std::string(TOVALI_CONTROLS_TEST_RES_DIR) + "Shell_R_480x800.erc";
    ASSERT_GE(GetAppContext().m_Resource.AddArchive(std::wstring(path.begin(), path.end()).c_str(), 0), 0);
    void* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(GetAppContext().m_Resource.GetResourceData(resid::LISTS_KEYBOARD_LAYOUT, &data, &size));
    ASSERT_GE(layout_.AddFileFromMemory(static_cast<uint8_t*>(data), static_cast<int32_t>(size), L"lists", 255), 0);
    Layout(R"([some_screen]
parent = ctl_list
scroller_bar_rect = 430 100 24 300
scroller_wnd_rect = 20 100 400 300

[some_screen_up]
parent = ctl_list_up_btn
rect = 430 40 48 40

[some_screen_down]
parent = ctl_list_down_btn
rect = 430 410 48 40
)");
    layout_.LinkParents(255);
  }
};

TEST_F(ShippedListTest, SharedListSectionGivesBarArtSoundAndFocusFrame) {
  SScrollerParts parts = Parts(20);
  ASSERT_EQ(up_->LoadLayout(kUpId, nullptr, &root(), 0, Section("some_screen_up")), 0);
  ASSERT_EQ(down_->LoadLayout(kDownId, nullptr, &root(), 0, Section("some_screen_down")), 0);
  parts.upArrow = up_.get();
  parts.downArrow = down_.get();
  SScrollerBorder border;
  ASSERT_EQ(BuildScroller(&root(), Section("some_screen"), parts, &border), 0);

  EXPECT_EQ(bar_->m_dwTrackResId, resid::IMG_LIST_TRACK);
  EXPECT_GT(bar_->m_sprTrack.GetFrameCount(), 0);
  for (int32_t state : {CE_SB_THUMB_NORMAL, CE_SB_THUMB_PRESSED}) {
    EXPECT_EQ(bar_->m_aThumb[state].m_bLoaded, 1) << state;
  }
  // Two 10 px caps: no thumb is drawn shorter.
  EXPECT_EQ(bar_->m_nMinThumb, 20);
  ASSERT_NE(list_->m_pItemSound, nullptr);
  EXPECT_EQ(list_->m_nItemSoundVolume, 50);
  EXPECT_EQ(list_->m_speedV.firstStep, 2);
  EXPECT_EQ(list_->m_nSelThickness, 2);
  EXPECT_EQ(list_->m_clrSelFrame, ERgb(230, 159, 0));
  EXPECT_EQ(border.thickness, 1);
  for (CeButton* arrow : {up_.get(), down_.get()}) {
    EXPECT_EQ(arrow->GetStateRecord(CE_BS_NORMAL)->m_bLoaded, 1);
    EXPECT_EQ(arrow->GetStateRecord(CE_BS_PRESSED)->m_bLoaded, 1);
    EXPECT_EQ(arrow->GetWidth(), 48);
    EXPECT_EQ(arrow->GetHeight(), 40);
  }
  EXPECT_EQ(list_->m_aArrowId[1], kDownId);
  // 1000 px of items in a 300 px view: a range of 710 on a 300 px track
  // leaves the thumb at its shortest, at the top.
  EXPECT_TRUE(bar_->IsActive());
  EXPECT_EQ(bar_->m_rcThumb, (efcRect{0, 0, 24, 20}));
}

#endif  // TOVALI_CONTROLS_TEST_RES_DIR

}  // namespace
}  // namespace tovali::test
