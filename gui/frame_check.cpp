// The check mode's look at every frame: see frame_check.h.
#include "gui/frame_check.h"

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "foundation/narrow_string.h"
#include "gui/cover_check.h"
#include "gui/focus_look.h"
#include "gui/font.h"
#include "gui/window.h"
#include "resources/localizer.h"

namespace {

// Lines of one part shown before the rest are only counted: a run that goes
// wrong early would otherwise bury its first fault.
constexpr size_t kShownPerPart = 20;
// Windows named for a paint fault, the topmost first.
constexpr size_t kNamedWindows = 3;

const char* const kPartNames[SFrameFault::kPartCount] = {"paint", "text", "focus", "contrast", "fit", "covered"};

ShownTextFitJudge g_fitJudge = nullptr;

struct FocusLook {
  const CeWnd* owner;
  const CeWnd* drawer;
};

// What the check watches: the texts drawn at any time (a control renders
// its rows into a picture it keeps, long before a repaint shows it), their
// faults waiting for the end of the frame; the focus looks of the whole
// repaint under way.
struct Watch {
  std::vector<SFrameFault> textFaults;
  bool focus = false;
  std::vector<FocusLook> looks;
};
Watch g_watch;

std::string TypeName(const CeWnd* wnd) {
  const char* mangled = typeid(*wnd).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
  std::free(demangled);
  // The class's own name says enough; its namespaces only lengthen the line.
  const size_t last = name.rfind("::");
  return last == std::string::npos ? name : name.substr(last + 2);
}

std::string Describe(const CeWnd* wnd) {
  if (wnd == nullptr || !IsValidWnd(wnd)) return "no window";
  std::string text = TypeName(wnd) + " " + std::to_string(wnd->m_dwId);
  const char* section = wnd->m_strLayoutSection.GetText();
  if (section != nullptr && *section != '\0') text += std::string(" \"") + section + "\"";
  return text;
}

// The window and the windows it lies in, up to the screen it belongs to (a
// menu screen's id is its menu's, a game's shell its game's), so a line
// says where on which screen.
std::string DescribeWithScreen(const CeWnd* wnd) {
  std::string text = Describe(wnd);
  if (wnd == nullptr || !IsValidWnd(wnd)) return text;
  int named = 0;
  for (const CeWnd* up = wnd->m_pParent; up != nullptr && IsValidWnd(up) && up->m_pParent != nullptr && named < 4;
       up = up->m_pParent, ++named) {
    text += " in " + Describe(up);
  }
  return text;
}

std::string Quoted(const wchar_t* text) { return "\"" + std::string(CUtf8String(text).c_str()) + "\""; }

bool IsUpper(wchar_t c) { return c >= L'A' && c <= L'Z'; }
bool IsLower(wchar_t c) { return c >= L'a' && c <= L'z'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The first "@NAME" of a text as the texts' substitutions write them ("@GAME",
// "@P1", "@TH" of "@TH@TASK"): "@", an upper-case letter, upper-case letters,
// digits and underscores. A name that reads on in lower case is an address
// or a player's own text ("me@Example.org"), not a placeholder.
std::wstring FindPlaceholder(const wchar_t* text) {
  for (const wchar_t* c = text; *c != 0; ++c) {
    if (*c != L'@' || !IsUpper(c[1])) continue;
    const wchar_t* end = c + 1;
    while (IsUpper(*end) || IsDigit(*end) || *end == L'_') ++end;
    if (IsLower(*end)) continue;
    return std::wstring(c, end);
  }
  return std::wstring();
}

// A language key as the texts name them: letters, digits and underscores,
// with at least one underscore ("matches_help_task").
bool LooksLikeKey(const wchar_t* text) {
  bool underscore = false;
  for (const wchar_t* c = text; *c != 0; ++c) {
    if (*c == L'_') {
      underscore = true;
    } else if (!IsUpper(*c) && !IsLower(*c) && !IsDigit(*c)) {
      return false;
    }
  }
  return underscore;
}

std::string DrawnBy() {
  const CeWnd* wnd = GetPaintingWnd();
  return wnd != nullptr ? "drawn by " + DescribeWithScreen(wnd) : std::string("drawn outside any window");
}

void WatchText(const wchar_t* text) {
  if (text == nullptr) return;
  const std::wstring placeholder = FindPlaceholder(text);
  if (!placeholder.empty()) {
    g_watch.textFaults.push_back(
        {SFrameFault::kText, Quoted(text) + " still holds " + Quoted(placeholder.c_str()) + ", " + DrawnBy()});
  } else if (WasKeyMissed(text) && LooksLikeKey(text)) {
    g_watch.textFaults.push_back({SFrameFault::kText, "the key " + Quoted(text) + " has no text, " + DrawnBy()});
  }
}

// A channel's light, by the sRGB curve. Every text's body is judged pixel by
// pixel, every frame of a crawl: the 256 values are worked out once.
double Linear(uint32_t channel) {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> values{};
    for (size_t i = 0; i < values.size(); ++i) {
      const double c = static_cast<double>(i) / 255.0;
      values[i] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return values;
  }();
  return table[channel & 0xFF];
}

double Luminance(ECOLOR color) {
  return 0.2126 * Linear(ERed(color)) + 0.7152 * Linear(EGreen(color)) + 0.0722 * Linear(EBlue(color));
}

std::string Hex(ECOLOR color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(ERed(color)),
                static_cast<unsigned>(EGreen(color)), static_cast<unsigned>(EBlue(color)));
  return text;
}

// Judges each text's contrast from the pixels its drawing changed: the
// glyphs' solid body shows the text's colour as drawn (an opacity, a tint
// and all), the same pixels before it what lies behind. The whole repaint
// draws every text of the screen again each frame, nearly always onto the
// same pixels: a text drawn as last time at its size, the pixels before and
// after and its glyphs all the same, gets last time's verdict.
class InkJudge : public CeTextInkWatch {
 public:
  // A text drawn into the frame is judged where the whole repaint draws it
  // again (an equal frame shows it on the same ground, and a frame that
  // differs is a fault already); texts drawn anywhere else (kept pictures,
  // the whole repaint) are judged as they are drawn.
  bool Hears(const E2DSurface& surface) const override { return &surface != frame_; }
  void SetFrame(const E2DSurface* frame) { frame_ = frame; }

