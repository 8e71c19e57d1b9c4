// The tap crawl: from each start state (crawl_walk.h) every visible, enabled
// control is tapped (buttons, list rows and their arrows, ticks, tabs, text
// fields, a board's cells and tiles, the on-screen keyboard's keys) and
// every list that holds more rows than it shows is dragged, each in a child
// process of its own. A tap is made both ways the pen arrives: press and
// release in one frame, as a window delivers a mouse click (with the pointer's
// move before them), and across two frames, as a pen held for a moment does.
//
// Each step is judged: the frames it shows must pass the check mode's paint,
// text and focus checks; a tap must change something (the state, or the
// picture as it stands after the step, against the picture the state shows
// after as many frames with nothing pressed), unless the control declares
// itself inert; a drag must move its list; the point a target is tapped at
// must lie on what its control draws; a state that no tap leaves, or
// that a tap leads to while offering the pen nothing, is a dead end; and
// the program must neither crash nor hang. Every finding names the start
// state and the input from it, with the frames, so that appending them to
// the start's script replays it.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crawl_judges.h"
#include "crawl_walk.h"
#include "gui/controls/button.h"
#include "gui/controls/scroll_wnd.h"
#include "gui/controls/slider_bar.h"
#include "gui/display.h"
#include "gui/pen_targets.h"
#include "gui/window.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/options.h"
#include "platform/screen_device.h"
#include "platform/surface.h"

