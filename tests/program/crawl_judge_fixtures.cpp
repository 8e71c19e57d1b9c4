// The crawls' judge fixtures (see crawl_judge_fixtures.h). Each is a screen
// or a box of its own, modal over the program's title, with a button or two
// whose press does the fault.
#include "crawl_judge_fixtures.h"

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "gui/controls/button.h"
#include "gui/controls/scroll_wnd.h"
#include "gui/controls/text.h"
#include "gui/controls/text_fit.h"
#include "gui/focus_look.h"
#include "gui/pen_targets.h"
#include "gui/font.h"
#include "gui/screens/message_box.h"
#include "gui/window.h"

namespace {

// The fixtures' window ids, far from the program's.
constexpr int32_t kFixtureId = 9000;
const uint32_t kNoImages[4] = {0, 0, 0, 0};

// The program's screens stand still beneath a fixture (the title counts down
// to its welcome), so that what the crawl finds there is the fixture's.
void FreezeProgram() {
  CeWnd* root = GetRootWnd();
  for (int32_t i = 0; i < root->GetChildCount(); ++i) root->GetChild(i)->m_bTick = 0;
}

// A fixture's screen: a modal window over the whole program, whose
// controls the keys and the pen reach as they reach a screen's. Made with
// new: a screen that closes is deleted by the tree's deferred destruction,
// and a crawl's process ends without destroying what it built.
class FixtureScreen : public CeWnd {
 public:
  FixtureScreen() : controls_(*this) {}

  void Open() {
    FreezeProgram();
    CeWnd* root = GetRootWnd();
    const efcRect whole{0, 0, root->GetWidth(), root->GetHeight()};
    m_nLayer = CE_LAYER_MESSAGE_BOX;
    Create(kFixtureId, whole, root, CE_WF_MODAL | CE_WF_TOPMOST_HIT);
    controls_.Create(kFixtureId + 1, whole, this, 0);
    PushModal(this);
    Activate(&controls_);
    // No key capture of the screen beneath takes a key from the fixture.
    AddKeyCapture(CE_KEYCAP_BARRIER, &controls_);
  }
  // A button on row `row`, pressed by Return or a tap; one left out of the
  // tab order is out of the keys' reach.
  template <class Button = CeButton>
  CeButton& AddButton(const wchar_t* caption, int32_t row, std::function<void()> press, bool inTabOrder = true) {
    auto* button = Own(new Button);
    button->Create(NextId(), efcRect{40, 100 + 100 * row, 440, 170 + 100 * row}, &controls_, CE_BTN_PLAIN_FRAMES,
                   kNoImages, nullptr);
    button->SetText(caption, -1);
    if (inTabOrder) controls_.AddTabStop(button);
    presses_.emplace_back(button, std::move(press));
    return *button;
  }
  // A window of the fixture's own among the controls.
  template <class Window>
  Window& Add(Window* wnd, const efcRect& rect) {
    Own(wnd)->Create(NextId(), rect, &controls_, 0);
    return *wnd;
  }
  // The first button takes the focus, and the screen shows.
  void Present() {
    if (!presses_.empty()) SetFocus(presses_.front().first);
    GetRootWnd()->Invalidate();
  }
  void Close() { ::Destroy(this, 1); }

  std::function<void()> onTick;

  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) override {
    const ERect whole{x, y, x + GetWidth(), y + GetHeight()};
    surface->FillRect(&whole, ERgb(40, 60, 90));
  }

 private:
  // The active window: keyed by the one navigation rule, as every screen
  // is. Select goes on to the focused button; every other key stops here,
  // so that none reaches the program's screen beneath.
  class Controls : public CeWnd {
   public:
    explicit Controls(FixtureScreen& screen) : screen_(screen) {}
    int32_t OnKeyDown(int32_t code) override {
      if (code == CE_KEY_SELECT) return CE_KEY_NOT_TAKEN;
      NavigateByKey(code);
      return CE_KEY_TAKEN;
    }
    int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override {
      if (message == CEM_COMMAND) {
        for (auto& [button, press] : screen_.presses_) {
          if (button == p && press) press();
        }
        return CE_MSG_HANDLED;
      }
      return CeWnd::ProcessMessage(message, p, n);
    }
    void OnTimer(int32_t) override {
      if (screen_.onTick) screen_.onTick();
    }

