// The Sudoku board window (games/sudoku/sudoku_board_wnd.h).
#include "games/sudoku/sudoku_board_wnd.h"

#include <string>

#include "games/sudoku/sudoku_score.h"

#include "app/app_ids.h"
#include "app/application.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "foundation/result_codes.h"
#include "games/sudoku/sudoku_bottom.h"
#include "games/sudoku/sudoku_rules.h"
#include "games/sudoku/sudoku_tuning.h"
#include "gui/focus_look.h"
#include "platform/surface.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

// The generator's level of a medium run, the hardest its rules describe.
constexpr int32_t kSudokuHardestGenerated = 1;
// The bank level dealt when the generator made nothing within its attempts.
constexpr int32_t kSudokuFallbackBankLevel = 2;
// Generation steps per tick. A step costs about 0.016 ms of CPU and a
// slice of 100 at most 6 ms, on one core of a busy desktop
// (tools/sudoku/sudoku_measure --slice): well inside a frame. Most easy and
// medium puzzles take one or two slices, the slowest in a hundred (1100
// steps) about a third of a second behind the waiting picture.
constexpr int32_t kSudokuStepsPerTick = 100;

void PlayOnce(CePlaySound& sound) {
  sound.Stop();
  sound.Play(1, 50);
}

}  // namespace

CSudokuGameField::CSudokuGameField() { m_bFocusable = 1; }

int32_t CSudokuGameField::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  const int32_t result = CGameFieldWnd::CreateFromLayout(id, rect, parent, flags);
  if (result != 0) return result;
  const SIniSectionInfo* section = GetGamesIni().FindSection(SectionName());
  m_rcClip = m_rcWnd;
  efcRect clip{0, 0, 0, 0};
  if (section->GetRect("draw_clip_rect", &clip)) m_rcClip = clip;
  m_sndGood.Load(section->GetUInt("good_move_sound", 0), 0);
  m_sndWrong.Load(section->GetUInt("wrong_move_sound", 0), 0);
  m_sndPencil.Load(section->GetUInt("pencilmark_sound", 0), 0);
  m_Theme.LoadTheme(1);
  return 0;
}

SSudokuMoveRules CSudokuGameField::MoveRules() {
  const SSudokuTuning& tuning = GameTuning<SSudokuTuning>();
  return SSudokuMoveRules{tuning.g_dwAutoPencilmarks, tuning.g_dwShowWrongValues};
}

void CSudokuGameField::AnswerMove(const SSudokuMoveReport& report) {
  switch (report.sound) {
    case ESudokuMoveSound::Good: PlayOnce(m_sndGood); break;
    case ESudokuMoveSound::Wrong: PlayOnce(m_sndWrong); break;
    case ESudokuMoveSound::Pencilmark: PlayOnce(m_sndPencil); break;
    case ESudokuMoveSound::None: break;
  }
  if (report.mistake) SendToParent(MSG_SUDOKU_MISTAKE, nullptr, 0);
}

int32_t CSudokuGameField::InitLevel(int32_t, int32_t kind) {
  CeIniParser* layout = &GetGamesIni();
  m_pGenerator.reset();
  m_pRules.reset();
  if (kind == 0 || kind == 1) {
    // A generation that does not rate deals a bank puzzle instead.
    StartGenerating(kind, kSudokuFallbackBankLevel);
  } else if (kind == 2 || kind == 3) {
    // A bank that cannot give a puzzle would leave an empty board nobody can
    // finish: the level is generated instead. The generator's rules stop at
    // medium (the rows past it cannot tell their level apart), and a run
    // scored as hard gets at least that.
    if (m_Puzzle.LoadBankPuzzle(layout, kind, -1, m_Random) != 0) StartGenerating(kSudokuHardestGenerated, -1);
  }
  if (kind >= 0 && kind <= 3 && m_pBottom != nullptr) {
    m_pBottom->m_nMistakesLeft = 0;
    m_pBottom->m_nMistakesAll = kSudokuMistakeLimit;
  }
  ContinueLevel();
  return 0;
}

