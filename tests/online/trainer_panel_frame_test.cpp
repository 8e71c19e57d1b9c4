// The frame every trainer-box panel shares: controls placed below their
// anchors with the layout top as the gap, the panel fitted to them, equal
// buttons, and the sideways layout step that moves the control list with
// the reference window but leaves the border text.
#include <gtest/gtest.h>

#include <memory>

#include "gui/controls/image.h"
#include "gui/controls/scroll_wnd.h"
#include "gui/controls/text.h"
#include "online/trainer_panel_frame.h"
#include "tests/app/trainer_test_support.h"

namespace tovali::test {
namespace {

constexpr const char* kFrameLayout = R"(
[frame_wnd]
rect = 5 7 100 20
[frame_ref_img]
image_rect = 10 0 100 10
image = 11006
[frame_text]
text_rect = 30 12 50 10
text = Text
[frame_btn]
rect = 40 8 30 30
rel_ID = 11005 1 0 0
pres_ID = 11005 1 0 0
[frame_border_txt]
text_rect = 0 4 60 10
text = End
)";

class TestPanel : public CTrainerPanelFrame {
 public:
  TestPanel() : CTrainerPanelFrame("frame_wnd") {}
  int32_t CreateControls(CeScrollWnd* scroller, const STrainerMsgSlot&) override {
    ClearControlList();
    reference = AddImage(scroller, "frame_ref_img", 1, 0, nullptr);
    SetReferenceWnd(reference);
    text = AddText(scroller, "frame_text", 2, 0, reference);
    button = AddButton(scroller, "frame_btn", 3, 0, text);
    border = AddText(scroller, "frame_border_txt", IDW_PANEL_BORDER_TXT, 0, button);
    AddToControlList(text);
    AddToControlList(nullptr);
    AddToControlList(button);
    FitToChildren(scroller);
    return 1;
  }
  CeImage* reference = nullptr;
  CeText* text = nullptr;
  CeButton* button = nullptr;
  CeText* border = nullptr;
};

class PanelFrameTest : public TrainerPicturesTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    AddTrainerPictures();
    Layout(kFrameLayout);
    host_.shell = &layout_;
    SetShell(&host_);
    scroller_ = std::make_unique<CeScrollWnd>();
    ASSERT_EQ(scroller_->Create(50, efcRect{0, 0, 300, 200}, &root(), 0), 0);
  }
  void TearDown() override {
    panel_.reset();
    scroller_.reset();
    FlushDestroyQueue();
    SetShell(nullptr);
    ControlsTest::TearDown();
  }
  TestPanel& Build() {
    panel_ = std::make_unique<TestPanel>();
    EXPECT_EQ(panel_->Create(20103, efcRect{0, 0, 300, 200}, scroller_.get(), 8), 0);
    scroller_->AddItem(panel_.get(), 0, nullptr);
    panel_->CreateControls(scroller_.get(), STrainerMsgSlot());
    return *panel_;
  }
  FakeShell host_;
  std::unique_ptr<CeScrollWnd> scroller_;
  std::unique_ptr<TestPanel> panel_;
};

TEST_F(PanelFrameTest, MissingSectionFailsCreate) {
  class Nameless : public CTrainerPanelFrame {
   public:
    Nameless() : CTrainerPanelFrame("no_such_wnd") {}
    int32_t CreateControls(CeScrollWnd*, const STrainerMsgSlot&) override { return 1; }
  } panel;
  EXPECT_NE(panel.Create(1, efcRect{0, 0, 10, 10}, scroller_.get(), 8), 0);
}

TEST_F(PanelFrameTest, AnchoredControlsTakeTheirLayoutTopAsTheGap) {
  TestPanel& panel = Build();
  // Without an anchor the layout place; below an anchor its bottom plus the
  // layout top, the horizontal place kept.
  EXPECT_EQ(panel.reference->m_rcWnd, (efcRect{10, 0, 110, 10}));
  EXPECT_EQ(panel.text->m_rcWnd, (efcRect{30, 22, 80, 32}));
  EXPECT_EQ(panel.button->m_rcWnd.top, 32 + 8);
  EXPECT_EQ(panel.button->m_rcWnd.left, 40);
  EXPECT_EQ(panel.border->m_rcWnd.top, panel.button->m_rcWnd.bottom + 4);
  EXPECT_EQ(panel.button->m_pNotify, &panel);
}