namespace {

// ---- what the pen can reach ----

// One place to tap: a control, or a part of a window that lists its own
// (a board's cell).
struct TapTarget {
  CeWnd* wnd = nullptr;
  std::string what;  // "CeButton#20155 \"Start\"", "CSudokuGameField#3 cell 4,5"
  efcPoint point{};  // on the screen
  const char* inert = nullptr;
  efcRect rect{};    // the part of the control tapped, as shown on the screen
  bool part = false;  // listed by its window (CePenTargets), not a window itself
};

efcRect Intersect(const efcRect& a, const efcRect& b) {
  return efcRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
}

bool Empty(const efcRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The window the pen starts from: the modal top while one is up, else the
// root (as the framework routes a press).
CeWnd* PenRoot() {
  CeWnd* top = GetModalTop();
  if (IsValidWnd(top) && top->m_bShown && !top->m_bEffect && top->IsShownRecursively()) return top;
  return GetRootWnd();
}

bool TapControl(CeWnd* wnd);

// The window a press at `pt` (in `wnd`'s coordinates) reaches among those
// the crawl taps, as the hit test down the tree offers it: the children in
// the order the framework tries them, the deepest first, a window that does
// not take the pen passing it on to the next one under it.
CeWnd* PenTakerAt(CeWnd* wnd, efcPoint pt) {
  if (!IsValidWnd(wnd) || !wnd->m_bShown || wnd->m_nStylusMode == 0) return nullptr;
  const int32_t count = wnd->GetChildCount();
  const bool topmostFirst = (wnd->m_dwCreateFlags & CE_WF_TOPMOST_HIT) != 0;
  for (int32_t k = 0; k < count; ++k) {
    CeWnd* child = wnd->GetChild(topmostFirst ? count - 1 - k : k);
    if (!IsValidWnd(child) || !child->m_bShown) continue;
    const efcRect& r = child->m_rcWnd;
    const efcRect& m = child->m_rcHitMargin;
    if (pt.x < r.left - m.left || pt.x > r.right + m.right || pt.y < r.top - m.top || pt.y > r.bottom + m.bottom) {
      continue;
    }
    if (CeWnd* taker = PenTakerAt(child, efcPoint{pt.x - r.left, pt.y - r.top})) return taker;
  }
  return TapControl(wnd) || dynamic_cast<CePenTargets*>(wnd) != nullptr ? wnd : nullptr;
}

// Whether a press at `screen` lands in `wnd`.
bool LandsIn(CeWnd* wnd, efcPoint screen) {
  CeWnd* root = PenRoot();
  efcPoint local = screen;
  root->ScreenToClientPoint(local);
  CeWnd* hit = PenTakerAt(root, local);
  return hit != nullptr && IsWithinWnd(hit, wnd);
}

// A point of `visible` (screen coordinates) where a press lands in `wnd`:
// its centre, else the centres of its quarters; false when none does.
bool PointIn(CeWnd* wnd, const efcRect& visible, efcPoint* point) {
  const int32_t cx = (visible.left + visible.right) / 2;
  const int32_t cy = (visible.top + visible.bottom) / 2;
  const efcPoint tries[] = {{cx, cy},
                            {(visible.left + cx) / 2, (visible.top + cy) / 2},
                            {(cx + visible.right) / 2, (visible.top + cy) / 2},
                            {(visible.left + cx) / 2, (cy + visible.bottom) / 2},
                            {(cx + visible.right) / 2, (cy + visible.bottom) / 2}};
  for (const efcPoint& p : tries) {
    if (LandsIn(wnd, p)) {
      *point = p;
      return true;
    }
  }
  return false;
}

// A control a tap is meant for, whole: an enabled button (tick boxes and
// radio buttons among them) or a slider. A window that lists its own
// targets (a text field, a board) is tapped there instead.
bool TapControl(CeWnd* wnd) {
  if (dynamic_cast<CePenTargets*>(wnd) != nullptr) return false;
  if (auto* button = dynamic_cast<CeButton*>(wnd)) return button->GetState() >= CE_BS_NORMAL;
  return dynamic_cast<CeSliderBar*>(wnd) != nullptr;
}

std::string Named(CeWnd* wnd) {
  const std::string caption = CaptionOf(wnd);
  return Describe(wnd) + (caption.empty() ? std::string() : " \"" + caption + "\"");
}

void Collect(CeWnd* wnd, const efcRect& clip, std::vector<TapTarget>* targets, std::vector<CeScrollWnd*>* lists) {
  if (!IsValidWnd(wnd) || wnd->m_bShown == 0 || wnd->m_bCreated == 0 || wnd->m_nStylusMode == 0) return;
  const efcRect visible = Intersect(wnd->GetScreenRect(), clip);
  if (Empty(visible)) {
    if (TapControl(wnd)) ++g_shared->untapped[kUntappedOutside];
    return;
  }
  if (auto* list = dynamic_cast<CeScrollWnd*>(wnd); list != nullptr && list->CanScroll(0)) lists->push_back(list);
  // A window that lists its own targets (a board, a text field) is tapped
  // there; a child control inside it on its own.
  if (auto* parts = dynamic_cast<CePenTargets*>(wnd)) {
    std::vector<SPenTarget> listed;
    parts->ListPenTargets(&listed);
    const efcRect screen = wnd->GetScreenRect();
    for (const SPenTarget& part : listed) {
      const efcRect rect{screen.left + part.rect.left, screen.top + part.rect.top, screen.left + part.rect.right,
                         screen.top + part.rect.bottom};
      const efcRect shown = Intersect(rect, visible);
      TapTarget target{wnd, Describe(wnd) + " " + part.what, {}, part.inert, shown, true};
      if (Empty(shown)) {
        ++g_shared->untapped[kUntappedOutside];
      } else if (PointIn(wnd, shown, &target.point)) {
        targets->push_back(target);
      } else {
        ++g_shared->untapped[kUntappedCovered];
      }
    }
  } else if (TapControl(wnd)) {
    // A list's row scrolled more than half out of sight shows a sliver of
    // its picture, not what it says: the player scrolls it in first.
    const efcRect own = wnd->GetScreenRect();
    if (2 * (visible.bottom - visible.top) < own.bottom - own.top ||
        2 * (visible.right - visible.left) < own.right - own.left) {
      ++g_shared->untapped[kUntappedOutside];
      return;
    }
    TapTarget target{wnd, Named(wnd), {}, wnd->m_pszPenInert, visible};
    if (PointIn(wnd, visible, &target.point)) {
      targets->push_back(target);
    } else {
      ++g_shared->untapped[kUntappedCovered];
    }
    // A button's caption and pictures are part of it.
    return;
  }
  for (int32_t i = 0; i < wnd->GetChildCount(); ++i) Collect(wnd->GetChild(i), visible, targets, lists);
}

void PenReach(std::vector<TapTarget>* targets, std::vector<CeScrollWnd*>* lists) {
  CeWnd* root = PenRoot();
  if (!IsValidWnd(root)) return;
  const efcRect screen = GetRootWnd() != nullptr ? GetRootWnd()->GetScreenRect() : root->GetScreenRect();
  Collect(root, screen, targets, lists);
}

// ---- what the pen is offered ----

// A tap must land on what the player sees of its control: within the
// pixels the control changes on the screen (the screen painted with it and
// without it), not in a margin of its rectangle where nothing of it shows,
// nor where a board lists a part it draws elsewhere. The control's whole
// window is what is taken away (with the caption it was given), so a
// board's part is judged against what the board draws there; a board that
// draws nothing itself, its parts being in the game window's kept
// background, shows them as what stands out from its ground within the
// part's rectangle.
// The windows that draw `wnd`'s look: itself, the caption it was given (a
// list's row shows its text in a window of its own), and a picture laid
// exactly under or over it that takes no pen (the volume scale's picture
// under the strip that takes the pen for it).
std::vector<CeWnd*> LookOf(CeWnd* wnd) {
  std::vector<CeWnd*> look{wnd};
  if (CeWnd* parent = wnd->m_pParent; IsValidWnd(parent)) {
    for (int32_t i = 0; i < parent->GetChildCount(); ++i) {
      CeWnd* sibling = parent->GetChild(i);
      if (sibling == wnd || !IsValidWnd(sibling) || sibling->m_nStylusMode != 0) continue;
      const efcRect& a = sibling->m_rcWnd;
      const efcRect& b = wnd->m_rcWnd;
      if (a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom) look.push_back(sibling);
    }
  }
  if (auto* button = dynamic_cast<CeButton*>(wnd); button != nullptr && button->m_bExternalCaption) {
    CeWnd* caption = button->m_pCaption;
    if (IsValidWnd(caption)) look.push_back(caption);
  }
  return look;
}

// Paints the screen's `area` with `wnd`'s look and without it. A board
// draws a part as a whole (a creature about its middle), so the whole of
// what the window shows is painted before a part of it is looked at.
void PaintWithAndWithout(CeWnd* wnd, const efcRect& area, E2DSurface* with, E2DSurface* without) {
  CeWnd* root = GetRootWnd();
  const efcRect screen = root->GetScreenRect();
  const efcRect clip = Intersect(area, screen);
  if (Empty(clip)) return;
  // What no window paints stays as it began in both.
  const ERect cleared{clip.left, clip.top, clip.right, clip.bottom};
  with->FillRect(&cleared, 0);
  without->FillRect(&cleared, 0);
  root->PaintTree(with, screen.left, screen.top, &clip, 0);
  const std::vector<CeWnd*> look = LookOf(wnd);
  std::vector<int32_t> shown;
  for (CeWnd* part : look) {
    shown.push_back(part->m_bShown);
    part->m_bShown = 0;
  }
  root->PaintTree(without, screen.left, screen.top, &clip, 0);
  for (size_t i = 0; i < look.size(); ++i) look[i]->m_bShown = shown[i];
}

// The box of the pixels within `area` that `differs` picks out; empty when
// there are none. A row `alike` says holds none is skipped whole.
template <class Differs, class Alike>
efcRect BoxOf(const efcRect& area, Differs differs, Alike alike) {
  const efcRect clip = Intersect(area, GetRootWnd()->GetScreenRect());
  efcRect box{clip.right, clip.bottom, clip.left, clip.top};
  for (int32_t y = clip.top; y < clip.bottom; ++y) {
    if (clip.right > clip.left && alike(y, clip.left, clip.right)) continue;
    for (int32_t x = clip.left; x < clip.right; ++x) {
      if (!differs(x, y)) continue;
      box = efcRect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                    std::max(box.bottom, y + 1)};
    }
  }
  return Empty(box) ? efcRect{0, 0, 0, 0} : box;
}

template <class Differs>
efcRect BoxOf(const efcRect& area, Differs differs) {
  return BoxOf(area, differs, [](int32_t, int32_t, int32_t) { return false; });
}

// The box of the pixels within `area` where `a` and `b` differ, as GetPixel
// reads them: a row stored alike in both is skipped whole (a walk judges
// every target of every state).
efcRect DifferenceBox(const efcRect& area, const E2DSurface& a, const E2DSurface& b) {
  const int32_t bytes = EBytesPerPixel(a.GetFormat());
  const bool stored = bytes > 0 && a.GetFormat() == b.GetFormat() && a.GetWidth() == b.GetWidth() &&
                      a.GetHeight() == b.GetHeight();
  return BoxOf(
      area, [&](int32_t x, int32_t y) { return a.GetPixel(x, y) != b.GetPixel(x, y); },
      [&](int32_t y, int32_t left, int32_t right) {
        if (!stored || left < 0 || y < 0 || right > static_cast<int32_t>(a.GetWidth()) ||
            y >= static_cast<int32_t>(a.GetHeight())) {
          return false;
        }
        const size_t from = static_cast<size_t>(left) * static_cast<size_t>(bytes);
        const size_t length = static_cast<size_t>(right - left) * static_cast<size_t>(bytes);
        return std::memcmp(a.Row(static_cast<uint32_t>(y)) + from, b.Row(static_cast<uint32_t>(y)) + from, length) ==
               0;
      });
}

// The colour most of `area` shows: a board's ground.
ECOLOR GroundOf(const efcRect& area, const E2DSurface& with) {
  const efcRect clip = Intersect(area, GetRootWnd()->GetScreenRect());
  std::map<ECOLOR, uint32_t> counts;
  for (int32_t y = clip.top; y < clip.bottom; ++y) {
    for (int32_t x = clip.left; x < clip.right; ++x) ++counts[with.GetPixel(x, y)];
  }
  ECOLOR ground = 0;
  uint32_t most = 0;
  for (const auto& [colour, count] : counts) {
    if (count > most) {
      ground = colour;
      most = count;
    }
  }
  return ground;
}

bool Within(efcPoint point, const efcRect& r) {
  return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
}

std::string RectWords(const efcRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// In a child of its own (the paints it makes touch nothing the taps see):
// each target the crawl taps against what its control draws.
void JudgeTargetsDrawn(const std::vector<TapTarget>& targets, const State& here, const Walk& walk) {
  CeWnd* root = GetRootWnd();
  EScreenDevice* display = GetWndDisplay();
  if (!IsValidWnd(root) || display == nullptr || display->GetBackSurface() == nullptr) return;
  const E2DSurface& back = *display->GetBackSurface();
  E2DSurface with;
  E2DSurface without;
  if (with.Create(back.GetWidth(), back.GetHeight(), back.GetFormat()) != E_SURFACE_OK ||
      without.Create(back.GetWidth(), back.GetHeight(), back.GetFormat()) != E_SURFACE_OK) {
    return;
  }
  with.SetClipRect(nullptr);
  without.SetClipRect(nullptr);
  CeWnd* painted = nullptr;
  efcRect visible{0, 0, 0, 0};
  // Worked out for a window only when one of its parts needs them.
  std::optional<bool> drawsItself;
  std::optional<ECOLOR> ground;
  for (const TapTarget& target : targets) {
    if (target.inert != nullptr || !IsValidWnd(target.wnd)) continue;
    // A board's parts follow each other: its window is painted once.
    if (target.wnd != painted) {
      visible = Intersect(target.wnd->GetScreenRect(), root->GetScreenRect());
      PaintWithAndWithout(target.wnd, visible, &with, &without);
      drawsItself.reset();
      ground.reset();
      painted = target.wnd;
    }
    efcRect drawn = DifferenceBox(target.rect, with, without);
    // A board that draws nothing itself has drawn its parts into what lies
    // behind it (the game window's kept background): a part is then what
    // stands out from the board's ground within it. One that draws its
    // pieces itself is held to them (a ball's arrows, not the floor).
    if (!Within(target.point, drawn) && target.part) {
      if (!drawsItself) drawsItself = !Empty(DifferenceBox(visible, with, without));
      if (!*drawsItself) {
        if (!ground) ground = GroundOf(visible, with);
        drawn = BoxOf(target.rect, [&](int32_t x, int32_t y) { return with.GetPixel(x, y) != *ground; });
      }
    }
    if (Within(target.point, drawn)) continue;
    const std::string where = std::to_string(target.point.x) + " " + std::to_string(target.point.y);
    Report(kTapUndrawn, walk,
           "the pen target " + target.what + " is tapped at " + where + ", off what it draws (" +
               (Empty(drawn) ? "nothing of it shows in " + RectWords(target.rect)
                             : "it shows within " + RectWords(drawn)) +
               ", in " + here.key + ")",
           PlaceOf(here.key) + target.what);
  }
}

// ---- judging a step ----

// The standard library's byte hash, eight bytes a step and compiled
// optimised: a word-by-word loop here was a third of a sanitized crawl.
uint64_t PictureHash(EHeadless& driver) {
  const EPresentedFrame& frame = driver.Backend().Presented();
  const size_t bytes = static_cast<size_t>(frame.Width()) * frame.Height() * sizeof(uint32_t);
  return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(frame.Words()), bytes));
}

