// Znax's game window, bottom bar and shell: see znax_game_wnd.h.
#include "games/znax/znax_game_wnd.h"

#include "app/application.h"
#include "foundation/checked_format.h"
#include "foundation/date_time.h"
#include "foundation/result_codes.h"
#include "games/common/shell_template.h"
#include "games/znax/znax_descriptor.h"
#include "platform/debug.h"
#include "resources/ini_parser.h"

namespace {

// The shell window of Znax takes its whole setup from the shell part of Znax's descriptor and adds
// nothing of its own.
class CZnax_MainWnd : public CGameShellWnd {
 public:
  CZnax_MainWnd() : CGameShellWnd(*games::znax::kDescriptor.shell) {}
};

}  // namespace

// Each call makes a new heap window, and the caller receives it.
CMiniGame_BaseWnd* MakeZnaxGameWnd() { return new CZnax_GameWnd; }
CMiniGame_BaseWnd* MakeZnaxShell() { return new CZnax_MainWnd; }

// ---- bottom bar ----

CZnax_GameMenuBottom::CZnax_GameMenuBottom() { m_bReactivateOnPen = true; }

// The time text is destroyed only if CreateFromLayout loaded it and it is still a valid window.
CZnax_GameMenuBottom::~CZnax_GameMenuBottom() {
  if (m_bTimeText && IsValidWnd(&m_TimeText)) ::Destroy(&m_TimeText, 0);
}

// A failure of the frame's creation is returned unchanged. A missing "znax_bottom_time_txt"
// section still returns 0 and leaves the bar without a time text.
int32_t CZnax_GameMenuBottom::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  const int32_t created = CGameBarWnd::CreateFromLayout(id, rect, parent, flags);
  if (created != 0) return created;
  if (const SIniSectionInfo* text = GetGamesIni().FindSection("znax_bottom_time_txt")) {
    m_bTimeText = m_TimeText.LoadLayout(IDW_ZNAX_TIME_TXT, nullptr, this, 0, text) == 0;
    if (m_bTimeText) m_strTemplate = m_TimeText.m_strText;
  }
  SetTime(0);
  return 0;
}

// The seconds are recorded even without a time text, so ShownSeconds stays current. For example,
// 125 seconds hands {2, 5} to the template as minutes and seconds.
void CZnax_GameMenuBottom::SetTime(int32_t seconds) {
  if (seconds == m_nShownSeconds) return;
  m_nShownSeconds = seconds;
  if (!m_bTimeText) return;
  ++m_nWrites;
  m_TimeText.SetText(FormatFromData(m_strTemplate.GetString(), {seconds / 60, seconds % 60}));
}

// ---- game window ----

CZnax_GameWnd::CZnax_GameWnd() : CZnax_GameWnd([] { return Random(); }) {}

// The board gets its own copy of the random source, so tests can pass a fixed sequence.
CZnax_GameWnd::CZnax_GameWnd(CZnaxBoard::RandomSource random)
    : CGameFrameWnd(*games::znax::kDescriptor.frame), board_(std::move(random)) {}

CZnax_GameWnd::~CZnax_GameWnd() {
  // The field holds the board, a member of this window: it goes first.
  DeleteFieldAndBar();
}

// The field keeps a reference to board_, which is valid because the destructor deletes the field
// before the members go.
CGameFieldWnd* CZnax_GameWnd::MakeField() { return new CZnax_GameField(board_); }
CGameBarWnd* CZnax_GameWnd::MakeBar() { return new CZnax_GameMenuBottom; }

// The window itself takes no raw keys, so they are left to the other handlers.
int32_t CZnax_GameWnd::OnRawKeyDown(int32_t, int32_t) { return CE_KEY_NOT_TAKEN; }

void CZnax_GameWnd::ShowTime() {
  // Negative ticks show as 0. The integer division drops a partial second, so the display shows
  // the whole seconds still left.
  if (CZnax_GameMenuBottom* bar = Bar()) bar->SetTime(std::max(0, board_.m_nTimeLeftTimer) / kGameTicksPerSecond);
}

