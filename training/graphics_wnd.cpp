// The statistics graphs (see graphics_wnd.h).
#include "app/shell.h"
#include "training/graphics_wnd.h"

#include <algorithm>
#include <cstdint>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/trainer_wnd.h"
#include "foundation/date_time.h"
#include "foundation/result_codes.h"
#include "gui/controls/button.h"
#include "gui/drawing.h"
#include "gui/font.h"
#include "gui/screens/background_painter.h"
#include "gui/sprite.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "training/assessment.h"
#include "training/minigames_manager.h"
#include "training/month_page.h"
#include "training/results_records.h"
#include "training/training_history.h"

namespace {

// Answers nullptr when there is no manager or when mgid is negative, so the -1 that selects the
// marks graph never reaches FindGame.
const SMiniGameDescription* FindVariant(int32_t mgid) {
  CMiniGames_ManagerWnd* manager = GetMiniGamesManager();
  return manager != nullptr && mgid >= 0 ? manager->FindGame(static_cast<uint32_t>(mgid)) : nullptr;
}

}  // namespace

CGraphicsMenuWnd::CGraphicsMenuWnd() = default;
CGraphicsMenuWnd::~CGraphicsMenuWnd() = default;

int32_t CGraphicsMenuWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  CeMenuWnd::Create(id, rect, parent, flags);
  // Every later step reads m_pMenuSection, so Create stops here when the "graphics_wnd" layout is
  // missing or gives no menu section.
  if (LoadLayout(&GetShellIni(), "graphics_wnd") != 0 || m_pMenuSection == nullptr) return CE_E_FAIL;
  m_pMenuSection->GetRect("back_rect", &m_rcBack);
  ClearTabStops();
  CTrainerWnd* trainer = GetTrainer();
  if (trainer) trainer->TopWnd().AddButtonsToFocusChain(this);
  if (CeButton* b = CreateButton("graphics_left_btn", CMD_GR_PREV_MONTH, 0, 2, 1, 1)) AddTabStop(b);
  if (CeButton* b = CreateButton("graphics_right_btn", CMD_GR_NEXT_MONTH, 0, 2, 1, 1)) AddTabStop(b);
  if (CeButton* b = CreateButton("graphics_back_to_bm_btn", CMD_GR_BACK_TO_BM, 0, 2, 1, 1)) {
    AddTabStop(b);
    FocusTabStop(b, 1);
    SetWayBack(b);
    if (trainer) trainer->SetActiveGameWnd(b, 0);
  }
  CreateText("graphics_header_txt", 0);
  // Nothing in the game chooses a variant yet; a profile that names one
  // shows that variant's log.
  if (const SIniSectionInfo* chosen = GetAppContext().m_Profile.FindSection("stat_graph")) {
    // The default casts back to -1, so a "stat_graph" section without MGID keeps the marks graph.
    m_nMGID = static_cast<int32_t>(chosen->GetUInt("MGID", static_cast<uint32_t>(-1)));
  }
  // This calls the global ::GetMonthIndex for the current month, not the member accessor, which
  // still holds 0 at this point. m_nMGID is already set, so Source and the value bound see the
  // chosen variant.
  BuildMonthGraph(::GetMonthIndex());
  if (trainer) trainer->SetHelpMsg(GetShellIni().FindSection("graphics_help"));
  return 0;
}

const SIniSectionInfo* CGraphicsMenuWnd::Source() const {
  const CeIniParser& profile = GetAppContext().m_Profile;
  // With -1, the points come from the assessment mark history. Otherwise they come from the
  // variant's training log, and the result is nullptr when the profile names an unknown variant.
  if (m_nMGID == -1) return profile.FindSection(kMarkHistorySection);
  const SMiniGameDescription* variant = FindVariant(m_nMGID);
  if (variant == nullptr) return nullptr;
  return profile.FindSection(HistorySectionName(EHistoryTable::TrainingLog, variant->section.c_str(), false).c_str());
}

