// The window core: construction and two-step creation, the child list kept
// in layer order, messages and five-integer events, finders, coordinate
// transforms and centring, and the framework-wide state record.
#include <algorithm>
#include <cstring>

#include "foundation/result_codes.h"
#include "gui/display.h"
#include "gui/window_services.h"
#include "platform/screen_device.h"
#include "gui/window.h"
#include "gui/window_internal.h"

// Every framework-wide getter and setter below reaches the shared root, focus, capture, modal,
// broadcast and update-mode state through this one record, which is built on the first call.
WindowFramework& Framework() {
  // Never destroyed: windows that are static objects may still look at it
  // while the process exits.
  static WindowFramework* framework = new WindowFramework;
  return *framework;
}

const char* GetClassTypeName(int32_t classType) {
  static const char* const kNames[] = {
      "SimpleWnd",     "CeButton",      "CeCheckBox",  "CeRadioButton", "CeEditBox",
      "CeImage",       "CeText",        "CeKeyboard",  "CeMenuManager", "CeMenuWnd",
      "CeMessageBox",  "CeMovableMenu", "CeScrollBar", "CeScrollWnd",   "CeSliderBar"};
  // The table is indexed from CE_TYPE_WND, so the fifteen names must follow the type constants in
  // order from CE_TYPE_WND to CE_TYPE_SLIDERBAR. For example, CE_TYPE_WND itself maps to index 0.
  // A type outside that range gives nullptr rather than a name.
  if (classType < CE_TYPE_WND || classType > CE_TYPE_SLIDERBAR) return nullptr;
  return kNames[classType - CE_TYPE_WND];
}

// ---------------------------------------------------------------------------
// Construction

CeWnd::CeWnd()
    : m_dwTag(0),
      m_bKeysEnabled(1),
      m_nKeyBlockTicks(-1),
      m_rcHitMargin{},
      m_nStylusMode(1),
      m_nStylusBlockTicks(-1),
      m_bFocusable(1),
      m_nTabIndex(-1),
      m_nPrevTabIndex(-1),
      m_bEffect(0),
      m_bHasSurface(0),
      m_bTransparent(0),
      m_nOpacity(0),
      m_bShown(1),
      m_bTick(1),
      m_bTickChildren(1),
      m_bRelayout(1),
      m_bRelayoutChildren(1),
      m_bRelayoutPending(0),
      m_bCreated(0),
      m_nClassType(CE_TYPE_WND),
      m_dwId(0),
      m_nCreateNo(0),
      m_dwCreateFlags(0),
      m_nDepth(0),
      m_nLayer(0),
      m_nResult(CE_RESULT_NONE),
      m_rcWnd{},
      m_rcVisible{},
      m_pParent(nullptr),
      m_pNotify(nullptr),
      m_pActiveWnd(nullptr),
      m_pLayoutParser(nullptr),
      m_rcLayout{} {
  // The tag goes on once every embedded member exists.
  m_dwTag = CE_WND_TAG;
  // The window is registered as live only after its tag is set; the serial handed back is kept in
  // m_nLiveSerial.
  m_nLiveSerial = RegisterLiveWnd(this);
}

// ---------------------------------------------------------------------------
// Default virtual operations