int32_t CZnax_GameWnd::SetGameInfo(SMiniGameInfo* info) {
  // The assessment flag must reach the board before the frame sees the info. A null info goes to
  // the frame unchanged.
  if (info != nullptr) board_.SetAssessmentRun((info->MGFlags & MGF_BRAIN_MARK) != 0);
  return CGameFrameWnd::SetGameInfo(info);
}

// Only a level the frame started resets the window. Clearing finished_ lets OnTimer count down
// again after a finished run.
int32_t CZnax_GameWnd::StartLevel(int32_t difficulty, int32_t level) {
  const int32_t result = CGameFrameWnd::StartLevel(difficulty, level);
  if (result != 0) return result;
  m_nLevelNum = 1;
  finished_ = false;
  ShowTime();
  return 0;
}

// finished_ keeps the end sequence to one pass. TickClock runs first, and if it reports the time
// out, IsOver is not asked. The result is written before EndPlay and FinishGame, so the record is
// complete when the run finishes.
void CZnax_GameWnd::OnTimer(int32_t tickMs) {
  CGameFrameWnd::OnTimer(tickMs);
  if (finished_) return;
  const bool over = board_.TickClock() || board_.IsOver();
  ShowTime();
  if (!over) return;
  finished_ = true;
  StopGameTimer();
  CalcResults();
  ETrace("znax done %d removed %d right %d wrong %d",
         m_pGameInfo != nullptr ? static_cast<int>(m_pGameInfo->PlayerScore) : -1,
         static_cast<int>(board_.m_nRemovedZnaxCount), static_cast<int>(board_.m_nMovesRight),
         static_cast<int>(board_.m_nMovesWrong));
  EndPlay();
  FinishGame(0);
}

// Without info or field nothing is written.
void CZnax_GameWnd::CalcResults() {
  if (m_pGameInfo == nullptr || m_pField == nullptr) return;
  const SRunResult result = board_.Result();
  // A run without a result keeps the record's other fields.
  if (result.PlayerScore == -1) {
    m_pGameInfo->PlayerScore = -1;
  } else {
    m_pGameInfo->TakeResult(result);
  }
}

// Without a section it returns 0. With one, the window's keys are written first, then the board's
// result is returned; with no field it returns 1.
int32_t CZnax_GameWnd::SaveGameState(SIniSectionInfo* section) {
  if (section == nullptr) return 0;
  section->ReplaceInt("m_nDifficulty", m_nDifficulty);
  section->ReplaceUInt("m_dwTimer", m_dwTimer);
  section->ReplaceInt("m_nLevelNum", m_nLevelNum);
  return m_pField != nullptr ? board_.SaveState(section) : 1;
}

int32_t CZnax_GameWnd::LoadGameState(SIniSectionInfo* section) {
  // Child ticking is switched on even when the load returns early.
  m_bTickChildren = 1;
  if (section == nullptr || m_pField == nullptr) return 0;
  // The window's own keys join the board's table: the frame's clock runs
  // with the countdown, and every level of a run is its first.
  int32_t timer = 0;
  int32_t level = 1;
  // The saved timer must lie between 0 and the board's time limit in ticks, and the level number
  // must be exactly 1.
  const SSavedBound own[] = {
      {"m_dwTimer", 0, board_.GetTimeLimitTicks(kGameTicksPerSecond), &timer},
      {"m_nLevelNum", 1, 1, &level, 1},
  };
  const char* problem = nullptr;
  // On refusal the timer is still started, so the level already set up keeps running.
  if (board_.LoadState(section, &problem, own) != 1) {
    RefuseSavedRun("Znax", problem);
    StartGameTimer();
    return 0;
  }
  // The restored values are applied only after the board accepted the whole section, window keys
  // included.
  StartGameTimer();
  m_dwTimer = static_cast<uint32_t>(timer);
  m_nLevelNum = level;
  m_nDifficulty = board_.m_nDifficulty;
  finished_ = false;
  ShowTime();
  m_pField->Invalidate();
  ETrace("znax restored time %d removed %d", static_cast<int>(board_.m_nTimeLeftTimer / kGameTicksPerSecond),
         static_cast<int>(board_.m_nRemovedZnaxCount));
  return 1;
}
