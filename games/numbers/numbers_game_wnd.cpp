// Numbers' game window, bottom bar and shell: see numbers_game_wnd.h.
#include "games/numbers/numbers_game_wnd.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/application.h"
#include "foundation/checked_format.h"
#include "foundation/date_time.h"
#include "foundation/result_codes.h"
#include "games/common/shell_template.h"
#include "games/numbers/numbers_descriptor.h"
#include "platform/debug.h"
#include "resources/ini_parser.h"

namespace {

// The board as one trace line (rows top to bottom, '/' between them), so a
// scenario shows what the player had in front of them.
void TraceBoard(const char* what, const CNumbers_Board& board) {
  // Builds the string only when tracing is on. Free cells show as '-', cells on the board show as
  // their digit, and any other cell shows as '#'.
  if (!ETraceEnabled()) return;
  std::string rows;
  for (int32_t row = 0; row < kNumbersSide; ++row) {
    // The separator goes before every row except the first, so no '/' trails the last row.
    if (row > 0) rows += '/';
    for (int32_t column = 0; column < kNumbersSide; ++column) {
      const SNumbersCell& cell = board.Cell(column, row);
      rows += cell.IsFree() ? '-' : (cell.IsOnBoard() ? static_cast<char>('0' + cell.value) : '#');
    }
  }
  ETrace("numbers %s target %d board %s", what, static_cast<int>(board.GetTargetDigit()), rows.c_str());
}

class CNumbers_MainWnd : public CGameShellWnd {
 public:
  // Everything the shell shows comes from the descriptor's shell entry. This class adds no
  // behaviour of its own.
  CNumbers_MainWnd() : CGameShellWnd(*games::numbers::kDescriptor.shell) {}
};

}  // namespace

CMiniGame_BaseWnd* MakeNumbersShell() { return new CNumbers_MainWnd; }
CMiniGame_BaseWnd* MakeNumbersGameWnd() { return new CNumbers_GameWnd; }

// ---- the bottom bar ----

CNumbers_GameMenuBottom::CNumbers_GameMenuBottom() { m_bReactivateOnPen = true; }

int32_t CNumbers_GameMenuBottom::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  const int32_t created = CGameBarWnd::CreateFromLayout(id, rect, parent, flags);
  // A failed base creation is passed up unchanged, and neither child control is loaded.
  if (created != 0) return created;
  CeIniParser& games = GetGamesIni();
  if (const SIniSectionInfo* section = games.FindSection("numbers_bottom_accept_move_btn")) {
    m_AcceptBtn.LoadLayout(CMD_NUMBERS_ACCEPT, nullptr, this, 0, section);
  }
  if (const SIniSectionInfo* section = games.FindSection("numbers_bottom_task_txt")) {
    m_TaskText.LoadLayout(IDW_NUMBERS_TASK_TXT, nullptr, this, 0x20000, section);
    // The layout text is kept as the template, because UpdateTask overwrites the control's text
    // with the formatted result.
    m_strTemplate = m_TaskText.m_strText;
  }
  return 0;
}

void CNumbers_GameMenuBottom::UpdateTask(const CNumbers_GameField* field) {
  if (!m_TaskText.IsCreated()) return;
  // With no field the digit is 0. A target of 3 fills the template with 3, 13 and 23.
  const int32_t digit = field != nullptr ? field->Board().GetTargetDigit() : 0;
  m_TaskText.SetText(FormatFromData(m_strTemplate.GetString(), {digit, digit + 10, digit + 20}));
}

int32_t CNumbers_GameMenuBottom::ProcessMessage(int32_t message, void* p, intptr_t n) {
  // Whatever the base window handles is never seen as an accept.
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message != CEM_COMMAND || n != CMD_NUMBERS_ACCEPT || m_pParent == nullptr) return CE_MSG_NOT_HANDLED;
  if (GetActiveWnd() != m_pParent) {
    // The first press only gives the game back the keys.
    Activate(nullptr);
    // Reactivation happens only when the game window is not the active one, and the press is still
    // reported as handled.
    Activate(m_pParent);
    return CE_MSG_HANDLED;
  }
  // The command is forwarded to the game window with the bar's id.
  // CNumbers_GameWnd::ProcessMessage acts on the message code alone.
  m_pParent->ProcessMessage(CMD_NUMBERS_ACCEPT, this, static_cast<intptr_t>(m_dwId));
  return CE_MSG_HANDLED;
}

// ---- the game window ----

CNumbers_GameWnd::CNumbers_GameWnd() : CNumbers_GameWnd([] { return Random(); }) {}

CNumbers_GameWnd::CNumbers_GameWnd(CNumbers_Board::RandomSource random)
    : CGameFrameWnd(*games::numbers::kDescriptor.frame), m_Random(std::move(random)) {}

CGameFieldWnd* CNumbers_GameWnd::MakeField() { return new CNumbers_GameField(m_Random); }
CGameBarWnd* CNumbers_GameWnd::MakeBar() { return new CNumbers_GameMenuBottom; }

