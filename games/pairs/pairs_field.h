// CPairs_GameField: the window Pairs is played in. It reads the card kinds'
// pictures and the field's layout ("pairs_game_field", "pairs_items",
// "pairs_item_%d"), hands the board the kinds and the length of their
// turning animations, turns pen and keys into cards turned up, ticks the
// board and draws it with the keyboard cursor and the wrong-pair frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "games/common/grid_cursor.h"
#include "games/common/wrong_move_frame.h"
#include "games/pairs/pairs_board.h"
#include "gui/sprite.h"
#include "resources/sound.h"

constexpr int32_t IDW_PAIRS_FIELD = 20402;
// To the game window, once, in the tick that clears the run's last field.
constexpr int32_t MSG_PAIRS_RUN_DECIDED = 20403;

// The six pictures of a card kind and how they animate.
struct SPairsKindPictures {
  enum { kClosed, kClosing, kOpening, kOpened, kSolved, kDisabled, kCount };
  CeGLSprite sprites[kCount];
  int32_t anim[kCount][4] = {};  // playing, ticks per frame, step, stop at the end
};

class CPairs_GameField : public CGridCursorField {
 public:
  explicit CPairs_GameField(CPairsBoard& board);
  ~CPairs_GameField() override;

  // CE_E_RESOURCE, CE_E_LAYOUT (no section, no parent, no card kind, or
  // levels that could never end a field), CE_E_FAIL without the cursor.
  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) override;
  int32_t IsFocusable() override { return 0; }
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  // Each place of a card.
  void ListPenTargets(std::vector<SPenTarget>* out) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t StartLevel(int32_t difficulty, int32_t level) override;
  int32_t SaveState(SIniSectionInfo* section) override;
  int32_t LoadState(SIniSectionInfo* section) override;

  CPairsBoard& Board() { return board_; }
  int32_t CellWidth() const { return cellWidth_; }
  int32_t CellHeight() const { return cellHeight_; }
  const CWrongMoveFrame& WrongFrame() const { return wrongFrame_; }
  bool CursorDrawn() const;

 protected:
  const char* SectionName() const override { return "pairs_game_field"; }
  void StepCursor(int32_t dx, int32_t dy) override;
  // Turns up the card under the cursor; 0 while the cursor is hidden.
  int32_t SelectAtCursor() override;

 private:
  int32_t LoadKind(const SIniSectionInfo& section, SPairsKindPictures* kind);
  void DrawCard(E2DSurface* surface, const SPairsCard& card, int32_t x, int32_t y) const;
  using CardStates = std::array<int32_t, kPairsRows * kPairsColumns>;
  CardStates States() const;
  bool AnyCardTurning() const;

  CPairsBoard& board_;
  std::vector<std::unique_ptr<SPairsKindPictures>> kinds_;
  int32_t cellWidth_ = 1;
  int32_t cellHeight_ = 1;
  CGridCursorPicture cursor_;
  CWrongMoveFrame wrongFrame_;
  bool decidedTold_ = false;
  CePlaySound wrongSound_;
};
