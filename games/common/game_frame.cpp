// The game-window frame: see game_frame.h.
#include "games/common/game_frame.h"

#include <string>

#include "app/application.h"
#include "app/trainer_wnd.h"
#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "gui/screens/background_painter.h"
#include "platform/debug.h"
#include "platform/surface.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

// Resources count as open while the app context's resource list holds any entry; otherwise both
// creation paths give up with CE_E_RESOURCE before reading any layout.
bool ResourcesOpen() { return GetAppContext().m_Resource.GetCount() != 0; }

// Creates a field or bar from its section of the games layout.
int32_t CreateFromSection(CeWnd* wnd, const char* section, int32_t id, const efcRect* rect, CeWnd* parent,
                          uint32_t flags) {
  if (!ResourcesOpen()) return CE_E_RESOURCE;
  // A null section name counts as a section the games layout lacks; either one, or a null parent,
  // gives CE_E_LAYOUT before any rect is read.
  const SIniSectionInfo* layout = section != nullptr ? GetGamesIni().FindSection(section) : nullptr;
  if (layout == nullptr || parent == nullptr) return CE_E_LAYOUT;
  // The caller's rect, or an empty one without it, is only the fallback: the section's "rect" key
  // overrides it when present.
  efcRect own = rect != nullptr ? *rect : efcRect{0, 0, 0, 0};
  layout->GetRect("rect", &own);
  // A board or bar with no area, or beyond its window, would be played
  // unseen (a figure dealt with every corner at 0): the run cannot start.
  const efcRect room{0, 0, parent->GetWidth(), parent->GetHeight()};
  // The rect is checked in the parent's own coordinates. In a 240x320 parent, {10,10,230,300}
  // passes, {0,0,0,0} fails for having no area, and {10,10,250,300} fails as outside because 250 >
  // 240.
  if (own.right <= own.left || own.bottom <= own.top || own.left < room.left || own.top < room.top ||
      own.right > room.right || own.bottom > room.bottom) {
    // An empty rect is reported as of no area even if it also lies outside. Whatever
    // RefuseLayoutValue returns becomes the creation's result, and the window is not created.
    return RefuseLayoutValue("CreateFromLayout()", layout, "rect",
                             own.right <= own.left || own.bottom <= own.top ? "missing or of no area"
                                                                              : "outside the game's window");
  }
  // Any nonzero result of the window's own Create is reported as CE_E_FAIL.
  return wnd->Create(id, own, parent, flags) == 0 ? 0 : CE_E_FAIL;
}

}  // namespace

int32_t PlayerTimeFromTicks(uint32_t ticks, int32_t ticksPerSecond) {
  int32_t seconds = static_cast<int32_t>(ticks);
  // Integer division drops the remainder: 95 ticks at 30 per second give 3. A rate of 0 or below
  // leaves the tick count itself as the seconds.
  if (ticksPerSecond > 0) seconds = static_cast<int32_t>(ticks / static_cast<uint32_t>(ticksPerSecond));
  // A zero result becomes 1, so 0 to 29 ticks at 30 per second count as one second.
  return seconds == 0 ? 1 : seconds;
}

void CScoreArray::Load(const SIniSectionInfo* section, const char* key) {
  // Emptying first means a missing key or a null section leaves no values from an earlier Load,
  // and At then answers 0 for every difficulty.
  m_arrValues.SetSize(0);
  if (section != nullptr) section->GetIntList(key, &m_arrValues);
}

int32_t CScoreArray::At(int32_t difficulty) const {
  // With values {5,10,20}, At(2) is 20, while At(3) and At(-1) are 0.
  return difficulty >= 0 && difficulty < m_arrValues.GetSize() ? m_arrValues[difficulty] : 0;
}

// ---- field and bar bases ----

int32_t CGameFieldWnd::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  // The field and the bar both go through the same helper, each with the section name its subclass
  // gives.
  return CreateFromSection(this, SectionName(), id, rect, parent, flags);
}

int32_t CGameFieldWnd::StartLevel(int32_t, int32_t) { return 0; }

bool CGameFieldWnd::GameWndHasFocus() const {
  CeWnd* game = m_pParent;
  // The parent must be both the active window and the focus. An active parent whose focus sits on
  // another window fails the test.
  return game != nullptr && IsValidWnd(game) && GetActiveWnd() == game && GetFocusWnd() == game;
}