// What the state shows after each frame with nothing pressed, for the
// steps to be held against: a clock, a caret or a board that moves by itself
// is no tap's doing.
static_assert(kSettleCap <= kStillFrames, "a step settles within the frames recorded still");
void RecordStill(EHeadless& driver) {
  const std::string data = EGetProcessOptions().dataDir;
  const Folder folder = ReadFolder(data);
  StillPictures& still = g_shared->still;
  still.frames = 0;
  RunChild(data, folder, [&] {
    g_checker.SetActive(false);
    for (int frame = 0; frame < kSettleCap && driver.IsRunning(); ++frame) {
      driver.RunFrame();
      TakeTrace();
      still.place[frame] = HashOf(PlaceOf(CurrentState(driver).key));
      still.picture[frame] = PictureHash(driver);
      still.frames = static_cast<uint32_t>(frame + 1);
    }
  });
}

// Whether the step changed nothing: after `frames` frames the place and
// the picture are those of the state left alone as long.
bool SameAsStill(EHeadless& driver, int frames) {
  const StillPictures& still = g_shared->still;
  if (frames < 1 || static_cast<uint32_t>(frames) > still.frames) return false;
  return HashOf(PlaceOf(CurrentState(driver).key)) == still.place[frames - 1] &&
         PictureHash(driver) == still.picture[frames - 1];
}

