// CeScrollWnd: the scrolling list that carries most texts and menus. Its
// items (any child windows) lie on a content plane larger than the window and
// move together when the content scrolls: by attached scroll bars, held arrow
// buttons and arrow keys, and, with create flag 0x10000, by dragging and
// flicking with the pen (the motion engine is in scroll_motion.cpp). Items
// are added by the owner or built from a layout section with text
// substitutions, and the keyboard focus moves among the fully visible ones.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "foundation/array.h"
#include "foundation/cstring.h"
#include "gui/controls/scroll_info.h"
#include "gui/window.h"
#include "platform/clock.h"

class CePlaySound;
struct SIniSectionInfo;

// Create flags of a scrolling list (above the window's own).
constexpr uint32_t CE_SW_PEN_DRAG = 0x10000;  // sees the pen first and scrolls by dragging
constexpr uint32_t CE_SW_KEEP_ITEMS = 0x80;   // items outlive the list
// An item with this create flag survives RemoveAllItems.
constexpr uint32_t CE_SW_ITEM_KEEP = 0x2000;

// AddItem place flags, relative to the anchor item.
constexpr uint32_t CE_PLACE_LEFT_OF = 0x1;
constexpr uint32_t CE_PLACE_ABOVE = 0x2;
constexpr uint32_t CE_PLACE_RIGHT_OF = 0x4;
constexpr uint32_t CE_PLACE_BELOW = 0x8;
constexpr uint32_t CE_PLACE_KEEP_OFFSET = 0x10;

// Ids of the items LoadItems builds start here.
constexpr int32_t CE_SW_FIRST_ITEM_ID = 1000;

struct SScrollSpeed {
  int32_t firstStep = 1;
  int32_t fastStep = 3;
  int32_t framesBeforeFast = 30;
  int32_t maxFrames = -1;  // -1: a hold never ends by itself
};

struct SScrollReplacer {
  CString from;
  CString to;
  int32_t type = -1;  // font code given to the text, -1 keeps the item's
};

// One pen event as the gesture keeps it.
struct SPenEvent {
  int32_t type = 0;  // 1 press, 2 release, 3 move
  uint32_t time = 0;
  efcPoint pt;  // in the list's coordinates
  SStylusEvent screen;
};

class CeScrollWnd;

// Tells a tap for an item from a drag of the content: presses are held back
// and replayed to the items one per tick once it is clear what they are.
class CeScrollGesture {
 public:
  static constexpr int32_t kIdle = 0;
  static constexpr int32_t kPressed = 1;
  static constexpr int32_t kDragging = 2;
  static constexpr int32_t kGliding = 3;
  static constexpr int32_t kPress = 1;
  static constexpr int32_t kRelease = 2;
  static constexpr int32_t kMove = 3;

  int32_t OnPen(int32_t type, efcPoint pt, const SStylusEvent* screen);
  void Reset();
  void ClearQueue();

  CeScrollWnd* m_pOwner = nullptr;
  int32_t m_nState = kIdle;
  int32_t m_nPrevState = kIdle;
  EClockTimer m_clock;
  std::deque<SPenEvent> m_queue;
  int32_t m_nQueuedPresses = 0;
  int32_t m_nQueuedReleases = 0;
  int32_t m_nQueuedMoves = 0;
  std::vector<SPenEvent> m_history;
  efcPoint m_ptPress;      // pen at the press
  efcPoint m_ptDragStart;  // scroll positions when the drag began
  efcPoint m_ptDragTarget;

 private:
  void Queue(const SPenEvent& event);
  // Measures the flick of the contact that just ended; false when there is none.
  bool MeasureFlick(uint32_t now, const SPenEvent& release, int32_t* dx, int32_t* dy, int32_t* span) const;
};

class CeScrollWnd : public CeWnd {
 public:
  CeScrollWnd();
  ~CeScrollWnd() override;

