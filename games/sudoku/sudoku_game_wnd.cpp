// Sudoku's game window and shell (games/sudoku/sudoku_game_wnd.h).
#include "games/sudoku/sudoku_game_wnd.h"

#include <cstdint>

#include "app/application.h"
#include "app/error_box.h"
#include "app/trainer_wnd.h"
#include "foundation/checked_format.h"
#include "foundation/narrow_string.h"
#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "games/sudoku/sudoku_board_wnd.h"
#include "games/sudoku/sudoku_bottom.h"
#include "games/sudoku/sudoku_descriptor.h"
#include "gui/focus_look.h"
#include "gui/font.h"
#include "gui/screens/background_painter.h"
#include "gui/screens/message_box.h"
#include "platform/debug.h"
#include "platform/surface.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

constexpr const char* kWaitSection = "sudoku_wait_picture";

}  // namespace

int32_t& SudokuValidationResult() {
  static int32_t value = 0;
  return value;
}

CSudokuGameWnd::CSudokuGameWnd() : CGameFrameWnd(*games::sudoku::kDescriptor.frame) {}

CSudokuGameWnd::~CSudokuGameWnd() = default;

CSudokuGameField* CSudokuGameWnd::Board() const { return static_cast<CSudokuGameField*>(m_pField); }
CSudokuGameMenuBottom* CSudokuGameWnd::Bottom() const { return static_cast<CSudokuGameMenuBottom*>(m_pBar); }

CGameFieldWnd* CSudokuGameWnd::MakeField() { return new CSudokuGameField; }
CGameBarWnd* CSudokuGameWnd::MakeBar() { return new CSudokuGameMenuBottom(this); }

void CSudokuGameWnd::LoadTuning(const SIniSectionInfo* section) {
  LoadTuningKeys(section, kSudokuTuningKeys, GameTuning<SSudokuTuning>());
}

bool CSudokuGameWnd::LoadBackground(const SIniSectionInfo* section) {
  section->GetRect("back_img_rect", &m_rcBackImg);
  CeIniParser& games = GetGamesIni();
  const SIniSectionInfo* theme = games.FindSection("sudoku_theme_1");
  if (theme == nullptr) return false;
  constexpr const char* where = "CSudokuGameWnd::LoadBackground()";
  if (theme->GetInt("backImg", -1) < 0) {
    RefuseLayoutValue(where, theme, "backImg", "the picture is missing");
    return false;
  }
  if (!theme->LoadSurface(&m_surfBack, "backImg")) {
    RefuseLayoutPicture(where, theme, "backImg", "the picture does not load");
    return false;
  }
  ERect whole{0, 0, static_cast<int32_t>(m_surfBack.GetWidth()), static_cast<int32_t>(m_surfBack.GetHeight())};
  m_surfBack.SetClipRect(&whole);
  // Composed once: every paint is one blit. A missing border ends the row.
  for (const char* name : {"sudoku_field_border", "sudoku_toolbar_border", "sudoku_bottom_border"}) {
    const SIniSectionInfo* border = games.FindSection(name);
    if (border == nullptr) break;
    PaintBackground(&m_surfBack, border);
  }
  return true;
}

int32_t CSudokuGameWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  const int32_t result = CGameFrameWnd::Create(id, rect, parent, flags);
  if (result != 0) return result;
  Board()->SetBottomBar(Bottom());
  AddTabStop(m_pField);
  Bottom()->AddTabStops(this);
  m_nTabPos = 0;
  return 0;
}

int32_t CSudokuGameWnd::SetGameInfo(SMiniGameInfo* info) {
  if (CMiniGame_BaseWnd::SetGameInfo(info) != 0 || info == nullptr) return CE_E_FAIL;
  // Nothing of the game runs before its level: no input, no clock.
  m_bKeysEnabled = 0;
  m_nStylusMode = 0;
  m_bTickChildren = 0;
  m_nDifficulty = info->Difficulty;
  return 0;
}

int32_t CSudokuGameWnd::GetGameMode() const { return Board() != nullptr ? Board()->m_enGameMode : 0; }

void CSudokuGameWnd::SetGameMode(int32_t mode) {
  if (Board() != nullptr) Board()->m_enGameMode = mode;
}

