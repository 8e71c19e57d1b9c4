// The frame every game window follows: creation from "<game>_wnd" (its
// "rect", "back_img" and border sections, the bottom bar and the field), the
// focus, the start of the first level from the run record (with the
// difficulty rule of the game), the tick clock, the keys passed to the field
// only while the game window holds the focus, the play time in seconds, the
// score arrays, and saving and loading the window's own keys. A game derives
// from CGameFrameWnd, makes its field and bar, and writes its result.
//
// CGameFieldWnd and CGameBarWnd are the bases of a game's field and bottom
// bar: what the frame calls on them, and the bar's shared pen rule.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/array.h"
#include "games/common/saved_counters.h"
#include "gui/pen_targets.h"
#include "gui/raw_image.h"
#include "training/minigame_base_wnd.h"

struct SIniSectionInfo;

// The frame rate the games count their ticks in.
constexpr int32_t kGameTicksPerSecond = kRunFramesPerSecond;
// The frame's clock stands at the longest a run counts (kMostPlaySeconds)
// rather than wrapping; a saved "m_dwTimer" past it is no real run's.
constexpr int32_t kMostTimerTicks = kMostRunTicks;

// Seconds of play from ticks: integer division; a run that lasted less than a
// second counts 1 (0 ticks per second: the ticks as they are).
int32_t PlayerTimeFromTicks(uint32_t ticks, int32_t ticksPerSecond = kGameTicksPerSecond);

// A score array of the layout ("points_good_move_arr" ...): a count, then one
// value per difficulty. Entry d of a missing array or beyond its count is 0.
class CScoreArray {
 public:
  void Load(const SIniSectionInfo* section, const char* key);
  int32_t At(int32_t difficulty) const;

 private:
  efcArray<int32_t, int32_t> m_arrValues;
};

class CGameBarWnd;

// Appends the cells of a grid drawn from `origin` in cells of `cell`'s size
// as pen targets, "cell <column>,<row>": those `present` keeps (every one
// without it), each inert for the reason `inert` gives (none without it).
void AddCellTargets(efcPoint origin, efcSize cell, int32_t columns, int32_t rows,
                    const std::function<bool(int32_t column, int32_t row)>& present,
                    const std::function<const char*(int32_t column, int32_t row)>& inert, std::vector<SPenTarget>* out);

// A game's field lists what the pen can tap on it (ListPenTargets): its
// cells and tiles as the player sees them, or nothing when its answers are
// child buttons of their own.
class CGameFieldWnd : public CeWnd, public CePenTargets {
 public:
  // CE_E_RESOURCE without resources, CE_E_LAYOUT without the section.
  virtual int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags);
  virtual int32_t StartLevel(int32_t difficulty, int32_t level);
  // Paints what never changes into the game window's background.
  virtual void PaintStaticBackground(E2DSurface* surface, int32_t x, int32_t y);
  virtual int32_t SaveState(SIniSectionInfo* section);
  virtual int32_t LoadState(SIniSectionInfo* section);
  void SetBar(CGameBarWnd* bar) { m_pBar = bar; }

 protected:
  // The field's layout section name.
  virtual const char* SectionName() const = 0;
  // Whether the game window (the parent) is both the active window and the
  // focus: only then do the fields draw and move their keyboard cursors.
  bool GameWndHasFocus() const;
  // Makes the game window active and focused unless it is both already, so
  // a tap on the field plays in the same event.
  void FocusGameWnd();
  CGameBarWnd* m_pBar = nullptr;
};

class CGameBarWnd : public CeWnd {
 public:
  CGameBarWnd();
  // CE_E_RESOURCE without resources, CE_E_LAYOUT without the section or parent.
  virtual int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags);
  int32_t IsFocusable() override { return 0; }
  // A tap on the bar is always consumed; the bars that say so give the
  // game window back its place as the active window first.
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusDouble(efcPoint pt, const SStylusEvent* event) override;

  bool m_bReactivateOnPen = false;

 protected:
  virtual const char* SectionName() const = 0;
};