void CGameFieldWnd::FocusGameWnd() {
  CeWnd* game = m_pParent;
  // Nothing happens when the game window is already active and focused, so repeated taps do not
  // redo the activation.
  if (game == nullptr || !IsValidWnd(game) || GameWndHasFocus()) return;
  Activate(nullptr);
  Activate(game);
  SetFocus(game);
}
void CGameFieldWnd::PaintStaticBackground(E2DSurface*, int32_t, int32_t) {}
// The base field saves and loads nothing but reports success; SaveGameState counts a 0 here as a
// failed save.
int32_t CGameFieldWnd::SaveState(SIniSectionInfo*) { return 1; }
int32_t CGameFieldWnd::LoadState(SIniSectionInfo*) { return 1; }

CGameBarWnd::CGameBarWnd() {
  m_nLayer = CE_LAYER_GAME_BAR;
  // The bar's buttons are the buttons at the foot of every game.
  m_nTabArea = CE_TAB_AREA_BOTTOM;
}

int32_t CGameBarWnd::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  return CreateFromSection(this, SectionName(), id, rect, parent, flags);
}

int32_t CGameBarWnd::OnStylusDown(efcPoint, const SStylusEvent*) {
  // Only bars with m_bReactivateOnPen set hand activation back, and only to a valid parent that is
  // not already active; the tap is reported as taken either way.
  if (m_bReactivateOnPen && m_pParent != nullptr && IsValidWnd(m_pParent) && GetActiveWnd() != m_pParent) {
    Activate(m_pParent);
  }
  return CE_PEN_TAKEN;
}