int32_t CeWnd::OnRawKeyDown(int32_t, int32_t) { return CE_KEY_NOT_TAKEN; }
// By default every key hook reports the key as not taken, and a subclass overrides the hooks it
// wants to consume.
int32_t CeWnd::OnRawKeyUp(int32_t, int32_t) { return CE_KEY_NOT_TAKEN; }
int32_t CeWnd::OnChar(int32_t, int32_t) { return CE_KEY_NOT_TAKEN; }
int32_t CeWnd::OnKeyDown(int32_t) { return CE_KEY_NOT_TAKEN; }
// A window whose navigation handed a board key's press to its board hands
// it the release too; any other release is not taken.
int32_t CeWnd::OnKeyUp(int32_t code) { return ReleaseBoardKey(this, code); }
// By default the window wants every key and accepts gaining and losing focus.
int32_t CeWnd::WantKey(int32_t, int32_t, int32_t) { return 1; }
int32_t CeWnd::OnSetFocus() { return 1; }
int32_t CeWnd::OnKillFocus(CeWnd*) { return 1; }
// Unlike the key hooks, the stylus hooks report the pen as taken by default.
int32_t CeWnd::OnStylusDown(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CeWnd::OnStylusUp(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CeWnd::OnStylusDouble(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CeWnd::OnStylusMove(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CeWnd::OnWheel(efcPoint, const SStylusEvent*, int32_t, int32_t) { return CE_PEN_TAKEN; }
void CeWnd::OnCaptureLost(CeWnd*) {}
int32_t CeWnd::IsFocusable() { return m_bFocusable; }
void CeWnd::SetFocusable(int32_t focusable) { m_bFocusable = focusable; }
void CeWnd::Paint(E2DSurface*, int32_t, int32_t, int32_t) {}
void CeWnd::PaintAfterChildren(E2DSurface*, int32_t, int32_t, int32_t) {}
void CeWnd::PaintOverlay(E2DSurface*, int32_t, int32_t, int32_t) {}
void CeWnd::OnTimer(int32_t) {}
void CeWnd::OnRelayout(int32_t) {}
void CeWnd::ReloadLayout(int32_t) {}
void CeWnd::OnDestroy() {}
void CeWnd::OnMoved(const efcRect&) {}
// HandleEvent and DispatchEventSkipping stop only on a result of 0, so this default result is one
// they pass over unless a subclass returns 0.
int32_t CeWnd::OnEvent(int32_t, int32_t, int32_t, int32_t, intptr_t) { return CE_PEN_NOT_TAKEN; }

// ---------------------------------------------------------------------------
// Creation

bool CeWnd::MakeOwnSurface(int32_t width, int32_t height) {
  EScreenDevice* display = GetWndDisplay();
  // Fails without a display or with a non-positive size. Callers store the false result in
  // m_bHasSurface, so a zero-sized window simply has no surface.
  if (display == nullptr || width <= 0 || height <= 0) return false;
  if (display->CreateSurface(&m_Surface, static_cast<uint32_t>(width),
                             static_cast<uint32_t>(height), 0) != 0) {
    return false;
  }
  // The clip is in surface-local coordinates from 0,0, not the window's position, and covers the
  // whole surface.
  ERect clip{0, 0, width, height};
  m_Surface.SetClipRect(&clip);
  return true;
}

// Second step of creation after the constructor. m_bCreated is set last, so SendMessage and
// NotifyOwner treat the window as having no target until Create has finished. Create returns 0
// whether or not the surface could be made.
int32_t CeWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  WindowFramework& fw = Framework();
  m_dwId = id;
  // Create numbers rise by one for each Create call across the framework; FindChildByCreateNo
  // searches for them.
  m_nCreateNo = fw.nextCreateNo++;
  m_rcWnd = rect;
  m_rcVisible = rect;
  m_nStylusMode = (flags & CE_WF_NO_STYLUS) ? 0 : 1;
  m_bTransparent = (flags & CE_WF_TRANSPARENT) ? 1 : 0;
  // The parent must be live and must not be the window itself. Otherwise the window is top-level,
  // and it becomes root only when there is no live root yet.
  if (IsValidWnd(parent) && parent != this) {
    m_pParent = parent;
    parent->AddChild(this);
    // Depth counts the steps from the top: a top-level window keeps 0, and its child gets 1.
    m_nDepth = parent->m_nDepth + 1;
  } else {
    m_pParent = nullptr;
    if (!IsValidWnd(fw.root)) fw.root = this;
  }
  // The flags must be stored before ApplyCreateCentering, which reads m_dwCreateFlags.
  m_dwCreateFlags = flags;
  if (flags & CE_WF_SURFACE) {
    // The surface takes its size from the rect stored just above; if making it fails, the window
    // continues without one.
    m_bHasSurface = MakeOwnSurface(GetWidth(), GetHeight()) ? 1 : 0;
    // Filled with the key once: whatever is never painted over stays see-through.
    if (m_bHasSurface) m_Surface.FillRect(nullptr, E_COLOR_KEY);
  }
  // Centring comes after the parent link, because the parent is the default reference; with no
  // parent the window stays where it was placed.
  ApplyCreateCentering();
  Invalidate();
  m_bCreated = 1;
  return 0;
}

// ---------------------------------------------------------------------------
// Tree

void CeWnd::AddChild(CeWnd* child) {
  // Dead windows, the window itself and children already in the list are ignored, so each child
  // appears at most once.
  if (!IsValidWnd(child) || child == this) return;
  int32_t count = m_Children.GetSize();
  for (int32_t i = 0; i < count; ++i) {
    if (m_Children[i] == child) return;
  }
  // After every child of an equal or lower layer: creation order within a layer.
  for (int32_t i = 0; i < count; ++i) {
    CeWnd* other = m_Children[i];
    // Example: children with layers 0, 0, 2. A new layer-1 child is inserted at index 2, before
    // the layer-2 one, and a new layer-0 child also goes to index 2, after both layer-0 ones. Dead
    // entries are not compared.
    if (IsValidWnd(other) && other->m_nLayer > child->m_nLayer) {
      m_Children.InsertAt(i, child);
      return;
    }
  }
  // No child has a higher layer, so the new child is appended at the end.
  m_Children.SetAtGrow(count, child);
}

void CeWnd::RemoveChild(CeWnd* child) {
  if (!IsValidWnd(child)) return;
  // The scan runs from the end and removes one entry, which is enough since AddChild never stores
  // a child twice.
  for (int32_t i = m_Children.GetSize() - 1; i >= 0; --i) {
    if (m_Children[i] == child) {
      m_Children.RemoveAt(i);
      return;
    }
  }
}

CeWnd* CeWnd::GetParent() const { return IsValidWnd(m_pParent) ? m_pParent : nullptr; }

// Indexes follow layer order. A dead or out-of-range entry gives nullptr.
CeWnd* CeWnd::GetChild(int32_t index) const {
  if (index < 0 || index >= m_Children.GetSize()) return nullptr;
  CeWnd* child = m_Children[index];
  return IsValidWnd(child) ? child : nullptr;
}

// ---------------------------------------------------------------------------
// Messages

int32_t SendMessage(CeWnd* wnd, int32_t message, void* p, intptr_t n) {
  // A dead window, or one whose Create has not yet finished, returns CE_MSG_NO_TARGET without
  // being called.
  if (!IsValidWnd(wnd) || !wnd->m_bCreated) return CE_MSG_NO_TARGET;
  return wnd->ProcessMessage(message, p, n);
}

// The notify window wins when it is live and created; otherwise the message goes to the parent.
int32_t CeWnd::NotifyOwner(int32_t message, void* p, intptr_t n) {
  if (IsValidWnd(m_pNotify) && m_pNotify->m_bCreated) {
    return m_pNotify->ProcessMessage(message, p, n);
  }
  return SendToParent(message, p, n);
}

int32_t CeWnd::SendToParent(int32_t message, void* p, intptr_t n) {
  return SendMessage(m_pParent, message, p, n);
}

// Walks the tree depth-first, each window before its children. The Mark pushes the message onto
// the framework's broadcast stack and pops it on every exit, so nested broadcasts stack correctly.
int32_t CeWnd::BroadcastSubtree(int32_t message, void* p, intptr_t n) {
  // Marked for the subtree's walk, so that no receiver passes it on.
  struct Mark {
    explicit Mark(int32_t message) { Framework().broadcasts.push_back(message); }
    ~Mark() { Framework().broadcasts.pop_back(); }
  } mark(message);
  // CE_MSG_STOP_SUBTREE skips only this window's children; the caller's loop still reaches this
  // window's siblings.
  if (ProcessMessage(message, p, n) == CE_MSG_STOP_SUBTREE) return 0;
  // The count is read again each round: handlers may add or remove children.
  for (int32_t i = 0; i < m_Children.GetSize(); ++i) {
    CeWnd* child = m_Children[i];
    if (IsValidWnd(child)) child->BroadcastSubtree(message, p, n);
  }
  return 0;
}

int32_t BroadcastMessage(int32_t message, void* p, intptr_t n) {
  CeWnd* root = GetRootWnd();
  // Broadcasting needs a live, created root; otherwise no window receives the message.
  if (root == nullptr || !root->m_bCreated) return CE_MSG_NO_TARGET;
  root->BroadcastSubtree(message, p, n);
  return 0;
}

// Show and graphics messages never travel upward. A message in the middle of a broadcast doesn't
// either, because each ancestor was visited before its children and has already received it.
bool MayPassOn(int32_t message) {
  if (message == CEM_SHOW || message == CEM_RELEASE_GFX || message == CEM_RESTORE_GFX) return false;
  const std::vector<int32_t>& broadcasts = Framework().broadcasts;
  return std::find(broadcasts.begin(), broadcasts.end(), message) == broadcasts.end();
}

int32_t CeWnd::PassToParent(int32_t message, void* p, intptr_t n) {
  if (!MayPassOn(message)) return CE_MSG_NOT_HANDLED;
  return SendToParent(message, p, n);
}

// Depth-first search by id. A matching window that answers CE_MSG_NO_TARGET does not end the
// search, so its children and later windows are still tried. ProcessMessage is called here without
// checking m_bCreated.
int32_t CeWnd::SendToId(int32_t id, int32_t message, void* p, intptr_t n) {
  if (m_dwId == id) {
    int32_t result = ProcessMessage(message, p, n);
    if (result != CE_MSG_NO_TARGET) return result;
  }
  for (int32_t i = 0; i < m_Children.GetSize(); ++i) {
    CeWnd* child = m_Children[i];
    if (!IsValidWnd(child)) continue;
    int32_t result = child->SendToId(id, message, p, n);
    if (result != CE_MSG_NO_TARGET) return result;
  }
  return CE_MSG_NO_TARGET;
}

int32_t CeWnd::ProcessMessage(int32_t message, void*, intptr_t n) {
  switch (message) {
    case CEM_RELEASE_GFX:
      // A width of 0 marks a freed surface. m_bHasSurface stays 1 so that CEM_RESTORE_GFX knows to
      // rebuild it.
      if (m_bHasSurface && m_Surface.GetWidth() != 0) m_Surface.Free();
      return CE_MSG_NOT_HANDLED;  // subclasses and broadcasts go on
    case CEM_RESTORE_GFX:
      if (m_bHasSurface && m_Surface.GetWidth() == 0) {
        // The rebuilt surface is sized from the window's current size, which may have changed
        // since the release.
        m_bHasSurface = MakeOwnSurface(GetWidth(), GetHeight()) ? 1 : 0;
      }
      return CE_MSG_NOT_HANDLED;
    case CEM_SHOW:
      // The show flag travels in n; any non-zero value means shown.
      Show(n != 0 ? 1 : 0);
      return CE_MSG_HANDLED;
    default:
      return CE_MSG_NOT_HANDLED;
  }
}

void CeWnd::Show(int32_t shown) {
  // Normalising first makes 2 compare equal to 1, so a repeated show is a no-op.
  shown = shown ? 1 : 0;
  if (shown == m_bShown) return;
  ApplyShown(this, shown);
}

// Unlike Show, this applies the state without checking whether it changed, then runs any relayout
// left pending.
void ApplyShown(CeWnd* wnd, int32_t shown) {
  wnd->m_bShown = shown;
  if (wnd->m_bRelayoutPending) wnd->Relayout(GetRelayoutValue());
  // Its shade comes and goes over the whole screen.
  CeWnd* root = GetRootWnd();
  if (ShadesBeyondItself(wnd) && root != nullptr) {
    root->Invalidate();
  } else {
    wnd->Invalidate();
  }
}

// ---------------------------------------------------------------------------
// Events

int32_t CeWnd::HandleEvent(int32_t a, int32_t b, int32_t c, int32_t d, intptr_t e) {
  // A hidden window refuses the event with CE_E_FAIL. The window's own OnEvent comes first, and a
  // 0 result means it consumed the event.
  if (!m_bShown) return CE_E_FAIL;
  if (OnEvent(a, b, c, d, e) == 0) return 0;
  return DispatchEvent(a, b, c, d, e);
}

int32_t CeWnd::DispatchEvent(int32_t a, int32_t b, int32_t c, int32_t d, intptr_t e) {
  return DispatchEventSkipping(nullptr, a, b, c, d, e);
}

int32_t CeWnd::DispatchEventSkipping(const CeWnd* served, int32_t a, int32_t b, int32_t c, int32_t d, intptr_t e) {
  // A hidden window, or one without children, fails with CE_E_FAIL, so the children of a hidden
  // window are never reached.
  if (!m_bShown || m_Children.GetSize() == 0) return CE_E_FAIL;
  for (int32_t i = 0; i < m_Children.GetSize(); ++i) {
    CeWnd* child = m_Children[i];
    // First pass: only the direct children's OnEvent, in layer order. The served child is skipped
    // at this level only, since deeper levels recurse with nullptr.
    if (child != served && IsValidWnd(child) && child->OnEvent(a, b, c, d, e) == 0) return 0;
  }
  // Each child was asked above; only its own children remain, so that a
  // connection event reaches every window once.
  for (int32_t i = 0; i < m_Children.GetSize(); ++i) {
    CeWnd* child = m_Children[i];
    if (child != served && IsValidWnd(child) && child->DispatchEvent(a, b, c, d, e) == 0) return 0;
  }
  return CE_E_FAIL;
}

// ---------------------------------------------------------------------------
// Finders

CeWnd* CeWnd::FindChildById(int32_t id) {
  // Preorder search in which the first match wins. The window itself is checked first, so calling
  // this with the window's own id returns the window.
  if (m_dwId == id) return this;
  for (int32_t i = 0; i < m_Children.GetSize(); ++i) {
    CeWnd* child = m_Children[i];
    if (!IsValidWnd(child)) continue;
    if (CeWnd* found = child->FindChildById(id)) return found;
  }
  return nullptr;
}

CeWnd* CeWnd::FindChildByCreateNo(int32_t createNo) {
  // Same order as FindChildById, matching the number given by Create.
  if (m_nCreateNo == createNo) return this;
  for (int32_t i = 0; i < m_Children.GetSize(); ++i) {
    CeWnd* child = m_Children[i];
    if (!IsValidWnd(child)) continue;
    if (CeWnd* found = child->FindChildByCreateNo(createNo)) return found;
  }
  return nullptr;
}

// Searches from the root, so it returns nullptr whenever there is no live root.
CeWnd* FindWndById(int32_t id) {
  CeWnd* root = GetRootWnd();
  return root ? root->FindChildById(id) : nullptr;
}

CeWnd* FindWndByCreateNo(int32_t createNo) {
  CeWnd* root = GetRootWnd();
  return root ? root->FindChildByCreateNo(createNo) : nullptr;
}

CeWnd* FindModalRoot(CeWnd* wnd) {
  if (!IsValidWnd(wnd)) return nullptr;
  // The walk starts at the parent, so a modal window is not its own modal root. With no modal
  // ancestor, the root is returned.
  for (CeWnd* p = wnd->m_pParent; IsValidWnd(p); p = p->m_pParent) {
    if (p->m_dwCreateFlags & CE_WF_MODAL) return p;
  }
  return GetRootWnd();
}

bool CeWnd::IsShownRecursively() const {
  const CeWnd* wnd = this;
  while (true) {
    // Any hidden ancestor makes the window count as hidden. The walk ends at the first window that
    // has no live parent.
    if (!wnd->m_bShown) return false;
    const CeWnd* parent = wnd->m_pParent;
    if (!IsValidWnd(parent)) return true;
    wnd = parent;
  }
}

// ---------------------------------------------------------------------------
// Coordinates

void CeWnd::ClientToScreen(efcRect& rect) const {
  // Adds the offset of this window and of every ancestor. Example: a point at x 5 in a child at
  // left 10, inside a parent at left 100 under a root at 0, ends at 115.
  for (const CeWnd* wnd = this; IsValidWnd(wnd); wnd = wnd->m_pParent) {
    rect.left += wnd->m_rcWnd.left;
    rect.right += wnd->m_rcWnd.left;
    rect.top += wnd->m_rcWnd.top;
    rect.bottom += wnd->m_rcWnd.top;
  }
}

void CeWnd::ClientToScreenPoint(efcPoint& point) const {
  for (const CeWnd* wnd = this; IsValidWnd(wnd); wnd = wnd->m_pParent) {
    point.x += wnd->m_rcWnd.left;
    point.y += wnd->m_rcWnd.top;
  }
}

void CeWnd::ScreenToClient(efcRect& rect) const {
  // The exact inverse of ClientToScreen, subtracting the same chain of offsets.
  for (const CeWnd* wnd = this; IsValidWnd(wnd); wnd = wnd->m_pParent) {
    rect.left -= wnd->m_rcWnd.left;
    rect.right -= wnd->m_rcWnd.left;
    rect.top -= wnd->m_rcWnd.top;
    rect.bottom -= wnd->m_rcWnd.top;
  }
}

void CeWnd::ScreenToClientPoint(efcPoint& point) const {
  for (const CeWnd* wnd = this; IsValidWnd(wnd); wnd = wnd->m_pParent) {
    point.x -= wnd->m_rcWnd.left;
    point.y -= wnd->m_rcWnd.top;
  }
}

efcRect CeWnd::GetScreenRect() const {
  efcRect rect = m_rcWnd;
  // m_rcWnd is already relative to the parent, so only the parent's chain is added, not this
  // window's own offset.
  if (IsValidWnd(m_pParent)) m_pParent->ClientToScreen(rect);
  return rect;
}

// ---------------------------------------------------------------------------
// Placement

void CeWnd::CenterWindow(CeWnd* reference, int32_t axis) {
  // Invalidating before and after the move repaints both the old area and the new one. Without a
  // live reference, only the old area is invalidated.
  Invalidate();
  if (reference == nullptr) reference = m_pParent;
  if (!IsValidWnd(reference)) return;
  efcRect ref = reference->GetScreenRect();
  efcRect own = GetScreenRect();
  int32_t cx = (ref.left + ref.right) / 2;
  int32_t cy = (ref.top + ref.bottom) / 2;
  int32_t w = own.right - own.left;
  int32_t h = own.bottom - own.top;
  // The odd pixel goes right and down, so the size is kept exactly.
  efcRect centred{cx - w / 2, cy - h / 2, cx + w / 2 + w % 2, cy + h / 2 + h % 2};
  // The result goes back into the parent's client space, because m_rcWnd is parent-relative.
  if (IsValidWnd(m_pParent)) m_pParent->ScreenToClient(centred);
  // The axis argument selects the direction: negative moves horizontally only, positive vertically
  // only, and 0 moves both ways.
  if (axis <= 0) {
    m_rcWnd.left = centred.left;
    m_rcWnd.right = centred.right;
  }
  if (axis >= 0) {
    m_rcWnd.top = centred.top;
    m_rcWnd.bottom = centred.bottom;
  }
  Invalidate();
}

void CeWnd::ApplyCreateCentering() {
  uint32_t both = CE_WF_CENTER_H | CE_WF_CENTER_V;
  uint32_t flags = m_dwCreateFlags & both;
  // The flags map to axis values: both give 0, CE_WF_CENTER_H gives -1, CE_WF_CENTER_V gives 1,
  // and neither leaves the window in place.
  if (flags == both) {
    CenterWindow(nullptr, 0);
  } else if (flags == CE_WF_CENTER_H) {
    CenterWindow(nullptr, -1);
  } else if (flags == CE_WF_CENTER_V) {
    CenterWindow(nullptr, 1);
  }
}

void CeWnd::OffsetWindow(int32_t dx, int32_t dy) {
  Invalidate();
  efcRect old = m_rcWnd;
  m_rcWnd.left += dx;
  m_rcWnd.right += dx;
  m_rcWnd.top += dy;
  m_rcWnd.bottom += dy;
  // OnMoved receives the rect from before the move. The size is unchanged, so the surface is kept.
  OnMoved(old);
  Invalidate();
}

// x and y are in the parent's client coordinates; the size is kept.
void CeWnd::MoveWindow(int32_t x, int32_t y) { OffsetWindow(x - m_rcWnd.left, y - m_rcWnd.top); }

void CeWnd::SetWindowRect(const efcRect* rect) {
  Invalidate();
  efcRect old = m_rcWnd;
  if (rect != nullptr) {
    int32_t width = rect->right - rect->left;
    int32_t height = rect->bottom - rect->top;
    // The surface is rebuilt only when one exists and the size changes, comparing against the old
    // rect before it is replaced. If the rebuild fails, the window loses its surface.
    if (m_bHasSurface && (width != GetWidth() || height != GetHeight())) {
      m_bHasSurface = MakeOwnSurface(width, height) ? 1 : 0;
    }
    m_rcWnd = *rect;
  }
  // With a null rect nothing moves, but OnMoved still runs and the window is repainted.
  OnMoved(old);
  Invalidate();
}

void CeWnd::ResizeSurface(int32_t x, int32_t y, int32_t width, int32_t height) {
  // The position and size are turned into a rect before being passed on. Example: 10, 20, 30, 40
  // gives left 10, top 20, right 40, bottom 60.
  efcRect rect{x, y, x + width, y + height};
  SetWindowRect(&rect);
}

// ---------------------------------------------------------------------------
// Framework-wide state

CeWnd* GetRootWnd() {
  CeWnd* root = Framework().root;
  // Like the other getters here, a pointer to a window that is no longer live comes back as
  // nullptr.
  return IsValidWnd(root) ? root : nullptr;
}

void InvalidateRootWnd() {
  if (CeWnd* root = GetRootWnd()) root->Invalidate();
}

// Passing a dead window clears the root, and the next Create without a parent then becomes the
// root.
void SetRootWnd(CeWnd* wnd) { Framework().root = IsValidWnd(wnd) ? wnd : nullptr; }

CeWnd* GetFocusWnd() {
  CeWnd* focus = Framework().focus;
  return IsValidWnd(focus) ? focus : nullptr;
}

CeWnd* GetCaptureWnd() {
  CeWnd* capture = Framework().capture;
  return IsValidWnd(capture) ? capture : nullptr;
}

CeWnd* GetStylusTarget() {
  CeWnd* target = Framework().stylusTarget;
  return IsValidWnd(target) ? target : nullptr;
}

CeWnd* GetModalTop() {
  CeWnd* top = Framework().modalTop;
  return IsValidWnd(top) ? top : nullptr;
}

int32_t GetModalStack(efcArray<CeWnd*, CeWnd*>* out) {
  const auto& stack = Framework().modalStack;
  // With out null, only the count is returned. Otherwise out is emptied and refilled in the
  // stack's stored order.
  int32_t count = static_cast<int32_t>(stack.size());
  if (out != nullptr) {
    out->SetSize(0);
    for (int32_t i = 0; i < count; ++i) out->SetAtGrow(i, stack[i]);
  }
  return count;
}

// The mode is only stored and read here.
void SetUpdateMode(int32_t mode) { Framework().updateMode = mode; }
int32_t GetUpdateMode() { return Framework().updateMode; }
