// The window of a start that cannot go on: see start_failure_wnd.h.
#include "app/start_failure_wnd.h"

#include "app/app_ids.h"
#include "app/error_box.h"
#include "foundation/result_codes.h"
#include "gui/screens/message_box.h"
#include "platform/surface.h"

namespace {

// A dark grey screen: nothing of the game stands behind the box.
constexpr ECOLOR kScreenColor = 0x00302820;

}  // namespace

CStartFailureWnd::~CStartFailureWnd() {
  if (CeMessageBox* box = box_.Get()) box->DeleteWnd();
}

int32_t CStartFailureWnd::Open(const efcRect& screen, const CString& head, const CString& reason) {
  if (Create(IDW_MAIN, screen, nullptr, 0) != 0) return CE_E_FAIL;
  SetRootWnd(this);
  CeMessageBox* box = OpenShellErrorBox(IDW_ERROR_BOX, head.GetString(), reason);
  if (box == nullptr) return CE_E_FAIL;
  box->m_pNotify = this;
  box_ = box;
  // The one answer is focused at once: Return ends the program as OK does.
  SetFocus(&box->FirstButton());
  return 0;
}

void CStartFailureWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (surface == nullptr) return;
  ERect area{x, y, x + GetWidth(), y + GetHeight()};
  surface->FillRect(&area, kScreenColor);
}

int32_t CStartFailureWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (message == CEM_MSGBOX_RESULT) {
    // The application ends the program on this result after the handler.
    m_nResult = RESULT_EXIT;
    return CE_MSG_HANDLED;
  }
  return CeWnd::ProcessMessage(message, p, n);
}
