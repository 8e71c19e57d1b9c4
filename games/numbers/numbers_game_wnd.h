// Numbers' game window, its bottom bar and its shell. The bar shows the task
// (the target digit and the sums that reach it) and the accept button; the
// game window plays the move on accept, chooses the next target, ends the
// level when the board is cleared and writes the result into the run
// record. The shell is the common template with Numbers' row.
#pragma once

#include <cstdint>

#include "foundation/cstring.h"
#include "games/common/game_frame.h"
#include "games/numbers/numbers_field.h"
#include "gui/controls/button.h"
#include "gui/controls/text.h"

constexpr int32_t IDW_NUMBERS_GAME_WND = 108;
constexpr int32_t IDW_NUMBERS_BOTTOM = 20336;
constexpr int32_t IDW_NUMBERS_TASK_TXT = 20340;

class CNumbers_GameWnd;

class CNumbers_GameMenuBottom : public CGameBarWnd {
 public:
  CNumbers_GameMenuBottom();

  // The frame's creation, then the accept button and the task text (each
  // only when its section is there).
  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  // The task text from its template with the field's target digit.
  void UpdateTask(const CNumbers_GameField* field);

  CeButton& AcceptButton() { return m_AcceptBtn; }
  CeText& TaskText() { return m_TaskText; }

 protected:
  const char* SectionName() const override { return "numbers_bottom"; }

 private:
  CeButton m_AcceptBtn;
  CeText m_TaskText;
  CString m_strTemplate;
};

class CNumbers_GameWnd : public CGameFrameWnd {
 public:
  CNumbers_GameWnd();
  // The board's random source; by default the program's generator.
  explicit CNumbers_GameWnd(CNumbers_Board::RandomSource random);

  // The frame's creation, then the bar's accept button in the tab order.
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t OnRawKeyDown(int32_t rawClass, int32_t deviceKey) override;
  int32_t SetGameInfo(SMiniGameInfo* info) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  // 1 when the saved run goes on; a board that does not parse is refused
  // and a new board of the saved difficulty (held into range) starts (0).
  int32_t LoadGameState(SIniSectionInfo* section) override;

  // The accept: plays the move and, after a right one, the next target;
  // finishes the run when the level is over.
  void Accept();
  void CalcResults();

  CNumbers_GameField* Field() const { return static_cast<CNumbers_GameField*>(m_pField); }
  CNumbers_GameMenuBottom* Bar() const { return static_cast<CNumbers_GameMenuBottom*>(m_pBar); }

 protected:
  CGameFieldWnd* MakeField() override;
  CGameBarWnd* MakeBar() override;
  // The level number of a Numbers run is always 1.
  void StartFreshLevel(int32_t difficulty) override { StartLevel(difficulty, 1); }

 private:
  CNumbers_Board::RandomSource m_Random;
};

CMiniGame_BaseWnd* MakeNumbersShell();
CMiniGame_BaseWnd* MakeNumbersGameWnd();