void CSudokuGameWnd::FocusBoardTabStop() {
  CSudokuGameField* board = Board();
  if (board == nullptr || FocusTabStop(board, 1)) return;
  // While the shell still hides the window (a restore) the board is no tab
  // candidate; its place in the order is kept all the same, so the keys
  // that walk the order start from it.
  m_nTabPos = IndexOfTabStop(board);
  SetFocus(board);
}

void CSudokuGameWnd::FocusBoard() {
  CSudokuGameField* board = Board();
  if (board == nullptr) return;
  FocusBoardTabStop();
  if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(board, 1);
  board->Theme().m_bChoosing = false;
  board->Invalidate();
}

void CSudokuGameWnd::ShowBoardCursor() {
  if (Board() == nullptr || Board()->Theme().m_bCursorShown) return;
  Board()->Theme().m_bCursorShown = true;
  Board()->Invalidate();
}

void CSudokuGameWnd::HideBoardCursor() {
  if (Board() == nullptr || !Board()->Theme().m_bCursorShown) return;
  Board()->Theme().m_bCursorShown = false;
  Board()->Invalidate();
}

int32_t CSudokuGameWnd::StartLevel(int32_t gameMode, int32_t kind) {
  SetFocus(this);
  m_nDifficulty = kind;
  SetGameMode(gameMode);
  CSudokuGameField* board = Board();
  if (board == nullptr) return CE_E_FAIL;
  board->InitLevel(gameMode, kind);
  if (board->IsMakingLevel()) {
    // The rest of the puzzle is made over the next ticks, behind the
    // waiting picture; nothing of the game runs meanwhile, its clock neither.
    m_nWaitState = kWaitMaking;
    m_bKeysEnabled = 0;
    StopGameTimer();
    Invalidate();
    return 0;
  }
  BeginPlay();
  return 0;
}

void CSudokuGameWnd::BeginPlay() {
  CSudokuGameField* board = Board();
  const int32_t gameMode = GetGameMode();
  const int32_t kind = m_nDifficulty;
  StartGameTimer();
  m_bKeysEnabled = 1;
  if (CSudokuGameMenuBottom* bar = Bottom()) {
    bar->SetMode(gameMode, kind);
    bar->ResetButtons();
  }
  SSudokuTuning& tuning = GameTuning<SSudokuTuning>();
  tuning.g_dwAutoPencilmarks = 0;
  board->SetAutoPencilMarks(0, 0);
  board->SetPencilMode(0);
  tuning.g_dwShowWrongValues = 1;
  FocusBoardTabStop();
  if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(board, 1);
  board->Puzzle().m_CellsField.CountOpen();
  ETrace("sudoku level %d %d", static_cast<int>(kind), static_cast<int>(board->Puzzle().m_CellsField.m_nOpenCount));
  Invalidate();
}

void CSudokuGameWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (surface != nullptr && m_surfBack.GetWidth() != 0) {
    surface->Blit(x + m_rcBackImg.left, y + m_rcBackImg.top, &m_surfBack);
  }
}

void CSudokuGameWnd::PaintAfterChildren(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (!IsWaiting()) return;
  const SIniSectionInfo* section = GetGamesIni().FindSection(kWaitSection);
  if (section == nullptr || surface == nullptr) return;
  PaintWaitPicture(surface, section, x, y);
  // The card covers the whole window and holds the focus until the board is
  // whole, as a box without buttons would; its keys are off meanwhile, so it
  // shows no look until they act (the board then takes the focus).
  if (ShowsKeyFocus(this)) ReportFocusLook(this);
  if (m_nWaitState == kWaitPending) m_nWaitState = kWaitShown;
  efcRect textRect{0, 0, 0, 0};
  CString text;
  CeGLFont* font = GetFont(static_cast<uint32_t>(section->GetInt("wait_font_id", 0)));
  if (section->GetRect("wait_text_rect", &textRect) && font != nullptr && section->GetString("wait_text", &text, 1)) {
    DrawText(surface, x + textRect.left, y + textRect.top, text.GetString(), font, CE_TEXT_CENTER, 0, 0);
    Invalidate();
  }
}

void CSudokuGameWnd::PaintWaitPicture(E2DSurface* surface, const SIniSectionInfo* section, int32_t x, int32_t y) {
  PaintBackgroundAt(surface, section, x, y);
}

