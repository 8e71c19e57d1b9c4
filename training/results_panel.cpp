// The results panel: see results_panel.h.
#include "training/results_panel.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "app/trainer_msgbox.h"
#include "app/value_units.h"
#include "foundation/checked_format.h"
#include "foundation/result_codes.h"
#include "gui/controls/image.h"
#include "gui/controls/scroll_wnd.h"
#include "gui/controls/text.h"
#include "resources/ini_parser.h"
#include "resources/localizer.h"
#include "resources/layout_values.h"
#include "training/minigame_info.h"
#include "training/results_lines.h"

namespace {

// The dialog layer: the lines stay above the box's own texts.
constexpr int32_t kResultsLayer = 995;

// The explanation of a line: its count times its price, or its words.
CString Explain(const SResultsLine& line) {
  const CString plain = ValueWithUnits(line.pointsPerUnit, 0);
  switch (line.tag) {
    case EResultsLineTag::kCount:
    case EResultsLineTag::kNoCounter:
      return FormatFromData(L"%d x %ls", {line.counter, plain});
    case EResultsLineTag::kPercent:
      return FormatFromData(L"%d %% x %ls", {line.counter, plain});
    case EResultsLineTag::kTime: {
      const CString format = TranslateText(L"%d sec. x %ls");
      return FormatFromData(format.GetString(), {line.counter, plain});
    }
    case EResultsLineTag::kDistance:
      return CString();
    case EResultsLineTag::kDistanceByCount:
      return FormatFromData(L"%d", {line.counter});
    case EResultsLineTag::kWords:
      break;
  }
  return line.text;
}

}  // namespace

CMGResultsWnd::CMGResultsWnd() {
  m_nLayer = kResultsLayer;
  SetFocusable(0);
}

CMGResultsWnd::~CMGResultsWnd() = default;

int32_t CMGResultsWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  int32_t result = 0;
  m_pSection = CreatePanelWindow(*this, id, rect, parent, flags, "mg_results_wnd", &result);
  if (m_pSection == nullptr) return result;
  m_nItemsShowDelay = m_pSection->GetInt("items_show_delay", 10);
  return 0;
}

int32_t CMGResultsWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  return CeWnd::ProcessMessage(message, p, n);
}

STrainerPanelButtons CMGResultsWnd::StateButtons(CeWnd* /*box*/, const STrainerMsgSlot& slot0) {
  STrainerPanelButtons buttons;
  buttons.back = slot0.back;
  buttons.next = slot0.next;
  buttons.showsSlot0 = true;
  return buttons;
}

int32_t CMGResultsWnd::CreateControls(CeScrollWnd* scroller, const STrainerMsgSlot& slot0) {
  const auto* info = reinterpret_cast<const SMiniGameInfo*>(slot0.value1);
  if (scroller == nullptr || slot0.section == nullptr || info == nullptr) return 0;
  CreateLines(scroller, slot0.section, info);
  return 1;
}

