// The Sudoku bottom bar (games/sudoku/sudoku_bottom.h).
#include "games/sudoku/sudoku_bottom.h"

#include <cstdio>

#include "app/application.h"
#include "foundation/checked_format.h"
#include "foundation/result_codes.h"
#include "games/sudoku/sudoku_board_wnd.h"
#include "games/sudoku/sudoku_game_wnd.h"
#include "resources/ini_parser.h"

namespace {

// Calls Show only when the control was created and its shown state differs, so a repeated call
// does nothing and a control whose layout section was missing is passed over.
void ShowControl(CeWnd& control, bool shown) {
  if (control.IsCreated() && (control.m_bShown != 0) != shown) control.Show(shown ? 1 : 0);
}

}  // namespace

// The digit buttons are destroyed here, in the destructor's body, before the bar's other members
// and its base go.
CSudokuGameMenuBottom::~CSudokuGameMenuBottom() { m_Digits.clear(); }

// With no game window it returns before anything is created. A failure of the base creation is
// returned unchanged. Each control below starts hidden, and SetMode shows it later.
int32_t CSudokuGameMenuBottom::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  if (m_pGame == nullptr) return CE_E_LAYOUT;
  const int32_t result = CGameBarWnd::CreateFromLayout(id, rect, parent, flags);
  if (result != 0) return result;
  CeIniParser& games = GetGamesIni();
  // A control whose section is missing is left out; its command never comes.
  if (const SIniSectionInfo* section = games.FindSection("sudoku_gmb_eraser_btn")) {
    m_Eraser.LoadLayout(CMD_SUDOKU_ERASER, nullptr, this, 0, section);
    ShowControl(m_Eraser, false);
  }
  if (const SIniSectionInfo* section = games.FindSection("sudoku_gmb_pencil_checkbox")) {
    m_Pencil.LoadLayout(CMD_SUDOKU_PENCIL, nullptr, this, CE_WF_TRANSPARENT, section);
    // The box first shows the bar's current pencil value and is then bound to that same field.
    m_Pencil.SetCheck(m_dwPencilOn);
    m_Pencil.BindValue(&m_dwPencilOn);
    ShowControl(m_Pencil, false);
  }
  if (const SIniSectionInfo* section = games.FindSection("sudoku_gmb_onetimepm_btn")) {
    m_OneTime.LoadLayout(CMD_SUDOKU_ONE_TIME_FILL, nullptr, this, 0, section);
    ShowControl(m_OneTime, false);
  }
  if (const SIniSectionInfo* section = games.FindSection("sudoku_gmb_timer_btn")) {
    m_Clock.LoadLayout(IDW_SUDOKU_CLOCK, nullptr, this, 0, section);
    m_strClockFormat = m_Clock.m_strText;
  }
  // A digit is skipped when its section is missing or its layout fails. m_Digits can therefore
  // hold fewer than nine buttons, and a button's index need not match its digit. The command id
  // carries the digit instead: digit 4 gets CMD_SUDOKU_DIGIT_1 + 3 = 20392.
  for (int32_t digit = 1; digit <= 9; ++digit) {
    char name[32];
    std::snprintf(name, sizeof name, "sudoku_iphone_btn%d", static_cast<int>(digit));
    const SIniSectionInfo* section = games.FindSection(name);
    if (section == nullptr) continue;
    auto button = std::make_unique<CeButton>();
    if (button->LoadLayout(CMD_SUDOKU_DIGIT_1 + digit - 1, nullptr, this, 0, section) != 0) continue;
    m_Digits.push_back(std::move(button));
  }
  ShowControl(m_Clock, false);
  if (m_Clock.IsCreated()) m_Clock.SetText(ClockText());
  return 0;
}

CString CSudokuGameMenuBottom::ClockText() const {
  // Worked example: a play time of 125 seconds gives the numbers 2 and 5.
  const uint32_t seconds = static_cast<uint32_t>(m_nPlayTime);
  // The format comes from the layout: the checked formatter never lets it
  // read more than the two numbers it is given.
  return FormatFromData(m_strClockFormat.GetString(),
                        {static_cast<int32_t>(seconds / 60), static_cast<int32_t>(seconds % 60)});
}

void CSudokuGameMenuBottom::OnTimer(int32_t tickMs) {
  CGameBarWnd::OnTimer(tickMs);
  // The digits and the eraser act on the board's chosen cell: the pen finds
  // them doing nothing while none is chosen or a given digit's is.
  const CSudokuGameField* board = m_pGame != nullptr ? m_pGame->Board() : nullptr;
  // The pen-inert reason is refreshed on every tick, so the digits and the eraser follow the
  // board's selection without waiting for a whole second.
  const char* idle = board != nullptr ? board->WhyTheBarDoesNothing() : nullptr;
  for (const auto& digit : m_Digits) digit->m_pszPenInert = idle;
  m_Eraser.m_pszPenInert = idle;
  ++m_dwTicks;
  // The play time and the clock text change only on every kGameTicksPerSecond-th tick.
  if (m_dwTicks % kGameTicksPerSecond != 0) return;
  CountUpTo(m_nPlayTime, kMostPlaySeconds);
  if (m_Clock.IsCreated()) m_Clock.SetText(ClockText());
}

