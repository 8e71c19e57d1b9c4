// CeWnd: the base of every window, control, screen, panel, game window and
// dialog. It holds the window tree (children kept in layer order), the
// rectangle and flags, an optional off-screen surface, the tab order of the
// controls a container holds, and what the painting, input and destruction
// machinery needs. The framework-wide window state (root, focus, capture,
// stylus target, modal stack, deferred-destruction queue, key tables) lives
// behind the free functions declared at the end.
//
// The class is spread over several sources by concern: window_core.cpp (tree,
// messages, creation, coordinates), window_lifetime.cpp (destruction, the
// queue, modal stack, activation), window_paint.cpp (ticks, dirty rectangles,
// painting, relayout), window_pen.cpp (pen and wheel routing),
// window_key_map.cpp (the key record and the key map), window_keys.cpp (key
// captures and key routing), window_focus.cpp (focus and tab order),
// window_navigation.cpp (the one navigation rule every screen and game keys
// by: areas, arrows by direction) and window_way_back.cpp (the control
// Escape presses).
//
// Every routine that receives a window pointer treats it as absent unless the
// live-window registry (window_registry.h) knows it: stale pointers are never
// read.
#pragma once

#include <cstdint>

#include "foundation/array.h"
#include "foundation/cstring.h"
#include "foundation/geometry.h"
#include "foundation/result_codes.h"
#include "foundation/narrow_string.h"
#include "gui/key_codes.h"
#include "gui/raw_image.h"
#include "gui/window_registry.h"
#include "platform/input.h"
#include "platform/surface.h"

class CeGLFont;
class CeIniParser;

// Validity tag, the bytes "eWnd" in memory order.
constexpr uint32_t CE_WND_TAG = 0x646E5765u;

// Framework messages (application ids start at 19988).
constexpr int32_t CEM_RELEASE_GFX = 21;
constexpr int32_t CEM_RESTORE_GFX = 22;
constexpr int32_t CEM_SHOW = 24;
constexpr int32_t CEM_SET_SCROLL_POS = 25;
constexpr int32_t CEM_COMMAND = 32;
constexpr int32_t CEM_PRESSED = 33;
constexpr int32_t CEM_RELEASED = 34;
constexpr int32_t CEM_STATE_ANIM_END = 35;
constexpr int32_t CEM_KEY_COMMAND = 36;
constexpr int32_t CEM_PANEL_TAPPED = 48;
constexpr int32_t CEM_SLIDER_POS = 64;
constexpr int32_t CEM_SCROLL_POS = 80;
constexpr int32_t CEM_SET_SCROLL_INFO = 81;
constexpr int32_t CEM_EDIT_KEY = 96;
constexpr int32_t CEM_EDIT_CHANGED = 97;
constexpr int32_t CEM_IMAGE_ANIM_END = 112;
constexpr int32_t CEM_LINK = 128;
constexpr int32_t CEM_ITEM_FOCUSED = 129;
constexpr int32_t CEM_QUERY_FOCUS_ITEM = 130;
constexpr int32_t CEM_MSGBOX_RESULT = 0x2000010;

// What a key handler (OnRawKeyDown, OnRawKeyUp, OnChar, OnKeyDown, OnKeyUp)
// answers: a key taken goes no further, one not taken is offered on.
constexpr int32_t CE_KEY_TAKEN = 1;
constexpr int32_t CE_KEY_NOT_TAKEN = 0;
// What a pen handler (the OnStylus ones, OnWheel) answers; the convention
// runs the other way: 0 takes the event, and one not taken goes on to the
// windows behind. Any nonzero answer does; this is the one spelled out.
constexpr int32_t CE_PEN_TAKEN = 0;
constexpr int32_t CE_PEN_NOT_TAKEN = CE_E_FAIL;

// Message results.
constexpr int32_t CE_MSG_HANDLED = 0;
constexpr int32_t CE_MSG_NOT_HANDLED = 2;
constexpr int32_t CE_MSG_STOP_SUBTREE = 4;  // a broadcast receiver keeps it from its children
constexpr int32_t CE_MSG_NO_TARGET = 256;   // target absent or not created

