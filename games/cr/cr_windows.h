// CR's windows: the bottom bar (clock, counters, showing countdown, skip),
// the demo field (the round's objects while they may be seen), the show field
// (tap the asked cells) and the how-much field (choose the count), and the
// pictures of a round's objects. The game window (cr_game_wnd.h) makes them
// and routes their messages; the rules are the models' (cr_round.h,
// cr_play.h).
#pragma once

#include <array>
#include <cstdint>

#include "games/common/game_frame.h"
#include "games/common/key_repeat.h"
#include "games/common/wrong_move_frame.h"
#include "games/cr/cr_play.h"
#include "gui/controls/button.h"
#include "gui/controls/text.h"
#include "gui/sprite.h"
#include "resources/sound.h"

// Window ids, messages and commands of CR.
constexpr int32_t IDW_CR_GAME = 20240;
constexpr int32_t IDW_CR_BOTTOM = 20242;
constexpr int32_t IDW_CR_FIELD_TEXT = 20245;
constexpr int32_t IDW_CR_ORIGINAL_TEXT = 20246;
constexpr int32_t IDW_CR_TRIES_TEXT = 20247;
constexpr int32_t IDW_CR_TIME_TEXT = 20248;
constexpr int32_t MSG_CR_DEMO_DONE = 20250;
constexpr int32_t IDW_CR_DEMO = 20251;
constexpr int32_t IDW_CR_SHOW = 20252;
constexpr int32_t IDW_CR_HOWMUCH = 20253;
constexpr int32_t MSG_CR_ANSWERED = 20254;
constexpr int32_t CMD_CR_ANSWER_1 = 20255;
constexpr int32_t CMD_CR_SKIP = 20285;
constexpr int32_t CMD_CR_NEXT = 20286;

// The cell size of the grid, set from the tile picture when a round is laid
// out; the show field hit-tests with it.
extern efcSize g_CRCellSize;

// The pictures of a round's 30 cells: each object's combination from the
// sprite cache (decoded once per run, not per round), started at its own
// frame when the level asks for it.
class CCR_GridPictures {
 public:
  // 0, or CE_E_RESOURCE when a picture cannot be loaded.
  int32_t Build(const CCR_Round& round, const CCR_FigureLibrary& figures);
  void Clear();
  // Advances every animation; true when a shown frame changed.
  bool Tick(const CCR_Round& round);
  // Draws the cell's object at (x + its position) unless hidden or blank.
  void Draw(E2DSurface* surface, int32_t x, int32_t y, const CCR_Round& round, int32_t cell) const;
  int32_t FrameOf(int32_t cell) const { return sprites_[static_cast<size_t>(cell)].GetCurrentFrame(); }

 private:
  std::array<CeGLSprite, kCRCells> sprites_;
  std::array<int32_t, kCRCells> lastFrame_{};
};

// Checks that every combination of the figure library names a picture the
// archives hold, without decoding them; null when they all do, else what is
// wrong.
const char* CheckCRPictures(const CCR_FigureLibrary& figures);

class CCRGameMenuBottom : public CGameBarWnd {
 public:
  CCRGameMenuBottom();
  // CE_E_RESOURCE, CE_E_LAYOUT without the section or parent, CE_E_FAIL when
  // the time picture cannot be loaded.
  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  void SetClock(CCR_Clock* clock) { m_pClock = clock; }
  void StartCountdown(int32_t seconds);
  // Ends the showing phase's look: no countdown, text, skip or picture, no pen.
  void EndCountdown();
  void ShowTimeText(int32_t shown);
  void ShowTimePicture() { m_bHidePicture = 0; Invalidate(); }
  void HideTimePicture() { m_bHidePicture = 1; Invalidate(); }
  void AddSkipToTabOrder(CeWnd* wnd);
  void RemoveSkipFromTabOrder(CeWnd* wnd);
  CeButton& SkipButton() { return m_SkipBtn; }
  CeText& TimeText() { return m_TimeText; }
  bool HasSkip() const { return m_bSkipMade; }

 protected:
  const char* SectionName() const override { return "cr_gmb_bottom"; }

 private:
  void UpdateTimeText();

  CCR_Clock* m_pClock = nullptr;
  CeText m_TimeText;
  bool m_bTimeTextMade = false;
  CeButton m_SkipBtn;
  bool m_bSkipMade = false;
  CeGLSprite m_sprTime;
  efcPoint m_ptTime{0, 0};
  int32_t m_bHidePicture = 0;
  CString m_strTime;
};

// How a question field answers a move: the good or wrong sound and, after a
// wrong one, the wrong-move frame (its keys and sounds in the field's section).
class CCR_MoveFeedback {
 public:
  CCR_MoveFeedback() { m_WrongMove.m_nTime = 3; }
  void Load(const SIniSectionInfo* section);
  void Right();
  void Wrong();
  // True when the frame just went away (the field repaints).
  bool Tick() { return m_WrongMove.Tick(); }
  void Paint(E2DSurface* surface, int32_t x, int32_t y) const { m_WrongMove.Paint(surface, x, y); }