// Releases, moves and double taps are reported as taken and do nothing else.
int32_t CGameBarWnd::OnStylusUp(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CGameBarWnd::OnStylusMove(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CGameBarWnd::OnStylusDouble(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }

// ---- the game window ----

CGameFrameWnd::CGameFrameWnd(const SGameFrameTraits& traits) : m_Traits(traits) {}

CGameFrameWnd::~CGameFrameWnd() {
  // The window owns its pieces; they go with it, before its members.
  DeleteFieldAndBar();
}

// The bar goes before the field. Each pointer is nulled, so a second call, such as the base
// destructor's after a derived one's, deletes nothing again, and IsValidWnd skips a window already
// gone.
void CGameFrameWnd::DeleteFieldAndBar() {
  if (m_pBar != nullptr && IsValidWnd(m_pBar)) m_pBar->DeleteWnd();
  m_pBar = nullptr;
  if (m_pField != nullptr && IsValidWnd(m_pField)) m_pField->DeleteWnd();
  m_pField = nullptr;
}

int32_t CGameFrameWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  if (!ResourcesOpen()) return CE_E_RESOURCE;
  const SIniSectionInfo* section = GetGamesIni().FindSection(m_Traits.windowSection);
  if (section == nullptr) {
    // Without the window section the refusal's result is returned and nothing is created.
    return RefuseMissingSection("CGameFrameWnd::Create()", &GetGamesIni(), m_Traits.windowSection);
  }
  efcRect own = rect;
  section->GetRect("rect", &own);
  // CE_WF_PAINT_AFTER is added to whatever flags the caller passed.
  if (CMiniGame_BaseWnd::Create(id, own, parent, flags | CE_WF_PAINT_AFTER) != 0) return CE_E_FAIL;

  // A barId of 0 means no bar: m_pBar stays null, and the field is later given a null bar.
  if (m_Traits.barId != 0) {
    m_pBar = MakeBar();
    // Creation stops at the first piece that fails, with CE_E_FAIL, and none of the later steps
    // run.
    if (m_pBar == nullptr || m_pBar->CreateFromLayout(m_Traits.barId, nullptr, this, 0) != 0) return CE_E_FAIL;
    // The bar notifies the frame, while the field (below) notifies the frame's parent, or nothing
    // when that parent is not a valid window.
    m_pBar->m_pNotify = this;
  }
  m_pField = MakeField();
  if (m_pField == nullptr || m_pField->CreateFromLayout(m_Traits.fieldId, nullptr, this, 0) != 0) return CE_E_FAIL;
  if (m_Traits.fieldIsBoard) {
    // Whether the window or the field stands for the board in the tab
    // order, and whichever of them holds the focus, the field takes the
    // board's keys.
    SetBoardKeys(m_pField);
    m_pField->SetBoardKeys(m_pField);
  }
  m_pField->m_pNotify = parent != nullptr && IsValidWnd(parent) ? parent : nullptr;
  m_pField->SetBar(m_pBar);

  // The background must load before the borders and the field's still parts, which are painted
  // over it below.
  if (!LoadBackground(section)) return CE_E_FAIL;

  // With scoreArraysFromWindow false the three arrays are not loaded here, and arrays never loaded
  // answer 0 for every difficulty.
  if (m_Traits.scoreArraysFromWindow) {
    m_GoodMovePoints.Load(section, "points_good_move_arr");
    m_WrongMovePoints.Load(section, "points_wrong_move_arr");
    m_TimePenalty.Load(section, "time_penalty_arr");
  }
  LoadTuning(section);

  // Borders and the field's still parts are drawn once; Paint is one blit.
  if (m_Traits.fieldBorderSection != nullptr) {
    if (const SIniSectionInfo* border = GetGamesIni().FindSection(m_Traits.fieldBorderSection)) {
      PaintBackground(&m_surfBack, border);
    }
  }
  if (m_Traits.bottomBorderSection != nullptr) {
    if (const SIniSectionInfo* border = GetGamesIni().FindSection(m_Traits.bottomBorderSection)) {
      PaintBackground(&m_surfBack, border);
    }
  }
  // The field's own top-left in the window is the offset, so its still parts land where the field
  // sits.
  m_pField->PaintStaticBackground(&m_surfBack, m_pField->m_rcWnd.left, m_pField->m_rcWnd.top);

  // The tab order is rebuilt from scratch. The window comes before the trainer's buttons when
  // addSelfFirst is set and after them otherwise; with no trainer, the window is the only stop.
  ClearTabStops();
  CTrainerWnd* trainer = GetTrainer();
  if (m_Traits.selfInTabOrder && m_Traits.addSelfFirst) AddTabStop(this);
  if (trainer != nullptr) trainer->TopWnd().AddButtonsToFocusChain(this);
  if (m_Traits.selfInTabOrder && !m_Traits.addSelfFirst) AddTabStop(this);
  PushModal(nullptr);
  Activate(this);
  SetFocus(this);
  if (m_Traits.selfInTabOrder) m_nTabPos = IndexOfTabStop(this);
  // A negative index, as when the window is not in the tab order, becomes 0.
  if (m_nTabPos < 0) m_nTabPos = 0;
  return 0;
}

bool CGameFrameWnd::LoadBackground(const SIniSectionInfo* section) {
  if (!section->LoadSurface(&m_surfBack, "back_img")) {
    // The refusal is reported and false makes Create return CE_E_FAIL.
    RefuseLayoutPicture("CGameFrameWnd::Create()", section, "back_img", "the background picture does not load");
    return false;
  }
  // The clip rect is set to cover the whole surface, so the border and field painting in Create
  // can reach every pixel of it.
  ERect whole{0, 0, static_cast<int32_t>(m_surfBack.GetWidth()), static_cast<int32_t>(m_surfBack.GetHeight())};
  m_surfBack.SetClipRect(&whole);
  return true;
}

int32_t CGameFrameWnd::SetGameInfo(SMiniGameInfo* info) {
  if (CMiniGame_BaseWnd::SetGameInfo(info) != 0 || info == nullptr) return CE_E_FAIL;
  int32_t difficulty = info->Difficulty;
  // The unsigned comparison also catches negatives: -1 reads as 4294967295, so both -1 and 3
  // become 1, and the value is written back into the run record.
  if (m_Traits.clampDifficulty && static_cast<uint32_t>(difficulty) > 2) {
    difficulty = 1;
    info->Difficulty = 1;
  }
  StartLevel(difficulty, 0);
  return 0;
}

int32_t CGameFrameWnd::StartLevel(int32_t difficulty, int32_t level) {
  // A negative difficulty keeps the current one, so StartLevel(-1, n) restarts at the same
  // difficulty.
  if (difficulty >= 0) m_nDifficulty = difficulty;
  // The timer and level number are reset even when there is no field and CE_E_FAIL follows.
  m_dwTimer = 0;
  m_nLevelNum = level;
  if (m_pField == nullptr) return CE_E_FAIL;
  StartGameTimer();
  m_pField->StartLevel(m_nDifficulty, level);
  return 0;
}

void CGameFrameWnd::OnTimer(int32_t tickMs) {
  CMiniGame_BaseWnd::OnTimer(tickMs);
  // The count stops at kMostTimerTicks instead of wrapping. With countTicks false, m_dwTimer keeps
  // what StartLevel or a load set.
  if (m_Traits.countTicks && m_dwTimer < static_cast<uint32_t>(kMostTimerTicks)) ++m_dwTimer;
}

int32_t CGameFrameWnd::OnKeyDown(int32_t code) { return NavigateByKey(code); }

void CGameFrameWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  // A background of width 0 draws nothing; otherwise the whole frame is a single blit.
  if (surface != nullptr && m_surfBack.GetWidth() != 0) surface->Blit(x, y, &m_surfBack);
}

