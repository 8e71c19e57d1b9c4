// The check mode's look at a frame, on tiny window trees: a window whose
// picture changed without an invalidation, texts left unfilled or shown as
// their keys, and focus looks doubled, missing, away from the focus or shown
// while the keys are ignored.
#include "gui/frame_check.h"

#include <memory>
#include <string>
#include <vector>

#include "gui/cover_check.h"
#include "gui/focus_look.h"
#include "gui/font.h"
#include "resources/localizer.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "tests/gui/window_probe.h"

namespace tovali::test {
namespace {

// Draws one text with the built-in font.
class TextWnd : public CeWnd {
 public:
  std::wstring text;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) override {
    DrawText(surface, x, y, text.c_str(), GetBuiltinFont0(), 0, 0, 0);
  }
};

// Shows the focus look of `shows` (itself unless set) while `look` holds.
class LookWnd : public CeWnd {
 public:
  bool look = true;
  const CeWnd* shows = nullptr;
  int32_t IsFocusable() override { return 1; }
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) override {
    const ERect own{x, y, x + GetWidth(), y + GetHeight()};
    surface->FillRect(&own, look ? ERgb(230, 159, 0) : ERgb(20, 20, 20));
    if (look) ReportFocusLook(shows != nullptr ? shows : this);
  }
};

std::vector<std::string> PartFaults(const std::vector<SFrameFault>& faults, SFrameFault::Part part) {
  std::vector<std::string> found;
  for (const SFrameFault& fault : faults) {
    if (fault.part == part) found.push_back(fault.what);
  }
  return found;
}

// No fault when `expected` is null, else exactly one that says it.
void ExpectTheOneFault(const std::vector<std::string>& faults, const char* expected) {
  if (expected == nullptr) {
    EXPECT_TRUE(faults.empty()) << faults.front();
    return;
  }
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find(expected), std::string::npos) << faults[0];
}

class FrameCheckTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    root_ = std::make_unique<ProbeWnd>("root");
    ASSERT_EQ(root_->Open(nullptr, {0, 0, 480, 800}), 0);
    root_->fill = true;
    root_->fillColor = ERgb(240, 240, 240);
    check_.Configure(true, true, true);
  }
  void TearDown() override {
    check_.Configure(false, false, false);
    root_.reset();
    GuiFixture::TearDown();
  }
  std::vector<SFrameFault> Inspect() { return check_.Inspect(root_.get(), *Screen()); }

  CeFrameCheck check_;
  std::unique_ptr<ProbeWnd> root_;
};