  void Before(const E2DSurface& surface, const ERect& area) override {
    Drawing drawing;
    drawing.cut = Cut(surface, area);
    surface.CopyStored(drawing.cut, &drawing.before);
    drawings_.push_back(std::move(drawing));
  }

  void After(const E2DSurface& surface, const ERect& area, const uint8_t* ink, const wchar_t* text,
             int32_t lineHeight) override {
    if (drawings_.empty()) return;
    Drawing drawing = std::move(drawings_.back());
    drawings_.pop_back();
    if (text == nullptr) return;
    const ERect& cut = drawing.cut;
    const int32_t format = surface.GetFormat();
    if (EBytesPerPixel(format) == 0 || cut.right <= cut.left || cut.bottom <= cut.top) return;
    surface.CopyStored(cut, &after_);
    const int32_t areaWidth = area.right - area.left;
    ink_.clear();
    for (int32_t y = cut.top; y < cut.bottom; ++y) {
      const uint8_t* from = ink + static_cast<size_t>((y - area.top) * areaWidth + (cut.left - area.left));
      ink_.insert(ink_.end(), from, from + (cut.right - cut.left));
    }
    GetCoverWatch().NoteText(surface, cut, after_, ink_, text, GetPaintingWnd());
    const uint32_t keyPixel = EColorToPixel(surface.GetColorKey() & 0xFFFFFF, format);
    std::string site = Site(text, lineHeight, format, keyPixel, cut);
    const auto known = seen_.find(site);
    if (known != seen_.end() && known->second.before == drawing.before && known->second.after == after_ &&
        known->second.ink == ink_) {
      Add(known->second.fault);
      return;
    }
    Seen seen;
    seen.fault = Judge(format, keyPixel, drawing.before, text, lineHeight);
    Add(seen.fault);
    // Bounded: a long walk meets many texts, each kept with its pixels.
    seenBytes_ += drawing.before.size() + after_.size() + ink_.size();
    if (seenBytes_ > kSeenBytes) {
      seen_.clear();
      seenBytes_ = drawing.before.size() + after_.size() + ink_.size();
    }
    seen.before = std::move(drawing.before);
    seen.after = after_;
    seen.ink = ink_;
    seen_[std::move(site)] = std::move(seen);
  }

  std::vector<SFrameFault> Take() {
    std::vector<SFrameFault> taken;
    taken.swap(faults_);
    return taken;
  }