void CSudokuGameWnd::OnTimer(int32_t tickMs) {
  CGameFrameWnd::OnTimer(tickMs);
  // Without a waiting picture there is nothing to wait for: the level starts
  // on the first tick instead of never.
  if (m_nWaitState == kWaitPending && m_pGameInfo != nullptr && GetGamesIni().FindSection(kWaitSection) == nullptr) {
    m_nWaitState = kWaitShown;
  }
  if (m_nWaitState == kWaitShown) {
    m_nWaitState = kWaitDone;
    StartLevel(1, m_nDifficulty);
  } else if (m_nWaitState == kWaitMaking && Board() != nullptr && Board()->ContinueLevel()) {
    m_nWaitState = kWaitDone;
    BeginPlay();
  }
  // The cursor shows while the board holds the focus. Followed on the tick
  // that comes before each frame's paint: set while painting, it changed
  // the board after a pass had drawn it. After the level's start above, so
  // the board's first frame shows it.
  if (Board() != nullptr && GetFocusWnd() == Board()) {
    ShowBoardCursor();
  } else {
    HideBoardCursor();
  }
  if (m_nGameOverFlag == 1 || m_nGameOverFlag == -1) {
    // The shell hides this window at once; the flag is spent so a window
    // still shown (no shell) does not finish twice.
    m_nGameOverFlag = 2 * m_nGameOverFlag;
    StopGameTimer();
    FinishGame(0);
  }
}

int32_t CSudokuGameWnd::OnRawKeyDown(int32_t rawClass, int32_t deviceKey) {
  if (Board() == nullptr) return CE_KEY_TAKEN;
  return Board()->OnRawKeyDown(rawClass, deviceKey);
}

int32_t CSudokuGameWnd::OnKeyDown(int32_t code) {
  // Nothing reaches the game before its level is set up.
  if (IsWaiting()) return CE_KEY_TAKEN;
  if (code == CE_KEY_SECOND) {
    if (Bottom() != nullptr) Bottom()->TogglePencil();
    return CE_KEY_TAKEN;
  }
  const int32_t taken = NavigateByKey(code);
  // Back on the board the player picks a cell again, not a digit.
  CSudokuGameField* board = Board();
  if (IsAreaKey(code) && board != nullptr && GetFocusWnd() == board) FocusBoard();
  return taken;
}

void CSudokuGameWnd::OnMistake() {
  CSudokuGameMenuBottom* bar = Bottom();
  if (bar == nullptr) return;
  ++bar->m_nMistakesLeft;
  if (bar->m_nMistakesLeft >= bar->m_nMistakesAll) SetLost();
}

void CSudokuGameWnd::SetLost() {
  m_nGameOverFlag = -1;
  if (m_pGameInfo != nullptr) m_pGameInfo->PlayerScore = -1;
  // Recorded at the move that lost it; the window finishes on its next tick.
  EndPlay();
}

void CSudokuGameWnd::CalcResults() {
  m_nGameOverFlag = 1;
  const CSudokuGameMenuBottom* bar = Bottom();
  const int32_t seconds = bar != nullptr ? bar->m_nPlayTime : 0;
  const int32_t mistakes = bar != nullptr ? bar->m_nMistakesLeft : 0;
  const SRunResult result = SudokuScore(GameTuning<SSudokuTuning>(), m_nDifficulty, seconds, mistakes, m_nPMCheatUsed);
  if (m_pGameInfo != nullptr) m_pGameInfo->TakeResult(result);
  ETrace("sudoku done %d %d %d %d", static_cast<int>(result.PlayerScore), static_cast<int>(seconds),
         static_cast<int>(mistakes), static_cast<int>(bar != nullptr ? bar->m_nSteps : 0));
  // Recorded at the last move; the window finishes on its next tick.
  EndPlay();
}