int32_t CGraphicsMenuWnd::BuildMonthGraph(int32_t monthIndex) {
  const SIniSectionInfo* section = m_pMenuSection;
  // 0 only without a menu section. Every other path answers 1, even when the fonts or "graph_rect"
  // are missing and only the background is drawn.
  if (section == nullptr) return 0;
  // The index is stored before any drawing, so the arrows step from this month even when nothing
  // is plotted.
  m_nMonthIndex = monthIndex;
  const SMonth month = MonthFromIndex(monthIndex);

  PrepareMonthBackground(*section, m_rcBack, GetWidth(), GetHeight(), &m_BackSurface, &m_PanelSurface);
  // The dot is loaded only on the first call, when the sprite still has no frames.
  if (dot_.GetFrameCount() == 0) section->LoadSprite(&dot_, "dot_img", 0);
  CeGLFont* yearFont = GetFont(section->GetUInt("year_font", 0));
  CeGLFont* scoresFont = GetFont(section->GetUInt("scores_font", 0));
  // The graph is reset first, so LastGraph is empty whenever the fonts or the plotting rectangle
  // are missing.
  m_Graph = SMonthGraph{};
  if (yearFont != nullptr && scoresFont != nullptr) {
    ERect savedClip{};
    m_BackSurface.GetClipRect(&savedClip);
    const ERect clip{m_rcBack.left, m_rcBack.top, m_rcBack.right, m_rcBack.bottom};
    // Titles, lines and dots are clipped to the back rectangle. The previous clip is restored once
    // the graph is drawn, so the bottom border is painted without this clip.
    m_BackSurface.SetClipRect(&clip);
    DrawMonthTitle(*section, month, yearFont, &m_BackSurface, &m_strMonthName);
    efcRect area{};
    if (section->GetRect("graph_rect", &area)) {
      // Marks never exceed 100, so a larger one is damage; game scores have
      // no such bound.
      const int32_t highest = m_nMGID == -1 ? kMonthGraphMaxMark : INT32_MAX;
      m_Graph = ::BuildMonthGraph(Source(), month.year, month.month, area, section->GetInt("scores_line_scale", 20),
                                  highest);
      uint32_t lineColor = 0;
      section->GetColor("scores_line_color", &lineColor);
      efcRect labels{};
      section->GetRect("scores_rect", &labels);
      // Labels are centred on the middle of "scores_rect": left 10 and right 50 give x 30.
      const int32_t labelX = labels.left + (labels.right - labels.left) / 2;
      // With a glyph height of 16, a label's top sits 8 pixels above its line, so the text centres
      // on it.
      const int32_t fontHalf = scoresFont->GetGlyphHeight() / 2;
      for (const SScaleLine& line : m_Graph.lines) {
        const ERect row{area.left, line.y, area.right, line.y + 1};
        m_BackSurface.FillRect(&row, lineColor);
        CString label;
        label.Format(L"%d", line.value);
        DrawText(&m_BackSurface, labelX, line.y - fontHalf, label.GetString(), scoresFont, CE_TEXT_CENTER, 0, 0);
      }
      uint32_t dotLineColor = 0;
      section->GetColor("dot_line_color", &dotLineColor);
      // The thickness read from the layout is kept within 0..32, with a default of 1.
      const int32_t thick = std::clamp(section->GetInt("dot_line_thick", 1), 0, 32);
      int32_t dotWidth = 0;
      int32_t dotHeight = 0;
      if (dot_.GetFrameCount() > 0) dot_.GetSize(-1, &dotWidth, &dotHeight);
      for (size_t i = 0; i < m_Graph.points.size(); ++i) {
        const SMonthPoint& point = m_Graph.points[i];
        // Each point after the first is joined to the one before it, in the graph's drawing order.
        if (i > 0) {
          const SMonthPoint& before = m_Graph.points[i - 1];
          DrawThickLineAA(&m_BackSurface, efcFixed(before.x), efcFixed(before.y), efcFixed(point.x),
                          efcFixed(point.y), dotLineColor, thick);
        }
        if (dot_.GetFrameCount() > 0) {
          // The sprite is centred on the point: a 9-pixel-wide dot at x 100 starts at x 96.
          dot_.Draw(&m_BackSurface, -1, point.x - dotWidth / 2, point.y - dotHeight / 2, nullptr, EFX_COLORKEY);
        }
      }
    }
    m_BackSurface.SetClipRect(&savedClip);
  }
  PaintBackground(&m_BackSurface, GetShellIni().FindSection("graphics_bottom_border"));
  Invalidate();
  return 1;
}

int32_t CGraphicsMenuWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  // Any answer from the base other than handled is reported as not handled.
  return CeMenuWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED ? CE_MSG_HANDLED : CE_MSG_NOT_HANDLED;
}

int32_t CGraphicsMenuWnd::OnCommand(int32_t commandId, CeMenuWndCtrl*) {
  switch (commandId) {
    case CMD_GR_PREV_MONTH:
      // The arrows only shift the index by one; MonthFromIndex turns it into a year and a month on
      // the next build.
      BuildMonthGraph(m_nMonthIndex - 1);
      break;
    case CMD_GR_NEXT_MONTH:
      BuildMonthGraph(m_nMonthIndex + 1);
      break;
    case CMD_GR_BACK_TO_BM:
      GetShell().ActivateMenu(IDM_BRAIN_MARK, 0);
      break;
    default:
      break;
  }
  return 0;
}

void CGraphicsMenuWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) {
  // Until the first build has sized the background, only the base menu paints.
  if (m_BackSurface.GetWidth() > 0) surface->Blit(x, y, &m_BackSurface);
  CeMenuWnd::Paint(surface, x, y, param);
}

void CGraphicsMenuWnd::UpdateHeadText() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr || m_pMenuSection == nullptr) return;
  // A profile that names a known variant shows that variant's name; otherwise, including for -1,
  // the layout's "head_text" is shown.
  if (const SMiniGameDescription* variant = FindVariant(m_nMGID)) {
    trainer->SetHeadText(variant->name.GetString());
    return;
  }
  CString head;
  m_pMenuSection->GetString("head_text", &head, 1);
  trainer->SetHeadText(head.GetString());
}
