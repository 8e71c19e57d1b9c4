// AntHead's game window and shell. The window owns the run model (clock,
// score arrays, the board), the field and the bottom bar; it paints the
// board and the features to look for into its background when the board
// changes, ends play when the level's boards are done and writes the result
// into the run record. The shell is the common template with AntHead's row.
#pragma once

#include <cstdint>

#include "games/anthead/anthead_bottom_bar.h"
#include "games/anthead/anthead_field_wnd.h"
#include "games/anthead/anthead_game_model.h"
#include "games/common/game_frame.h"
#include "gui/controls/text.h"

constexpr int32_t IDW_ANT_HEAD_GAME_WND = 101;
constexpr int32_t IDW_ANT_HEAD_BOTTOM = 20237;
constexpr int32_t IDW_ANT_HEAD_FIELD = 20238;
constexpr int32_t IDW_ANT_HEAD_INFO_TXT = 20239;

class CAntHead_GameWnd : public CGameFrameWnd {
 public:
  CAntHead_GameWnd();
  // The model's random source; by default the program's generator.
  explicit CAntHead_GameWnd(CAntHead_FieldModel::RandomSource random);
  ~CAntHead_GameWnd() override;

  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t SetGameInfo(SMiniGameInfo* info) override;
  int32_t StartLevel(int32_t difficulty, int32_t level) override;
  void OnTimer(int32_t tickMs) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  int32_t SaveGameState(SIniSectionInfo* section) override;
  // 0 without section or field, and for a damaged saved run, which leaves
  // the fresh level running; 1 when the run is restored.
  int32_t LoadGameState(SIniSectionInfo* section) override;

  // Called after every right pick: when no board is left, stops the clock,
  // writes the result and finishes the run (1); otherwise 0.
  int32_t CheckGameOver();
  void CalcResults();

  CAntHead_GameModel& Model() { return m_Model; }
  CAntHead_GameField* Field() const { return static_cast<CAntHead_GameField*>(m_pField); }
  CAntHead_GameMenuBottom* Bar() const { return static_cast<CAntHead_GameMenuBottom*>(m_pBar); }
  CeText& InfoText() { return m_InfoText; }

 protected:
  CGameFieldWnd* MakeField() override;
  CGameBarWnd* MakeBar() override;
  void LoadTuning(const SIniSectionInfo* section) override;

 private:
  CAntHead_GameModel m_Model;
  CeText m_InfoText;
  bool m_bInfoText = false;
  // The background as the frame painted it (picture and borders), without
  // creatures: every new board starts from it.
  CeGLSurface m_surfClean;
};

// The shell of AntHead (the table of shells' row 101).
CMiniGame_BaseWnd* MakeAntHeadShell();
CMiniGame_BaseWnd* MakeAntHeadGameWnd();
