// CZnax_GameWnd: Znax's game window, its bottom bar with the time left, and
// the shell Znax runs in. The window owns the board, the field and the bar,
// counts the time down, ends the run when it is out, writes the result, and
// saves and restores the run with the time left.
#pragma once

#include <cstdint>

#include "foundation/cstring.h"
#include "games/common/game_frame.h"
#include "games/znax/znax_board.h"
#include "games/znax/znax_field.h"
#include "gui/controls/text.h"

constexpr int32_t IDW_ZNAX_GAME_WND = 111;
constexpr int32_t IDW_ZNAX_BOTTOM = 20398;
constexpr int32_t IDW_ZNAX_TIME_TXT = 20339;

class CZnax_GameMenuBottom : public CGameBarWnd {
 public:
  CZnax_GameMenuBottom();
  ~CZnax_GameMenuBottom() override;
  // The frame's creation, then the time text (its caption is the format of
  // minutes and seconds) showing 0.
  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) override;
  // Writes the time only when the seconds changed.
  void SetTime(int32_t seconds);
  int32_t ShownSeconds() const { return m_nShownSeconds; }
  // How often the text was written (each write reflows it).
  int32_t TextWrites() const { return m_nWrites; }
  CeText& TimeText() { return m_TimeText; }

 protected:
  const char* SectionName() const override { return "znax_bottom"; }

 private:
  CeText m_TimeText;
  bool m_bTimeText = false;
  CString m_strTemplate;
  int32_t m_nShownSeconds = -1;
  int32_t m_nWrites = 0;
};

class CZnax_GameWnd : public CGameFrameWnd {
 public:
  CZnax_GameWnd();
  // The board's random source; by default the program's generator.
  explicit CZnax_GameWnd(CZnaxBoard::RandomSource random);
  ~CZnax_GameWnd() override;

  int32_t OnRawKeyDown(int32_t rawClass, int32_t deviceKey) override;
  int32_t SetGameInfo(SMiniGameInfo* info) override;
  int32_t StartLevel(int32_t difficulty, int32_t level) override;
  void OnTimer(int32_t tickMs) override;
  int32_t SaveGameState(SIniSectionInfo* section) override;
  // 0 without section or field, and for a saved run that is refused (a
  // value out of its bounds, another difficulty than the run's), which
  // leaves a fresh level of the run's own difficulty running; 1 when
  // restored.
  int32_t LoadGameState(SIniSectionInfo* section) override;

  void CalcResults();
  CZnaxBoard& Board() { return board_; }
  CZnax_GameField* Field() const { return static_cast<CZnax_GameField*>(m_pField); }
  CZnax_GameMenuBottom* Bar() const { return static_cast<CZnax_GameMenuBottom*>(m_pBar); }

 protected:
  CGameFieldWnd* MakeField() override;
  CGameBarWnd* MakeBar() override;

 private:
  void ShowTime();

  CZnaxBoard board_;
  bool finished_ = false;
};

CMiniGame_BaseWnd* MakeZnaxGameWnd();
// The shell of Znax (the table of shells' row 111).
CMiniGame_BaseWnd* MakeZnaxShell();