 private:
  static constexpr size_t kSeenBytes = 16u << 20;

  struct Drawing {
    ERect cut;
    std::vector<uint8_t> before;  // the cut as stored before the text
  };
  struct Seen {
    std::vector<uint8_t> before;
    std::vector<uint8_t> after;
    std::vector<uint8_t> ink;
    std::string fault;  // empty when the text stood out
  };

  static ERect Cut(const E2DSurface& surface, const ERect& area) {
    ERect clip{};
    surface.GetClipRect(&clip);
    ERect cut{std::max(area.left, clip.left), std::max(area.top, clip.top), std::min(area.right, clip.right),
              std::min(area.bottom, clip.bottom)};
    if (cut.right < cut.left) cut.right = cut.left;
    if (cut.bottom < cut.top) cut.bottom = cut.top;
    return cut;
  }

  // What a verdict depends on besides the pixels and the glyphs.
  static std::string Site(const wchar_t* text, int32_t lineHeight, int32_t format, uint32_t keyPixel,
                          const ERect& cut) {
    const int32_t numbers[] = {lineHeight, format, static_cast<int32_t>(keyPixel), cut.right - cut.left,
                               cut.bottom - cut.top};
    std::string site(reinterpret_cast<const char*>(numbers), sizeof numbers);
    site.append(reinterpret_cast<const char*>(text), std::wcslen(text) * sizeof(wchar_t));
    return site;
  }

  // The fault of a text whose body stands out too little, without its
  // drawer; empty when it stands out.
  std::string Judge(int32_t format, uint32_t keyPixel, const std::vector<uint8_t>& before, const wchar_t* text,
                    int32_t lineHeight) {
    const size_t bytes = static_cast<size_t>(EBytesPerPixel(format));
    body_.clear();  // the text's pixel, what lay there before
    for (size_t i = 0; i < ink_.size(); ++i) {
      if (ink_[i] == 0) continue;
      const ECOLOR behind = EStoredColor(before.data() + i * bytes, format);
      // The colour key behind a text is a kept picture's transparency:
      // what will show there is judged when the picture is put in place.
      if (EColorToPixel(behind, format) == keyPixel) continue;
      body_.emplace_back(EStoredColor(after_.data() + i * bytes, format), behind);
    }
    if (body_.empty()) return std::string();
    // The text's colour is the one most of its body shows (the lowest colour
    // word of a tie); a pixel of another colour is a blend at an edge or a
    // glyph crossing another.
    colours_.clear();
    for (const auto& [drawn, behind] : body_) {
      auto it = std::find_if(colours_.begin(), colours_.end(), [drawn = drawn](const auto& c) { return c.first == drawn; });
      if (it == colours_.end()) {
        colours_.emplace_back(drawn, 1);
      } else {
        ++it->second;
      }
    }
    ECOLOR colour = colours_.front().first;
    size_t most = colours_.front().second;
    for (const auto& [drawn, count] : colours_) {
      if (count > most || (count == most && drawn < colour)) {
        colour = drawn;
        most = count;
      }
    }
    // A body lies mostly on one ground: its ratio is worked out once a run
    // of pixels on the same colour.
    std::vector<std::pair<double, ECOLOR>> ratios;
    ratios.reserve(body_.size());
    for (const auto& [drawn, behind] : body_) {
      if (ratios.empty() || ratios.back().second != behind) {
        ratios.emplace_back(ContrastRatio(colour, behind), behind);
      } else {
        ratios.push_back(ratios.back());
      }
    }
    // A quarter of the body may lie on a busier spot (a line of a picture
    // passing behind): readable still, where a quarter more would not be.
    const size_t quarter = ratios.size() / 4;
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(quarter), ratios.end());
    const auto [ratio, behind] = ratios[quarter];
    const double least = LeastContrast(lineHeight);
    if (ratio >= least) return std::string();
    char figures[64];
    std::snprintf(figures, sizeof figures, "%.1f:1, under %.1f:1", std::floor(ratio * 10) / 10, least);
    return Quoted(text) + " stands out at " + figures + " (" + Hex(colour) + " on " + Hex(behind) + ")";
  }

  void Add(const std::string& fault) {
    if (fault.empty()) return;
    SFrameFault added{SFrameFault::kContrast, fault + ", " + DrawnBy()};
    // A frame's painting and the whole repaint draw the same text twice.
    for (const SFrameFault& known : faults_) {
      if (known.what == added.what) return;
    }
    faults_.push_back(std::move(added));
  }

