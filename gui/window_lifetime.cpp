// How windows end and which windows may take input: Destroy and the
// deferred-destruction queue, the destructor, the modal stack, the active
// window and activation history of every modal root, and the release of the
// framework-wide state at exit.
#include <algorithm>

#include "foundation/result_codes.h"
#include "gui/window.h"
#include "gui/window_internal.h"
#include "gui/window_services.h"

namespace {

bool IsQueued(const WindowFramework& fw, const CeWnd* wnd) {
  return std::find(fw.destroyQueue.begin(), fw.destroyQueue.end(), wnd) != fw.destroyQueue.end();
}

void RemoveFirst(efcArray<CeWnd*, CeWnd*>& list, const CeWnd* wnd) {
  for (int32_t i = 0; i < list.GetSize(); ++i) {
    if (list[i] == wnd) {
      list.RemoveAt(i);
      return;
    }
  }
}

void RemoveLast(efcArray<CeWnd*, CeWnd*>& list, const CeWnd* wnd) {
  for (int32_t i = list.GetSize() - 1; i >= 0; --i) {
    if (list[i] == wnd) {
      list.RemoveAt(i);
      return;
    }
  }
}

void RemoveAll(efcArray<CeWnd*, CeWnd*>& list, const CeWnd* wnd) {
  for (int32_t i = list.GetSize() - 1; i >= 0; --i) {
    if (list[i] == wnd) list.RemoveAt(i);
  }
}

void ResetHistory(CeWnd* modalRoot) {
  modalRoot->m_pActiveWnd = modalRoot;
  modalRoot->m_ActiveList.SetSize(0);
  modalRoot->m_ActiveList.SetAtGrow(0, modalRoot);
}

}  // namespace

namespace {
void GiveFocusBackAfterBox();
}  // namespace

// ---------------------------------------------------------------------------
// Destruction

int32_t Destroy(CeWnd* wnd, int32_t queue) {
  if (!IsValidWnd(wnd)) return CE_E_FAIL;
  WindowFramework& fw = Framework();
  const bool box = wnd->m_nClassType == CE_TYPE_MESSAGEBOX && wnd->m_bCreated;
  if (wnd->m_bCreated) {
    wnd->m_bCreated = 0;
    if (wnd->m_dwCreateFlags & CE_WF_KEY_CAPTURES) RemoveKeyCapture(0, wnd);
    ForgetWindowKeys(wnd);
    if (fw.root == wnd) {
      FlushDestroyQueue();
      fw.root = nullptr;
      if (!IsValidWnd(wnd)) return 0;  // the flush took it with it
    }
    if (fw.focus == wnd) {
      SetFocus(nullptr);
      // A refusing OnKillFocus must not leave the focus on a dead window.
      if (fw.focus == wnd) fw.focus = nullptr;
    }
    if (fw.capture == wnd) SetCapture(nullptr);
    // Nobody else releases the stylus target of a window that is going away.
    if (fw.stylusTarget == wnd) fw.stylusTarget = nullptr;
    LeaveActiveList(wnd);
    RemoveModal(wnd);

    if (IsValidWnd(wnd)) wnd->OnDestroy();
    if (IsValidWnd(wnd)) {
      int32_t rounds = wnd->m_Children.GetSize();
      for (int32_t round = 0; round < rounds; ++round) {
        int32_t count = wnd->m_Children.GetSize();
        if (count == 0) break;
        CeWnd* child = wnd->m_Children[count - 1];
        if (IsValidWnd(child)) Destroy(child, 0);
        // A child that did not detach itself (stale, or parented elsewhere)
        // must not be met again by the next round.
        if (IsValidWnd(wnd) && wnd->m_Children.GetSize() == count &&
            wnd->m_Children[count - 1] == child) {
          wnd->m_Children.RemoveAt(count - 1);
        }
      }
    }
    if (!IsValidWnd(wnd)) return 0;
    if (wnd->m_bShown) {
      wnd->m_bShown = 0;
      if (wnd->m_bRelayoutPending) wnd->Relayout(GetRelayoutValue());
      wnd->Invalidate();
    }
    if (IsValidWnd(wnd->m_pParent)) wnd->m_pParent->RemoveChild(wnd);
    if (IsValidWnd(wnd)) wnd->m_pParent = nullptr;
    if (box) GiveFocusBackAfterBox();
    if (!IsValidWnd(wnd)) return 0;
  }
  if (queue != 0 && IsValidWnd(wnd) && !IsQueued(fw, wnd)) fw.destroyQueue.push_back(wnd);
  return 0;
}