   private:
    FixtureScreen& screen_;
  };

  template <class Window>
  Window* Own(Window* wnd) {
    owned_.emplace_back(wnd);
    return wnd;
  }
  int32_t NextId() { return kFixtureId + 2 + static_cast<int32_t>(owned_.size()); }

  std::vector<std::unique_ptr<CeWnd>> owned_;
  Controls controls_;
  std::vector<std::pair<CeButton*, std::function<void()>>> presses_;
};

FixtureScreen& OpenScreen() {
  auto* screen = new FixtureScreen;
  screen->Open();
  return *screen;
}

// A card whose colour its fixture changes without invalidating it: the
// frame keeps the old picture where a whole repaint shows the new one.
class CardPaintedUnseen : public CeWnd {
 public:
  ECOLOR color = ERgb(30, 160, 60);
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) override {
    const ERect own{x, y, x + GetWidth(), y + GetHeight()};
    surface->FillRect(&own, color);
  }
};

// A counter's text, drawn as it is given.
class CounterText : public CeWnd {
 public:
  const wchar_t* text = L"Moves: 3";
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) override {
    DrawText(surface, x, y, text, GetBuiltinFont0(), 0, 0, 0);
  }
};

// A button-like card whose caption, once shown, is painted in the card's
// own colour: a text no player reads.
class CaptionInItsCardsColour : public CeWnd {
 public:
  bool shown = false;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) override {
    const ECOLOR teal = ERgb(0x1F, 0x6F, 0x78);
    const ERect own{x, y, x + GetWidth(), y + GetHeight()};
    surface->FillRect(&own, teal);
    if (shown) DrawTextFont0(surface, x + 10, y + 10, L"Unreadable", teal, 0, 0, 255);
  }
};

// A caption card and, once told, a done mark laid across its caption: the
// mark a sibling drawn after the card, as a tick or a ring is.
class CaptionCard : public CeWnd {
 public:
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) override {
    const ERect own{x, y, x + GetWidth(), y + GetHeight()};
    surface->FillRect(&own, ERgb(255, 255, 255));
    DrawTextFont0(surface, x + 10, y + 10, L"Level 7", ERgb(20, 20, 20), 0, 0, 255);
  }
};
class MarkOverCaption : public CeWnd {
 public:
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) override {
    const ERect own{x, y, x + GetWidth(), y + GetHeight()};
    surface->FillRect(&own, ERgb(0x1F, 0x6F, 0x78));
  }
};

// A window that, once told, shows a focus look of its own beside the one
// on the focus.
class SecondLook : public CeWnd {
 public:
  bool look = false;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) override {
    const ERect own{x, y, x + GetWidth(), y + GetHeight()};
    surface->FillRect(&own, look ? ERgb(230, 159, 0) : ERgb(20, 20, 20));
    if (look) ReportFocusLook(this);
  }
};

// A board that draws its one mark at its left and lists it for the pen
// 200 pixels to the right, where nothing of it shows; a tap on the board
// moves the mark, so the tap itself is answered.
class MarkListedAside : public CeWnd, public CePenTargets {
 public:
  int32_t OnStylusDown(efcPoint, const SStylusEvent*) override {
    moved_ = !moved_;
    Invalidate();
    return CE_PEN_TAKEN;
  }
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) override {
    const int32_t left = x + (moved_ ? 8 : 0);
    const ERect mark{left, y, left + 40, y + 40};
    surface->FillRect(&mark, ERgb(230, 159, 0));
  }
  void ListPenTargets(std::vector<SPenTarget>* out) override {
    out->push_back(SPenTarget{efcRect{200, 0, 240, 40}, "mark"});
  }

 private:
  bool moved_ = false;
};