  std::vector<Drawing> drawings_;
  std::vector<SFrameFault> faults_;
  // The verdict of each text as last drawn, by Site.
  std::unordered_map<std::string, Seen> seen_;
  size_t seenBytes_ = 0;
  // Kept for their capacity.
  std::vector<uint8_t> after_;
  std::vector<uint8_t> ink_;
  std::vector<std::pair<ECOLOR, ECOLOR>> body_;
  std::vector<std::pair<ECOLOR, size_t>> colours_;
  const E2DSurface* frame_ = nullptr;
};
InkJudge g_inkJudge;

// The rows of two surfaces of one size and layout differ somewhere in the
// returned rectangle (empty when they do not); `count` gets the pixels.
ERect Difference(const E2DSurface& a, const E2DSurface& b, uint64_t* count) {
  ERect box{0, 0, 0, 0};
  *count = 0;
  const int32_t bytes = EBytesPerPixel(a.GetFormat());
  const uint32_t width = a.GetWidth();
  const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(bytes);
  bool any = false;
  for (uint32_t y = 0; y < a.GetHeight(); ++y) {
    const uint8_t* rowA = a.Row(y);
    const uint8_t* rowB = b.Row(y);
    if (std::memcmp(rowA, rowB, rowBytes) == 0) continue;
    for (uint32_t x = 0; x < width; ++x) {
      const size_t at = static_cast<size_t>(x) * static_cast<size_t>(bytes);
      if (std::memcmp(rowA + at, rowB + at, static_cast<size_t>(bytes)) == 0) continue;
      ++*count;
      const int32_t px = static_cast<int32_t>(x);
      const int32_t py = static_cast<int32_t>(y);
      if (!any) {
        box = ERect{px, py, px + 1, py + 1};
        any = true;
      } else {
        box.left = std::min(box.left, px);
        box.top = std::min(box.top, py);
        box.right = std::max(box.right, px + 1);
        box.bottom = std::max(box.bottom, py + 1);
      }
    }
  }
  return box;
}

// The shown windows a rectangle of the screen meets, in painting order (the
// last one drawn over the others).
void WindowsAt(CeWnd* wnd, const efcRect& area, std::vector<const CeWnd*>* out) {
  if (!IsValidWnd(wnd) || !wnd->m_bShown) return;
  const efcRect r = wnd->GetScreenRect();
  if (std::max(r.left, area.left) < std::min(r.right, area.right) &&
      std::max(r.top, area.top) < std::min(r.bottom, area.bottom)) {
    out->push_back(wnd);
  }
  for (int32_t i = 0; i < wnd->GetChildCount(); ++i) WindowsAt(wnd->GetChild(i), area, out);
}

std::string PaintFault(CeWnd* root, const ERect& box, uint64_t pixels) {
  char head[160];
  std::snprintf(head, sizeof head, "a whole repaint differs in (%d,%d)-(%d,%d), %llu pixels; windows there: ",
                static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.right),
                static_cast<int>(box.bottom), static_cast<unsigned long long>(pixels));
  std::vector<const CeWnd*> under;
  WindowsAt(root, efcRect{box.left, box.top, box.right, box.bottom}, &under);
  std::string text = head;
  size_t named = 0;
  for (auto it = under.rbegin(); it != under.rend() && named < kNamedWindows; ++it, ++named) {
    if (named > 0) text += "; ";
    text += DescribeWithScreen(*it);
  }
  if (named == 0) text += "none";
  return text;
}

std::string FocusFault(const std::vector<FocusLook>& looks, const CeWnd* target) {
  const std::string reached = target != nullptr ? "the keys reach " + DescribeWithScreen(target)
                                                : "no window takes the keys";
  if (looks.empty()) return "no focus look is shown; " + reached;
  if (looks.size() == 1) {
    return "the focus look shows " + DescribeWithScreen(looks[0].owner) + "; " + reached;
  }
  std::string text = std::to_string(looks.size()) + " focus looks are shown:";
  for (const FocusLook& look : looks) {
    text += " " + Describe(look.owner);
    if (look.drawer != look.owner) text += " (drawn by " + Describe(look.drawer) + ")";
    text += ";";
  }
  return text + " " + reached;
}

