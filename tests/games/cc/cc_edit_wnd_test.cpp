// CC's edit window on the headless fixture: the glyphs it draws, the clip of
// its inner rectangle, a slide that ends exactly on its target with only the
// last text given meanwhile laid out, and the wrong-move frame's paints.
#include "games/cc/cc_edit_wnd.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/games/cc/cc_window_support.h"

namespace tovali::test {
namespace {

class CCEditTest : public CCWindowTest {
 protected:
  // The edit window alone under the root (at 140, 30 of the screen).
  void MakeEdit(const std::string& games = CCGamesLayout()) {
    GamesLayout(games);
    edit_ = std::make_unique<CCC_EditWnd>();
    ASSERT_EQ(edit_->CreateFromLayout(IDW_CC_EDIT, efcRect{0, 0, 480, 704}, recRoot_.get(), 0), 0);
  }
  void TearDown() override {
    edit_.reset();
    CCWindowTest::TearDown();
  }
  ECOLOR GlyphPixel(int32_t index) { return Pixel(kEditLeft + 5 + index * kCCGlyphWidth + 4, 30 + 15); }
  // Made after the fixture's reset, so the live-window registry knows it.
  std::unique_ptr<CCC_EditWnd> edit_;
};

TEST_F(CCEditTest, GlyphsOfTheStripStandInARowFromTheLeftBorder) {
  MakeEdit();
  EXPECT_EQ(edit_->m_rcWnd, (efcRect{140, 30, 340, 70}));
  edit_->SetText(CString(L"12+7=?"));
  Frame();
  const int32_t frames[] = {1, 2, 12, 7, 15, 10};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(GlyphPixel(i), CCGlyphColour(frames[i])) << i;
  // A text longer than the inner rectangle is clipped there, not wrapped.
  edit_->SetText(CString(L"1234567890123456789012345"));
  Frame();
  EXPECT_EQ(Pixel(340 - 2, 45), ERgb(40, 80, 120)) << "the right border shows the card";
  EXPECT_EQ(Pixel(340 - 6, 45), CCGlyphColour(9));  // glyph 18 ("9") reaches the border
}

TEST_F(CCEditTest, SlideEndsExactlyOnItsTargetAndShowsOnlyTheLastPendingText) {
  MakeEdit();
  edit_->SetText(CString(L"12+7=19"));
  edit_->ScrollBy(5);  // 50 pixels at 12 a tick: the last move is 2
  edit_->SetText(CString(L"19-3=?"));
  edit_->SetText(CString(L"19*2=?"));
  std::vector<int32_t> offsets;
  for (int32_t i = 0; i < 8; ++i) {
    Tick();
    offsets.push_back(edit_->CurrentOffset());
  }
  EXPECT_EQ(offsets, (std::vector<int32_t>{-7, -19, -31, -43, -45, 5, 5, 5}));
  EXPECT_EQ(edit_->Glyphs(), (std::vector<int32_t>{1, 9, 14, 2, 15, 10}));
  EXPECT_TRUE(edit_->PendingText().IsEmpty());
}

TEST_F(CCEditTest, SlideSpeedOfNothingFromTheLayoutStillEnds) {
  std::string games = CCGamesLayout();
  games.replace(games.find("m_nScrollSpeed = 12"), 19, "m_nScrollSpeed = 0");
  MakeEdit(games);
  edit_->SetText(CString(L"2+2=4"));
  edit_->ScrollBy(4);
  edit_->SetText(CString(L"4+5=?"));
  Tick(10);
  EXPECT_FALSE(edit_->IsSliding());
  EXPECT_EQ(edit_->Glyphs(), (std::vector<int32_t>{4, 12, 5, 15, 10})) << "the next step is not held for ever";
}

TEST_F(CCEditTest, WrongMoveFrameShowsForItsTimeAndOnePaintMore) {
  struct Case {
    const char* what;
    const char* time;  // the layout's "wrong_move_time" line
    int32_t paints;
  };
  const Case cases[] = {
      {"two", "wrong_move_time = 2\n", 3},
      {"missing", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string games = CCGamesLayout();
    games.replace(games.find("wrong_move_time = 2\n"), 20, c.time);
    MakeEdit(games);
    edit_->SetText(CString(L"5+5=?"));
    Frame();
    const ECOLOR frame = ERgb(213, 94, 0);
    EXPECT_NE(Pixel(140, 30), frame);
    edit_->ShowWrongMove();
    int32_t painted = 0;
    for (int32_t i = 0; i < 6; ++i) {
      Frame();
      if (Pixel(140, 50) == frame && Pixel(339, 50) == frame) ++painted;
    }
    EXPECT_EQ(painted, c.paints);
    EXPECT_EQ(edit_->WrongMoveCountdown(), -1);
    edit_.reset();
    GetGamesIni().FreeAll();
  }
}

TEST_F(CCEditTest, PenOnTheEditWindowActivatesItsFieldAndNothingElse) {
  GamesLayout(CCGamesLayout());
  CeWnd field;
  ASSERT_EQ(field.Create(IDW_CC_FIELD, efcRect{0, 0, 480, 704}, recRoot_.get(), 0), 0);
  edit_ = std::make_unique<CCC_EditWnd>();
  ASSERT_EQ(edit_->CreateFromLayout(IDW_CC_EDIT, field.m_rcWnd, &field, 0), 0);
  CeWnd other;
  ASSERT_EQ(other.Create(5, efcRect{0, 750, 10, 760}, recRoot_.get(), 0), 0);
  Activate(&other);
  edit_->SetText(CString(L"5+5=?"));
  Tap(200, 45);
  EXPECT_EQ(GetActiveWnd(), &field);
  EXPECT_EQ(edit_->Glyphs().size(), 5u);
  // The strip only shows the chain: the digits reach the game wherever the
  // focus is, so no key walks onto it (it once took the focus that no key
  // could give it).
  EXPECT_FALSE(edit_->IsFocusable());
}

}  // namespace
}  // namespace tovali::test