void CSudokuGameWnd::ShowPencilmarkCostBox() {
  CeIniParser& games = GetGamesIni();
  const SIniSectionInfo* section = games.FindSection("sud_msgbox");
  if (section == nullptr) return;
  const int64_t cost = GameTuning<SSudokuTuning>().pmCheatCost[SudokuTuningDifficulty(m_nDifficulty)];
  CString head;
  CString text;
  if (!section->GetString("sud_msg_box_pmcost_head", &head, 1) ||
      !section->GetString("sud_msg_box_pmcost_text", &text, 1)) {
    RefuseLayoutValue("CSudokuGameWnd::ShowPencilmarkCostBox()", section, nullptr, "the box's texts are missing");
    ShowShellErrorBox(0x2000000, L"Sudoku", CString(L"The pencil marks cannot be offered: the box's texts are missing."));
    return;
  }
  const int64_t shown = cost < 0 ? -cost : cost;
  const CString body = FormatFromData(text.GetString(), {static_cast<int32_t>(shown > INT32_MAX ? INT32_MAX : shown)});
  CString type;
  if (!section->GetPlainString("sud_msg_type", &type)) type = CString(L"message_box");
  const SIniSectionInfo* boxSection = GetShellIni().FindSection(CUtf8String(type).GetText());
  auto* box = new CeMessageBox;
  int32_t result = box->LoadLayout(IDW_SUDOKU_COST_BOX, head.GetString(), body.GetString(), MB_YESNO, boxSection);
  // Without its layout the box is drawn plainly: the offer still reaches the
  // player.
  if (result == 4 || result == CE_E_LAYOUT) {
    result = box->CreateBox(IDW_SUDOKU_COST_BOX, head.GetString(), body.GetString(), MB_YESNO);
  }
  if (result != 0) {
    delete box;
    return;
  }
  box->m_pNotify = this;
  box->m_bAutoClose = 1;
  m_CostBox = box;
}

void CSudokuGameWnd::BuyFill() {
  ++m_nPMCheatUsed;
  if (Board() != nullptr) Board()->SetAutoPencilMarks(1, 0);
}

int32_t CSudokuGameWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CGameFrameWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  CSudokuGameField* board = Board();
  switch (message) {
    case CEM_COMMAND: return CE_MSG_HANDLED;
    case MSG_SUDOKU_MOVED:
      if (Bottom() != nullptr) ++Bottom()->m_nSteps;
      return CE_MSG_NOT_HANDLED;
    case MSG_SUDOKU_SOLVED: CalcResults(); return CE_MSG_HANDLED;
    case CMD_SUDOKU_ERASER:
      if (board != nullptr) board->EraseCell();
      ShowBoardCursor();
      return CE_MSG_HANDLED;
    case CMD_SUDOKU_PENCIL:
      if (board != nullptr) board->SetPencilMode(static_cast<int32_t>(n));
      ShowBoardCursor();
      return CE_MSG_HANDLED;
    case MSG_SUDOKU_MISTAKE:
      OnMistake();
      return m_nGameOverFlag == -1 ? CE_MSG_HANDLED : CE_MSG_NOT_HANDLED;
    case CMD_SUDOKU_ONE_TIME_FILL: ShowPencilmarkCostBox(); return CE_MSG_NOT_HANDLED;
    case CEM_MSGBOX_RESULT: {
      auto* box = static_cast<CeWnd*>(p);
      if (box != nullptr && IsValidWnd(box) && box->m_dwId == IDW_SUDOKU_COST_BOX) {
        if (n == IDYES) BuyFill();
        // The box's button had the focus and goes with the box: either answer
        // goes on at the board, where the cursor shows it.
        FocusBoard();
      }
      return CE_MSG_HANDLED;
    }
    default: break;
  }
  if (message >= CMD_SUDOKU_DIGIT_1 && message <= CMD_SUDOKU_DIGIT_9) {
    if (board != nullptr) board->SetDigit(message - CMD_SUDOKU_DIGIT_1 + 1);
  }
  return CE_MSG_NOT_HANDLED;
}