// The check compares whole rows of the screen: a change anywhere on it must
// be found, named by its exact rectangle, however far right or low it lies.
TEST_F(FrameCheckTest, APictureChangedWithoutAnInvalidationFailsNamingTheRectangleAndTheWindow) {
  struct Case {
    const char* what;
    efcRect card;
    const char* fault;
  };
  const Case cases[] = {
      {"in the first quarter of a row", {100, 200, 140, 260}, "(100,200)-(140,260), 2400 pixels"},
      {"wholly right of x 120", {300, 200, 340, 260}, "(300,200)-(340,260), 2400 pixels"},
      {"the last column", {479, 300, 480, 310}, "(479,300)-(480,310), 10 pixels"},
      {"the last row", {200, 799, 260, 800}, "(200,799)-(260,800), 60 pixels"},
      {"the bottom right pixel", {479, 799, 480, 800}, "(479,799)-(480,800), 1 pixels"},
      {"the top left pixel", {0, 0, 1, 1}, "(0,0)-(1,1), 1 pixels"},
      {"a whole row", {0, 400, 480, 401}, "(0,400)-(480,401), 480 pixels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProbeWnd card("card");
    ASSERT_EQ(card.Open(root_.get(), c.card, 0, 0, 77), 0);
    card.fill = true;
    card.fillColor = ERgb(10, 20, 30);
    Frame();
    EXPECT_TRUE(PartFaults(Inspect(), SFrameFault::kPaint).empty()) << "a frame painted as a whole repaint would";

    card.fillColor = ERgb(200, 20, 30);
    Frame();
    const std::vector<std::string> faults = PartFaults(Inspect(), SFrameFault::kPaint);
    EXPECT_EQ(faults.size(), 1u);
    for (const std::string& fault : faults) {
      EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
      EXPECT_NE(fault.find("ProbeWnd 77"), std::string::npos) << fault;
    }

    card.Invalidate();
    Frame();
    EXPECT_TRUE(PartFaults(Inspect(), SFrameFault::kPaint).empty()) << "repainted, the card is right again";
  }
}

TEST_F(FrameCheckTest, TextsLeftUnfilledOrShownAsTheirKeysFail) {
  struct Case {
    const char* what;
    std::wstring text;
    bool looksUp;   // the text is a key the program looked up
    const char* fault;  // a piece of the fault's words, or null for none
  };
  const Case cases[] = {
      {"a placeholder before another", L"Your task:@TH@TASK", false, "still holds \"@TH\""},
      {"a counter's placeholder", L"Moves: @P1", false, "still holds \"@P1\""},
      {"an address reads on in lower case", L"write to me@Example.org", false, nullptr},
      {"a key without its text", L"matches_help_task", true, "the key \"matches_help_task\" has no text"},
      {"a name like a key, never looked up", L"zoe_liz", false, nullptr},
      {"a looked-up text that is no key", L"Zoe Liz", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.looksUp) TranslateText(c.text.c_str());
    TextWnd shown;
    shown.text = c.text;
    ASSERT_EQ(shown.Create(31, efcRect{10, 10, 400, 40}, root_.get(), 0), 0);
    Frame();
    const std::vector<std::string> faults = PartFaults(Inspect(), SFrameFault::kText);
    if (c.fault == nullptr) {
      EXPECT_TRUE(faults.empty()) << faults.front();
    } else {
      ASSERT_FALSE(faults.empty());
      EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
      EXPECT_NE(faults[0].find("TextWnd 31"), std::string::npos) << faults[0];
    }
    shown.Show(0);
  }
}

// A card in one colour with a text in another, drawn straight onto the
// card or first into a kept picture on the colour key that is then put on
// the card; a ring of glyphs around the text is no text to read.
class CardWnd : public CeWnd {
 public:
  ECOLOR card = 0;
  ECOLOR ink = 0;
  bool kept = false;
  bool ring = false;
  // The card's part from this share of the text's width on (in percent)
  // takes the second colour: 100 leaves the card one colour.
  int32_t secondFrom = 100;
  ECOLOR second = 0;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) override {
    const ERect own{x, y, x + GetWidth(), y + GetHeight()};
    surface->FillRect(&own, card);
    CeGLFont* font = GetBuiltinFont0();
    if (secondFrom < 100) {
      int32_t width = 0;
      font->GetTextWidth(L"Ring 42", &width);
      const ERect part{x + 4 + width * secondFrom / 100, y, own.right, own.bottom};
      surface->FillRect(&part, second);
    }
    if (ring) {
      const CeTextInkUnwatched unwatched;
      for (int32_t d = -1; d <= 1; d += 2) {
        DrawTextFont0(surface, x + 4 + d, y + 4, L"Ring 42", ERgb(0xFF, 0xFF, 0xFF), 0, 0, 255);
      }
    }
    if (!kept) {
      DrawTextFont0(surface, x + 4, y + 4, L"Ring 42", ink, 0, 0, 255);
      return;
    }
    CeGLSurface picture;
    ASSERT_EQ(picture.Create(200, 30, surface->GetFormat()), E_SURFACE_OK);
    picture.SetColorKey(E_COLOR_KEY);
    picture.FillRect(nullptr, E_COLOR_KEY);
    DrawTextFont0(&picture, 0, 0, L"Ring 42", ink, 0, 0, 255);
    const CeTextInkScope scope(*surface, x + 4, y + 4, picture, L"Ring 42", font->GetGlyphHeight());
    surface->Blit(x + 4, y + 4, &picture, nullptr, EFX_COLORKEY, 0);
  }
};

