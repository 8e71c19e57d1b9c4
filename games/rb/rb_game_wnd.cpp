// RB's game window and shell (games/rb/rb_game_wnd.h).
#include "games/rb/rb_game_wnd.h"

#include <string>
#include <tuple>

#include "app/application.h"
#include "app/trainer_wnd.h"
#include "foundation/date_time.h"
#include "foundation/narrow_string.h"
#include "foundation/result_codes.h"
#include "games/rb/rb_descriptor.h"
#include "games/rb/rb_game_bar.h"
#include "games/rb/rb_game_field.h"
#include "games/rb/rb_tuning.h"
#include "gui/screens/background_painter.h"
#include "platform/debug.h"
#include "platform/surface.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

CRBGameWnd::CRBGameWnd() : CGameFrameWnd(*games::rb::kDescriptor.frame) {}

CRBGameWnd::~CRBGameWnd() = default;

// The downcast holds because MakeField below is what makes the field, and it always makes a
// CRBGameField.
CRBGameField* CRBGameWnd::Field() const { return static_cast<CRBGameField*>(m_pField); }

CGameFieldWnd* CRBGameWnd::MakeField() { return new CRBGameField(this); }
CGameBarWnd* CRBGameWnd::MakeBar() { return new CRBGameMenuBottom(this); }

void CRBGameWnd::LoadTuning(const SIniSectionInfo* section) {
  SRBTuning& record = GameTuning<SRBTuning>();
  LoadTuningKeys(section, kRBTuningKeys, record);
  // Assigning through the reference copies the shared record into the run's options, so the fixes
  // below change only this copy, not the record LoadTuningKeys filled.
  SRBTuning& tuning = options_.tuning;
  tuning = record;
  // A size of 0 or less plays the usual 18 x 22; the layout is damaged.
  for (auto [key, side, usual] :
       {std::tuple{"field_width", &tuning.fieldWidth, 18}, std::tuple{"field_height", &tuning.fieldHeight, 22}}) {
    // For example, a field_width of 0 is reported as "not positive; 18 is used" and the width
    // becomes 18; positive sizes pass unchanged.
    if (*side > 0) continue;
    RefuseLayoutValue("CRBGameWnd::LoadTuning()", section, key, "not positive; " + std::to_string(usual) + " is used");
    *side = usual;
  }
  CeIniParser& games = GetGamesIni();
  // Any nonzero value turns rotation on; without the section the flag keeps its earlier value.
  if (const SIniSectionInfo* field = games.FindSection("rb_game_filed"))
    options_.rotateLevels = field->GetInt("rotate_levels_on_load", 0) != 0;
  // Missing keys fall back to a delay of 90, opacity from 0 to 255 and a step of 16; without the
  // section the arrow options are left as they are.
  if (const SIniSectionInfo* arrows = games.FindSection("rb_arrows")) {
    options_.arrowDelay = arrows->GetInt("arrows_show_delay", 90);
    options_.arrowStartOpacity = arrows->GetInt("arrows_start_opacity", 0);
    options_.arrowEndOpacity = arrows->GetInt("arrows_end_opacity", 255);
    options_.arrowOpacityStep = arrows->GetInt("arrows_opacity_step", 16);
  }
}

int32_t CRBGameWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  const int32_t result = CGameFrameWnd::Create(id, rect, parent, flags);
  if (result != 0) return result;
  // Without its levels no run can start: the shell then ends it as aborted
  // instead of showing a board that never changes.
  CeIniParser& games = GetGamesIni();
  if (games.FindSection("rb_levels") == nullptr) {
    return RefuseMissingSection("CRBGameWnd::Create()", &games, "rb_levels");
  }
  // The rectangle of the background image inside this window; Paint blits there, and the field's
  // place in the image is measured from its corner.
  games.FindSection(games::rb::kDescriptor.frame->windowSection)->GetRect("back_img_rect", &m_rcBackImg);
  // The board is the tab stop added here, and the tab position starts on it.
  AddTabStop(m_pField);
  m_nTabPos = 0;
  return 0;
}

void CRBGameWnd::PaintLevelBackground() {
  const SIniSectionInfo* section = GetGamesIni().FindSection(games::rb::kDescriptor.frame->windowSection);
  // Loading back_img afresh each time wipes the previous level's tiles; without the image nothing
  // is painted and the window is not invalidated.
  if (section == nullptr || !section->LoadSurface(&m_surfBack, "back_img")) return;
  ERect whole{0, 0, static_cast<int32_t>(m_surfBack.GetWidth()), static_cast<int32_t>(m_surfBack.GetHeight())};
  m_surfBack.SetClipRect(&whole);
  if (const SIniSectionInfo* border = GetGamesIni().FindSection("rb_field_border")) {
    PaintBackground(&m_surfBack, border);
  }
  if (m_pField != nullptr) {
    // The field's window position minus the image's corner gives its place in the image: a field
    // at left 40 with the image at left 10 paints at x 30.
    m_pField->PaintStaticBackground(&m_surfBack, m_pField->m_rcWnd.left - m_rcBackImg.left,
                                    m_pField->m_rcWnd.top - m_rcBackImg.top);
  }
  Invalidate();
}