int32_t CeWnd::Destroy(int32_t queue) { return ::Destroy(this, queue); }

void FlushDestroyQueue() {
  WindowFramework& fw = Framework();
  // Destructors run here may queue more windows; they are deleted in the
  // same flush.
  while (!fw.destroyQueue.empty()) {
    CeWnd* wnd = fw.destroyQueue.front();
    fw.destroyQueue.pop_front();
    if (IsValidWnd(wnd)) wnd->DeleteWnd();
  }
}

int32_t GetDestroyQueueCount() { return static_cast<int32_t>(Framework().destroyQueue.size()); }

void CeWnd::DeleteWnd() {
  if (IsValidWnd(this)) delete this;
}

CeWnd::~CeWnd() {
  if (IsValidWnd(this)) ::Destroy(this, 0);
  ForgetWindowEverywhere(this);
  m_dwTag = 0;
  UnregisterLiveWnd(this);
}

namespace {

void ForgetIn(CeWnd* other, void* context) {
  CeWnd* gone = static_cast<CeWnd*>(context);
  if (other == gone) return;
  if (other->m_pNotify == gone) other->m_pNotify = nullptr;
  if (other->m_pActiveWnd == gone) other->m_pActiveWnd = nullptr;
  if (other->m_pParent == gone) other->m_pParent = nullptr;
  RemoveAll(other->m_ActiveList, gone);
  RemoveAll(other->m_TabStops, gone);
  RemoveAll(other->m_Children, gone);
}

}  // namespace

void ForgetWindowEverywhere(CeWnd* wnd) {
  WindowFramework& fw = Framework();
  if (fw.root == wnd) fw.root = nullptr;
  if (fw.focus == wnd) fw.focus = nullptr;
  if (fw.capture == wnd) fw.capture = nullptr;
  if (fw.stylusTarget == wnd) fw.stylusTarget = nullptr;
  fw.modalStack.erase(std::remove(fw.modalStack.begin(), fw.modalStack.end(), wnd),
                      fw.modalStack.end());
  if (fw.modalTop == wnd) {
    fw.modalTop = nullptr;
    PopModal();
  }
  fw.destroyQueue.erase(std::remove(fw.destroyQueue.begin(), fw.destroyQueue.end(), wnd),
                        fw.destroyQueue.end());
  ForgetWindowKeys(wnd);
  ForEachLiveWnd(ForgetIn, wnd);
}

// ---------------------------------------------------------------------------
// Modal stack

namespace {

// A message box that is up covers everything, whatever was made after it.
bool IsBoxUp(CeWnd* wnd) { return IsValidWnd(wnd) && wnd->m_nClassType == CE_TYPE_MESSAGEBOX && wnd->m_bShown; }

// The last message box has gone: the focus goes back where the box found
// it, or where the screen behind asked for it meanwhile.
void GiveFocusBackAfterBox() {
  WindowFramework& fw = Framework();
  if (CeWnd* box = GetBoxUp()) {
    // A box that waited under the one that went takes the keys now, at the
    // answer it asked for meanwhile.
    CeWnd* asked = fw.focusAfterBox.Get();
    const bool focusGone = fw.focus == nullptr || !IsValidWnd(fw.focus);
    if (focusGone && asked != nullptr && IsWithinWnd(asked, box) && asked->IsFocusable()) SetFocus(asked);
    return;
  }
  CeWnd* wnd = fw.focusAfterBox.Get();
  fw.focusAfterBox.Clear();
  if (fw.focus != nullptr && IsValidWnd(fw.focus)) return;
  CeWnd* top = GetModalTop();
  // Only a window of what is now on top: one the box found or was asked
  // for may since lie under another window (the trainer's box shown
  // meanwhile), which then takes its own current control.
  if (wnd != nullptr && wnd->m_bCreated && wnd->IsShownRecursively() && wnd->IsFocusable() &&
      (top == nullptr || IsWithinWnd(wnd, top))) {
    SetFocus(wnd);
  } else if (top != nullptr) {
    top->NextTabStop(0);
  }
}

}  // namespace