void CSudokuGameField::StartGenerating(int32_t level, int32_t fallbackBankLevel) {
  m_pRules = std::make_unique<CSudokuRules>(&GetGamesIni());
  // Rules that cannot tell the level apart make no puzzle: the fallback
  // deals one, and the layout is damaged.
  if (!m_pRules->TellsLevelApart(level)) {
    RefuseLayoutValue("CSudokuGameField::StartGenerating()",
                      GetGamesIni().FindSection(("diflev_" + std::to_string(level)).c_str()), nullptr,
                      "its rules do not tell the level apart");
  }
  m_pGenerator = std::make_unique<CSudokuGenerator>(*m_pRules, level, m_Making, m_Random);
  m_nFallbackBankLevel = fallbackBankLevel;
}

bool CSudokuGameField::ContinueLevel() {
  if (m_pGenerator != nullptr) {
    const CSudokuGenerator::EState state = m_pGenerator->Run(kSudokuStepsPerTick);
    if (state == CSudokuGenerator::EState::Working) return false;
    if (state == CSudokuGenerator::EState::Done) {
      // Made aside, so the board never shows (nor saves) a half-made puzzle.
      m_Puzzle.m_CellsField = m_Making.m_CellsField;
      m_Puzzle.m_OriginalField = m_Making.m_OriginalField;
      m_Puzzle.SetLevel(m_Making.GetLevel());
    } else if (m_nFallbackBankLevel >= 0) {
      m_Puzzle.LoadBankPuzzle(&GetGamesIni(), m_nFallbackBankLevel, -1, m_Random);
    } else {
      m_Puzzle.ResetBoard(0);
    }
    m_pGenerator.reset();
    m_pRules.reset();
  }
  m_Puzzle.ClearAllCandidates();
  m_Puzzle.TruncateHistory(0);
  m_Puzzle.PushFrame();
  Invalidate();
  return true;
}

void CSudokuGameField::ActOnKey(int32_t code) {
  if (code == CE_KEY_SELECT && m_pBottom != nullptr) m_pBottom->FocusFirstDigit();
  SSudokuMoveReport report;
  m_Theme.OnKey(code, m_Puzzle, MoveRules(), &report);
  Invalidate();
  AnswerMove(report);
}

int32_t CSudokuGameField::HandleKey(int32_t code) {
  ActOnKey(code);
  if (IsArrowKey(code)) m_Repeat.Press(code);
  return 1;
}

int32_t CSudokuGameField::OnKeyUp(int32_t) {
  m_Repeat.Cancel();
  Invalidate();
  return CE_KEY_TAKEN;
}

int32_t CSudokuGameField::OnStylusDown(efcPoint pt, const SStylusEvent*) {
  if (GetFocusWnd() != this) {
    SetFocus(nullptr);
    SetFocus(this);
  }
  m_Theme.HitCell(pt.x, pt.y, m_Puzzle);
  Invalidate();
  return CE_PEN_TAKEN;
}

void CSudokuGameField::ListPenTargets(std::vector<SPenTarget>* out) {
  const efcPoint cell = m_Theme.m_CellSize;
  AddCellTargets(efcPoint{0, 0}, efcSize{cell.x, cell.y}, 9, 9, {}, [this](int32_t column, int32_t row) -> const char* {
    const CSudokuCell* given = m_Puzzle.m_CellsField.GetCell(row, column);
    return given != nullptr && given->m_nState == SUDOKU_STATE_FIXED ? "a given digit, which the pen never chooses" : nullptr;
  }, out);
}

int32_t CSudokuGameField::OnStylusUp(efcPoint, const SStylusEvent*) {
  Invalidate();
  return CE_PEN_TAKEN;
}