int32_t CRBGameWnd::StartLevel(int32_t difficulty, int32_t level) {
  SetFocus(this);
  // A negative difficulty keeps the one already set, which lets callers restart at the current
  // difficulty.
  if (difficulty >= 0) m_nDifficulty = difficulty;
  m_nLevelNum = level;
  if (m_pField == nullptr) return CE_E_FAIL;
  // Each call builds a new run, discarding any earlier one with its state; the random source is
  // the program's Random.
  play_ = std::make_unique<CRBGame>(options_, &GetGamesIni(), &GetAppContext().m_Profile,
                                    [] { return static_cast<int32_t>(Random()); });
  // The theme is loaded before StartRun and is given the new run's state.
  Field()->Theme().LoadFromLayout(GetGamesIni(), &play_->Run());
  // A free-play run is quick play: it draws from all levels and leaves the
  // player's list of unsolved levels alone.
  const SMiniGameInfo* info = GetGameInfo();
  const bool quickPlay = info != nullptr && (info->MGFlags & MGF_FREE_PLAY) != 0;
  if (play_->StartRun(m_nDifficulty, quickPlay) != 0) {
    EDebugPrintUtf8("RB: the first level of the run could not be set up; the run ends.");
    // Dropping the run makes OnTimer and SaveGameState do nothing until another level starts.
    play_.reset();
    FinishGame(1);
    return CE_E_FAIL;
  }
  // The background is painted only after StartRun, because the tiles come from the level the run
  // has just chosen.
  StartGameTimer();
  TraceLevel();
  PaintLevelBackground();
  FocusBoard();
  return 0;
}

void CRBGameWnd::FocusBoard() {
  FocusTabStop(m_pField, 1);
  if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(m_pField, 1);
}

void CRBGameWnd::TraceLevel() const {
  ETrace("rb level %d %s", static_cast<int>(play_->m_nFieldsCount),
         CUtf8String(play_->Levels().m_sCurLevName).GetText());
}

void CRBGameWnd::WriteResults() {
  const SRBResults results = play_->Results();
  if (m_pGameInfo != nullptr) {
    m_pGameInfo->TakeResult(results);
    // A run asks only for its own rule: a flag left from an earlier run of
    // the record must not move the difficulty.
    m_pGameInfo->PlayerFlags &= ~static_cast<uint32_t>(PF_NO_LEVEL_RULE | PF_FORCE_LEVEL_UP | PF_FORCE_LEVEL_DOWN);
    // Any rule other than kForceLevelUp becomes PF_NO_LEVEL_RULE, so PF_FORCE_LEVEL_DOWN is never
    // set here.
    m_pGameInfo->PlayerFlags |=
        results.rule == ERBLevelRule::kForceLevelUp ? PF_FORCE_LEVEL_UP : PF_NO_LEVEL_RULE;
  }
  ETrace("rb done %d %d %d", static_cast<int>(results.PlayerScore), static_cast<int>(results.PlayerDistance),
         static_cast<int>(results.param[kRBWrongAnswers]));
}

void CRBGameWnd::OnTimer(int32_t tickMs) {
  CGameFrameWnd::OnTimer(tickMs);
  if (!play_) return;
  // The run decides once per tick whether its level is over; kNextLevel needs only the new tiles
  // and a trace, while kRunFinished reads the results from the run before EndPlay and FinishGame.
  switch (play_->EndLevelIfOver()) {
    case ERBRunEvent::kNextLevel:
      TraceLevel();
      PaintLevelBackground();
      break;
    case ERBRunEvent::kRunFinished:
      WriteResults();
      EndPlay();
      // The shell hides this window when it finishes; nothing of it runs after.
      FinishGame(0);
      break;
    case ERBRunEvent::kNone: break;
  }
}

void CRBGameWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  // Nothing is drawn until a background has been loaded, which is when its width is no longer 0.
  if (surface != nullptr && m_surfBack.GetWidth() != 0)
    surface->Blit(x + m_rcBackImg.left, y + m_rcBackImg.top, &m_surfBack);
}

int32_t CRBGameWnd::SaveGameState(SIniSectionInfo* section) {
  if (section == nullptr || !play_) return 0;
  // The run answers 0 on success, while this method answers 1 on success and 0 when there is no
  // section, no run, or the save failed.
  return play_->SaveState(section) == 0 ? 1 : 0;
}

int32_t CRBGameWnd::LoadGameState(SIniSectionInfo* section) {
  if (section == nullptr) return 0;
  m_bTickChildren = 1;
  const char* problem = CheckSavedDifficulty(section);
  if (problem == nullptr) {
    // Without a run, one is started at the run difficulty so the saved keys have something to load
    // into; if it cannot start, the load fails.
    if (!play_ && StartLevel(RunDifficulty(), 0) != 0) return 0;
    if (play_->LoadState(section) != 0) problem = play_->Refused();
  }
  // A refused save is reported, but if a run exists (an earlier one or the one just started) play
  // goes on with it and 1 is returned.
  if (problem != nullptr) RefuseSavedRun("RB", problem);
  if (!play_) return 0;
  // The difficulty is taken back from the run, which may have read it from the section.
  m_nDifficulty = play_->m_nDifficulty;
  StartGameTimer();
  PaintLevelBackground();
  FocusBoard();
  return 1;
}

CMiniGame_BaseWnd* MakeRBGameWnd() { return new CRBGameWnd; }

CRB_MainWnd::CRB_MainWnd() : CGameShellWnd(*games::rb::kDescriptor.shell) {}

CMiniGame_BaseWnd* MakeRBShell() { return new CRB_MainWnd; }