CeWnd* GetBoxUp() {
  CeWnd* top = GetModalTop();
  return IsBoxUp(top) ? top : nullptr;
}

bool IsWithinWnd(const CeWnd* wnd, const CeWnd* container) {
  for (const CeWnd* w = wnd; w != nullptr && IsValidWnd(w); w = w->m_pParent) {
    if (w == container) return true;
  }
  return false;
}

namespace {

// A window may look different while it is the active one (a board shows its
// cursor only then): a change of the modal stack that moves the activity
// repaints the window that had it and the one that has it.
class ActiveChangeRepaint {
 public:
  ActiveChangeRepaint() : before_(GetActiveWnd()) {}
  ~ActiveChangeRepaint() {
    CeWnd* after = GetActiveWnd();
    if (after == before_) return;
    if (IsValidWnd(before_)) before_->Invalidate();
    if (after != nullptr) after->Invalidate();
  }
  ActiveChangeRepaint(const ActiveChangeRepaint&) = delete;
  ActiveChangeRepaint& operator=(const ActiveChangeRepaint&) = delete;

 private:
  CeWnd* before_;
};

}  // namespace

void PushModal(CeWnd* wnd) {
  const ActiveChangeRepaint repaint;
  WindowFramework& fw = Framework();
  auto& stack = fw.modalStack;
  // A screen or the trainer made while a message box is up goes under the
  // box: the box takes every tap and key until it is answered, and the
  // window comes on top when the box goes. A box goes under the boxes of a
  // higher layer, as it is painted: a notice that must be read first stays
  // first whatever box comes after it.
  std::vector<CeWnd*> boxes;
  const bool pushingBox = IsBoxUp(wnd);
  if (pushingBox && GetBoxUp() == nullptr) {
    CeWnd* focus = IsValidWnd(fw.focus) ? fw.focus : nullptr;
    fw.focusAfterBox.Set(focus);
  }
  for (CeWnd* entry : stack) {
    if (entry != wnd && IsBoxUp(entry) && (!pushingBox || entry->m_nLayer > wnd->m_nLayer)) boxes.push_back(entry);
  }
  for (CeWnd* box : boxes) stack.erase(std::remove(stack.begin(), stack.end(), box), stack.end());
  CeWnd* pushed = nullptr;
  if (wnd != nullptr) {
    for (size_t i = stack.size(); i-- > 0;) {
      if (stack[i] == wnd) {
        stack.erase(stack.begin() + static_cast<ptrdiff_t>(i));
        break;
      }
    }
    pushed = IsValidWnd(wnd) ? wnd : nullptr;
  } else {
    stack.clear();
    pushed = GetRootWnd();
  }
  stack.push_back(pushed);
  if (pushed != nullptr) pushed->m_dwCreateFlags |= CE_WF_MODAL;
  if (!boxes.empty()) {
    stack.insert(stack.end(), boxes.begin(), boxes.end());
    fw.modalTop = boxes.back();
    if (pushed != nullptr) ResetHistory(pushed);
    return;
  }
  fw.modalTop = pushed;
  if (fw.modalTop != nullptr) Activate(nullptr);
}

void PopModal() {
  const ActiveChangeRepaint repaint;
  WindowFramework& fw = Framework();
  auto& stack = fw.modalStack;
  // Element 0 (the root after PushModal(null)) is never examined.
  for (size_t i = stack.size(); i-- > 1;) {
    CeWnd* entry = stack[i];
    if (!IsValidWnd(entry) || entry == fw.modalTop) {
      stack.erase(stack.begin() + static_cast<ptrdiff_t>(i));
      continue;
    }
    fw.modalTop = entry;
    return;
  }
  fw.modalTop = GetRootWnd();
}