void CSudokuGameField::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (surface == nullptr) return;
  ERect clip{x, y, x + (m_rcClip.right - m_rcClip.left), y + (m_rcClip.bottom - m_rcClip.top)};
  surface->SetClipRect(&clip);
  m_Theme.PaintBoard(surface, x, y, m_Puzzle, MoveRules().showWrongValues);
  if (m_Theme.m_bCursorShown && !m_Theme.m_bChoosing) ReportFocusLook(this);
  surface->SetClipRect(nullptr);
}

bool CSudokuGameField::RepeatAllowed() const {
  return m_pParent != nullptr && GetActiveWnd() == m_pParent && GetFocusWnd() == this;
}

void CSudokuGameField::OnTimer(int32_t tickMs) {
  CGameFieldWnd::OnTimer(tickMs);
  if (m_Theme.TickCursor()) Invalidate();
  if (m_Puzzle.m_bChanged) {
    m_Puzzle.m_bChanged = 0;
    SendToParent(MSG_SUDOKU_CHANGED, nullptr, 0);
  }
  if (m_Puzzle.m_bMoved) {
    m_Puzzle.m_bMoved = 0;
    SendToParent(MSG_SUDOKU_MOVED, nullptr, 0);
    if (m_Puzzle.IsBoardFull() && m_Puzzle.MatchesSolution()) SendToParent(MSG_SUDOKU_SOLVED, nullptr, 0);
  }
  if (RepeatAllowed()) {
    if (const int32_t code = m_Repeat.Tick()) ActOnKey(code);
  }
}

int32_t CSudokuGameField::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CGameFieldWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message == MSG_TRAINER_BACK) {
    if (CTrainerWnd* trainer = GetTrainer()) trainer->MsgBox().HideMsg();
  }
  return CE_MSG_NOT_HANDLED;
}

void CSudokuGameField::SetDigit(int32_t digit) {
  if (digit < 1 || digit > 9) return;
  SSudokuMoveReport report;
  m_Theme.EnterDigit(digit, m_Puzzle, MoveRules(), &report);
  m_Theme.m_bChoosing = false;
  SetFocus(this);
  Invalidate();
  AnswerMove(report);
}

const char* CSudokuGameField::WhyTheBarDoesNothing() const {
  const efcPoint selection = m_Theme.m_Selection;
  if (selection.x < 0 || selection.x > 8 || selection.y < 0 || selection.y > 8) return "no cell is chosen";
  const CSudokuCell* cell = m_Puzzle.m_CellsField.GetCell(selection.y, selection.x);
  if (cell != nullptr && cell->m_nState == SUDOKU_STATE_FIXED) return "the chosen cell holds a given digit";
  return nullptr;
}

int32_t CSudokuGameField::EraseCell() {
  const efcPoint selection = m_Theme.m_Selection;
  if (selection.x < 0 || selection.y < 0) return -1;
  Invalidate();
  return m_Puzzle.EraseCell(selection, MoveRules());
}

void CSudokuGameField::SetPencilMode(int32_t on) { m_Theme.m_bPencilMode = on != 0; }

void CSudokuGameField::SetAutoPencilMarks(int32_t on, int32_t keep) {
  m_Puzzle.SetAutoPencilmarks(on, keep);
  Invalidate();
}

int32_t CSudokuGameField::SaveState(SIniSectionInfo* section) {
  if (section == nullptr) return CE_E_FAIL;
  section->SetInt("m_enGameMode", m_enGameMode);
  if (MoveRules().autoPencilmarks == 0) m_Puzzle.StorePencilmarks();
  return m_Puzzle.SaveState(section);
}

int32_t CSudokuGameField::LoadState(SIniSectionInfo* section) {
  if (section == nullptr) return CE_E_FAIL;
  m_enGameMode = section->GetInt("m_enGameMode", 0);
  const int32_t result = m_Puzzle.LoadState(section);
  Invalidate();
  return result;
}