int32_t CGameFrameWnd::RunDifficulty(int32_t last) const {
  // The run record's difficulty wins over m_nDifficulty. With last 2, -1 becomes 0, 5 becomes 2
  // and 1 stays 1.
  const int32_t difficulty = m_pGameInfo != nullptr ? m_pGameInfo->Difficulty : m_nDifficulty;
  return difficulty < 0 ? 0 : (difficulty > last ? last : difficulty);
}

const char* CGameFrameWnd::CheckSavedDifficulty(const SIniSectionInfo* section, int32_t last) const {
  if (m_pGameInfo != nullptr) return CheckRunDifficulty(section, RunDifficulty(last), last);
  // Without a run record (a window on its own) any difficulty in range
  // may be the run's.
  const int32_t saved = section != nullptr ? section->GetInt("m_nDifficulty", 0) : 0;
  // A missing key reads as 0, and a saved value out of range is checked as 0: a saved 7 with last
  // 2 is compared as difficulty 0.
  return CheckRunDifficulty(section, saved < 0 || saved > last ? 0 : saved, last);
}

void CGameFrameWnd::RefuseSavedRun(const char* game, const char* problem, int32_t lastDifficulty) {
  std::string line = game;
  line += ": the saved run is refused (";
  // A null problem is reported as "damaged".
  line += problem != nullptr ? problem : "damaged";
  line += "); a fresh level of the run's difficulty starts.";
  EDebugPrintUtf8(line.c_str());
  // StartFreshLevel is virtual, so a game whose levels start differently decides how the fresh
  // level begins.
  StartFreshLevel(RunDifficulty(lastDifficulty));
}

// The function only adds, so any sign comes from the arrays. At difficulty 1 with good {10,20,30},
// wrong {-5,-10,-15} and penalty {0,-1,-2}, 4 right, 2 wrong and 60 seconds give 80 - 20 - 60 = 0.
int32_t CGameFrameWnd::StandardScore(int32_t right, int32_t wrong, int32_t seconds) const {
  return right * m_GoodMovePoints.At(m_nDifficulty) + wrong * m_WrongMovePoints.At(m_nDifficulty) +
         seconds * m_TimePenalty.At(m_nDifficulty);
}

int32_t CGameFrameWnd::SaveGameState(SIniSectionInfo* section) {
  if (section == nullptr) return 0;
  int32_t ok = 1;
  // Every key is written even after an earlier write fails; ok only records that some step failed.
  if (section->SetUInt("m_dwTimer", m_dwTimer) < 0) ok = 0;
  if (section->SetInt("m_nLevelNum", m_nLevelNum) < 0) ok = 0;
  if (section->SetInt("m_nDifficulty", m_nDifficulty) < 0) ok = 0;
  if (m_pField != nullptr && !m_pField->SaveState(section)) ok = 0;
  return ok;
}

int32_t CGameFrameWnd::LoadGameState(SIniSectionInfo* section) {
  // m_bTickChildren is set before any check, so it stays set even after a null or refused load.
  m_bTickChildren = 1;
  if (section == nullptr || m_pField == nullptr) return 0;
  // A refused save changes no loaded keys; RefuseSavedRun starts the fresh level instead, and 0 is
  // returned.
  if (const char* problem = CheckSavedDifficulty(section)) {
    RefuseSavedRun("The game", problem);
    return 0;
  }
  // The field is reset to level 0 at difficulty 1 before its saved state is loaded over it.
  m_pField->StartLevel(1, 0);
  m_dwTimer = section->GetUInt("m_dwTimer", 0);
  m_nLevelNum = section->GetInt("m_nLevelNum", 0);
  // Checked above: the saved difficulty is the run's own, and so is a
  // missing one.
  m_nDifficulty = section->GetInt("m_nDifficulty", RunDifficulty());
  m_pField->LoadState(section);
  StartGameTimer();
  return 1;
}

void AddCellTargets(efcPoint origin, efcSize cell, int32_t columns, int32_t rows,
                    const std::function<bool(int32_t column, int32_t row)>& present,
                    const std::function<const char*(int32_t column, int32_t row)>& inert, std::vector<SPenTarget>* out) {
  // A cell of no width or height adds nothing; zero or negative counts of rows or columns add
  // nothing through the loops.
  if (cell.width <= 0 || cell.height <= 0) return;
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      // An empty `present` keeps every cell.
      if (present && !present(column, row)) continue;
      // With origin (10,20) and 30x40 cells, column 2, row 1 gives {70,60,100,100}, named "cell
      // 2,1".
      const int32_t left = origin.x + column * cell.width;
      const int32_t top = origin.y + row * cell.height;
      out->push_back(SPenTarget{efcRect{left, top, left + cell.width, top + cell.height},
                                "cell " + std::to_string(column) + "," + std::to_string(row),
                                inert ? inert(column, row) : nullptr});
    }
  }
}