// Taps made from other start states in the same place: the same control
// there answers alike. Kept across every start's walk.
constexpr uint32_t kTappedSlots = 1 << 15;
uint64_t* g_tapped = nullptr;

enum class Way { Click, Tap };

void ExploreTaps(EHeadless& driver, const State& here, const Walk& walk, uint32_t depth);

// After a step that led somewhere new: a state whose pen has nothing to tap
// and that does not move on by itself is a dead end for the pen player.
void JudgeReached(EHeadless& driver, const State& there, const Walk& walk, uint32_t depth) {
  if (there.ended || !Visit(there.key, depth + 1)) return;
  if (depth + 1 < g_settings.depth) {
    ExploreTaps(driver, there, walk, depth + 1);
    return;
  }
  std::vector<TapTarget> targets;
  std::vector<CeScrollWnd*> lists;
  const uint64_t outside = g_shared->untapped[kUntappedOutside];
  const uint64_t covered = g_shared->untapped[kUntappedCovered];
  PenReach(&targets, &lists);
  g_shared->untapped[kUntappedOutside] = outside;
  g_shared->untapped[kUntappedCovered] = covered;
  if (targets.empty() && lists.empty() && !MovesOnByItself(driver, there)) {
    Report(kDeadEnd, walk, "the pen has nothing to tap in " + there.key, PlaceOf(there.key));
  }
}

