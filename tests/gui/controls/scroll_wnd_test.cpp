// The scrolling list: ranges from its content, placing items, building items
// from a layout section (flags, substitutions, links), the keyboard focus,
// and the motion: taps, drags, flicks, glides, holds and eased requests.
#include "gui/controls/scroll_wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/result_codes.h"
#include "gui/controls/button.h"
#include "gui/controls/scroller.h"
#include "gui/controls/text.h"
#include "gui/focus_look.h"
#include "gui/frame_check.h"
#include "platform/clock.h"
#include "platform/debug.h"
#include "resources/ini_parser.h"
#include "tests/gui/controls/scroll_test_support.h"
#include "tests/gui/fixture/gui_fixture.h"

namespace tovali::test {
namespace {

constexpr int32_t kListId = 40;

// A focusable item that counts the pen events it receives.
class ItemWnd : public CeWnd {
 public:
  ItemWnd() { m_bFocusable = 1; }
  int32_t OnStylusDown(efcPoint, const SStylusEvent*) override {
    ++downs;
    return 0;
  }
  int32_t OnStylusUp(efcPoint, const SStylusEvent*) override {
    ++ups;
    return 0;
  }
  int32_t downs = 0;
  int32_t ups = 0;
};

class ScrollWndTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    root_ = std::make_unique<MessageLogWnd>();
    list_ = std::make_unique<CeScrollWnd>();
    ASSERT_EQ(root_->Open(nullptr, efcRect{0, 0, kScreenWidth, kScreenHeight}), 0);
    PushModal(nullptr);
  }
  void TearDown() override {
    list_.reset();
    root_.reset();
    GuiFixture::TearDown();
  }
  // The list at (0, 100), 200 x 200.
  void OpenList(uint32_t flags = CE_SW_PEN_DRAG | CE_WF_TRANSPARENT) {
    ASSERT_EQ(list_->Create(kListId, efcRect{0, 100, 200, 300}, root_.get(), flags), 0);
  }
  template <class T = ItemWnd>
  T* Add(efcRect rect) {
    auto* item = new T();
    item->Create(0, rect, list_.get(), 0);
    list_->AddItem(item, 0, nullptr);
    return item;
  }
  // A column of 20 items of 50 px: 1000 px of content.
  void FillTall() {
    for (int32_t i = 0; i < 20; ++i) Add(efcRect{0, i * 50, 200, i * 50 + 50});
    list_->RecalcLayout(1, 1);
  }
  SIniSectionInfo* Section(std::initializer_list<std::pair<const char*, const char*>> keys) {
    const int file = parser_.NewFile(0, -1);
    const int position = parser_.AddSection(file, "items", 4096);
    SIniSectionInfo* section = parser_.GetSection(position);
    for (const auto& [key, value] : keys) section->SetValue(key, value);
    return section;
  }
  int32_t PosV() const { return list_->m_siV.pos; }
  // The tall list at the screens' held speed, with its arrows beside it:
  // the upper one at (300, 100), the lower one at (300, 260), 48 x 40.
  void OpenListWithArrows(CeButton** up, CeButton** down) {
    OpenList();
    FillTall();
    list_->SetScrollSpeed(0, 2, 10, 30, -1);
    const uint32_t noImages[4] = {0, 0, 0, 0};
    upArrow_ = std::make_unique<CeButton>();
    downArrow_ = std::make_unique<CeButton>();
    *up = upArrow_.get();
    *down = downArrow_.get();
    (*up)->Create(51, efcRect{300, 100, 348, 140}, root_.get(), 0, noImages, nullptr);
    (*down)->Create(52, efcRect{300, 260, 348, 300}, root_.get(), 0, noImages, nullptr);
    ConnectListArrow(*list_, 0, *up);
    ConnectListArrow(*list_, 1, *down);
  }
  // A quick 60 px stroke upwards in 50 ms: the content glides on.
  void QuickStrokeUp() {
    PenDown(50, 250);
    for (int32_t step = 1; step <= 5; ++step) {
      EFakeClock::Advance(10);
      PenMove(50, 250 - 12 * step);
    }
    PenUp(50, 190);
  }

  std::unique_ptr<MessageLogWnd> root_;
  std::unique_ptr<CeScrollWnd> list_;
  CeIniParser parser_;
  // Declared after the list and the root, so they go first.
  std::unique_ptr<CeButton> upArrow_;
  std::unique_ptr<CeButton> downArrow_;
};

TEST_F(ScrollWndTest, EmptyListHasNothingToScrollOrFocus) {
  OpenList();
  list_->RecalcLayout(1, 1);
  EXPECT_EQ(list_->m_siV.page, 1);
  EXPECT_EQ(list_->m_siH.page, 1);
  EXPECT_EQ(list_->m_siV.max, 0);
  EXPECT_EQ(list_->m_siH.max, 0);
  EXPECT_FALSE(list_->IsScrollable());
  EXPECT_EQ(list_->IsFocusable(), 0);
}

TEST_F(ScrollWndTest, VerticalRangeLeavesRoomBelowOnlyForRealOverhang) {
  struct Case {
    int32_t overhang;
    int32_t max;
  };
  for (const Case c : {Case{1, 0}, Case{5, 5}, Case{6, 16}}) {
    OpenList();
    auto* item = Add(efcRect{0, 0, 200, 200 + c.overhang});
    list_->RecalcLayout(1, 1);
    EXPECT_EQ(list_->m_siV.max, c.max) << "content " << c.overhang << " px taller";
    list_->RemoveAllItems(1);
    (void)item;
  }
}