std::string IgnoredKeysFault(const std::vector<FocusLook>& looks, const CeWnd* target) {
  std::string text = "the focus look shows " + DescribeWithScreen(looks[0].owner);
  if (looks.size() > 1) text += " and " + std::to_string(looks.size() - 1) + " more";
  return text + " while the keys are ignored" +
         (target != nullptr ? " (" + Describe(target) + " lies in a window with its keys off)" : std::string());
}

// A control that could take the focus in the window the keys go to first
// (the active window of what is on top, itself not counted) or in its tab
// order: a screen without one (a picture any key skips) rightly shows no
// look.
bool HoldsFocusableControl(CeWnd* wnd, bool self) {
  if (!IsValidWnd(wnd) || !wnd->m_bShown || !wnd->m_bCreated) return false;
  if (!self && wnd->IsFocusable() != 0) return true;
  for (int32_t i = 0; i < wnd->GetChildCount(); ++i) {
    if (HoldsFocusableControl(wnd->GetChild(i), false)) return true;
  }
  return false;
}

bool NothingToFocus() {
  CeWnd* holder = GetActiveWnd();
  if (holder == nullptr) holder = GetModalTop();
  if (!IsValidWnd(holder) || !holder->IsShownRecursively()) return false;
  if (HoldsFocusableControl(holder, true)) return false;
  efcArray<CeWnd*, CeWnd*> stops;
  for (int32_t i = 0; i < holder->GetTabStops(&stops); ++i) {
    if (stops[i]->IsShownRecursively()) return false;
  }
  return true;
}

// Whether the keys are ignored where they would go: the window the next
// key reaches (else the window holding the screen's controls) lies in a
// window that turned its keys off, as a screen does while an animation
// plays with the input off. No look may then promise a control.
bool KeysIgnored(const CeWnd* target) {
  const CeWnd* holder = target;
  if (holder == nullptr) holder = GetActiveWnd();
  if (holder == nullptr) holder = GetModalTop();
  return IsValidWnd(holder) && !KeysOnAlong(holder);
}

}  // namespace

void ReportFocusLook(const CeWnd* owner) {
  if (!g_watch.focus) return;
  const FocusLook look{owner, GetPaintingWnd()};
  for (const FocusLook& seen : g_watch.looks) {
    if (seen.owner == look.owner && seen.drawer == look.drawer) return;
  }
  g_watch.looks.push_back(look);
}