TEST_F(PanelFrameTest, FitKeepsLeftTopAndIgnoresEmptyChildren) {
  TestPanel& panel = Build();
  // The panel (its own rectangle among the children), the reference, the
  // texts and the button: from x 5 .. 110, y 0 .. the border's bottom.
  EXPECT_EQ(panel.m_rcWnd.left, 5);
  EXPECT_EQ(panel.m_rcWnd.top, 7);
  const int32_t bottom = panel.border->m_rcWnd.bottom;
  EXPECT_EQ(panel.GetWidth(), 110 - 0);
  EXPECT_EQ(panel.GetHeight(), bottom - 0);
  // An empty child changes nothing (from the panel's first rectangle again:
  // the panel is one of the children it is fitted to).
  auto empty = std::make_unique<CeWnd>();
  empty->Create(9, efcRect{500, 500, 500, 900}, scroller_.get(), 0);
  const efcRect first{5, 7, 105, 27};
  panel.SetWindowRect(&first);
  panel.FitToChildren(scroller_.get());
  EXPECT_EQ(panel.GetWidth(), 110);
  EXPECT_EQ(panel.GetHeight(), bottom);
}

TEST_F(PanelFrameTest, LayoutStepMovesTheListButNotTheBorderText) {
  TestPanel& panel = Build();
  const efcRect border = panel.border->m_rcWnd;
  const efcRect text = panel.text->m_rcWnd;
  const efcRect button = panel.button->m_rcWnd;
  panel.AdjustLayout();
  // The reference (100 wide) centres on the 300 px scroller: left 100.
  EXPECT_EQ(panel.reference->m_rcWnd.left, 100);
  const int32_t dx = 90;
  EXPECT_EQ(panel.text->m_rcWnd, (efcRect{text.left + dx, text.top, text.right + dx, text.bottom}));
  EXPECT_EQ(panel.button->m_rcWnd, (efcRect{button.left + dx, button.top, button.right + dx, button.bottom}));
  EXPECT_EQ(panel.border->m_rcWnd, border);
  // Centred already: a second step moves nothing.
  panel.AdjustLayout();
  EXPECT_EQ(panel.text->m_rcWnd.left, text.left + dx);
  EXPECT_EQ(panel.button->m_rcWnd.left, button.left + dx);
}

TEST_F(PanelFrameTest, DeadControlsAreSkipped) {
  TestPanel& panel = Build();
  panel.text->Destroy(0);
  const efcRect button = panel.button->m_rcWnd;
  panel.AdjustLayout();
  EXPECT_EQ(panel.button->m_rcWnd.left, button.left + 90);
}

TEST_F(PanelFrameTest, EqualizedButtonsTakeTheLargestSizeCentred) {
  auto center = std::make_unique<CeWnd>();
  center->Create(8, efcRect{100, 0, 200, 10}, scroller_.get(), 0);
  std::vector<CeButton*> buttons;
  std::vector<std::unique_ptr<CeButton>> owned;
  for (int32_t width : {30, 50, 70}) {
    auto button = std::make_unique<CeButton>();
    efcRect rect{0, 20 * static_cast<int32_t>(owned.size() + 1), width, 20 * static_cast<int32_t>(owned.size() + 1) + 30};
    ASSERT_EQ(button->LoadLayout(static_cast<int32_t>(owned.size() + 10), &rect, scroller_.get(), 0, Section("frame_btn")), 0);
    buttons.push_back(button.get());
    owned.push_back(std::move(button));
  }
  buttons.push_back(nullptr);
  CTrainerPanelFrame::EqualizeButtonSizes(buttons, center.get());
  for (size_t i = 0; i < owned.size(); ++i) {
    EXPECT_EQ(owned[i]->GetWidth(), owned[2]->GetWidth());
    EXPECT_EQ(owned[i]->GetHeight(), 30);
    EXPECT_EQ((owned[i]->m_rcWnd.left + owned[i]->m_rcWnd.right) / 2, 150);
  }
  EXPECT_GE(owned[0]->GetWidth(), 70);
}

}  // namespace
}  // namespace tovali::test