  int32_t OnKeyDown(int32_t code) override;
  int32_t OnKeyUp(int32_t code) override;
  int32_t OnSetFocus() override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusDouble(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnWheel(efcPoint pt, const SStylusEvent* event, int32_t reserved, int32_t wheel) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void PaintAfterChildren(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  // rect null: all zero.
  int32_t Create(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags);

  // A screen built hidden focuses its list before a row can show the focus:
  // on the first tick the list shows with nothing focused, it takes the
  // focus from its tab owner and hands it to its first row, and again while
  // the focus is lost to nothing, until something else takes it.
  void FocusWhenShown() { m_bFocusWhenShown = 1; }

  // Hands the keys back first, as for its own focus (the key that closed a
  // box the row opened must not reach the row too), takes them afresh and
  // gives the focus to `row` (while it is in view) instead of asking its
  // owner or taking its first row, and tells the owner nothing: the row was
  // focused before, so the owner's choice already stands.
  bool TakeFocusFor(CeWnd* row) override;

  // Items and layout (scroll_wnd.cpp).
  int32_t AddItem(CeWnd* item, uint32_t placeFlags, CeWnd* anchor);
  int32_t LoadItems(const SIniSectionInfo* section, int32_t clear);
  int32_t AddReplacer(const wchar_t* from, const wchar_t* to, int32_t type);
  int32_t RemoveAllItems(int32_t destroy);
  int32_t RecalcLayout(int32_t keepPosition, int32_t remeasure);
  void UpdateVisibleItems();
  int32_t ScrollToItem(int32_t id, int32_t partialAllowed, int32_t align);
  CeWnd* FindItemById(int32_t id) const;
  void SetArrowButton(int32_t index, int32_t id);
  void AttachScrollBar(int32_t axis, uint32_t id, CeWnd* bar);
  SScrollInfo* GetScrollInfo(int32_t axis);
  void SetScrollSpeed(int32_t axis, int32_t firstStep, int32_t fastStep, int32_t frames, int32_t maxFrames);
  void SetItemSound(uint32_t resId, int32_t volume);
  void FreeItemSound();
  void SetSelectionFrame(const efcRect& rect, int32_t thickness, ECOLOR color);
  bool CanScroll(int32_t axis) const;
  bool IsScrollable() const { return CanScroll(0) || CanScroll(1); }
  bool HasFocusableItem() const;
  int32_t GetItemCount() const { return m_arrScrollItems.GetSize(); }
  CeWnd* GetItem(int32_t index) const { return m_arrScrollItems[index]; }

  // Motion (scroll_motion.cpp).
  void RequestScroll(int32_t x, int32_t y);
  int32_t SetScrollPos(int32_t x, int32_t y);
  bool ApplyScroll();
  bool OutsideRange() const;
  // One motion step; true while the request must stay alive.
  bool KeepScrolling();
  void DragTo(bool start, int32_t pressX, int32_t pressY, int32_t x, int32_t y);
  void StartFlick(int32_t dx, int32_t dy, int32_t span);
  // Held scrolling in one direction (0 up, 1 down, 2 left, 3 right).
  void StartHold(int32_t direction);
  void StopHold(int32_t direction);
  void StopAllHolds();
  // The position that shows the next row towards `direction` (0 up, 1 down)
  // whole, from the position `from`: the top of the nearest row above the
  // view, or the bottom of the nearest row below it, at most a page away,
  // inside the range.
  int32_t NextRowEdge(int32_t direction, int32_t from) const;
  // Where a press of the arrow towards `direction` (0 up, 1 down) scrolls
  // from the position `from` before a hold goes on: the next row whole.
  virtual int32_t ArrowStepTarget(int32_t direction, int32_t from) const;

  // Items may be windows the caller keeps (CE_SW_KEEP_ITEMS) and deletes on
  // its own: an item that died reads as null, never as a newer window.
  efcArray<CeWndPtr<CeWnd>, const CeWndPtr<CeWnd>&> m_arrScrollItems;
  efcArray<CeWndPtr<CeWnd>, const CeWndPtr<CeWnd>&> m_arrVisible;
  efcRect m_rcContent;
  int32_t m_nAverageWidth = 0;
  int32_t m_nAverageHeight = 0;
  int32_t m_aArrowId[4] = {0, 0, 0, 0};
  uint32_t m_aBarId[2] = {0, 0};
  CeWndPtr<CeWnd> m_apBar[2];
  int32_t m_bHoldRight = 0;
  int32_t m_bHoldLeft = 0;
  SScrollSpeed m_speedH;
  int32_t m_nHoldFramesH = 30;
  int32_t m_nHoldMaxH = -1;
  int32_t m_bHoldDown = 0;
  int32_t m_bHoldUp = 0;
  SScrollSpeed m_speedV;
  int32_t m_nHoldFramesV = 30;
  int32_t m_nHoldMaxV = -1;
  SScrollInfo m_siV;
  SScrollInfo m_siH;
  int32_t m_bScrollRequested = 0;
  efcPoint m_ptRequest;
  efcPoint m_ptApplied;
  int32_t m_bOffsetPending = 0;
  std::vector<SScrollReplacer> m_arrReplacers;
  int32_t m_nLoadedItems = 0;
  efcRect m_rcSelFrame;
  int32_t m_nSelThickness = 1;
  ECOLOR m_clrSelFrame = 255;
  CeWndPtr<CeWnd> m_pTabOwner;
  std::unique_ptr<CePlaySound> m_pItemSound;
  int32_t m_nItemSoundVolume = 64;
  CeScrollGesture m_gesture;

  // Kinetic state, per axis (0 vertical, 1 horizontal).
  static constexpr int32_t kNoOffset = 0x7FFFFFFF;
  int32_t m_aFlickSpeed[2] = {0, 0};
  int32_t m_aFlickDecel[2] = {0, 0};
  int32_t m_aFlickDuration[2] = {0, 0};
  int32_t m_aFlickOffset[2] = {kNoOffset, kNoOffset};
  int32_t m_nGlideElapsed = 0;
  int32_t m_nFlickSpan = 0;

 private:
  friend class CeScrollGesture;
  int32_t m_bHandingOver = 0;
  int32_t m_bFocusWhenShown = 0;
  // The item a key moved the focus to while the list still scrolls towards
  // it: it keeps the focus though it is not yet wholly in view.
  CeWndPtr<CeWnd> m_pKeyTarget;
  CeWndPtr<CeWnd> m_pRowOnTake;
  // The row in view that holds the focus while the owner's row is out of
  // view (UpdateVisibleItems).
  CeWndPtr<CeWnd> m_pStandIn;
  bool IsVisibleItem(CeWnd* wnd) const;
  bool IsItem(CeWnd* wnd) const;
  // Moves the focus to the nearest visible item in a direction; true when
  // one took it.
  bool FocusNeighbour(int32_t step);
  // Moves the focus to the next focusable item in a direction that lies
  // just beyond the view and scrolls it wholly into view; true when one
  // took it.
  bool FocusNextBeyondView(int32_t step);
  bool FocusFirstAccepting(bool fromLast);
  void HandToTabOrder(int32_t code);
  void ReplayOne();
  void GlideStep(bool* moved);
  void TickHolds();
  void ResetHoldCounters(int32_t axis);

  // An arrow button holds its direction while it stays pressed: its release,
  // and any other way its press ends (a double tap, the pen sliding off it),
  // ends the hold. The arrow of each direction and whether it is down.
  CeWndPtr<CeWnd> m_aArrowHeld[4];
  int32_t m_aArrowHolds[4] = {0, 0, 0, 0};
  void PressArrow(int32_t direction, CeWnd* arrow);
  void HoldArrowsOnceStepped();
  void LetGoOfArrow(int32_t direction);
  void LetGoOfArrowsNoLongerPressed();
  // An arrow whose list shows its end that way does nothing: it says so to
  // the pen (CeWnd::m_pszPenInert) while it does.
  void MarkArrowsAtEnds();
};