void RemoveModal(CeWnd* wnd) {
  if (wnd == nullptr) return;
  const ActiveChangeRepaint repaint;
  WindowFramework& fw = Framework();
  if (wnd == fw.modalTop) {
    PopModal();
    return;
  }
  auto& stack = fw.modalStack;
  for (size_t i = stack.size(); i-- > 0;) {
    if (stack[i] == wnd) {
      stack.erase(stack.begin() + static_cast<ptrdiff_t>(i));
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// Activation

void Activate(CeWnd* wnd) {
  if (wnd != nullptr) {
    if (!IsValidWnd(wnd)) return;
    CeWnd* modalRoot = FindModalRoot(wnd);
    if (modalRoot == nullptr) return;
    RemoveFirst(modalRoot->m_ActiveList, wnd);
    modalRoot->m_pActiveWnd = wnd;
    modalRoot->m_ActiveList.SetAtGrow(modalRoot->m_ActiveList.GetSize(), wnd);
    // A window made active under a modal window above its own (a screen
    // built behind the trainer's box) leaves that window's focus alone: the
    // box keeps its answer focused.
    CeWnd* top = GetModalTop();
    CeWnd* focus = Framework().focus;
    if (top != nullptr && modalRoot != top && IsValidWnd(focus) && IsWithinWnd(focus, top)) return;
  } else if (CeWnd* top = GetModalTop()) {
    ResetHistory(top);
  }
  SetFocus(nullptr);
}

void ActivatePrevious() {
  CeWnd* top = GetModalTop();
  if (top == nullptr) return;
  auto& history = top->m_ActiveList;
  for (int32_t i = history.GetSize() - 1; i >= 1; --i) {
    CeWnd* entry = history[i];
    if (!IsValidWnd(entry) || entry == top->m_pActiveWnd) {
      history.RemoveAt(i);
      continue;
    }
    top->m_pActiveWnd = entry;
    SetFocus(nullptr);
    return;
  }
  ResetHistory(top);
  SetFocus(nullptr);
}

CeWnd* GetActiveWnd() {
  CeWnd* top = GetModalTop();
  if (top == nullptr) return nullptr;
  return IsValidWnd(top->m_pActiveWnd) ? top->m_pActiveWnd : nullptr;
}

void LeaveActiveList(CeWnd* wnd) {
  if (wnd == nullptr || wnd == Framework().modalTop) return;
  CeWnd* modalRoot = FindModalRoot(wnd);
  if (modalRoot != nullptr) RemoveLast(modalRoot->m_ActiveList, wnd);
}

// ---------------------------------------------------------------------------
// Exit and reset

void SetDefaultPressSoundRelease(void (*release)()) {
  Framework().releaseDefaultPressSound = release;
}

void ShutdownFramework() {
  WindowFramework& fw = Framework();
  if (fw.releaseDefaultPressSound != nullptr) fw.releaseDefaultPressSound();
  ReleaseFrameworkContext();
  FlushDestroyQueue();
  fw.modalStack.clear();
  fw.modalTop = nullptr;
  fw.keyMap.clear();
  fw.keyDownRecords.clear();
  fw.keyCaptures.clear();
  FreeFrameworkSoundCaches();
}

void ResetWindowFramework() {
  FlushDestroyQueue();
  WindowFramework& fw = Framework();
  fw.root = nullptr;
  fw.focus = nullptr;
  fw.capture = nullptr;
  fw.stylusTarget = nullptr;
  fw.modalTop = nullptr;
  fw.modalStack.clear();
  fw.focusStep = 0;
  fw.destroyQueue.clear();
  fw.nextCreateNo = 1;
  fw.updateMode = 1;
  fw.releaseDefaultPressSound = nullptr;
  fw.isScrollable = nullptr;
  fw.frameworkKeysSet = false;
  fw.keyMap.clear();
  fw.keyCaptures.clear();
  fw.keyDownRecords.clear();
  fw.boardPresses.clear();
}