struct SGameFrameTraits {
  const char* windowSection;          // "ant_head_wnd"
  const char* fieldBorderSection;     // "ant_head_field_border" or null
  const char* bottomBorderSection;    // "ant_head_bottom_border" or null
  int32_t fieldId = 0;
  int32_t barId = 0;                  // 0: no bar
  bool clampDifficulty = true;        // above 2 (unsigned): 1, written back
  bool countTicks = true;             // m_dwTimer grows every tick
  bool scoreArraysFromWindow = true;  // the three arrays of the window section
  bool addSelfFirst = false;          // the window's tab stop before the top bar's
  bool selfInTabOrder = true;
  bool fieldIsBoard = true;           // the field takes the board's keys; false: it holds answers
};

class CGameFrameWnd : public CMiniGame_BaseWnd {
 public:
  explicit CGameFrameWnd(const SGameFrameTraits& traits);
  ~CGameFrameWnd() override;

  int32_t OnKeyDown(int32_t code) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t SetGameInfo(SMiniGameInfo* info) override;
  int32_t SaveGameState(SIniSectionInfo* section) override;
  int32_t LoadGameState(SIniSectionInfo* section) override;

  // A difficulty of 0 or more is kept; the timer restarts; CE_E_FAIL without
  // a field.
  virtual int32_t StartLevel(int32_t difficulty, int32_t level);

  uint32_t m_dwTimer = 0;
  int32_t m_nLevelNum = 0;
  int32_t m_nDifficulty = 0;
  CScoreArray m_GoodMovePoints;
  CScoreArray m_WrongMovePoints;
  CScoreArray m_TimePenalty;

  // The run's own difficulty: the run record's (its variant's), held into
  // 0..last; without a record, the one the frame plays.
  int32_t RunDifficulty(int32_t last = 2) const;
  // Null when the saved "m_nDifficulty" (the run's own when missing) is the
  // run's own difficulty; otherwise why the saved run is refused
  // (CheckRunDifficulty, games/common/saved_counters.h).
  const char* CheckSavedDifficulty(const SIniSectionInfo* section, int32_t last = 2) const;

  CGameFieldWnd* GetField() const { return m_pField; }
  CGameBarWnd* GetBar() const { return m_pBar; }
  const SGameFrameTraits& FrameTraits() const { return m_Traits; }

 protected:
  // The game's pieces, constructed (not created) by the frame's Create.
  virtual CGameFieldWnd* MakeField() = 0;
  virtual CGameBarWnd* MakeBar() { return nullptr; }
  // The game's own tuning entries and other reads of the window section.
  virtual void LoadTuning(const SIniSectionInfo* section) { (void)section; }
  // The window's background surface: by default the section's "back_img";
  // false fails the creation.
  virtual bool LoadBackground(const SIniSectionInfo* section);
  // The standard score: right x good + wrong x wrong + seconds x penalty.
  int32_t StandardScore(int32_t right, int32_t wrong, int32_t seconds) const;
  // One rule for every game: a saved run that fails any check is refused
  // whole. The reason goes where a maintainer looks, and a fresh level of
  // the run's own difficulty (RunDifficulty) starts, whatever the saved keys
  // claimed: a damaged difficulty must neither leave a board that can never
  // end nor price the level otherwise than the run's results panel.
  void RefuseSavedRun(const char* game, const char* problem, int32_t lastDifficulty = 2);
  // The fresh level of a refused run; a game whose levels start otherwise
  // says how.
  virtual void StartFreshLevel(int32_t difficulty) { StartLevel(difficulty, 0); }
  // Deletes the bar, then the field. A game whose field or bar holds its
  // own members calls it from its destructor, before those members go.
  void DeleteFieldAndBar();

  CGameFieldWnd* m_pField = nullptr;
  CGameBarWnd* m_pBar = nullptr;
  CeGLSurface m_surfBack;

 private:
  SGameFrameTraits m_Traits;
};