// A caption on a white card, drawn (with a grey shadow when asked) before
// whatever the case lays on or around it.
class CaptionWnd : public CeWnd {
 public:
  bool shadow = false;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) override {
    const ERect own{x, y, x + GetWidth(), y + GetHeight()};
    surface->FillRect(&own, ERgb(0xFF, 0xFF, 0xFF));
    if (shadow) DrawTextFont0(surface, x + 5, y + 5, L"Level 7", ERgb(0xA0, 0xA0, 0xA0), 0, 0, 255);
    DrawTextFont0(surface, x + 4, y + 4, L"Level 7", ERgb(0x22, 0x30, 0x3C), 0, 0, 255);
  }
};

// What is drawn after the caption: a filled mark (laid over with an opacity
// when given), a one-pixel ring along its own edge, or a text of its own.
class MarkWnd : public CeWnd {
 public:
  bool ring = false;
  bool caret = false;
  uint32_t opacity = 255;
  const wchar_t* text = nullptr;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) override {
    const ERect own{x, y, x + GetWidth(), y + GetHeight()};
    // An edit box's caret, declared as its insertion point.
    if (caret) GetCoverWatch().NoteInsertionPoint(*surface, own);
    if (text != nullptr) {
      DrawTextFont0(surface, x, y, text, ERgb(0xA0, 0x20, 0x20), 0, 0, 255);
    } else if (ring) {
      surface->DrawRect(&own, ERgb(0xE6, 0x9F, 0x00));
    } else {
      surface->FillRect(&own, ERgb(0x1F, 0x6F, 0x78), opacity < 255 ? 8 : 0, opacity);
    }
  }
};