// In the child: the tap, the judges, the walk on. Exit status 1 when the
// state changed.
[[noreturn]] void TapStep(EHeadless& driver, const State& here, const TapTarget& target, Way way, Walk walk,
                          uint32_t depth) {
  const uint64_t at = driver.Frame() + 1;
  const int32_t x = target.point.x;
  const int32_t y = target.point.y;
  walk.path += (walk.path.empty() ? "" : ", ") + std::string(way == Way::Click ? "click " : "tap ") +
               std::to_string(x) + " " + std::to_string(y) + " on " + target.what;
  walk.script += (walk.script.empty() ? "" : "; ") + std::to_string(at) + (way == Way::Click ? " click " : " tap ") +
                 std::to_string(x) + " " + std::to_string(y);
  if (way == Way::Click) {
    EInputEvent pointer;
    pointer.kind = EInputEventKind::PointerMove;
    pointer.x = x;
    pointer.y = y;
    driver.Send(pointer, at);
    driver.PenDown(x, y, at);
    driver.PenUp(x, y, at);
  } else {
    driver.Tap(x, y, at);
  }
  const Settled settled = Settle(driver);
  const State there = CurrentState(driver);
  ++g_shared->transitions;
  ++g_shared->taps;
  ReportSlowSettle(settled, walk, here.key, target.what);
  ReportFrameFaults(walk, there.key);
  const bool same = SameAsStill(driver, settled.frames);
  if (same && target.inert == nullptr) {
    Report(kTapIgnored, walk,
           std::string(way == Way::Click ? "a click (press and release in one frame)" : "a tap (press and release a frame apart)") +
               " on " + target.what + " changed nothing (in " + here.key + ")",
           PlaceOf(here.key) + target.what + (way == Way::Click ? " click" : " tap"));
  }
  if (there.key != here.key) JudgeReached(driver, there, walk, depth);
  std::fflush(nullptr);
  _exit(same ? 0 : 1);
}