 private:
  CWrongMoveFrame m_WrongMove;
  CePlaySound m_GoodSound;
  CePlaySound m_WrongSound;
};

// What the three fields share: the section, the draw clip, the parent's focus
// rule for taps, the pictures of the grid.
class CCR_FieldBase : public CGameFieldWnd {
 public:
  int32_t OnKeyDown(int32_t code) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  // A tap on the objects on show, or beside the answers, only gives the game
  // window the keys: nothing of the field's own takes the pen but the
  // grid of a question (CCR_ShowField).
  void ListPenTargets(std::vector<SPenTarget>*) override {}
  void SetRound(CCR_Round* round, CCR_GridPictures* pictures) {
    m_pRound = round;
    m_pPictures = pictures;
  }
  void SetClock(CCR_Clock* clock) { m_pClock = clock; }

 protected:
  // The common start: the window from "rect", the draw clip; 0 or a failure.
  int32_t CreateBase(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags);
  // A tap on the field gives the keyboard back to the game window.
  void FocusParent();
  // Narrows the surface's clip to the field's drawing area and answers the
  // clip it found, which the paint puts back.
  ERect ClipTo(E2DSurface* surface, int32_t x, int32_t y) const;
  const SIniSectionInfo* Section() const;

  efcRect m_rcDrawClip{0, 0, 0, 0};
  CCR_Round* m_pRound = nullptr;
  CCR_GridPictures* m_pPictures = nullptr;
  CCR_Clock* m_pClock = nullptr;
};

class CCR_DemoField : public CCR_FieldBase {
 public:
  CCR_DemoField();
  ~CCR_DemoField() override;
  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) override;
  int32_t IsFocusable() override { return 0; }
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  // Paints the 30 tiles into the background and gives the objects their
  // places; sets g_CRCellSize.
  void LayoutGrid(E2DSurface* background);
  const CeGLSprite& Tile() const { return m_sprTile; }

 protected:
  const char* SectionName() const override { return "cr_demo_field"; }

 private:
  CeGLSprite m_sprTile;
  CeText m_Caption;
  bool m_bCaptionMade = false;
};

class CCR_ShowField : public CCR_FieldBase {
 public:
  CCR_ShowField();
  ~CCR_ShowField() override;
  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) override;
  int32_t IsFocusable() override { return m_bDoneAll ? 0 : 1; }
  int32_t OnSetFocus() override;
  int32_t OnKeyDown(int32_t code) override;
  int32_t OnKeyUp(int32_t code) override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  // Each cell of the grid.
  void ListPenTargets(std::vector<SPenTarget>* out) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  // Starts the question on the round: objects hidden, tries counted.
  void CountMatching(const CString& questionText);
  void UndoCounts() { m_Question.UndoCounts(); }
  void RemoveNextFromTabOrder();
  const CCR_ShowQuestion& Question() const { return m_Question; }
  CeButton& NextButton() { return m_NextBtn; }
  CeText& TriesText() { return m_TriesText; }
  int32_t m_nDoneTimer = 0;

 protected:
  const char* SectionName() const override { return "cr_show_field"; }

 private:
  void Pick(CCR_ShowQuestion::EPick pick);
  void UpdateTries();
  void RevealAll();

  CCR_ShowQuestion m_Question;
  CeGLSprite m_sprTile;
  CeGLSprite m_sprSelection;
  efcPoint m_ptOrigin{5, 5};
  CCR_MoveFeedback m_Feedback;
  CeText m_QuestText;
  CeText m_OriginalText;
  CeText m_TriesText;
  bool m_bTextsMade[3] = {false, false, false};
  CString m_strTriesTemplate;
  CeButton m_NextBtn;
  bool m_bNextMade = false;
  CKeyRepeat m_Repeat;
  bool m_bDoneAll = false;  // revealed: only the next button is left
};

class CCR_HowmuchField : public CCR_FieldBase {
 public:
  CCR_HowmuchField();
  ~CCR_HowmuchField() override;
  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) override;
  int32_t IsFocusable() override { return 0; }
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  // Labels the buttons around the right answer drawn at a random position.
  void FillAnswerButtons(int32_t rightAnswer, int32_t position);
  void SetQuestionText(const CString& text);
  void AddButtonsToTabOrder(CeWnd* wnd);
  void RemoveButtonsFromTabOrder(CeWnd* wnd);
  int32_t ButtonCount() const { return m_nButtons; }
  CeButton& Button(int32_t index) { return m_Buttons[static_cast<size_t>(index)]; }
  int32_t m_nRightButtonId = 0;
  int32_t m_bDone = 0;
  int32_t m_nDoneTimer = 0;
  // The wrong answers this question added to the clock's count.
  int32_t m_nWrongPicks = 0;

 protected:
  const char* SectionName() const override { return "cr_howmuch_field"; }

 private:
  std::array<CeButton, 4> m_Buttons;
  int32_t m_nButtons = 0;
  CeText m_QuestText;
  bool m_bTextMade = false;
  CCR_MoveFeedback m_Feedback;
};