// Nothing a later drawing of the same screen lays over a text's glyphs, a
// text of another window included; a ring around it, a window of another
// screen over it, an overlay over the whole text, its own shadow and a part
// its clip keeps undrawn are no fault. The caption lies at (14..70, 104..120)
// on the screen.
TEST_F(FrameCheckTest, AMarkDrawnOverATextsGlyphsFails) {
  struct Case {
    const char* what;
    efcRect mark;  // on the screen; the caption's window is (10, 100)-(300, 140)
    bool ring;
    bool caret;
    uint32_t opacity;
    bool otherScreen;
    bool shadow;
    int32_t captionWidth;
    const char* fault;
    const wchar_t* text = nullptr;  // the mark is this text, drawn at its top-left
  };
  const Case cases[] = {
      {"a tick across the caption", {30, 102, 44, 118}, false, false, 255, false, false, 290,
       "\"Level 7\" has its glyphs drawn over at"},
      {"an underline through its foot", {10, 116, 120, 118}, false, false, 255, false, false, 290, "drawn over"},
      {"a ring around the caption", {8, 98, 302, 142}, true, false, 255, false, false, 290, nullptr},
      {"a mark beside the caption", {200, 102, 220, 118}, false, false, 255, false, false, 290, nullptr},
      {"a box of another screen over a part of it", {30, 102, 44, 118}, false, false, 255, true, false, 290, nullptr},
      {"a fade over the whole card", {10, 100, 300, 140}, false, false, 128, false, false, 290, nullptr},
      {"its own shadow drawn first", {0, 0, 0, 0}, false, false, 255, false, true, 290, nullptr},
      {"a caret between its letters", {30, 100, 32, 140}, false, true, 255, false, false, 290, nullptr},
      {"a mark on the part its clip leaves undrawn", {30, 102, 44, 118}, false, false, 255, false, false, 16, nullptr},
      // Only a window's own text may lie over its caption (a shadow, a
      // second pass): another window's is a mark like any other.
      {"another window's text across the caption", {28, 103, 60, 121}, false, false, 255, false, false, 290,
       "\"Level 7\" has its glyphs drawn over at", L"88"},
      {"another screen's text over a part of it", {28, 103, 60, 121}, false, false, 255, true, false, 290, nullptr,
       L"88"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CeWnd screen;
    ASSERT_EQ(screen.Create(50, efcRect{0, 0, 480, 800}, root_.get(), 0), 0);
    CaptionWnd caption;
    caption.shadow = c.shadow;
    ASSERT_EQ(caption.Create(51, efcRect{10, 100, 10 + c.captionWidth, 140}, &screen, 0), 0);
    // The other screen lies over the mark's place only.
    CeWnd other;
    if (c.otherScreen) {
      ASSERT_EQ(other.Create(60, c.mark, root_.get(), 0), 0);
    }
    MarkWnd mark;
    mark.ring = c.ring;
    mark.caret = c.caret;
    mark.opacity = c.opacity;
    mark.text = c.text;
    const efcRect inOther{0, 0, c.mark.right - c.mark.left, c.mark.bottom - c.mark.top};
    if (c.mark.right > c.mark.left) {
      ASSERT_EQ(mark.Create(52, c.otherScreen ? inOther : c.mark, c.otherScreen ? &other : &screen, 0), 0);
    }
    Frame();
    ExpectTheOneFault(PartFaults(Inspect(), SFrameFault::kCovered), c.fault);
    mark.Show(0);
    caption.Show(0);
  }
}

// Every text stands out from what lies behind its glyphs, wherever it was
// drawn first; the figures are the web's accessibility rules' own.
TEST_F(FrameCheckTest, ATextThatDoesNotStandOutFromItsGroundFails) {
  const ECOLOR white = ERgb(0xFF, 0xFF, 0xFF);
  const ECOLOR teal = ERgb(0x1F, 0x6F, 0x78);
  const ECOLOR amber = ERgb(0xE6, 0x9F, 0x00);
  const ECOLOR ink = ERgb(0x22, 0x30, 0x3C);
  EXPECT_NEAR(ContrastRatio(white, ERgb(0, 0, 0)), 21.0, 0.01);
  EXPECT_NEAR(ContrastRatio(teal, white), ContrastRatio(white, teal), 1e-9);
  EXPECT_EQ(LeastContrast(16), 4.5);
  EXPECT_EQ(LeastContrast(30), 3.0);
  struct Case {
    const char* what;
    ECOLOR card;
    ECOLOR ink;
    bool kept;
    bool ring;
    const char* fault;
    int32_t secondFrom = 100;  // the card's second colour, from this share of the text on
    ECOLOR second = 0;
  };
  const Case cases[] = {
      {"white on teal", teal, white, false, false, nullptr},
      {"ink on white", white, ink, false, false, nullptr},
      {"a caption in its card's colour", teal, teal, false, false, "stands out at 1.0:1"},
      {"amber on teal", teal, amber, false, false, "stands out at 2.5:1, under 4.5:1"},
      {"ink on teal", teal, ink, false, false, "stands out at 2.3:1"},
      {"a kept picture judged where it is put", teal, amber, true, false, "stands out at 2.5:1"},
      {"a kept picture that reads", white, ink, true, false, nullptr},
      {"a white ring around ink on white", white, ink, false, true, nullptr},
      // A ground of two colours side by side: the text is judged where its
      // worse quarter lies, so a half on teal fails where a sliver passes.
      {"ink on white, half its glyphs on teal", white, ink, false, false, "stands out at 2.3:1", 50, teal},
      {"ink on white, a sliver of its glyphs on teal", white, ink, false, false, nullptr, 92, teal},
      {"ink on teal, half its glyphs on white", teal, ink, false, false, "stands out at 2.3:1", 50, white},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CardWnd card;
    card.card = c.card;
    card.ink = c.ink;
    card.kept = c.kept;
    card.ring = c.ring;
    card.secondFrom = c.secondFrom;
    card.second = c.second;
    ASSERT_EQ(card.Create(41, efcRect{10, 100, 300, 140}, root_.get(), 0), 0);
    Frame();
    const std::vector<std::string> faults = PartFaults(Inspect(), SFrameFault::kContrast);
    ExpectTheOneFault(faults, c.fault);
    if (c.fault != nullptr && !faults.empty()) {
      EXPECT_NE(faults[0].find("\"Ring 42\""), std::string::npos) << faults[0];
      EXPECT_NE(faults[0].find("CardWnd 41"), std::string::npos) << faults[0];
    }
    // The same frame looked at again: each text drawn as before keeps its
    // verdict, the next case's colours on the same text are judged anew.
    ExpectTheOneFault(PartFaults(Inspect(), SFrameFault::kContrast), c.fault);
    card.Show(0);
  }
}

TEST_F(FrameCheckTest, OnceAKeyWasUsedOneFocusLookMustShowWhereTheKeysGo) {
  LookWnd first;
  LookWnd second;
  ASSERT_EQ(first.Create(41, efcRect{10, 100, 110, 140}, root_.get(), 0), 0);
  ASSERT_EQ(second.Create(42, efcRect{10, 200, 110, 240}, root_.get(), 0), 0);
  first.look = false;
  second.look = false;
  Frame();
  EXPECT_TRUE(PartFaults(Inspect(), SFrameFault::kFocus).empty()) << "before any key nothing is asked";

  check_.KeyPressed();
  struct Case {
    const char* what;
    bool firstLook;
    bool secondLook;
    CeWnd* focus;
    const char* fault;
  };
  const Case cases[] = {
      {"one look, on the focus", true, false, &first, nullptr},
      {"no look", false, false, &first, "no focus look is shown"},
      {"two looks", true, true, &first, "2 focus looks are shown"},
      {"the look away from the focus", false, true, &first, "the focus look shows LookWnd 42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetFocus(c.focus);
    first.look = c.firstLook;
    second.look = c.secondLook;
    root_->Invalidate();
    Frame();
    const std::vector<std::string> faults = PartFaults(Inspect(), SFrameFault::kFocus);
    ExpectTheOneFault(faults, c.fault);
    if (c.fault != nullptr && !faults.empty()) {
      EXPECT_NE(faults[0].find("the keys reach LookWnd 41"), std::string::npos) << faults[0];
    }
  }

  // A board shows the cursor for the game window that holds the focus.
  second.look = false;
  first.look = true;
  first.shows = &second;
  SetFocus(&second);
  root_->Invalidate();
  Frame();
  EXPECT_TRUE(PartFaults(Inspect(), SFrameFault::kFocus).empty());
}

// While the keys are ignored where they would go (a window around the
// focus has its keys off, as a screen playing an animation with the input
// off), no look may promise a control; once they act again, the one look
// is due again.
TEST_F(FrameCheckTest, WhileTheKeysAreIgnoredNoLookMayShow) {
  ProbeWnd screen("screen");
  ASSERT_EQ(screen.Open(root_.get(), {0, 0, 480, 800}, 0, 0, 30), 0);
  LookWnd control;
  ASSERT_EQ(control.Create(41, efcRect{10, 100, 110, 140}, &screen, 0), 0);
  SetFocus(&control);
  check_.KeyPressed();
  struct Case {
    const char* what;
    bool keysOn;
    bool look;
    const char* fault;
  };
  const Case cases[] = {
      {"keys off, a look shown", false, true, "while the keys are ignored"},
      {"keys off, no look", false, false, nullptr},
      {"keys on, no look", true, false, "no focus look is shown"},
      {"keys on, the look", true, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen.m_bKeysEnabled = c.keysOn ? 1 : 0;
    control.look = c.look;
    root_->Invalidate();
    Frame();
    ExpectTheOneFault(PartFaults(Inspect(), SFrameFault::kFocus), c.fault);
  }
}

// No look is right only where nothing could take the focus (a picture that
// any key skips); a control left without the focus is a fault.
TEST_F(FrameCheckTest, NoLookPassesOnlyWhereNoControlCouldTakeTheFocus) {
  PushModal(nullptr);
  check_.KeyPressed();
  root_->Invalidate();
  Frame();
  EXPECT_TRUE(PartFaults(Inspect(), SFrameFault::kFocus).empty()) << "a screen without controls";

  LookWnd control;
  ASSERT_EQ(control.Create(41, efcRect{10, 100, 110, 140}, root_.get(), 0), 0);
  control.look = false;
  SetFocus(nullptr);
  root_->Invalidate();
  Frame();
  const std::vector<std::string> faults = PartFaults(Inspect(), SFrameFault::kFocus);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("no window takes the keys"), std::string::npos) << faults[0];
}

}  // namespace
}  // namespace tovali::test