TEST_F(ScrollWndTest, AnchoredItemsStackBelowEachOther) {
  OpenList();
  auto* first = Add(efcRect{0, 0, 100, 30});
  auto* second = new ItemWnd();
  second->Create(0, efcRect{0, 0, 100, 30}, list_.get(), 0);
  list_->AddItem(second, CE_PLACE_BELOW, first);
  EXPECT_EQ(second->m_rcWnd, (efcRect{0, 30, 100, 60}));
  auto* third = new ItemWnd();
  third->Create(0, efcRect{0, 5, 100, 35}, list_.get(), 0);
  list_->AddItem(third, CE_PLACE_BELOW | CE_PLACE_KEEP_OFFSET, second);
  EXPECT_EQ(third->m_rcWnd, (efcRect{0, 65, 100, 95})) << "its own top stays as a gap";
  EXPECT_EQ(list_->m_rcContent, (efcRect{0, 0, 100, 95}));
  EXPECT_EQ(list_->AddItem(nullptr, 0, nullptr), 512);
  EXPECT_EQ(list_->AddItem(third, 0, nullptr), 0);
  EXPECT_EQ(list_->GetItemCount(), 3) << "an item is added once";
}

TEST_F(ScrollWndTest, ItemFlagsDecideWhichItemsAreBuilt) {
  struct Case {
    const char* flags;
    bool replacerMatches;
    bool built;
  };
  const Case cases[] = {
      {"s", false, false},  {"ps", false, true}, {"p", false, true},   {"w", false, false},
      {"wm", false, true},  {"w6i", false, true}, {"m", false, true},  {"a", false, false},
      {"a", true, true},
  };
  OpenList();
  for (const Case& c : cases) {
    list_->m_arrReplacers.clear();
    list_->AddReplacer(c.replacerMatches ? L"@N" : L"@nothing", L"7", -1);
    list_->LoadItems(Section({{"item_count", "1"},
                              {"1_type", "1 1 0 0 100 20 0 0"},
                              {"1_flags", c.flags},
                              {"1_value", "^score @N"}}),
                     1);
    EXPECT_EQ(list_->GetItemCount(), c.built ? 1 : 0) << "flags '" << c.flags << "'";
  }
}

TEST_F(ScrollWndTest, ItemsFromASectionFollowEachOtherWithTheirGaps) {
  OpenList();
  list_->AddReplacer(L"@NAME", L"Ada", -1);
  list_->AddReplacer(L"@PAGE", L"help", -1);
  ASSERT_EQ(list_->LoadItems(Section({{"item_count", "4"},
                                      {"1_type", "1 1 10 5 100 20 0 0"},
                                      {"1_value", "^Hello @NAME"},
                                      {"2_type", "3 0 0 0 0 0 0 0"},  // unknown kind: named and skipped
                                      {"2_value", "^never"},
                                      {"3_type", "1 1 0 4 -1 30 0 0"},
                                      {"3_value", "^More"},
                                      {"3_link", "open:@PAGE"},
                                      {"4_type", "2 -1 6 1 3 0 0 0"},
                                      {"4_value", "  12345"},
                                      {"4_link", "pic"}}),
                             1),
            0);
  ASSERT_EQ(list_->GetItemCount(), 4);
  CeWnd* text = list_->GetItem(0);
  EXPECT_EQ(text->m_nClassType, CE_TYPE_TEXT);
  EXPECT_EQ(text->m_dwId, 1000);
  EXPECT_EQ(std::wstring(text->m_strText.GetString()), L"Hello Ada");
  EXPECT_EQ(text->m_rcWnd, (efcRect{10, 5, 110, 25}));

  CeWnd* button = list_->GetItem(1);
  EXPECT_EQ(button->m_nClassType, CE_TYPE_BUTTON);
  EXPECT_EQ(button->m_dwId, 1001);
  EXPECT_EQ(button->m_rcWnd, (efcRect{0, 29, 200, 59})) << "a negative width reaches the right edge";
  EXPECT_EQ(std::wstring(button->m_strLink.GetString()), L"open:help");

  CeWnd* image = list_->GetItem(2);
  EXPECT_EQ(image->m_nClassType, CE_TYPE_IMAGE);
  EXPECT_EQ(image->m_dwId, 1002);
  EXPECT_EQ(image->m_rcWnd.top, 65);
  EXPECT_EQ(image->m_rcWnd.left, 100 - image->GetWidth() / 2) << "x -1 centres the picture";
  CeWnd* cover = list_->GetItem(3);
  EXPECT_EQ(cover->m_nClassType, CE_TYPE_BUTTON);
  EXPECT_EQ(cover->m_dwId, 1003);
  EXPECT_EQ(cover->m_rcWnd, image->m_rcWnd);

  EXPECT_EQ(list_->LoadItems(nullptr, 0), CE_E_FAIL);
  EXPECT_EQ(list_->GetItemCount(), 4) << "a missing section leaves the items";
}

// A help text's count is believed only as far as its items go: the largest
// count builds the items there at once, and a count that leaves items out,
// or an item that cannot be built, is said rather than lost in silence.
TEST_F(ScrollWndTest, ADamagedItemCountCostsOnlyTheItemsThereAndIsSaid) {
  struct Case {
    const char* what;
    const char* count;
    const char* secondType;
    const char* secondValue;  // null: none
    int32_t built;
    const char* said;  // the part of the debug line that names the fault
  } cases[] = {
      {"the largest count", "2147483647", "1 1 0 0 100 20 0 0", "^two", 2, "[items] item_count: 2147483647 items"},
      {"a negative count", "-1", "1 1 0 0 100 20 0 0", "^two", 0, "[items] item_count: \"-1\" leaves out"},
      {"a count short of the items", "1", "1 1 0 0 100 20 0 0", "^two", 1, "[items] item_count: \"1\" leaves out"},
      {"an item of no kind", "2", "-1 0 0 0 0 0 0 0", "^two", 1, "[items] 2_type: no kind of item"},
      {"an item without its text", "2", "1 1 0 0 100 20 0 0", nullptr, 1, "[items] 2_value: missing"},
      {"a picture item without its picture", "2", "2 0 0 0 0 0 0 0", "x", 1, "[items] 2_value: no picture"},
  };
  OpenList();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EDebugClearCapture();
    SIniSectionInfo* items = Section({{"item_count", c.count},
                                      {"1_type", "1 1 0 0 100 20 0 0"},
                                      {"1_value", "^one"},
                                      {"2_type", c.secondType}});
    if (c.secondValue != nullptr) items->SetValue("2_value", c.secondValue);
    ASSERT_EQ(list_->LoadItems(items, 1), 0);
    EXPECT_EQ(list_->GetItemCount(), c.built);
    EXPECT_NE(EDebugCaptured().find(c.said), std::string::npos) << EDebugCaptured();
  }
}

