// The fit look at every shown text: see shown_text_fit.h.
#include "gui/controls/shown_text_fit.h"

#include <unordered_map>

#include "gui/controls/scroll_wnd.h"
#include "gui/controls/text.h"
#include "gui/controls/text_fit.h"
#include "gui/window.h"
#include "gui/window_registry.h"

namespace {

std::vector<std::wstring> (*g_unitsSource)() = nullptr;

const std::vector<std::wstring>& Units() {
  static std::vector<std::wstring> units;
  static bool asked = false;
  if (!asked && g_unitsSource != nullptr) {
    units = g_unitsSource();
    // The words come from the language; until they are loaded there are
    // none to hold a row to, and the next text asks again.
    asked = !units.empty();
  }
  return units;
}

// What a text's fit depends on: while none of it changes, its faults stay
// what they were, and a frame does not lay the text out again to find them.
struct Seen {
  uint64_t serial = 0;
  CString text;
  efcRect rect{};
  efcRect parent{};
  int32_t font = 0;
  uint32_t flags = 0;
  uint32_t rotation = 0;
  int32_t rows = 0;
  std::vector<std::string> faults;

  bool Same(const Seen& other) const {
    return serial == other.serial && text == other.text && rect == other.rect && parent == other.parent &&
           font == other.font && flags == other.flags && rotation == other.rotation && rows == other.rows;
  }
};
std::unordered_map<const CeWnd*, Seen> g_seen;

bool Turned(const CeText& text) { return (text.m_dwRotation & (CE_ROT_QUARTER | CE_ROT_THREE_QUARTERS)) != 0; }

// A scroll window moves its items past its edges on purpose: a text there
// is placed by the list, and only its own room counts.
bool ScrolledByParent(const CeWnd* parent) { return dynamic_cast<const CeScrollWnd*>(parent) != nullptr; }

std::string Narrow(const CString& text) {
  std::string out;
  for (int32_t i = 0; i < text.GetLength(); ++i) {
    const wchar_t c = text[i];
    out += c == 0xA0 ? '~' : (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  }
  return out;
}

// A text of blanks alone (a gap a list keeps between its items) draws
// nothing that could leave its place.
bool DrawsNothing(const CString& text) {
  for (int32_t i = 0; i < text.GetLength(); ++i) {
    const wchar_t c = text[i];
    if (c != L' ' && c != 0xA0 && c != L'\n' && c != L'\r') return false;
  }
  return true;
}

// The faults of one text, laid out as it is now.
std::vector<std::string> Judge(CeText& text) {
  if (DrawsNothing(text.m_strText)) return {};
  const bool wraps = (text.m_dwCreateFlags & CE_TEXT_WRAP) != 0;
  const bool widthFollows = (text.m_dwCreateFlags & CE_TEXT_WIDTH_FOLLOWS) != 0 && !wraps;
  const int32_t span = Turned(text) ? text.GetHeight() : text.GetWidth();
  const int32_t across = Turned(text) ? text.GetWidth() : text.GetHeight();
  const int32_t margin = wraps ? 0 : kTextFitMargin;
  // A text that grows to its rows has no room of its own in that direction:
  // the window it lies in is its room, held below.
  STextRoom room{span, (text.m_dwCreateFlags & CE_TEXT_HEIGHT_FOLLOWS) != 0 ? 0 : across};
  if (widthFollows) room.width = span + 2 * margin;
  std::vector<std::string> faults = FindTextFitFaults(text, room, Units());
  if (!faults.empty() || Turned(text)) return faults;

  // Each row inside the window the text lies in, where the row is drawn:
  // a text wider than its panel, or moved past its edge, is cut there.
  const CeWnd* parent = text.m_pParent;
  if (parent == nullptr || text.GetRowCount() == 0) return faults;
  const int32_t limit = parent->GetWidth() - margin;
  for (int32_t r = 0; r < text.GetRowCount(); ++r) {
    const int32_t width = ShownRowWidth(text, text.GetRow(r));
    int32_t left = text.m_rcWnd.left;
    if (text.m_dwAlign == CE_ALIGN_RIGHT) left += span - width;
    if (text.m_dwAlign == CE_ALIGN_CENTER) left += span / 2 - width / 2;
    if (width > 0 && (left < margin || left + width > limit)) {
      faults.push_back("row " + std::to_string(r + 1) + " \"" + Narrow(text.GetRow(r)) + "\" lies at " +
                       std::to_string(left) + ".." + std::to_string(left + width) + " in a window " +
                       std::to_string(parent->GetWidth()) + " px wide" +
                       (margin > 0 ? " (less its margins)" : ""));
      break;
    }
  }
  if (!ScrolledByParent(parent)) {
    const int32_t top = text.m_rcWnd.top;
    const int32_t bottom = top + std::min(text.GetTextHeight(), text.GetHeight());
    if (top < 0 || bottom > parent->GetHeight()) {
      faults.push_back("\"" + Narrow(text.m_strText) + "\": its rows lie at " + std::to_string(top) + ".." +
                       std::to_string(bottom) + " in a window " + std::to_string(parent->GetHeight()) +
                       " px high");
    }
  }
  return faults;
}

void Walk(CeWnd* wnd, std::vector<std::pair<const CeWnd*, std::string>>* faults) {
  if (!IsValidWnd(wnd) || !wnd->m_bShown) return;
  if (wnd->m_nClassType == CE_TYPE_TEXT) {
    if (auto* text = dynamic_cast<CeText*>(wnd); text != nullptr && text->GetRowCount() > 0) {
      Seen now;
      now.serial = LiveWndSerial(text);
      now.text = text->m_strText;
      now.rect = text->m_rcWnd;
      if (text->m_pParent != nullptr) now.parent = text->m_pParent->m_rcWnd;
      now.font = text->m_nFontCode;
      now.flags = text->m_dwCreateFlags;
      now.rotation = text->m_dwRotation;
      now.rows = text->GetRowCount();
      Seen& kept = g_seen[text];
      if (!kept.Same(now)) {
        now.faults = Judge(*text);
        kept = std::move(now);
      }
      for (const std::string& fault : kept.faults) faults->emplace_back(text, fault);
    }
  }
  for (int32_t i = 0; i < wnd->GetChildCount(); ++i) Walk(wnd->GetChild(i), faults);
}

}  // namespace

void FindShownTextFitFaults(CeWnd* root, std::vector<std::pair<const CeWnd*, std::string>>* faults) {
  // Windows gone since the last frame leave their entries; the live ones
  // are refreshed by the walk, so the table never outgrows the tree much.
  if (g_seen.size() > 4096) g_seen.clear();
  Walk(root, faults);
}

void SetShownTextFitUnits(std::vector<std::wstring> (*units)()) { g_unitsSource = units; }