// A floor of lines a board lies over, drawn by a window of its own (as a
// game window keeps a board's floor in its background), and a board that
// draws its mark itself but lists it on a line of the floor: the floor's
// line is not the board's.
class FloorOfLines : public CeWnd {
 public:
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) override {
    const ERect whole{x, y, x + GetWidth(), y + GetHeight()};
    surface->FillRect(&whole, ERgb(240, 240, 240));
    for (int32_t column = 0; column < GetWidth(); column += 20) {
      const ERect line{x + column, y, x + column + 1, y + GetHeight()};
      surface->FillRect(&line, ERgb(120, 120, 120));
    }
  }
};
class MarkOverAFloor : public MarkListedAside {
 public:
  void ListPenTargets(std::vector<SPenTarget>* out) override {
    out->push_back(SPenTarget{efcRect{199, 19, 202, 22}, "mark"});
  }
};

// A button that shows only a strip at its left edge: its rectangle's
// middle, where the crawl taps, shows nothing of it.
class ButtonDrawnAtItsEdge : public CeButton {
 public:
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) override {
    const ERect edge{x, y, x + 20, y + GetHeight()};
    surface->FillRect(&edge, ERgb(230, 159, 0));
  }
};

// A caption in a box sized to it with its margins; a press gives it one
// letter more than the box holds.
void AddTightCaption(FixtureScreen& screen) {
  auto& face = screen.Add(new CardPaintedUnseen, efcRect{40, 400, 440, 470});
  auto* caption = new CeText;
  // The face deletes its caption.
  caption->Create(kFixtureId + 98, efcRect{0, 15, 400, 55}, &face, 0, L"Fits", 1, CE_ALIGN_CENTER,
                  ERgb(255, 255, 255));
  const int32_t width = caption->GetRowWidth(caption->GetRow(0)) + 2 * kTextFitMargin;
  const efcRect faceRect{40, 400, 40 + width, 470};
  face.SetWindowRect(&faceRect);
  const efcRect captionRect{0, 15, width, 55};
  caption->SetWindowRect(&captionRect);
  screen.AddButton(L"Fit", 0, [caption] { caption->SetText(L"Fits!"); });
}

// Takes a box's answer, so that the program's screen beneath never hears
// of a box it did not open.
class AnswerSink : public CeWnd {
 public:
  int32_t ProcessMessage(int32_t, void*, intptr_t) override { return CE_MSG_HANDLED; }
};

// A Yes/No box whose Escape presses Yes.
class BoxEscapingForward : public CeMessageBox {
 public:
  CeWnd* GetWayBack() override { return &FirstButton(); }
};

// A Yes/No box that Escape leaves open, though its No backs out.
class BoxKeptByEscape : public CeMessageBox {
 public:
  CeWnd* GetWayBack() override { return nullptr; }
};

template <class Box>
void OpenBox() {
  FreezeProgram();
  static AnswerSink sink;
  if (!sink.IsCreated()) {
    sink.Create(kFixtureId + 99, efcRect{0, 0, 1, 1}, GetRootWnd(), 0);
    sink.Show(0);
  }
  auto* box = new Box;
  box->CreateBox(kFixtureId, L"Judge fixture", L"Escape answers this box", MB_YESNO);
  box->m_bAutoClose = 1;
  box->m_pNotify = &sink;
}

// Frames after which the fixture of a state that plays out moves on: past
// the steps' settling (at most kSettleCap frames each), within the look
// for a state that moves on by itself.
constexpr int kPlaysOutFrames = 100;
// Frames the slow fixture keeps moving the focus, past any step's cap.
constexpr int kSlowFrames = 3 * kSettleCap;