TEST_F(ScrollWndTest, LinkCommandsReachTheOwnerAsLinks) {
  OpenList();
  list_->LoadItems(Section({{"item_count", "2"},
                            {"1_type", "1 1 0 0 100 20 0 0"},
                            {"1_value", "^plain"},
                            {"2_type", "1 1 0 0 100 20 0 0"},
                            {"2_value", "^linked"},
                            {"2_link", "go"}}),
                   1);
  root_->messages.clear();
  EXPECT_EQ(list_->ProcessMessage(CEM_COMMAND, list_->GetItem(0), 1000), 0);
  EXPECT_TRUE(root_->Of(CEM_LINK).empty()) << "consumed without a link";
  std::string received;
  root_->onMessage = [&received](int32_t message, void*, intptr_t n) {
    if (message == CEM_LINK) received = reinterpret_cast<const char*>(n);
    return 0;
  };
  EXPECT_EQ(list_->ProcessMessage(CEM_COMMAND, list_->GetItem(1), 1001), 0);
  EXPECT_EQ(received, "go");
  root_->onMessage = nullptr;
}

TEST_F(ScrollWndTest, ALinkWithItsOwnButtonSectionIsCentredInThatSectionsFont) {
  OpenList();
  SIniSectionInfo* items = Section({{"item_count", "1"},
                                    {"1_type", "1 3 8 10 -1 40 0x2003 0"},
                                    {"1_value", "^Publish"},
                                    {"1_link", "go"},
                                    {"1_ex_section", "link_btn"}});
  const int position = parser_.AddSection(parser_.GetFileCount() - 1, "link_btn", 512);
  SIniSectionInfo* look = parser_.GetSection(position);
  look->SetValue("rect", "0 0 120 40");
  look->SetValue("text_font", "2");
  ASSERT_EQ(list_->LoadItems(items, 1), 0);
  ASSERT_EQ(list_->GetItemCount(), 1);
  auto* button = static_cast<CeButton*>(list_->GetItem(0));
  EXPECT_EQ(button->m_rcWnd, (efcRect{40, 10, 160, 50}));
  ASSERT_NE(button->GetCaption(), nullptr);
  EXPECT_EQ(button->GetCaption()->m_nFontCode, 2) << "not the default font";
}

// Down on the last row leaves the list for the control below it in the
// same area; with none there the row keeps the focus: no wrap to the top.
TEST_F(ScrollWndTest, KeyDownAtTheEndLeavesForTheControlBelowOrStays) {
  OpenList(CE_WF_TRANSPARENT);
  auto* first = Add(efcRect{0, 0, 200, 50});
  auto* last = Add(efcRect{0, 50, 200, 100});
  list_->RecalcLayout(1, 1);
  root_->AddTabStop(list_.get());
  ASSERT_EQ(root_->FocusTabStop(list_.get(), 1), 1);
  EXPECT_EQ(GetActiveWnd(), list_.get());
  EXPECT_EQ(GetFocusWnd(), first) << "the first visible item takes the focus";
  ASSERT_EQ(root_->Of(CEM_ITEM_FOCUSED).size(), 1u);

  EXPECT_EQ(list_->OnKeyDown(CE_KEY_DOWN), 1);
  EXPECT_EQ(GetFocusWnd(), last);
  EXPECT_EQ(list_->OnKeyDown(CE_KEY_DOWN), 1);
  EXPECT_EQ(GetFocusWnd(), last) << "nothing below: the row keeps the focus";
  EXPECT_EQ(GetActiveWnd(), list_.get());

  ItemWnd beside;
  beside.Create(0, efcRect{300, 0, 400, 50}, root_.get(), 0);
  beside.m_nTabArea = CE_TAB_AREA_BOTTOM;
  root_->AddTabStop(&beside);
  list_->OnKeyDown(CE_KEY_DOWN);
  EXPECT_EQ(GetFocusWnd(), last) << "a control of another area is not below it";
  ItemWnd below;
  below.Create(0, efcRect{0, 400, 100, 450}, root_.get(), 0);
  root_->AddTabStop(&below);
  list_->OnKeyDown(CE_KEY_DOWN);
  EXPECT_EQ(GetFocusWnd(), &below) << "the control below in the owner's tab order";
  EXPECT_NE(GetActiveWnd(), list_.get()) << "the list handed the keys back";
}

// A row given the focus from outside (a box it opened closes) gets it with
// its list holding the keys again, and the owner hears of no other row in
// between (a top list would download the first row's scores, a training
// list choose its game); so too when the list held the keys already.
TEST_F(ScrollWndTest, ARowFocusedFromOutsideIsFocusedWithTheListHoldingTheKeys) {
  OpenList(CE_WF_TRANSPARENT);
  Add(efcRect{0, 0, 200, 50});
  auto* second = Add(efcRect{0, 50, 200, 100});
  auto* third = Add(efcRect{0, 100, 200, 150});
  list_->RecalcLayout(1, 1);
  root_->AddTabStop(list_.get());
  for (bool listActive : {false, true}) {
    SCOPED_TRACE(listActive ? "the list held the keys" : "the owner held the keys");
    if (listActive) {
      ASSERT_EQ(root_->FocusTabStop(list_.get(), 1), 1);
      ASSERT_EQ(GetActiveWnd(), list_.get());
    }
    root_->messages.clear();
    ASSERT_TRUE(FocusControl(second));
    EXPECT_EQ(GetFocusWnd(), second);
    EXPECT_EQ(GetActiveWnd(), list_.get());
    EXPECT_TRUE(root_->Of(CEM_ITEM_FOCUSED).empty());
    EXPECT_EQ(list_->OnKeyDown(CE_KEY_DOWN), 1);
    EXPECT_EQ(GetFocusWnd(), third) << "Down walks on from the row";
    ActivatePrevious();
    SetFocus(nullptr);
  }

  // Named once: the next time the list takes the focus it starts as ever.
  ASSERT_EQ(root_->FocusTabStop(list_.get(), 1), 1);
  EXPECT_NE(GetFocusWnd(), second);
}