// In the child: a drag up the list by a third of its height (down when it
// shows its end already), slowly enough to be no flick, then the judges.
[[noreturn]] void DragStep(EHeadless& driver, const State& here, CeScrollWnd* list, Walk walk, uint32_t depth) {
  const SScrollInfo* info = list->GetScrollInfo(0);
  const int32_t before = info->pos;
  const efcRect rect = Intersect(list->GetScreenRect(), GetRootWnd()->GetScreenRect());
  const int32_t x = (rect.left + rect.right) / 2;
  const int32_t reach = (rect.bottom - rect.top) / 3;
  const int32_t toEnd = info->pos < info->max ? -1 : 1;
  const int32_t from = (rect.top + rect.bottom) / 2 - toEnd * reach / 2;
  constexpr int kMoves = 6;
  const uint64_t at = driver.Frame() + 1;
  driver.PenDown(x, from, at);
  std::string script = std::to_string(at) + " down " + std::to_string(x) + " " + std::to_string(from);
  int32_t y = from;
  for (int k = 1; k <= kMoves; ++k) {
    y = from + toEnd * reach * k / kMoves;
    driver.PenMove(x, y, at + static_cast<uint64_t>(k));
    script += "; " + std::to_string(at + static_cast<uint64_t>(k)) + " move " + std::to_string(x) + " " + std::to_string(y);
  }
  // The pen rests before it leaves, so the drag ends without a flick.
  const uint64_t release = at + kMoves + 12;
  driver.PenUp(x, y, release);
  script += "; " + std::to_string(release) + " up " + std::to_string(x) + " " + std::to_string(y);
  walk.path += (walk.path.empty() ? "" : ", ") + std::string("drag ") + Describe(list) + " from " + std::to_string(x) +
               " " + std::to_string(from) + " to " + std::to_string(y);
  walk.script += (walk.script.empty() ? "" : "; ") + script;
  while (driver.IsRunning() && driver.Frame() < release) {
    driver.RunFrame();
    TakeTrace();
  }
  Settle(driver);
  const State there = CurrentState(driver);
  ++g_shared->transitions;
  ++g_shared->drags;
  ReportFrameFaults(walk, there.key);
  const bool moved = IsValidWnd(list) && list->GetScrollInfo(0)->pos != before;
  if (!moved && there.key == here.key) {
    Report(kDragIgnored, walk,
           "a drag on " + Describe(list) + " (" + std::to_string(info->total) + " pixels of rows in " +
               std::to_string(info->page) + ") did not scroll it (in " + here.key + ")",
           PlaceOf(here.key) + Describe(list));
  }
  if (there.key != here.key) JudgeReached(driver, there, walk, depth);
  std::fflush(nullptr);
  _exit(there.key != here.key || moved ? 1 : 0);
}