int32_t CSudokuGameWnd::SaveGameState(SIniSectionInfo* section) {
  if (section == nullptr) return 0;
  // A run saved while its puzzle is made (the program closed behind the
  // waiting picture) would keep a board with no puzzle, which the next start
  // refuses: the puzzle is finished first, and play begins on the next tick.
  if (m_nWaitState == kWaitMaking && Board() != nullptr) Board()->FinishLevel();
  const SSudokuTuning& tuning = GameTuning<SSudokuTuning>();
  const struct {
    const char* key;
    int32_t value;
  } keys[] = {{"m_nDifficulty", m_nDifficulty},
              {"GetGameMode()", GetGameMode()},
              {"g_dwAutoPencilmarks", tuning.g_dwAutoPencilmarks},
              {"g_dwShowWrongValues", tuning.g_dwShowWrongValues},
              {"g_dwValidationResult", SudokuValidationResult()},
              {"m_nPMCheatUsed", m_nPMCheatUsed}};
  bool written = true;
  for (const auto& key : keys) written = section->SetInt(key.key, key.value) >= 0 && written;
  if (Board() == nullptr || Board()->SaveState(section) != 0) return 0;
  if (Bottom() == nullptr || Bottom()->SaveState(section) != 0) return 0;
  return written ? 1 : 0;
}

int32_t CSudokuGameWnd::LoadGameState(SIniSectionInfo* section) {
  // A run saved behind the waiting picture, before its level was dealt (the
  // program closed in the first frames of play), holds no puzzle yet: it
  // comes back behind the picture, and its level is dealt as a fresh run's.
  if (section != nullptr && Board() != nullptr && section->GetInt("GetGameMode()", 1) == 0) {
    const int32_t kind = section->GetInt("m_nDifficulty", RunDifficulty(kSudokuLastKind));
    SSudokuSavedRun saved;
    if (Bottom() != nullptr) Bottom()->FillSavedRun(&saved);
    const char* problem = CheckSavedDifficulty(section, kSudokuLastKind);
    if (problem == nullptr) LoadSudokuSavedRun(section, kind, &saved, &problem);
    if (problem == nullptr) {
      m_nDifficulty = kind;
      m_nWaitState = kWaitPending;
      m_bTick = 1;
      SetFocus(this);
      return 0;
    }
  }
  m_bKeysEnabled = 1;
  m_nStylusMode = 1;
  m_nWaitState = kWaitRestored;
  SetFocus(this);
  CSudokuGameField* board = Board();
  if (board != nullptr) {
    FocusBoardTabStop();
    if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(board, 1);
  }
  m_bTick = 1;
  if (board == nullptr) return 0;
  if (section == nullptr) return CE_E_FAIL;
  // Everything is checked before anything of the fresh level goes: a run
  // that fails a check is refused whole.
  const int32_t kind = section->GetInt("m_nDifficulty", RunDifficulty(kSudokuLastKind));
  SSudokuSavedRun saved;
  if (Bottom() != nullptr) Bottom()->FillSavedRun(&saved);
  const char* problem = CheckSavedDifficulty(section, kSudokuLastKind);
  if (problem == nullptr) LoadSudokuSavedRun(section, kind, &saved, &problem);
  if (problem == nullptr && board->LoadState(section) != 0) problem = "the saved puzzle";
  if (problem != nullptr) {
    m_nPMCheatUsed = 0;
    RefuseSavedRun("Sudoku", problem, kSudokuLastKind);
    return CE_E_FAIL;
  }
  SSudokuTuning& tuning = GameTuning<SSudokuTuning>();
  m_nDifficulty = kind;
  SetGameMode(saved.gameMode);
  tuning.g_dwAutoPencilmarks = saved.autoPencilMarks;
  tuning.g_dwShowWrongValues = saved.showWrongValues;
  SudokuValidationResult() = saved.validationResult;
  m_nPMCheatUsed = saved.fillsBought;
  if (CSudokuGameMenuBottom* bar = Bottom()) {
    if (bar->SetMode(GetGameMode(), m_nDifficulty) != 0) return CE_E_FAIL;
    bar->ResetButtons();
    bar->RestoreSavedRun(saved);
    if (GetGameMode() == 1) {
      if (tuning.g_dwAutoPencilmarks == 1) {
        board->SetAutoPencilMarks(1, 1);
        bar->DisablePencil();
        board->SetPencilMode(0);
      } else {
        board->SetAutoPencilMarks(0, 0);
      }
    }
  }
  StartGameTimer();
  return 0;
}

CMiniGame_BaseWnd* MakeSudokuGameWnd() { return new CSudokuGameWnd; }

CSudoku_MainWnd::CSudoku_MainWnd() : CGameShellWnd(*games::sudoku::kDescriptor.shell) {}

CMiniGame_BaseWnd* MakeSudokuShell() { return new CSudoku_MainWnd; }