// Class type ids (m_nClassType).
constexpr int32_t CE_TYPE_WND = 101;
constexpr int32_t CE_TYPE_BUTTON = 102;
constexpr int32_t CE_TYPE_CHECKBOX = 103;
constexpr int32_t CE_TYPE_RADIOBUTTON = 104;
constexpr int32_t CE_TYPE_EDITBOX = 105;
constexpr int32_t CE_TYPE_IMAGE = 106;
constexpr int32_t CE_TYPE_TEXT = 107;
constexpr int32_t CE_TYPE_KEYBOARD = 108;
constexpr int32_t CE_TYPE_MENUMANAGER = 109;
constexpr int32_t CE_TYPE_MENUWND = 110;
constexpr int32_t CE_TYPE_MESSAGEBOX = 111;
constexpr int32_t CE_TYPE_MOVABLEMENU = 112;
constexpr int32_t CE_TYPE_SCROLLBAR = 113;
constexpr int32_t CE_TYPE_SCROLLWND = 114;
constexpr int32_t CE_TYPE_SLIDERBAR = 115;

// "SimpleWnd", "CeButton", ... for 101..115; null for any other id.
const char* GetClassTypeName(int32_t classType);

// Create flags (m_dwCreateFlags); 0x1000 and above belong to controls.
constexpr uint32_t CE_WF_SURFACE = 0x1;
constexpr uint32_t CE_WF_TRANSPARENT = 0x2;
constexpr uint32_t CE_WF_NO_STYLUS = 0x4;
constexpr uint32_t CE_WF_TOPMOST_HIT = 0x8;
constexpr uint32_t CE_WF_PAINT_AFTER = 0x20;
constexpr uint32_t CE_WF_MODAL = 0x40;
constexpr uint32_t CE_WF_RELAYOUT_NOTIFY = 0x80;
constexpr uint32_t CE_WF_CENTER_H = 0x100;
constexpr uint32_t CE_WF_CENTER_V = 0x200;
constexpr uint32_t CE_WF_KEY_CAPTURES = 0x400;
// The window darkens the whole screen behind it, beyond its rectangle (a
// dialog's shade): it is painted in every pass, and showing or hiding it
// repaints the whole screen. Message boxes do so by their class.
constexpr uint32_t CE_WF_SHADES_BEHIND = 0x800;

// Layers in use.
constexpr int32_t CE_LAYER_DEFAULT = 0;
constexpr int32_t CE_LAYER_GAME_BAR = 10;
constexpr int32_t CE_LAYER_TRAINER_BOX = 990;
constexpr int32_t CE_LAYER_TRAINER_TOP = 995;
constexpr int32_t CE_LAYER_MESSAGE_BOX = 1000;
// A message box read before the others: it stays above them (and takes the
// keys first) whichever opened last.
constexpr int32_t CE_LAYER_FIRST_BOX = 1010;
constexpr int32_t CE_LAYER_KEYBOARD = 1020;

// Result-code requests the application acts on (m_nResult of its top window).
constexpr int32_t CE_RESULT_NONE = 16;
constexpr int32_t CE_RESULT_QUIT = 64;

// The areas of a screen that the area keys move between, in the order Tab
// visits them (Shift+Tab the other way round): a game's board, the screen's
// own controls (a game's answers), the buttons at its foot, the trainer's top
// bar. A window names the area of itself and everything inside it; one that
// names none (CE_TAB_AREA_INHERIT) lies in its parent's, and the screen's own
// controls are the default (window_navigation.cpp).
constexpr int32_t CE_TAB_AREA_INHERIT = 0;
constexpr int32_t CE_TAB_AREA_BOARD = 1;
constexpr int32_t CE_TAB_AREA_MAIN = 2;
constexpr int32_t CE_TAB_AREA_BOTTOM = 3;
constexpr int32_t CE_TAB_AREA_TOP_BAR = 4;

// Key-capture marker values.
constexpr int32_t CE_KEYCAP_BARRIER = 0x1FFFFFFF;
constexpr int32_t CE_KEYCAP_GROUP_END = 0x2FFFFFFF;    // added last, met first
constexpr int32_t CE_KEYCAP_GROUP_BEGIN = 0x3FFFFFFF;  // added first

// The pen event record: the pen position in root coordinates, unchanged
// while one event is routed.
struct SStylusEvent {
  int32_t x = 0;
  int32_t y = 0;
};