int32_t CNumbers_GameWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  const int32_t created = CGameFrameWnd::Create(id, rect, parent, flags);
  if (created != 0) return created;
  // Accept has no key of its own: the next-area key reaches it from the
  // board, as the buttons at the foot of every game.
  if (CNumbers_GameMenuBottom* bar = Bar(); bar != nullptr && bar->AcceptButton().IsCreated()) {
    AddTabStop(&bar->AcceptButton());
  }
  return 0;
}

// Every raw key is declined here.
int32_t CNumbers_GameWnd::OnRawKeyDown(int32_t, int32_t) { return CE_KEY_NOT_TAKEN; }

int32_t CNumbers_GameWnd::SetGameInfo(SMiniGameInfo* info) {
  // Any nonzero result from the frame becomes CE_E_FAIL, and the bar and trace are left untouched.
  if (CGameFrameWnd::SetGameInfo(info) != 0) return CE_E_FAIL;
  // The frame started the level; the level number is always 1.
  m_nLevelNum = 1;
  if (CNumbers_GameMenuBottom* bar = Bar()) bar->UpdateTask(Field());
  // Difficulty 0 traces as easy, 1 as medium, and any other value as hard.
  if (Field() != nullptr) TraceBoard(m_nDifficulty == 0 ? "easy" : (m_nDifficulty == 1 ? "medium" : "hard"),
                                     Field()->Board());
  return 0;
}

int32_t CNumbers_GameWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CMiniGame_BaseWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message != CMD_NUMBERS_ACCEPT) return CE_MSG_NOT_HANDLED;
  Accept();
  return CE_MSG_HANDLED;
}

void CNumbers_GameWnd::Accept() {
  CNumbers_GameField* field = Field();
  if (field == nullptr) return;
  const SNumbersMove move = field->MakeMove();
  // Wrong moves are only traced. Like any move that is not right, they end the accept here.
  if (move.kind == SNumbersMove::EKind::kWrong) ETrace("numbers wrong %d", static_cast<int>(move.points));
  if (move.kind != SNumbersMove::EKind::kRight) return;
  const int32_t next = field->Board().FindNextItem();
  // The bar is refreshed before the branch, so it shows the new target whether or not the level
  // goes on.
  if (CNumbers_GameMenuBottom* bar = Bar()) bar->UpdateTask(field);
  // A zero from FindNextItem means play continues; any other value ends the run.
  if (next == 0) {
    TraceBoard("right", field->Board());
    return;
  }
  // The timer stops first so CalcResults prices the final time. The result is written before
  // EndPlay and FinishGame close the level.
  StopGameTimer();
  CalcResults();
  ETrace("numbers done %d right %d wrong %d removed %d seconds %d",
         m_pGameInfo != nullptr ? static_cast<int>(m_pGameInfo->PlayerScore) : 0,
         static_cast<int>(field->Board().m_nMovesDone), static_cast<int>(field->Board().m_nMovesWrong),
         static_cast<int>(field->Board().m_nRemovedNumbersCount), PlayerTimeFromTicks(m_dwTimer));
  EndPlay();
  FinishGame(0);
}

void CNumbers_GameWnd::CalcResults() {
  CNumbers_GameField* field = Field();
  // Without the run record or the field, nothing is written.
  if (m_pGameInfo == nullptr || field == nullptr) return;
  const SRunResult result = field->Board().Result(PlayerTimeFromTicks(m_dwTimer));
  m_pGameInfo->TakeResult(result);
}

int32_t CNumbers_GameWnd::LoadGameState(SIniSectionInfo* section) {
  // Set before the early return, so children tick even when there is nothing to restore.
  m_bTickChildren = 1;
  CNumbers_GameField* field = Field();
  // A missing section or field counts as not restored, and the timer is not started.
  if (section == nullptr || field == nullptr) return 0;
  const char* problem = CheckSavedDifficulty(section);
  // The clock stops at its longest; a run has only its one level.
  int32_t ticks = 0;
  int32_t level = 0;
  const SSavedBound window[] = {{"m_dwTimer", 0, kMostTimerTicks, &ticks}, {"m_nLevelNum", 0, 1, &level}};
  // Each check runs only while no problem has been found, so the first reason found is the one
  // reported.
  if (problem == nullptr) LoadSavedBounds(section, window, &problem);
  int32_t restored = 1;
  // The board reports success with 0. Only then are the bounded timer, level and board difficulty
  // applied.
  if (problem == nullptr && field->Board().LoadState(section, &problem) == 0) {
    m_dwTimer = static_cast<uint32_t>(ticks);
    m_nLevelNum = level;
    m_nDifficulty = field->Board().m_nDifficulty;
  } else {
    // On refusal the timer and level keep their current values.
    RefuseSavedRun("Numbers", problem);
    restored = 0;
  }
  field->Invalidate();
  if (CNumbers_GameMenuBottom* bar = Bar()) bar->UpdateTask(field);
  // The timer restarts in both outcomes, after the field is repainted and the task text shows the
  // board's target.
  StartGameTimer();
  ETrace("numbers restored %d difficulty %d target %d", static_cast<int>(restored), static_cast<int>(m_nDifficulty),
         static_cast<int>(field->Board().GetTargetDigit()));
  return restored;
}