double ContrastRatio(ECOLOR a, ECOLOR b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A line of 24 rows holds a text of 18 px and more, which reads at 3:1.
double LeastContrast(int32_t lineHeight) { return lineHeight >= 24 ? 3.0 : 4.5; }

CeFrameCheck::CeFrameCheck() = default;

CeFrameCheck::~CeFrameCheck() {
  if (text_) {
    SetDrawnTextWatch(nullptr);
    SetTextInkWatch(nullptr);
  }
}

void CeFrameCheck::Configure(bool paint, bool text, bool focus) {
  paint_ = paint;
  text_ = text;
  focus_ = focus;
  // Texts are looked up when screens are built, and often drawn then into
  // pictures the windows keep: both are watched from the start.
  RecordMissedKeys(text);
  SetDrawnTextWatch(text ? &WatchText : nullptr);
  SetTextInkWatch(text ? &g_inkJudge : nullptr);
}

std::vector<SFrameFault> CeFrameCheck::Inspect(CeWnd* root, const E2DSurface& screen) {
  std::vector<SFrameFault> faults;
  if (!IsValidWnd(root) || !screen.IsValid()) return faults;
  g_inkJudge.SetFrame(&screen);
  if (whole_.GetWidth() != screen.GetWidth() || whole_.GetHeight() != screen.GetHeight() ||
      whole_.GetFormat() != screen.GetFormat()) {
    if (whole_.Create(screen.GetWidth(), screen.GetHeight(), screen.GetFormat()) != E_SURFACE_OK) {
      faults.push_back({SFrameFault::kPaint, "no memory for the whole repaint"});
      return faults;
    }
  } else {
    // What no window paints stays as the display began: zeroed.
    for (uint32_t y = 0; y < whole_.GetHeight(); ++y) std::memset(whole_.Row(y), 0, whole_.GetPitch());
  }
  whole_.SetClipRect(nullptr);

  g_watch.focus = focus_ && keyUsed_;
  g_watch.looks.clear();
  const efcRect all{0, 0, static_cast<int32_t>(whole_.GetWidth()), static_cast<int32_t>(whole_.GetHeight())};
  GetCoverWatch().Begin(text_ ? &whole_ : nullptr);
  root->PaintTree(&whole_, 0, 0, &all, 0);
  g_watch.focus = false;
  for (std::string& what : GetCoverWatch().Finish(root, DescribeWithScreen)) {
    faults.push_back({SFrameFault::kCovered, std::move(what)});
  }
  if (text_) faults.insert(faults.end(), g_watch.textFaults.begin(), g_watch.textFaults.end());
  g_watch.textFaults.clear();
  for (SFrameFault& fault : g_inkJudge.Take()) {
    if (text_) faults.push_back(std::move(fault));
  }
  if (text_ && g_fitJudge != nullptr) {
    std::vector<std::pair<const CeWnd*, std::string>> misfits;
    g_fitJudge(root, &misfits);
    for (const auto& [wnd, what] : misfits) faults.push_back({SFrameFault::kFit, what + ", in " + DescribeWithScreen(wnd)});
  }

  if (paint_) {
    uint64_t pixels = 0;
    const ERect box = Difference(whole_, screen, &pixels);
    if (pixels > 0) faults.push_back({SFrameFault::kPaint, PaintFault(root, box, pixels)});
  }
  if (focus_ && keyUsed_) {
    const CeWnd* target = GetKeyTarget(GetFrameworkKeys().key[kKeyEntrySelect]);
    const std::vector<FocusLook>& looks = g_watch.looks;
    if (KeysIgnored(target)) {
      // No key acts now: a look would show the player a control that does
      // not answer.
      if (!looks.empty()) faults.push_back({SFrameFault::kFocus, IgnoredKeysFault(looks, target)});
    } else {
      const bool nothingToFocus = looks.empty() && target == nullptr && NothingToFocus();
      if (!nothingToFocus && (looks.size() != 1 || looks[0].owner != target)) {
        faults.push_back({SFrameFault::kFocus, FocusFault(looks, target)});
      }
    }
  }
  g_watch.looks.clear();
  return faults;
}

void CeFrameCheck::AfterFrame(const E2DSurface& screen, uint64_t frame) {
  CeWnd* root = GetRootWnd();
  if (root == nullptr) return;
  const std::vector<SFrameFault> faults = Inspect(root, screen);
  if (!faults.empty()) Report(frame, faults);
}

void CeFrameCheck::Report(uint64_t frame, const std::vector<SFrameFault>& faults) {
  if (faultyFrames_ == 0) firstFaultyFrame_ = frame;
  ++faultyFrames_;
  bool counted[SFrameFault::kPartCount] = {};
  for (const SFrameFault& fault : faults) {
    if (!counted[fault.part]) {
      counted[fault.part] = true;
      ++byPart_[fault.part];
    }
    const std::string key = std::string(kPartNames[fault.part]) + ": " + fault.what;
    uint64_t& times = seen_[key];
    if (times++ > 0) continue;
    const size_t distinct = ++distinct_[fault.part];
    if (distinct > kShownPerPart + 1) continue;
    if (distinct == kShownPerPart + 1) {
      std::fprintf(stderr, "tovali: check: frame %llu: %s: further faults of this kind are counted, not shown\n",
                   static_cast<unsigned long long>(frame), kPartNames[fault.part]);
      continue;
    }
    std::fprintf(stderr, "tovali: check: frame %llu: %s\n", static_cast<unsigned long long>(frame), key.c_str());
  }
}

void CeFrameCheck::ReportSummary() {
  if (faultyFrames_ == 0) return;
  std::fprintf(stderr,
               "tovali: check: %llu faulty frames (paint %llu, text %llu, focus %llu, contrast %llu, fit %llu, covered "
               "%llu), the first at frame %llu\n",
               static_cast<unsigned long long>(faultyFrames_), static_cast<unsigned long long>(byPart_[0]),
               static_cast<unsigned long long>(byPart_[1]), static_cast<unsigned long long>(byPart_[2]),
               static_cast<unsigned long long>(byPart_[3]), static_cast<unsigned long long>(byPart_[4]),
               static_cast<unsigned long long>(byPart_[5]), static_cast<unsigned long long>(firstFaultyFrame_));
}

void SetShownTextFitJudge(ShownTextFitJudge judge) { g_fitJudge = judge; }

CeFrameCheck& GetFrameCheck() {
  static CeFrameCheck check;
  return check;
}