// A key capture: a device key (or a character) and the window it goes to.
struct SMapToKeyData {
  int32_t nKey;
  CeWnd* pWnd;
};

// A key-down that a window handled, remembered by creation number so that a
// window deleted before the key-up is simply not found.
struct SKeyCaptureData {
  int32_t nKey;
  int32_t nCreateNo;
};

class CeWnd {
 public:
  CeWnd();
  CeWnd(const CeWnd&) = delete;
  CeWnd& operator=(const CeWnd&) = delete;

  // ---- virtual operations, in their fixed slot order ----
  virtual int32_t OnRawKeyDown(int32_t rawClass, int32_t deviceKey);
  virtual int32_t OnRawKeyUp(int32_t rawClass, int32_t deviceKey);
  virtual int32_t OnChar(int32_t character, int32_t deviceKey);
  virtual int32_t OnKeyDown(int32_t code);
  virtual int32_t OnKeyUp(int32_t code);
  virtual int32_t WantKey(int32_t classOrChar, int32_t deviceKey, int32_t context);
  virtual int32_t OnSetFocus();
  virtual int32_t OnKillFocus(CeWnd* newFocus);
  virtual int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event);
  virtual int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event);
  virtual int32_t OnStylusDouble(efcPoint pt, const SStylusEvent* event);
  virtual int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event);
  virtual int32_t OnWheel(efcPoint pt, const SStylusEvent* event, int32_t reserved, int32_t wheel);
  virtual void OnCaptureLost(CeWnd* newCapture);
  virtual int32_t IsFocusable();
  virtual void SetFocusable(int32_t focusable);
  virtual void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param);
  // The part of the window's rectangle, in its own coordinates, that Paint
  // covers with opaque pixels of its own whatever lies beneath it; empty by
  // default. Nothing painted before the window shows there, so the root's
  // dirty rectangles skip it there (PaintDirty).
  virtual efcRect OpaqueGround() const;
  virtual void PaintAfterChildren(E2DSurface* surface, int32_t x, int32_t y, int32_t param);
  virtual void PaintOverlay(E2DSurface* surface, int32_t x, int32_t y, int32_t param);
  virtual void OnTimer(int32_t tickMs);
  virtual void OnRelayout(int32_t relayoutValue);
  virtual void ReloadLayout(int32_t relayoutValue);
  virtual ~CeWnd();
  virtual int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags);
  virtual void DeleteWnd();
  virtual void OnDestroy();
  virtual void OnMoved(const efcRect& oldRect);
  // p and n are pointer-sized: several messages carry a pointer in either.
  virtual int32_t ProcessMessage(int32_t message, void* p, intptr_t n);
  // Five-integer events; the fifth may carry a pointer.
  virtual int32_t HandleEvent(int32_t a, int32_t b, int32_t c, int32_t d, intptr_t e);
  virtual int32_t DispatchEvent(int32_t a, int32_t b, int32_t c, int32_t d, intptr_t e);
  virtual int32_t OnEvent(int32_t a, int32_t b, int32_t c, int32_t d, intptr_t e);
  // DispatchEvent passing over one child (and its subtree) that the caller
  // has already given the event to.
  int32_t DispatchEventSkipping(const CeWnd* served, int32_t a, int32_t b, int32_t c, int32_t d, intptr_t e);

  // ---- tree and messages (window_core.cpp) ----
  void AddChild(CeWnd* child);
  void RemoveChild(CeWnd* child);
  int32_t NotifyOwner(int32_t message, void* p, intptr_t n);
  int32_t SendToParent(int32_t message, void* p, intptr_t n);
  // Hands a message this window did not handle on to its parent, by the one
  // rule every control follows (MayPassOn); CE_MSG_NOT_HANDLED when the
  // message stays here.
  int32_t PassToParent(int32_t message, void* p, intptr_t n);
  int32_t BroadcastSubtree(int32_t message, void* p, intptr_t n);
  int32_t SendToId(int32_t id, int32_t message, void* p, intptr_t n);
  CeWnd* FindChildById(int32_t id);
  CeWnd* FindChildByCreateNo(int32_t createNo);
  CeWnd* GetParent() const;
  int32_t GetChildCount() const { return m_Children.GetSize(); }
  CeWnd* GetChild(int32_t index) const;

  void ClientToScreen(efcRect& rect) const;
  void ClientToScreenPoint(efcPoint& point) const;
  void ScreenToClient(efcRect& rect) const;
  void ScreenToClientPoint(efcPoint& point) const;
  // This window's own rectangle in root coordinates.
  efcRect GetScreenRect() const;

  void CenterWindow(CeWnd* reference, int32_t axis);
  void ApplyCreateCentering();
  void OffsetWindow(int32_t dx, int32_t dy);
  void MoveWindow(int32_t x, int32_t y);
  void SetWindowRect(const efcRect* rect);
  void ResizeSurface(int32_t x, int32_t y, int32_t width, int32_t height);
  int32_t GetWidth() const { return m_rcWnd.right - m_rcWnd.left; }
  int32_t GetHeight() const { return m_rcWnd.bottom - m_rcWnd.top; }

  CeGLFont* GetFont(uint32_t fontCode);
  bool IsShownRecursively() const;
  bool IsCreated() const { return m_bCreated != 0; }
  // Shows or hides like CEM_SHOW: flag, pending relayout, invalidate.
  void Show(int32_t shown);

  // ---- lifetime (window_lifetime.cpp) ----
  int32_t Destroy(int32_t queue);

  // ---- ticks, dirty rectangles, painting (window_paint.cpp) ----
  int32_t FrameTick(int32_t tickMs);
  int32_t TickTree(int32_t tickMs);
  int32_t Invalidate(const efcRect* rect = nullptr);
  int32_t GetDirtyRects(const efcRect** rects) const;
  int32_t PaintDirty(E2DSurface* surface, int32_t x, int32_t y, const efcRect* clip, int32_t param);
  int32_t PaintTree(E2DSurface* surface, int32_t x, int32_t y, const efcRect* clip, int32_t param);
  int32_t PaintTreePlain(E2DSurface* surface, int32_t x, int32_t y, const efcRect* clip,
                         int32_t param);
  int32_t Relayout(int32_t relayoutValue);

  // ---- pen and wheel (window_pen.cpp) ----
  int32_t RouteStylusDown(efcPoint pt, const SStylusEvent* event);
  int32_t RouteStylusUp(efcPoint pt, const SStylusEvent* event);
  int32_t RouteStylusMove(efcPoint pt, const SStylusEvent* event);
  int32_t RouteStylusDouble(efcPoint pt, const SStylusEvent* event);
  int32_t RouteWheel(efcPoint pt, const SStylusEvent* event, int32_t reserved, int32_t wheel);
  int32_t HitTestStylusDown(efcPoint pt, const SStylusEvent* event);
  int32_t HitTestStylusUp(efcPoint pt, const SStylusEvent* event);
  int32_t HitTestStylusMove(efcPoint pt, const SStylusEvent* event);
  int32_t HitTestStylusDouble(efcPoint pt, const SStylusEvent* event);
  int32_t HitTestWheel(efcPoint pt, const SStylusEvent* event, int32_t reserved, int32_t wheel);
  void BlockStylus(int32_t ticks);
  static CeWnd* FindAncestorOfType(CeWnd* wnd, int32_t classType);
  static CeWnd* WindowFromPoint(CeWnd* wnd, efcPoint pt, int32_t shownOnly);

  // ---- key routing (window_keys.cpp) ----
  int32_t RouteKeyDown(int32_t deviceKey);
  int32_t RouteKeyUp(int32_t deviceKey);
  int32_t RouteChar(int32_t character, int32_t deviceKey);
  bool AcceptsKeys(int32_t a, int32_t b, int32_t context);

  // ---- focus, tab order (window_focus.cpp) ----
  void BlockKeys(int32_t ticks);
  void AddTabStop(CeWnd* wnd, int32_t after = -1);
  void RemoveTabStop(CeWnd* wnd);
  int32_t IndexOfTabStop(CeWnd* wnd) const;
  void ClearTabStops();
  void NextTabStop(int32_t step);
  int32_t FocusTabStop(CeWnd* wnd, int32_t setFocus);
  int32_t GetTabStops(efcArray<CeWnd*, CeWnd*>* list);
  CeWnd* GetTabStop(int32_t index) const;

  // ---- the one navigation rule (window_navigation.cpp) ----
  // Every screen, box and game moves the focus through its tab order by this
  // rule, and only by it:
  // - the area keys (CE_KEY_NEXT_AREA, CE_KEY_PREVIOUS_AREA) go to the next
  //   or previous area that has a control to focus, wrapping around, and
  //   enter it at its first control as the screen reads (the top one, of a
  //   row the leftmost); with the focus already in the only such area they
  //   do nothing;
  // - an arrow goes to the nearest control in its direction within the area
  //   of the focus, and does nothing when there is none that way; a board
  //   (CE_TAB_AREA_BOARD) keeps the arrows for its own rule;
  // - with the focus on none of the members (the pen, a box that went), a
  //   key goes from the member the tab order last focused, and lands on it
  //   when it leads nowhere from there; with no such member it enters the
  //   first area;
  // - the board keys (IsBoardKey: the arrows and select) go to the window a
  //   board named to take them (SetBoardKeys) while the keys stand on that
  //   board, and each release follows its press there, wherever the focus
  //   went meanwhile (the default OnKeyUp hands it on).
  // The member that holds the focus (itself or inside it, a list's row).
  CeWnd* FindFocusedTabStop() const;
  // The area of a member: its own, else its nearest ancestor's below this
  // container, else CE_TAB_AREA_MAIN.
  int32_t GetTabArea(const CeWnd* member) const;
  // The member the rule moves the focus to on a key, from `from` (a member,
  // or a window inside one; null: the focus as above): null when the key
  // moves nothing.
  CeWnd* FindNavigationTarget(int32_t code, const CeWnd* from = nullptr);
  // Moves the focus by the rule, from `from` as above. A board key while the
  // keys stand on a board: what the window taking its keys answers. Else
  // CE_KEY_TAKEN for the arrows and the area keys, also when nothing lies
  // that way; CE_KEY_NOT_TAKEN for every other key, and for arrows on a
  // control inside a board's area that is no board itself.
  int32_t NavigateByKey(int32_t code, const CeWnd* from = nullptr);
  // Declares this window a board, as it is made: it lies in the board area
  // (CE_TAB_AREA_BOARD), and its board keys go to `taker` (this window, or
  // one inside it: a game window whose field draws and moves the cursor).
  // The keys stand on a board while it is the member they would move from
  // (it or a window inside it holds the focus, or it was focused last and
  // the focus is on none of the members), and, for a container that is no
  // member of its own order, while it holds the focus itself. Null: no
  // board any more.
  void SetBoardKeys(CeWnd* taker);
  // The board the keys stand on now, from `from` as above (null: the
  // focus); null when they stand on none.
  CeWnd* FindBoardWithKeys(const CeWnd* from = nullptr);
  // Focuses a member as a walk entering it forward: a list opens on its
  // first row. 1 when it took the focus.
  int32_t EnterTabStop(CeWnd* member);
  // Gives the focus to the control this screen or box offers when nothing
  // holds it: the member its tab order keeps current (the one it focused as
  // it opened, or last), else the first control of its first area. 1 when
  // a control of it took the focus. Boxes and screens with controls outside
  // a tab order override it.
  virtual int32_t PlaceDefaultFocus();
  // A window that holds the keys of its rows itself (a list) gives `row`, a
  // window inside it, the focus its own way: it takes the keys first, so
  // that the keys after reach the row as a walk into it would have left
  // them. False: this window is no such holder, or could not take them.
  // FocusControl asks every window above a control.
  virtual bool TakeFocusFor(CeWnd* row);

  // ---- the way back (window_way_back.cpp) ----
  // The control Escape presses while this window is on top: the Back,
  // Cancel, Resume or lone OK that leaves it, never a Yes, a Next or an
  // answer that destroys something. A screen or panel names it once
  // (SetWayBack); a window whose way back changes with what it shows (a
  // message box, the trainer's box, the pause card) answers GetWayBack
  // itself. The default answers the control named, while it can be
  // pressed, else the way back of the topmost shown child that has one: the
  // screen under a main window names it for the whole tree. Null: Escape
  // leaves nothing here.
  void SetWayBack(CeWnd* control);
  virtual CeWnd* GetWayBack();

  // ---- data, in the design's order; subclasses add theirs after ----
  uint32_t m_dwTag;
  int32_t m_bKeysEnabled;
  int32_t m_nKeyBlockTicks;
  efcRect m_rcHitMargin;
  int32_t m_nStylusMode;
  int32_t m_nStylusBlockTicks;
  int32_t m_bFocusable;
  int32_t m_nTabIndex;
  int32_t m_nPrevTabIndex;
  efcArray<CeWnd*, CeWnd*> m_TabStops;
  int32_t m_bEffect;
  int32_t m_bHasSurface;
  int32_t m_bTransparent;
  int32_t m_nOpacity;
  CeGLSurface m_Surface;
  efcArray<efcRect, const efcRect&> m_DirtyRects;
  int32_t m_bShown;
  int32_t m_bTick;
  int32_t m_bTickChildren;
  int32_t m_bRelayout;
  int32_t m_bRelayoutChildren;
  int32_t m_bRelayoutPending;
  int32_t m_bCreated;
  int32_t m_nClassType;
  int32_t m_dwId;
  int32_t m_nCreateNo;
  uint32_t m_dwCreateFlags;
  int32_t m_nDepth;
  int32_t m_nLayer;
  int32_t m_nResult;
  efcRect m_rcWnd;
  efcRect m_rcVisible;
  CString m_strText;
  // The link a list item carries (scrolling lists' link buttons).
  CString m_strLink;
  CeWnd* m_pParent;
  CeWnd* m_pNotify;
  efcArray<CeWnd*, CeWnd*> m_Children;
  CeWnd* m_pActiveWnd;
  efcArray<CeWnd*, CeWnd*> m_ActiveList;
  CAnsiString m_strLayoutSection;
  CeIniParser* m_pLayoutParser;
  efcRect m_rcLayout;
  // The area this window and what lies inside it belong to (CE_TAB_AREA_*).
  int32_t m_nTabArea = CE_TAB_AREA_INHERIT;
  // The control SetWayBack named (cleared with it when it dies).
  CeWndRef wayBack_;
  // Why a tap on this control is meant to change nothing, or null: every
  // visible, enabled control answers a tap. Set where the control is made;
  // the tap crawl leaves such a control untapped.
  const char* m_pszPenInert = nullptr;
  // The window SetBoardKeys named to take this board's keys.
  CeWndRef boardKeys_;

  // The same members under the names the controls' and games' code uses.
  int32_t& m_nTabPos = m_nTabIndex;
  int32_t& m_nPrevTabPos = m_nPrevTabIndex;
  efcRect& m_rcHitMargins = m_rcHitMargin;
  CAnsiString& m_strLayoutName = m_strLayoutSection;

 private:
  friend int32_t Destroy(CeWnd* wnd, int32_t queue);
  int32_t HitTest(int kind, efcPoint pt, const SStylusEvent* event, int32_t reserved,
                  int32_t wheel);
  int32_t CallPen(int kind, efcPoint pt, const SStylusEvent* event, int32_t reserved,
                  int32_t wheel);
  int32_t Route(int kind, efcPoint pt, const SStylusEvent* event, int32_t reserved, int32_t wheel);
  bool MakeOwnSurface(int32_t width, int32_t height);
  // PaintTree from child `firstChild` on: with a child past the first, this
  // window's own Paint and the children before it are left out.
  int32_t PaintTreeFrom(E2DSurface* surface, int32_t x, int32_t y, const efcRect* clip, int32_t param,
                        int32_t firstChild);
  // One of the root's dirty rectangles, in the painted surface's pixels.
  void PaintDirtyArea(E2DSurface* surface, int32_t x, int32_t y, const efcRect& area, int32_t param);

  // Serial of this life in the live-window registry.
  uint64_t m_nLiveSerial = 0;
};