const JudgeFixture kFixtures[] = {
    // paint: a press changes a card's colour without invalidating it.
    {{"paint", "", "", 10, "FixtureScreen#9000", 1, 1,
      [] {
        FixtureScreen& screen = OpenScreen();
        auto& card = screen.Add(new CardPaintedUnseen, efcRect{40, 400, 440, 600});
        screen.AddButton(L"Paint", 0, [&card] { card.color = ERgb(200, 30, 30); });
        screen.Present();
      }}},
    // text: a press shows a counter with its placeholder left in.
    {{"text", "", "", 10, "FixtureScreen#9000", 1, 1,
      [] {
        FixtureScreen& screen = OpenScreen();
        auto& counter = screen.Add(new CounterText, efcRect{40, 400, 440, 440});
        screen.AddButton(L"Count", 0, [&counter] {
          counter.text = L"Moves: @P1";
          counter.Invalidate();
        });
        screen.Present();
      }}},
    // contrast: a press shows a caption in its card's colour.
    {{"contrast", "", "", 10, "FixtureScreen#9000", 1, 1,
      [] {
        FixtureScreen& screen = OpenScreen();
        auto& card = screen.Add(new CaptionInItsCardsColour, efcRect{40, 400, 440, 470});
        screen.AddButton(L"Show", 0, [&card] {
          card.shown = true;
          card.Invalidate();
        });
        screen.Present();
      }}},
    // covered: a press shows a mark across a caption drawn before it.
    {{"covered", "", "", 10, "FixtureScreen#9000", 1, 1,
      [] {
        FixtureScreen& screen = OpenScreen();
        screen.Add(new CaptionCard, efcRect{40, 400, 440, 470});
        auto& mark = screen.Add(new MarkOverCaption, efcRect{60, 405, 80, 440});
        mark.Show(0);
        screen.AddButton(L"Mark", 0, [&mark] { mark.Show(1); });
        screen.Present();
      }}},
    // focus: a press shows a second focus look. A key pressed on the way
    // there holds the pen's steps to the looks too.
    {{"focus", "", "3 key Tab\n", 10, "FixtureScreen#9000", 1, 1,
      [] {
        FixtureScreen& screen = OpenScreen();
        auto& second = screen.Add(new SecondLook, efcRect{40, 400, 440, 470});
        screen.AddButton(L"Look", 0, [&second] {
          second.look = true;
          second.Invalidate();
        });
        screen.Present();
      }}},
    // fit: a press gives a caption a letter more than its place holds.
    {{"fit", "", "", 10, "FixtureScreen#9000", 1, 1,
      [] {
        FixtureScreen& screen = OpenScreen();
        AddTightCaption(screen);
        screen.Present();
      }}},
    // escape-answer: a box whose Escape answers Yes.
    {{"escape-answer", "", "", 10, "BoxEscapingForward", 1, 1, [] { OpenBox<BoxEscapingForward>(); }}},
    // escape-stays: a box whose Escape does nothing, though No backs out.
    {{"escape-stays", "", "", 10, "BoxKeptByEscape", 1, 1, [] { OpenBox<BoxKeptByEscape>(); }}},
    // escape-ignored: a screen with a Back button that Escape does not
    // press.
    {{"escape-ignored", "", "", 10, "FixtureScreen#9000", 1, 1,
      [] {
        FixtureScreen& screen = OpenScreen();
        screen.AddButton(L"Back", 0, [&screen] { screen.Close(); });
        screen.Present();
      }}},
    // unreachable: a button left out of the tab order.
    {{"unreachable", "", "", 10, "FixtureScreen#9000", 1, 1,
      [] {
        FixtureScreen& screen = OpenScreen();
        screen.AddButton(L"Close", 0, [&screen] { screen.Close(); });
        screen.AddButton(L"Lost", 1, [&screen] { screen.Close(); }, false);
        screen.Present();
      }}},
    // input-off-ring: every key ignored while the screen plays out, its
    // button's focus look promising otherwise.
    {{"input-off-ring", "", "", 10, "FixtureScreen#9000", 1, 1,
      [] {
        FixtureScreen& screen = OpenScreen();
        screen.AddButton(L"Wait", 0, [] {});
        screen.onTick = [&screen, frames = 0]() mutable {
          if (++frames == kPlaysOutFrames) screen.Close();
        };
        screen.Present();
      }}},
    // slow-settle: a press sets the focus going between two buttons for
    // longer than a step waits.
    {{"slow-settle", "", "", 10, "FixtureScreen#9000", 1, 1,
      [] {
        FixtureScreen& screen = OpenScreen();
        static int hops = 0;
        CeButton& go = screen.AddButton(L"Go", 0, [] { hops = kSlowFrames; });
        CeButton& other = screen.AddButton(L"Other", 1, [] {});
        screen.onTick = [&go, &other] {
          if (hops == 0) return;
          --hops;
          SetFocus(hops % 2 == 0 ? &go : &other);
        };
        screen.Present();
      }}},
    // dead-end: a state that no key and no tap leaves.
    {{"dead-end", "", "", 10, "FixtureScreen#9000", 1, 1,
      [] {
        FixtureScreen& screen = OpenScreen();
        screen.AddButton(L"Stay", 0, [] {});
        screen.Present();
      }}},
    // dead-end behind a tap: a press opens a screen with nothing to tap.
    {{"dead-end-reached", "", "", 10, "FixtureScreen#9000", 1, 1,
      [] {
        FixtureScreen& screen = OpenScreen();
        screen.AddButton(L"Enter", 0, [] { OpenScreen().Present(); });
        screen.Present();
      }}},
    // crash: a press kills the program.
    {{"crash", "", "", 10, "FixtureScreen#9000", 1, 1,
      [] {
        FixtureScreen& screen = OpenScreen();
        screen.AddButton(L"Crash", 0, [] { std::abort(); });
        screen.Present();
      }}},
    // hang: a press never returns.
    {{"hang", "", "", 10, "FixtureScreen#9000", 1, 1,
      [] {
        FixtureScreen& screen = OpenScreen();
        screen.AddButton(L"Hang", 0, [] {
          for (;;) pause();
        });
        screen.Present();
      }},
     2},
    // not-reached: a start whose script does not reach what it expects.
    {{"not-reached", "", "", 10, "a state no script reaches", 1, 1}},
    // tap-ignored: a button whose tap does nothing.
    {{"tap-ignored", "", "", 10, "FixtureScreen#9000", 1, 1,
      [] {
        FixtureScreen& screen = OpenScreen();
        screen.AddButton(L"Close", 0, [&screen] { screen.Close(); });
        screen.AddButton(L"Dead", 1, [] {});
        screen.Present();
      }}},
    // tap-undrawn: a board part listed where the board draws nothing.
    {{"tap-undrawn", "", "", 10, "FixtureScreen#9000", 1, 1,
      [] {
        FixtureScreen& screen = OpenScreen();
        screen.AddButton(L"Close", 0, [&screen] { screen.Close(); });
        screen.Add(new MarkListedAside, efcRect{40, 400, 440, 440});
        screen.Present();
      }}},
    // tap-undrawn over a floor: a board that draws its pieces itself,
    // whose part is listed on a line of the floor beneath it.
    {{"tap-undrawn-floor", "", "", 10, "FixtureScreen#9000", 1, 1,
      [] {
        FixtureScreen& screen = OpenScreen();
        screen.AddButton(L"Close", 0, [&screen] { screen.Close(); });
        screen.Add(new FloorOfLines, efcRect{40, 400, 440, 440});
        screen.Add(new MarkOverAFloor, efcRect{40, 400, 440, 440});
        screen.Present();
      }}},
    // tap-undrawn, a control: a button tapped in its middle, which shows
    // nothing of it.
    {{"tap-undrawn-control", "", "", 10, "FixtureScreen#9000", 1, 1,
      [] {
        FixtureScreen& screen = OpenScreen();
        screen.AddButton(L"Close", 0, [&screen] { screen.Close(); });
        screen.AddButton<ButtonDrawnAtItsEdge>(L"", 1, [&screen] { screen.Close(); });
        screen.Present();
      }}},
    // drag-ignored: a list taller than its window, made without the pen's
    // drag.
    {{"drag-ignored", "", "", 10, "FixtureScreen#9000", 1, 1,
      [] {
        FixtureScreen& screen = OpenScreen();
        screen.AddButton(L"Close", 0, [&screen] { screen.Close(); });
        auto& list = screen.Add(new CeScrollWnd, efcRect{40, 300, 440, 600});
        for (int32_t row = 0; row < 20; ++row) {
          // The list deletes its rows.
          auto* item = new CeWnd;
          item->Create(kFixtureId + 100 + row, efcRect{0, row * 50, 400, row * 50 + 50}, &list, 0);
          list.AddItem(item, 0, nullptr);
        }
        list.RecalcLayout(1, 1);
        screen.Present();
      }}},
};

}  // namespace

const JudgeFixture* FindJudgeFixture(const std::string& name) {
  for (const JudgeFixture& fixture : kFixtures) {
    if (name == fixture.start.name) return &fixture;
  }
  return nullptr;
}