int32_t CSudokuGameMenuBottom::ProcessMessage(int32_t message, void* p, intptr_t n) {
  // Once the base has passed on a message, every CEM_COMMAND counts as handled here, even one with
  // an unknown command id.
  if (CGameBarWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message != CEM_COMMAND) return CE_MSG_NOT_HANDLED;
  const int32_t command = static_cast<int32_t>(n);
  if (command == CMD_SUDOKU_ERASER) {
    // The eraser sends the bar's own id as its value. Focus then returns to the board, so the keys
    // keep acting on its cell.
    SendToParent(CMD_SUDOKU_ERASER, this, m_dwId);
    if (m_pGame != nullptr) m_pGame->FocusBoard();
  } else if (command == CMD_SUDOKU_PENCIL) {
    SendPencil();
  } else if (command == CMD_SUDOKU_ONE_TIME_FILL) {
    SendToParent(CMD_SUDOKU_ONE_TIME_FILL, this, 0);
  } else if (command >= CMD_SUDOKU_DIGIT_1 && command <= CMD_SUDOKU_DIGIT_9) {
    // A digit goes up with its command id unchanged; the game window subtracts CMD_SUDOKU_DIGIT_1
    // and adds 1 to get the digit.
    SendToParent(command, this, 0);
  }
  return CE_MSG_HANDLED;
}

void CSudokuGameMenuBottom::SendPencil() {
  SendToParent(CMD_SUDOKU_PENCIL, this, m_dwPencilOn);
  if (m_pGame != nullptr) m_pGame->FocusBoard();
}

void CSudokuGameMenuBottom::AddTabStops(CeWnd* wnd) {
  if (wnd == nullptr) return;
  for (const auto& digit : m_Digits) wnd->AddTabStop(digit.get());
  // Controls whose sections were missing are never created, and these checks keep them out of the
  // tab order.
  for (CeWnd* control : {static_cast<CeWnd*>(&m_Pencil), static_cast<CeWnd*>(&m_Eraser),
                         static_cast<CeWnd*>(&m_OneTime)}) {
    if (control->IsCreated()) wnd->AddTabStop(control);
  }
}

int32_t CSudokuGameMenuBottom::SetMode(int32_t gameMode, int32_t kind) {
  if (m_pGame == nullptr) return CE_E_FAIL;
  // The pencil box, eraser and clock are shown only on a change into mode 1. SetMode never hides
  // them again.
  if (gameMode != m_nGameMode) {
    m_nGameMode = gameMode;
    if (gameMode == 1) {
      ShowControl(m_Pencil, true);
      ShowControl(m_Eraser, true);
      ShowControl(m_Clock, true);
    }
  }
  // The one-time button is set again on every call: kind 2 shows it and kind 3 hides it.
  ShowControl(m_OneTime, kind == 2);
  return 0;
}

void CSudokuGameMenuBottom::ResetButtons() {
  if (m_Pencil.IsCreated()) m_Pencil.SetState(CE_BS_NORMAL, 1);
}

void CSudokuGameMenuBottom::DisablePencil() {
  if (m_Pencil.IsCreated()) m_Pencil.SetState(CE_BS_DISABLED, 1);
}

void CSudokuGameMenuBottom::TogglePencil() {
  if (m_Pencil.IsCreated()) {
    // A disabled box matches neither branch, so the flag stays as it was. SendPencil still resends
    // that unchanged flag.
    if (m_Pencil.GetState() == CE_BS_NORMAL) {
      m_Pencil.SetState(CE_BS_PRESSED, 1);
      m_dwPencilOn = 1;
    } else if (m_Pencil.GetState() == CE_BS_PRESSED) {
      m_Pencil.SetState(CE_BS_NORMAL, 1);
      m_dwPencilOn = 0;
    }
    m_Pencil.m_nShownValue = m_dwPencilOn;
  }
  SendPencil();
}

void CSudokuGameMenuBottom::FocusFirstDigit() {
  if (m_Digits.empty() || m_pGame == nullptr) return;
  // The first digit that takes the focus, by name rather than a step from the
  // game window's tab position, which the pen or the trainer may have left
  // elsewhere.
  for (const auto& digit : m_Digits) {
    // The loop stops at the first digit that accepts the focus.
    if (m_pGame->FocusTabStop(digit.get(), 1)) return;
  }
}

int32_t CSudokuGameMenuBottom::SaveState(SIniSectionInfo* section) const {
  if (section == nullptr) return CE_E_FAIL;
  const struct {
    const char* key;
    int32_t value;
  } keys[] = {{"m_nPlayTime", m_nPlayTime},
              {"m_nSteps", m_nSteps},
              {"m_nMistakesAll", m_nMistakesAll},
              {"m_nMistakesLeft", m_nMistakesLeft},
              {"m_dwPencilOn", m_dwPencilOn}};
  for (const auto& key : keys) {
    // The loop stops at the first failed write, and the keys written before it stay in the
    // section.
    if (section->SetInt(key.key, key.value) < 0) return CE_E_FAIL;
  }
  return 0;
}

void CSudokuGameMenuBottom::FillSavedRun(SSudokuSavedRun* run) const {
  run->playTime = m_nPlayTime;
  run->steps = m_nSteps;
  run->mistakesAll = m_nMistakesAll;
  run->mistakesLeft = m_nMistakesLeft;
  run->pencilOn = m_dwPencilOn;
}

void CSudokuGameMenuBottom::RestoreSavedRun(const SSudokuSavedRun& run) {
  m_nPlayTime = run.playTime;
  m_nSteps = run.steps;
  m_nMistakesAll = run.mistakesAll;
  m_nMistakesLeft = run.mistakesLeft;
  m_dwPencilOn = run.pencilOn;
  // The box is updated only for a pencil value of 0 or 1. SendPencil then has the game window set
  // the board's pencil mode to the restored value.
  if (m_Pencil.IsCreated() && (m_dwPencilOn == 0 || m_dwPencilOn == 1)) {
    m_Pencil.SetState(m_dwPencilOn == 1 ? CE_BS_PRESSED : CE_BS_NORMAL, 1);
    m_Pencil.m_nShownValue = m_dwPencilOn;
  }
  if (m_Clock.IsCreated()) m_Clock.SetText(ClockText());
  SendPencil();
}