// ---- validity ----
// True for a live window (registered) that still carries its tag. It knows
// only the address, so a window built where a dead one was passes for it:
// a pointer kept beyond the current call is a CeWndPtr or CeWndRef, which
// also remembers which life of the address it named.
// Inline: the tick, paint and focus walks ask it of every window, every frame.
inline bool IsValidWnd(const CeWnd* wnd) {
  // The registry answers before the tag is read, so a pointer to freed
  // memory is never dereferenced.
  return IsLiveWnd(wnd) && wnd->m_dwTag == CE_WND_TAG;
}

// ---- framework-wide window state (window_core.cpp) ----
CeWnd* GetRootWnd();
// Repaints the whole screen next frame (nothing while there is no root).
void InvalidateRootWnd();
// True when wnd is container or lies inside it.
bool IsWithinWnd(const CeWnd* wnd, const CeWnd* container);
// The application may replace the root directly (returning to its main window).
void SetRootWnd(CeWnd* wnd);
CeWnd* GetFocusWnd();
// Whether the focus rests on wnd and the keys may act there: it and every
// window it lies in have their keys on. A control shows its focus look only
// then: while a window plays an animation with its input off (a box sliding
// in, a screen counting up), a look would promise a control that does not
// answer. The check mode holds every frame to the same rule.
bool ShowsKeyFocus(const CeWnd* wnd);
// Whether every window from wnd up to the root has its keys on.
bool KeysOnAlong(const CeWnd* wnd);
CeWnd* GetCaptureWnd();
CeWnd* GetStylusTarget();
CeWnd* GetModalTop();
// Copy of the modal stack, bottom first (tests and diagnostics).
int32_t GetModalStack(efcArray<CeWnd*, CeWnd*>* out);
// Nonzero: partial update (paint only when something is dirty); 0: full.
void SetUpdateMode(int32_t mode);
int32_t GetUpdateMode();
// Grows by one with every frame the root paints. A window is painted once
// for each dirty rectangle it lies in; what must happen once a frame (a
// countdown of frames) checks this number instead of counting paints.
uint32_t GetPaintFrame();
// The window whose Paint, PaintAfterChildren or PaintOverlay is running, or
// that renders a picture it keeps for painting (a text control's rows), so
// that what is drawn can be told apart by window (the check mode's reports);
// null outside.
CeWnd* GetPaintingWnd();
// Names the window that draws until the scope ends (the painter sets it
// around the paint routines), the outer one again after.
class CePaintingScope {
 public:
  explicit CePaintingScope(CeWnd* wnd);
  ~CePaintingScope();
  CePaintingScope(const CePaintingScope&) = delete;
  CePaintingScope& operator=(const CePaintingScope&) = delete;