TEST_F(ScrollWndTest, AWalkAmongItsSiblingsEntersAtTheEndItComesFrom) {
  // As in a box: its button is the list's sibling but no stop of the tab
  // owner, whose positions an earlier move left either way round.
  OpenList(CE_WF_TRANSPARENT);
  auto* first = Add(efcRect{0, 0, 200, 50});
  Add(efcRect{0, 50, 200, 100});
  auto* last = Add(efcRect{0, 100, 200, 150});
  list_->RecalcLayout(1, 1);
  ItemWnd ok;
  ok.Create(0, efcRect{0, 320, 100, 360}, root_.get(), 0);
  CeWnd holder;
  holder.Create(0, efcRect{0, 400, 200, 500}, root_.get(), 0);
  holder.SetFocusable(0);
  ItemWnd before;
  ItemWnd after;
  before.Create(0, efcRect{0, 0, 100, 50}, &holder, 0);
  after.Create(0, efcRect{100, 0, 200, 50}, &holder, 0);
  root_->AddTabStop(&before);
  root_->AddTabStop(list_.get());
  root_->AddTabStop(&after);

  struct Case {
    CeWnd* earlier;
    CeWnd* later;
    int32_t step;
    CeWnd* expected;
  };
  for (const Case& c : {Case{&after, &before, 1, first}, Case{&after, &before, -1, last},
                        Case{&before, &after, 1, first}, Case{&before, &after, -1, last}}) {
    root_->FocusTabStop(c.earlier, 1);
    root_->FocusTabStop(c.later, 1);
    SetFocus(&ok);
    ASSERT_EQ(MoveFocus(c.step), 1);
    EXPECT_EQ(GetFocusWnd(), c.expected) << "step " << c.step << (c.earlier == &after ? ", owner stepped back" : "");
  }
}

TEST_F(ScrollWndTest, AListFocusedWhileHiddenFocusesItsFirstRowOnceShown) {
  // A screen is built hidden: its list takes the focus before any row can.
  root_->Show(0);
  OpenList(CE_WF_TRANSPARENT);
  auto* first = Add(efcRect{0, 0, 200, 50});
  Add(efcRect{0, 50, 200, 100});
  list_->RecalcLayout(1, 1);
  root_->AddTabStop(list_.get());
  root_->FocusTabStop(list_.get(), 1);
  list_->FocusWhenShown();
  list_->OnTimer(33);
  EXPECT_NE(GetFocusWnd(), first) << "hidden: nothing to show the focus on yet";
  root_->Show(1);
  list_->OnTimer(33);
  EXPECT_EQ(GetFocusWnd(), first) << "shown: the first row takes the focus and shows it";
}

TEST_F(ScrollWndTest, EachArrowPressFocusesTheNextRowAndScrollsItWhollyIntoView) {
  // Rows with gaps in a list five times taller than its view; painted frames
  // (where items take their scrolled places) come between the presses: none
  // to speak of for quick presses, or enough for each scroll to end.
  constexpr int32_t kRows = 20;
  constexpr int32_t kSettle = -1;
  for (int32_t framesBetween : {1, 3, kSettle}) {
    SCOPED_TRACE(testing::Message() << "frames between presses " << framesBetween);
    list_ = std::make_unique<CeScrollWnd>();
    OpenList(CE_WF_TRANSPARENT);
    std::vector<ItemWnd*> rows;
    for (int32_t i = 0; i < kRows; ++i) rows.push_back(Add(efcRect{0, i * 50, 200, i * 50 + 46}));
    list_->RecalcLayout(1, 1);
    root_->AddTabStop(list_.get());
    ASSERT_EQ(root_->FocusTabStop(list_.get(), 1), 1);
    ASSERT_EQ(GetFocusWnd(), rows[0]);
    auto frames = [&] {
      if (framesBetween != kSettle) {
        Frame(framesBetween);
        return;
      }
      for (int32_t i = 0; i < 200 && list_->m_bScrollRequested; ++i) Frame();
      Frame();
    };
    auto wholly = [&](CeWnd* row) { return row->m_rcWnd.top >= 0 && row->m_rcWnd.bottom <= list_->GetHeight(); };
    for (int32_t k = 1; k < kRows; ++k) {
      list_->OnKeyDown(2);
      list_->OnKeyUp(2);
      ASSERT_EQ(GetFocusWnd(), rows[k]) << "Down " << k << " at once";
      frames();
      ASSERT_EQ(GetFocusWnd(), rows[k]) << "Down " << k << " after the frames";
      if (framesBetween == kSettle) {
        EXPECT_TRUE(wholly(rows[k])) << "Down " << k;
      }
    }
    for (int32_t i = 0; i < 200 && list_->m_bScrollRequested; ++i) Frame();
    Frame();
    EXPECT_TRUE(wholly(rows[kRows - 1]));
    for (int32_t k = kRows - 2; k >= 0; --k) {
      list_->OnKeyDown(1);
      list_->OnKeyUp(1);
      ASSERT_EQ(GetFocusWnd(), rows[k]) << "Up to " << k << " at once";
      frames();
      ASSERT_EQ(GetFocusWnd(), rows[k]) << "Up to " << k << " after the frames";
    }
    for (int32_t i = 0; i < 200 && list_->m_bScrollRequested; ++i) Frame();
    Frame();
    EXPECT_EQ(PosV(), 0);
    root_->RemoveTabStop(list_.get());
  }
}