namespace {

// A window of a line from its layout section, placed y lower; null (and
// nothing left behind) when it cannot be made. bottom: the layout bottom.
template <typename Control>
Control* MakeLineWindow(CeScrollWnd* scroller, const SIniSectionInfo* layout, int32_t id, uint32_t flags, int32_t y,
                        int32_t* bottom) {
  if (layout == nullptr) return nullptr;
  auto* control = new Control();
  if (control->LoadLayout(id, nullptr, scroller, flags, layout) != 0) {
    if (IsValidWnd(control)) control->Destroy(0);
    delete control;
    return nullptr;
  }
  efcRect rect = control->m_rcWnd;
  *bottom = rect.bottom;
  rect.top += y;
  rect.bottom += y;
  control->SetWindowRect(&rect);
  scroller->AddItem(control, 0, nullptr);
  return control;
}

// Where a line's columns lie: its explanation (null without one) and its
// points (null when they could not be made).
struct SLineColumns {
  CeText* text = nullptr;
  CeText* points = nullptr;
};

// Sets a window's rectangle moved by dx, dy.
void MoveWindow(CeWnd* wnd, int32_t dx, int32_t dy) {
  if (wnd == nullptr || (dx == 0 && dy == 0)) return;
  efcRect rect = wnd->m_rcWnd;
  rect.left += dx;
  rect.right += dx;
  rect.top += dy;
  rect.bottom += dy;
  wnd->SetWindowRect(&rect);
}

// The widest of a text's rows.
int32_t TextWidth(CeText* text) {
  int32_t widest = 0;
  for (int32_t row = 0; row < text->GetRowCount(); ++row) {
    widest = std::max(widest, text->GetRowWidth(text->GetRow(row)));
  }
  return widest;
}

// Places the columns of the built lines (`columns`, one entry a line, in
// order) in a list `width` wide whose texts start at `margin` at the least.
void FitColumns(std::vector<SMGResItem>& lines, int32_t width, int32_t margin,
                const std::vector<SLineColumns>& columns) {
  // The column of points keeps its alignment and stays inside the list,
  // and every explanation keeps its gap before it: moving the points alone
  // would lay their "=" over the explanations' last digits.
  int32_t overflow = 0;
  for (const SLineColumns& line : columns) {
    if (line.points != nullptr) overflow = std::max(overflow, line.points->m_rcWnd.right - width);
  }
  int32_t pushed = 0;
  for (size_t i = 0; i < columns.size() && i < lines.size(); ++i) {
    const SLineColumns& line = columns[i];
    for (CeWnd* wnd : lines[i].wnds) MoveWindow(wnd, 0, pushed);
    MoveWindow(line.points, -overflow, 0);
    if (line.text == nullptr) continue;
    // Room for its words, kept to the margin where they leave some: the
    // window grows and shrinks away from the points it leads to.
    efcRect rect = line.text->m_rcWnd;
    rect.right -= overflow;
    const int32_t needed = rect.right - TextWidth(line.text);
    rect.left = std::max(std::min(rect.left - overflow, needed), std::min(margin, needed));
    if (needed >= margin || line.points == nullptr) {
      line.text->SetWindowRect(&rect);
      continue;
    }
    // Too wide to share its row with the points: the explanation keeps the
    // row from the margin, and the points take the row under it, still in
    // their column; what follows moves down by that row.
    rect.right = margin + (rect.right - rect.left);
    rect.left = margin;
    line.text->SetWindowRect(&rect);
    const int32_t down = rect.bottom - line.points->m_rcWnd.top;
    bool below = false;
    for (CeWnd* wnd : lines[i].wnds) {
      if (wnd == line.points) below = true;
      if (below) MoveWindow(wnd, 0, down);
    }
    pushed += down;
  }
}

}  // namespace