 private:
  CeWnd* saved_;
};
// The part of the surface the paint pass under way repaints (the whole
// surface outside a pass of dirty rectangles). A window that draws beyond its
// own rectangle, such as a shadow over the screen behind a dialog, clips to
// this instead of to nothing: drawing over the rest of the frame would darken
// again pixels that are not repainted.
ERect GetPaintArea(const E2DSurface* surface);
// The value handed to Relayout when a hidden window with a pending relayout
// is shown: the framework context's screen-layout flags.
int32_t GetRelayoutValue();

int32_t SendMessage(CeWnd* wnd, int32_t message, void* p, intptr_t n);
int32_t BroadcastMessage(int32_t message, void* p, intptr_t n);
// Whether a window may pass a message it received on to its parent or owner.
// Never a window's own show, hide, release and restore messages: passed on,
// they would show or hide the parent, or release its pictures a second time.
// Never a message that is being broadcast: the broadcast reaches every
// window by itself, and passed on it would reach some twice.
bool MayPassOn(int32_t message);
CeWnd* FindWndById(int32_t id);
CeWnd* FindWndByCreateNo(int32_t createNo);
CeWnd* FindModalRoot(CeWnd* wnd);

// ---- lifetime and modal stack (window_lifetime.cpp) ----
int32_t Destroy(CeWnd* wnd, int32_t queue);
void FlushDestroyQueue();
int32_t GetDestroyQueueCount();
void PushModal(CeWnd* wnd);
void PopModal();
void RemoveModal(CeWnd* wnd);
void Activate(CeWnd* wnd);
void ActivatePrevious();
CeWnd* GetActiveWnd();
void LeaveActiveList(CeWnd* wnd);
void ShutdownFramework();