// Keys pressed while a step runs move on from where the list is going: the
// row a key focuses is brought wholly into view from there, and a row that
// shows there needs no scroll, so the list neither stops between rows nor
// turns back from where the keys led it.
TEST_F(ScrollWndTest, KeysPressedWhileAStepRunsMoveOnFromWhereTheListIsGoing) {
  const struct {
    const char* what;
    const char* keys;  // D Down, U Up, f a frame
    int32_t focus;
    int32_t pos;
  } cases[] = {
      {"five Downs and an Up in one frame", "DDDDDU", 4, 100},
      {"an Up a frame into the step", "DDDDfU", 3, 50},
      {"two Ups a frame into the second step", "DDDDDfUU", 3, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    list_ = std::make_unique<CeScrollWnd>();
    OpenList(CE_WF_TRANSPARENT);
    FillTall();
    root_->AddTabStop(list_.get());
    ASSERT_EQ(root_->FocusTabStop(list_.get(), 1), 1);
    Frame();
    for (const char* key = c.keys; *key != 0; ++key) {
      if (*key == 'f') {
        Frame();
        continue;
      }
      const int32_t code = *key == 'D' ? 2 : 1;
      list_->OnKeyDown(code);
      list_->OnKeyUp(code);
    }
    for (int32_t i = 0; i < 100 && list_->m_bScrollRequested; ++i) Frame();
    Frame();
    EXPECT_EQ(GetFocusWnd(), list_->GetItem(c.focus));
    EXPECT_EQ(PosV(), c.pos);
    root_->RemoveTabStop(list_.get());
  }
}

// An owner that keeps the focus on its chosen row (CEM_QUERY_FOCUS_ITEM):
// scrolled out of view by the pen, the row hands the focus to the nearest row
// in view, so that the look shows where the next key acts, without telling
// the owner of a new choice; in view again, the row has it back.
TEST_F(ScrollWndTest, TheOwnersRowScrolledOutOfViewLendsTheFocusToTheNearestRowInView) {
  OpenList();
  std::vector<ItemWnd*> rows;
  for (int32_t i = 0; i < 20; ++i) rows.push_back(Add(efcRect{0, i * 50, 200, i * 50 + 50}));
  list_->RecalcLayout(1, 1);
  CeWnd* chosen = rows[1];
  root_->onMessage = [&](int32_t message, void* p, intptr_t n) {
    if (message == CEM_QUERY_FOCUS_ITEM) *reinterpret_cast<CeWnd**>(n) = chosen;
    return root_->CeWnd::ProcessMessage(message, p, n);
  };
  root_->AddTabStop(list_.get());
  ASSERT_EQ(root_->FocusTabStop(list_.get(), 1), 1);
  ASSERT_EQ(GetFocusWnd(), chosen);
  const size_t reported = root_->Of(CEM_ITEM_FOCUSED).size();

  list_->RequestScroll(0, 120);
  Frame(30);
  EXPECT_EQ(GetFocusWnd(), rows[3]) << "the first row wholly in view, the nearest to the chosen one above";
  list_->RequestScroll(0, 0);
  Frame(30);
  EXPECT_EQ(GetFocusWnd(), chosen);
  EXPECT_EQ(root_->Of(CEM_ITEM_FOCUSED).size(), reported) << "the choice never changed";
  root_->RemoveTabStop(list_.get());
}

TEST_F(ScrollWndTest, DownOverALongTextScrollsItRatherThanJumpingToTheLinkBelow) {
  OpenList(CE_WF_TRANSPARENT);
  auto* first = Add(efcRect{0, 0, 200, 40});
  Add<CeWnd>(efcRect{0, 40, 200, 600})->SetFocusable(0);  // text
  auto* link = Add(efcRect{0, 600, 200, 640});
  list_->RecalcLayout(1, 1);
  root_->AddTabStop(list_.get());
  ASSERT_EQ(root_->FocusTabStop(list_.get(), 1), 1);
  ASSERT_EQ(GetFocusWnd(), first);
  list_->OnKeyDown(2);
  Frame(5);
  list_->OnKeyUp(2);
  EXPECT_NE(GetFocusWnd(), link);
  EXPECT_GT(PosV(), 0) << "the text scrolls";
  EXPECT_LT(PosV(), 100) << "a little at a time";
}

// A box's answer: its ring shows while it has the focus.
class AnswerWnd : public CeWnd {
 public:
  AnswerWnd() { m_bFocusable = 1; }
  void Paint(E2DSurface*, int32_t, int32_t, int32_t) override {
    if (GetFocusWnd() == this) ReportFocusLook(this);
  }
};

// A text longer than its box, read by scrolling, has no row to focus: the
// list holds the focus itself, so its frame shows where the keys go, and
// only while it has the focus, not beside the answer's ring.
TEST_F(ScrollWndTest, ATextReadByScrollingHoldsTheFocusAndShowsItsFrameOnlyThen) {
  OpenList(CE_WF_TRANSPARENT);
  Add<CeWnd>(efcRect{0, 0, 200, 600})->SetFocusable(0);
  list_->RecalcLayout(1, 1);
  list_->SetSelectionFrame(efcRect{0, 0, 200, 200}, 2, ERgb(230, 159, 0));
  AnswerWnd answer;
  ASSERT_EQ(answer.Create(41, efcRect{0, 320, 100, 360}, root_.get(), 0), 0);
  root_->AddTabStop(list_.get());
  root_->AddTabStop(&answer);
  CeFrameCheck check;
  check.Configure(false, false, true);
  check.KeyPressed();
  auto focusFaults = [&check, this] {
    root_->Invalidate();
    Frame();
    std::string found;
    for (const SFrameFault& fault : check.Inspect(root_.get(), *Screen())) {
      if (fault.part == SFrameFault::kFocus) found += fault.what;
    }
    return found;
  };

  ASSERT_EQ(root_->FocusTabStop(list_.get(), 1), 1);
  EXPECT_EQ(GetFocusWnd(), list_.get());
  EXPECT_EQ(GetActiveWnd(), list_.get());
  EXPECT_EQ(focusFaults(), "") << "the text read";

  // The pen on the answer: the list stays active, the focus goes on.
  SetFocus(&answer);
  EXPECT_EQ(focusFaults(), "") << "the answer focused";
  check.Configure(false, false, false);
}

// --- motion ---

TEST_F(ScrollWndTest, QuickTapReachesTheItemOneEventPerTick) {
  OpenList();
  FillTall();
  auto* item = static_cast<ItemWnd*>(list_->GetItem(1));
  Tap(50, 100 + 75);
  EXPECT_EQ(item->downs, 0) << "held back";
  Tick();
  EXPECT_EQ(item->downs, 1);
  EXPECT_EQ(item->ups, 0);
  Tick();
  EXPECT_EQ(item->ups, 1);
}

TEST_F(ScrollWndTest, StillPressIsDeliveredAfterThreeHundredMs) {
  OpenList();
  FillTall();
  auto* item = static_cast<ItemWnd*>(list_->GetItem(1));
  PenDown(50, 175);
  int32_t ticks = 0;
  while (item->downs == 0 && ticks < 20) {
    Tick();
    ++ticks;
  }
  EXPECT_EQ(item->downs, 1);
  EXPECT_EQ(ticks, 11) << "the first tick after 300 ms (ticks at 0, 33, 66 ... ms)";
  PenUp(50, 175);
  Tick();
  EXPECT_EQ(item->ups, 1);
}

TEST_F(ScrollWndTest, VerticalMoveTurnsThePressIntoADragAndReleasesTheButton) {
  OpenList();
  FillTall();
  auto* button = new CeButton();
  const uint32_t noImages[4] = {0, 0, 0, 0};
  button->Create(7, efcRect{0, 1000, 200, 1050}, list_.get(), 0, noImages, nullptr);
  list_->AddItem(button, 0, nullptr);
  list_->RecalcLayout(1, 1);
  list_->SetScrollPos(0, 900);
  Frame();
  ASSERT_EQ(button->m_rcWnd.top, 100);

  // Held long enough to be delivered, then dragged.
  PenDown(50, 100 + 120);
  Tick(11);
  ASSERT_EQ(button->GetState(), CE_BS_PRESSED);
  PenMove(50, 100 + 131);
  EXPECT_EQ(button->GetState(), CE_BS_NORMAL);
  EXPECT_NE(GetCaptureWnd(), button);
  EXPECT_EQ(list_->m_gesture.m_nState, CeScrollGesture::kDragging);

  // Dragged at once: the press never reaches the item.
  auto* item = static_cast<ItemWnd*>(list_->GetItem(0));
  list_->SetScrollPos(0, 0);
  Frame();
  PenUp(50, 131);
  Tick(3);
  PenDown(50, 100 + 20);
  PenMove(50, 100 + 31);
  Tick(12);
  EXPECT_EQ(item->downs, 0);
}

TEST_F(ScrollWndTest, DragBeyondTheStartStretchesAndSpringsBack) {
  OpenList();
  FillTall();
  PenDown(50, 110);
  for (int32_t y = 120; y <= 210; y += 10) {
    PenMove(50, y);
    Tick();
  }
  Tick(20);
  EXPECT_GE(PosV(), -22);
  EXPECT_LE(PosV(), -18) << "about 20 px beyond the start for a 100 px pull";
  EFakeClock::Advance(400);  // the pen rests before it is lifted: no flick
  PenUp(50, 210);
  EXPECT_NE(list_->m_gesture.m_nState, CeScrollGesture::kGliding);
  int32_t previous = PosV();
  for (int32_t i = 0; i < 30 && PosV() != 0; ++i) {
    Tick();
    EXPECT_GE(PosV(), previous) << "eases back without overshooting";
    previous = PosV();
  }
  EXPECT_EQ(PosV(), 0);
}

TEST_F(ScrollWndTest, QuickStrokeGlidesAtMostOnePagePerSecond) {
  OpenList();
  FillTall();
  list_->SetScrollPos(0, 400);
  QuickStrokeUp();
  ASSERT_EQ(list_->m_gesture.m_nState, CeScrollGesture::kGliding);
  EXPECT_EQ(list_->m_aFlickSpeed[0], 200) << "1200 px/s clamped to the page";
  EXPECT_EQ(list_->m_aFlickDecel[0], -120) << "long content: 60 % deceleration";
  EXPECT_EQ(list_->m_aFlickDuration[0], 1666);
  const int32_t start = PosV();
  int32_t lastStep = 1000;
  for (int32_t i = 0; i < 80 && list_->m_gesture.m_nState == CeScrollGesture::kGliding; ++i) {
    const int32_t before = PosV();
    Tick();
    EXPECT_LE(PosV() - before, lastStep + 1) << "the glide slows down";
    lastStep = PosV() - before;
  }
  EXPECT_EQ(list_->m_gesture.m_nState, CeScrollGesture::kIdle);
  EXPECT_NEAR(PosV() - start, 200 * 1666 / 2000, 8) << "half the speed times the duration";
}

TEST_F(ScrollWndTest, AGlideNeverComesToRestPastTheEnd) {
  // Glides of several lengths from near the end; whatever tick crosses the
  // end, the list ends at its last position.
  OpenList();
  FillTall();
  const int32_t max = list_->m_siV.max;
  int32_t crossed = 0;
  for (int32_t start = max - 180; start <= max - 140; ++start) {
    SCOPED_TRACE(start);
    list_->SetScrollPos(0, start);
    list_->m_bScrollRequested = 0;
    Tick();
    QuickStrokeUp();
    ASSERT_EQ(list_->m_gesture.m_nState, CeScrollGesture::kGliding);
    int32_t farthest = PosV();
    for (int32_t i = 0; i < 200 && list_->m_bScrollRequested; ++i) {
      Tick();
      farthest = std::max(farthest, PosV());
    }
    EXPECT_EQ(list_->m_bScrollRequested, 0);
    EXPECT_EQ(PosV(), std::min(farthest, max)) << "at rest where the glide ended, or back at the end";
    crossed += farthest > max ? 1 : 0;
  }
  EXPECT_GT(crossed, 10) << "most glides went past the end";

  // The glide's own easing moves too little at its end ever to cross there,
  // so the glide is cut on the tick that crosses: its next tick ends it
  // with the list past the end.
  list_->SetScrollPos(0, max - 20);
  list_->m_bScrollRequested = 0;
  Tick();
  PenDown(50, 250);
  for (int32_t step = 1; step <= 5; ++step) {
    EFakeClock::Advance(10);
    PenMove(50, 250 - 12 * step);
  }
  PenUp(50, 190);
  for (int32_t i = 0; i < 80 && PosV() <= max; ++i) Tick();
  ASSERT_GT(PosV(), max);
  ASSERT_EQ(list_->m_gesture.m_nState, CeScrollGesture::kGliding);
  list_->m_aFlickDuration[0] = list_->m_nGlideElapsed + 1;
  for (int32_t i = 0; i < 100 && list_->m_bScrollRequested; ++i) Tick();
  EXPECT_EQ(PosV(), max);
}

TEST_F(ScrollWndTest, APressThatStopsAGlidePastTheEndStillComesBack) {
  OpenList();
  FillTall();
  const int32_t max = list_->m_siV.max;
  list_->SetScrollPos(0, max - 20);
  QuickStrokeUp();
  for (int32_t i = 0; i < 80 && PosV() <= max; ++i) Tick();
  ASSERT_GT(PosV(), max) << "the glide went past the end";
  PenDown(50, 150);  // stops the glide where it is
  Tick();
  EFakeClock::Advance(50);
  PenUp(50, 150);
  for (int32_t i = 0; i < 100 && PosV() != max; ++i) Tick();
  EXPECT_EQ(PosV(), max);
}

TEST_F(ScrollWndTest, ScrollToItemBringsAnItemIntoViewOnlyWhenNeeded) {
  OpenList(CE_WF_TRANSPARENT);
  for (int32_t i = 0; i < 20; ++i) {
    auto* item = new ItemWnd();
    item->Create(500 + i, efcRect{0, i * 50, 200, i * 50 + 50}, list_.get(), 0);
    list_->AddItem(item, 0, nullptr);
  }
  list_->RecalcLayout(1, 1);
  auto settle = [&] {  // frames, since items take their new places when painted
    for (int32_t i = 0; i < 200 && list_->m_bScrollRequested; ++i) Frame();
    Frame();
  };
  EXPECT_EQ(list_->ScrollToItem(999, 0, 0), 0) << "no such item";
  EXPECT_EQ(list_->ScrollToItem(502, 0, 0), 1);
  settle();
  EXPECT_EQ(PosV(), 0) << "an item in view stays where it is";
  EXPECT_EQ(list_->ScrollToItem(510, 0, 0), 1);
  settle();
  EXPECT_EQ(PosV(), 500) << "aligned to the top";
  EXPECT_EQ(list_->ScrollToItem(515, 0, 1), 1);
  settle();
  EXPECT_EQ(PosV(), 15 * 50 + 50 - 200) << "aligned to the bottom";
  list_->SetScrollPos(0, 525);  // item 510 shows its lower half only
  list_->m_bScrollRequested = 0;
  Frame();
  EXPECT_EQ(list_->ScrollToItem(510, 1, 0), 1);
  settle();
  EXPECT_EQ(PosV(), 525) << "a partly shown item is enough when allowed";
  EXPECT_EQ(list_->ScrollToItem(510, 0, 0), 1);
  settle();
  EXPECT_EQ(PosV(), 500) << "else it comes wholly into view";
}

TEST_F(ScrollWndTest, ListThatCannotScrollPassesThePenStraightThrough) {
  OpenList();
  auto* item = Add(efcRect{0, 0, 200, 50});
  list_->RecalcLayout(1, 1);
  PenDown(50, 120);
  EXPECT_EQ(item->downs, 1);
  PenUp(50, 120);
  EXPECT_EQ(item->ups, 1);
  EXPECT_EQ(GetStylusTarget(), nullptr);
}

TEST_F(ScrollWndTest, HeldKeyScrollsSlowlyFirstThenFaster) {
  OpenList(CE_WF_TRANSPARENT);
  FillTall();
  list_->SetScrollSpeed(0, 2, 10, 30, -1);
  list_->StartHold(1);
  for (int32_t tick = 1; tick <= 30; ++tick) {
    Tick();
    ASSERT_EQ(PosV(), 2 * tick) << "tick " << tick;
  }
  Tick();
  EXPECT_GT(PosV() - 60, 2) << "faster from the 31st tick";
  list_->OnKeyUp(2);
  for (int32_t i = 0; i < 10 && list_->m_bScrollRequested; ++i) Tick();  // the last step ends
  const int32_t stopped = PosV();
  Tick(3);
  EXPECT_EQ(PosV(), stopped);

  list_->SetScrollSpeed(0, 2, 10, 30, 0);
  list_->StartHold(1);
  Tick(5);
  EXPECT_EQ(PosV(), stopped + 2) << "a maximum of 0 makes one request";
  EXPECT_EQ(list_->m_bHoldDown, 0);
}

// The arrows hold their direction while pressed, on the ticks: a tap shows
// the next row however the pen arrives, a window's click (press and release
// before a tick) included, and no way a press ends leaves the list
// scrolling by itself.
TEST_F(ScrollWndTest, AnArrowTapShowsTheNextRowHoweverThePenArrives) {
  enum class Way { Click, TickApart, DoubleTap, SlideOff };
  struct Case {
    const char* what;
    Way way;
  };
  const Case cases[] = {
      {"press and release before a tick, as a window's click", Way::Click},
      {"press and release a tick apart", Way::TickApart},
      {"the second tap of a double tap, which sends no release", Way::DoubleTap},
      {"the pen sliding off the arrow before it leaves", Way::SlideOff},
  };
  auto tap = [this](Way way, int32_t x, int32_t y) {
    PenDown(x, y);
    if (way == Way::TickApart) Tick();
    if (way == Way::DoubleTap) {
      SStylusEvent event{x, y};
      GetRootWnd()->RouteStylusDouble(efcPoint{x, y}, &event);
    }
    if (way == Way::SlideOff) x += 300;
    PenMove(x, y);
    PenUp(x, y);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    CeButton* up = nullptr;
    CeButton* down = nullptr;
    OpenListWithArrows(&up, &down);
    EXPECT_NE(up->m_pszPenInert, nullptr) << "the list shows its start";
    EXPECT_EQ(down->m_pszPenInert, nullptr);

    const struct {
      int32_t arrowY;  // the lower arrow at 280, the upper one at 120
      int32_t pos;
      const char* what;
    } steps[] = {{280, 50, "rows of 50 px in 200: the fifth row shows whole"},
                 {280, 100, "and the sixth"},
                 {120, 50, "the upper arrow brings the rows back, one a tap"},
                 {120, 0, "back at the start"}};
    for (const auto& step : steps) {
      tap(c.way, 320, step.arrowY);
      Tick(30);
      EXPECT_EQ(PosV(), step.pos) << step.what;
      Tick(30);
      EXPECT_EQ(PosV(), step.pos) << "no hold left behind";
      EXPECT_EQ(up->m_pszPenInert != nullptr, step.pos == 0) << "the upper arrow says so at the start alone";
    }
  }
}

// A row the view cuts by no more than a quarter of its height reads as shown:
// a tap shows the row beyond it, never only the few pixels left of it,
// which a player takes for a tap that did nothing.
TEST_F(ScrollWndTest, AnArrowTapPassesARowCutByLittle) {
  CeButton* up = nullptr;
  CeButton* down = nullptr;
  OpenListWithArrows(&up, &down);
  auto settle = [&] {
    for (int32_t i = 0; i < 100 && list_->m_bScrollRequested; ++i) Tick();
    Tick();
  };
  const struct {
    int32_t from;
    int32_t arrowY;  // the lower arrow at 280, the upper one at 120
    int32_t pos;
    const char* what;
  } cases[] = {
      {45, 280, 100, "the fifth row cut by 5 px: the sixth shows whole"},
      {30, 280, 50, "the fifth row cut by 20 px: its rest is the step"},
      {55, 120, 0, "the second row cut by 5 px at the top: the first shows whole"},
      {80, 120, 50, "the second row cut by 30 px at the top: it shows whole"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    list_->RequestScroll(0, c.from);
    settle();
    ASSERT_EQ(PosV(), c.from);
    Tap(320, c.arrowY);
    settle();
    EXPECT_EQ(PosV(), c.pos);
  }
}

// Quick taps add up: each tap aims a row beyond where the list is going, not
// beyond where it stands, so every tap that comes while a step still runs
// (before a tick at all, as quick clicks, or part of the way) shows one
// more row.
TEST_F(ScrollWndTest, QuickTapsOfAnArrowAddUp) {
  for (int32_t ticksBetween : {0, 1, 2}) {
    SCOPED_TRACE(testing::Message() << "ticks between the taps " << ticksBetween);
    TearDown();
    SetUp();
    CeButton* up = nullptr;
    CeButton* down = nullptr;
    OpenListWithArrows(&up, &down);
    auto tap = [&](int32_t arrowY) {
      Tap(320, arrowY);
      Tick(ticksBetween);
    };
    auto settle = [&] {
      for (int32_t i = 0; i < 100 && list_->m_bScrollRequested; ++i) Tick();
      Tick();
    };
    tap(280);
    ASSERT_TRUE(list_->m_bScrollRequested);
    ASSERT_LT(PosV(), 50) << "the step to the fifth row runs";
    tap(280);
    settle();
    EXPECT_EQ(PosV(), 100) << "two taps, two rows";
    tap(280);
    tap(280);
    tap(120);
    settle();
    EXPECT_EQ(PosV(), 150) << "two rows more, and the upper arrow one back";
  }
}

// A hold goes on past the next row as long as the arrow stays down, and
// stops where it is let go of; at the end the lower arrow does nothing.
TEST_F(ScrollWndTest, AHeldArrowScrollsOnAndStopsWhereLetGoOf) {
  CeButton* up = nullptr;
  CeButton* down = nullptr;
  OpenListWithArrows(&up, &down);
  PenDown(320, 280);
  Tick(40);
  const int32_t held = PosV();
  EXPECT_GT(held, 2 * 30) << "2 px a tick for 30 ticks, then faster: past the next row";
  PenUp(320, 280);
  Tick(30);
  const int32_t stopped = PosV();
  EXPECT_LT(stopped - held, 10) << "the last step ends, and no row is added";
  Tick(30);
  EXPECT_EQ(PosV(), stopped);
  list_->RequestScroll(0, 5000);
  Tick(60);
  ASSERT_EQ(PosV(), list_->m_siV.max);
  EXPECT_NE(down->m_pszPenInert, nullptr) << "the list shows its end";
}

TEST_F(ScrollWndTest, RequestedPositionIsApproachedInEasedSteps) {
  OpenList(CE_WF_TRANSPARENT);
  FillTall();
  list_->RequestScroll(0, 4);
  Tick();
  EXPECT_EQ(PosV(), 3);
  Tick();
  EXPECT_EQ(PosV(), 4);

  list_->RequestScroll(0, 5000);
  for (int32_t i = 0; i < 200 && list_->m_bScrollRequested; ++i) Tick();
  EXPECT_EQ(PosV(), list_->m_siV.max) << "a request beyond the end comes back to the end";
}

TEST_F(ScrollWndTest, BarsFollowAndDriveThePosition) {
  OpenList(CE_WF_TRANSPARENT);
  MessageLogWnd bar;
  bar.Open(root_.get(), efcRect{200, 100, 220, 300}, 0, 9);
  list_->AttachScrollBar(0, 9, &bar);
  FillTall();
  ASSERT_EQ(bar.Of(CEM_SET_SCROLL_INFO).size(), 1u);
  EXPECT_EQ(list_->SetScrollPos(0, 0), CE_E_ANIM_END);
  list_->SetScrollPos(0, 30);
  ASSERT_EQ(bar.Of(CEM_SET_SCROLL_POS).size(), 1u);
  EXPECT_EQ(bar.Of(CEM_SET_SCROLL_POS)[0].p, 30);
  EXPECT_EQ(list_->ProcessMessage(CEM_SCROLL_POS, reinterpret_cast<void*>(intptr_t{300}), 9), 0);
  for (int32_t i = 0; i < 100 && list_->m_bScrollRequested; ++i) Tick();
  EXPECT_EQ(PosV(), 300);
}

}  // namespace
}  // namespace tovali::test