int32_t CMGResultsWnd::CreateLines(CeScrollWnd* scroller, const SIniSectionInfo* section, const SMiniGameInfo* info) {
  m_arrItems.clear();
  if (scroller == nullptr || section == nullptr || info == nullptr) return 0;
  CeIniParser* shell = GetShell().GetShellLayout();
  auto layout = [shell](const char* name) { return shell != nullptr ? shell->FindSection(name) : nullptr; };
  const SIniSectionInfo* titleLayout = layout("mg_results_title");
  const SIniSectionInfo* textLayout = layout("mg_results_text");
  const SIniSectionInfo* pointsLayout = layout("mg_results_res");
  const SIniSectionInfo* totalLayout = layout("mg_results_total");
  const SIniSectionInfo* splitterLayout = layout("mg_results_splitter_img");

  std::vector<SLineColumns> columns;
  int32_t margin = INT32_MAX;
  int32_t y = 0;
  int32_t x = 0;
  // Every line counted makes its windows, keys or not: the lines made are
  // those the section has keys of, whatever its count says.
  const std::vector<int32_t> lines = LayoutItemNumbers(section, {"items_count", "i", "_*"});
  const int32_t count = lines.empty() ? 0 : lines.back();
  for (const int32_t line : lines) {
    const SResultsLine worked = WorkOutResultsLine(*section, line, *info, info->Difficulty, m_nItemsShowDelay);
    if (!worked.shown) continue;
    SMGResItem item;
    item.delay = worked.delay;
    item.cond_param = worked.cond_param;
    item.cond_max = worked.cond_max;
    SLineColumns placed;

    const int32_t baseId = 2000 + 10 * line;
    int32_t height = 0;
    int32_t bottom = 0;
    CString title;
    if (section->GetString(results_lines_detail::LineKey(line, "title").c_str(), &title, 1)) {
      if (auto* wnd = MakeLineWindow<CeText>(scroller, titleLayout, baseId, CE_TEXT_HEIGHT_FOLLOWS, y, &bottom)) {
        height = std::max(bottom, 0);
        wnd->SetText(title);
        item.wnds.push_back(wnd);
        margin = std::min(margin, wnd->m_rcWnd.left);
      }
    }

    const int32_t value = worked.value;
    if (worked.hasText) {
      if (auto* wnd = MakeLineWindow<CeText>(scroller, textLayout, baseId + 1, CE_TEXT_HEIGHT_FOLLOWS, y, &bottom)) {
        x = wnd->m_rcWnd.right;
        height = std::max(height, bottom);
        wnd->SetText(Explain(worked));
        item.wnds.push_back(wnd);
        placed.text = wnd;
        margin = std::min(margin, wnd->m_rcWnd.left);
      }
    }

    if (auto* wnd = MakeLineWindow<CeText>(scroller, pointsLayout, baseId + 2, CE_TEXT_WIDTH_FOLLOWS, y, &bottom)) {
      // The layout's own left edge is the gap after the explanation.
      efcRect rect = wnd->m_rcWnd;
      const int32_t gap = rect.left;
      rect.right = x + gap + rect.right - rect.left;
      rect.left = x + gap;
      wnd->SetWindowRect(&rect);
      height = std::max(height, bottom);
      wnd->SetText(FormatFromData(L"= %ls", {ValueWithUnits(value, 1)}));
      item.wnds.push_back(wnd);
      placed.points = wnd;
    }

    if (auto* wnd = MakeLineWindow<CeImage>(scroller, splitterLayout, baseId + 3, 0, y, &bottom)) {
      height = std::max(height, bottom);
      item.wnds.push_back(wnd);
    }
    y += height;
    m_arrItems.push_back(std::move(item));
    columns.push_back(placed);
  }

  CString total;
  const char* totalKey = info->PlayerScore > 0 ? "total_title" : "total_subzero_title";
  if (section->GetString(totalKey, &total, 1)) {
    SMGResItem item;
    int32_t param[4] = {m_nItemsShowDelay, 0, 0, 0};
    section->GetInt4("total_param", param);
    item.delay = param[0];
    item.cond_param = param[1];
    item.cond_max = param[2];
    int32_t bottom = 0;
    // Wrapped: a low total's advice is longer than the panel is wide, and a
    // single row would lose its ends, the number among them.
    if (auto* wnd = MakeLineWindow<CeText>(scroller, totalLayout, 2015 + 10 * count,
                                           CE_TEXT_HEIGHT_FOLLOWS | CE_TEXT_WRAP, y, &bottom)) {
      wnd->SetText(FormatFromData(total.GetString(), {ValueWithUnits(ResultsTotal(*info), 1)}));
      item.wnds.push_back(wnd);
    }
    m_arrItems.push_back(std::move(item));
    columns.emplace_back();
  }

  // A wide explanation may start where the titles do, not further left.
  FitColumns(m_arrItems, scroller->GetWidth(), margin == INT32_MAX ? 0 : std::max(margin, 0), columns);

  for (SMGResItem& item : m_arrItems) {
    for (CeWnd* wnd : item.wnds) {
      if (wnd != nullptr && wnd->m_bShown) wnd->Show(0);
    }
  }

  efcRect extent{0, 0, 0, 0};
  bool any = false;
  for (int32_t i = 0; i < scroller->GetItemCount(); ++i) {
    CeWnd* wnd = scroller->GetItem(i);
    if (!IsValidWnd(wnd)) continue;
    const efcRect& rect = wnd->m_rcWnd;
    if (rect.right <= rect.left || rect.bottom <= rect.top) continue;
    if (!any) {
      extent = rect;
    } else {
      extent.left = std::min(extent.left, rect.left);
      extent.top = std::min(extent.top, rect.top);
      extent.right = std::max(extent.right, rect.right);
      extent.bottom = std::max(extent.bottom, rect.bottom);
    }
    any = true;
  }
  if (any) {
    efcRect own = m_rcWnd;
    own.right = own.left + (extent.right - extent.left);
    own.bottom = own.top + (extent.bottom - extent.top);
    SetWindowRect(&own);
  }
  return static_cast<int32_t>(m_arrItems.size());
}

void CMGResultsWnd::OnTimer(int32_t) {
  for (SMGResItem& item : m_arrItems) {
    if (item.delay < 0) continue;
    if (item.delay == 0) {
      for (CeWnd* wnd : item.wnds) {
        if (wnd != nullptr && !wnd->m_bShown) {
          wnd->Show(1);
          wnd->Invalidate();
        }
      }
    }
    --item.delay;
    return;
  }
}

CTrainerPanel* MakeResultsPanel(int32_t kind) { return kind == TP_RESULTS ? new CMGResultsWnd() : nullptr; }