// Filled by the menu screens: releases their shared default press sound.
// ShutdownFramework calls it first; null (the default) does nothing.
void SetDefaultPressSoundRelease(void (*release)());

// ---- invalidation (window_paint.cpp) ----
int32_t InvalidateRect(CeWnd* wnd, const efcRect* rect);

// ---- pen (window_pen.cpp) ----
void SetCapture(CeWnd* wnd);
void SetStylusTarget(CeWnd* wnd);
int32_t IsCaptureInScrollingList(CeWnd* capture);
int32_t IsSelfOrAncestor(CeWnd* wnd, CeWnd* other, int32_t id);
// Filled by the controls: nonzero when a scrolling list can scroll
// (either axis). Without it no list counts as scrollable.
void SetScrollableCheck(int32_t (*isScrollable)(CeWnd* scrollWnd));

// ---- the key record and the key map (window_key_map.cpp) ----
// The framework's copy of the device's key record (raw key classes).
void SetFrameworkKeys(const EKeyAssignments& keys);
const EKeyAssignments& GetFrameworkKeys();
int32_t GetRawKeyClass(int32_t deviceKey);
int32_t GetKeyCode(int32_t deviceKey);
int32_t MapKey(int32_t deviceKey, int32_t code);
int32_t GetKeysOfCode(int32_t code, efcArray<unsigned short, unsigned short>* keys);
int32_t UnmapKey(int32_t deviceKey, int32_t code);
void ClearKeyMap();
void SetDefaultKeyMap(const EKeyAssignments& keys);