void ReportChildEnd(ChildEnd end, int signal, Walk walk, const std::string& input, const State& here) {
  if (end != ChildEnd::Hung && end != ChildEnd::Crashed) return;
  walk.path += (walk.path.empty() ? "" : ", ") + input;
  if (end == ChildEnd::Hung) {
    Report(kHang, walk, "no state within " + std::to_string(g_settings.stepSeconds) + " seconds (in " + here.key + ")");
  } else {
    Report(kCrash, walk, std::string("the program died of ") + strsignal(signal) + " (from " + here.key + ")");
  }
}

// In the state `here`: each tap and drag in a child of its own, from the
// same frame and the same files.
void ExploreTaps(EHeadless& driver, const State& here, const Walk& walk, uint32_t depth) {
  ESaver::WaitAll();
  std::vector<TapTarget> targets;
  std::vector<CeScrollWnd*> lists;
  PenReach(&targets, &lists);
  const std::string data = EGetProcessOptions().dataDir;
  const Folder folder = ReadFolder(data);
  RunChild(data, folder, [&] { JudgeTargetsDrawn(targets, here, walk); });
  RecordStill(driver);
  // A deeper walk records its own state's pictures over these: each step
  // from here gets them back first.
  const StillPictures still = g_shared->still;
  bool anyChange = false;
  for (const TapTarget& target : targets) {
    if (target.inert != nullptr) {
      ++g_shared->untapped[kUntappedInert];
      continue;
    }
    for (Way way : {Way::Click, Way::Tap}) {
      const std::string input = std::string(way == Way::Click ? "click " : "tap ") + std::to_string(target.point.x) +
                                " " + std::to_string(target.point.y) + " on " + target.what;
      if (!FirstTimeAt(g_tapped, kTappedSlots, PlaceOf(here.key) + input)) {
        ++g_shared->untapped[kUntappedRepeat];
        anyChange = true;  // it changed something where it was tapped first
        continue;
      }
      int signal = 0;
      g_shared->still = still;
      const ChildEnd end = RunChild(data, folder, [&] { TapStep(driver, here, target, way, walk, depth); }, &signal);
      ReportChildEnd(end, signal, walk, input, here);
      if (end != ChildEnd::Unchanged && end != ChildEnd::NotRun) anyChange = true;
    }
  }
  for (CeScrollWnd* list : lists) {
    int signal = 0;
    const ChildEnd end = RunChild(data, folder, [&] { DragStep(driver, here, list, walk, depth); }, &signal);
    ReportChildEnd(end, signal, walk, "drag " + Describe(list), here);
    if (end != ChildEnd::Unchanged && end != ChildEnd::NotRun) anyChange = true;
  }
  PutBackFolder(data, folder);
  if (!anyChange && !MovesOnByItself(driver, here)) {
    Report(kDeadEnd, walk,
           "no tap leaves " + here.key + " (" + std::to_string(targets.size()) + " controls tapped)", PlaceOf(here.key));
  }
  PutBackFolder(data, folder);
}

}  // namespace

int main(int argc, char** argv) {
  void* mapped = mmap(nullptr, kTappedSlots * sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) {
    std::perror("tap crawl: mmap");
    return 1;
  }
  g_tapped = static_cast<uint64_t*>(mapped);
  g_settings.depth = 1;
  const std::set<Finding> kinds{kPaint, kText, kFocus, kTapIgnored, kDragIgnored, kSlowSettle,
                                kDeadEnd, kCrash, kHang, kNotReached, kContrast, kFit, kCovered,
                                kTapUndrawn};
  return RunCrawl(argc, argv, "tap crawl", kinds,
                  [](EHeadless& driver, const State& here, const Walk& walk) {
                    Walk taps = walk;
                    taps.inputs = "taps";
                    ExploreTaps(driver, here, taps, 0);
                  });
}