// ---- key captures and routing (window_keys.cpp) ----
int32_t AddKeyCapture(int32_t key, CeWnd* wnd);
int32_t RemoveKeyCapture(int32_t key, CeWnd* wnd);
int32_t GetKeyCaptureCount();
int32_t GetKeyDownRecordCount();
// Where a key goes, as routing chooses: the window capturing it (when it
// accepts it), else the focus that may hear keys (while a message box is up,
// only a control of the box's own). The active window hears keys on their
// way there and hands on those it does not use. The check mode holds the
// focus look to this window.
CeWnd* GetKeyTarget(int32_t deviceKey);
int32_t RouteKeyUp(int32_t deviceKey);

// ---- focus and tab order (window_focus.cpp) ----
int32_t SetFocus(CeWnd* wnd);
// Gives the focus to `control` as the keys would have brought it there:
// through the tab stops of the active window, and through a list above it,
// which takes the keys first (TakeFocusFor). SetFocus alone leaves a row
// focused under a list that does not hold its keys: Up and Down go nowhere.
// False when no window is active to give it from.
bool FocusControl(CeWnd* control);
// After a frame's ticks: a focus that went away (cleared by an activation,
// its window destroyed or hidden, left behind a box that came up) comes to
// rest on the control the screen or box on top keeps current, else on its
// first, so the next key always has a control to act on and the frame shows
// where. A window that holds no control (a picture any key skips) is left
// without a focus.
void SettleFocus();
int32_t MoveFocus(int32_t direction);
// While a key walks the focus (among siblings or a tab order), its direction:
// 1 forward, -1 back; 0 when the focus is set otherwise. A list the walk
// enters starts at its first row (1) or its last (-1).
int32_t GetFocusStep();
CeWnd* FindTabOwner(CeWnd* wnd);

// ---- the way back (window_way_back.cpp) ----
// Whether a control can be pressed as its way back now: alive, shown all the
// way up, taking keys and focusable (a button greyed out backs out of
// nothing).
bool CanPressWayBack(CeWnd* control);
// Presses a control as Return on it would (select down, then up while it
// still lives): its press may close the window that holds it.
void PressControl(CeWnd* control);
// Escape's rule, for the key that stands for it: presses the way back of
// the window on top (the box that is up, else the modal top, else the
// root). False, with nothing pressed, where there is none, and where a
// window captures that key (a progress window's own Cancel) or the focus
// takes it (a text field takes back a character): the key then goes its
// usual way.
bool PressWayBack(int32_t deviceKey);

// Empties every piece of framework-wide window state (root, focus, capture,
// stylus target, modal stack, queue, key tables, creation counter, update
// mode, hooks) without touching windows. Queued windows are deleted first.
// For the test fixture and the application's orderly restart.
void ResetWindowFramework();
