// The shell's error boxes (see error_box.h).
#include "app/error_box.h"

#include <cstdio>
#include <string>

#include "app/application.h"
#include "foundation/narrow_string.h"
#include "foundation/result_codes.h"
#include "gui/screens/message_box.h"

CeMessageBox* ShowShellErrorBox(int32_t id, const wchar_t* head, const CString& text) {
  CUtf8String head8(head);
  CUtf8String text8(text);
  std::string line = text8.GetText();
  for (char& c : line) {
    if (c == '\n') c = ' ';
  }
  std::fprintf(stderr, "tovali: %s: %s\n", head8.GetText(), line.c_str());
  CeWnd* root = GetRootWnd();
  if (root == nullptr) return nullptr;
  auto* box = new CeMessageBox;
  const SIniSectionInfo* section = GetShellIni().FindSection("message_box");
  int32_t result = box->LoadLayout(id, head, text, MB_OK, section);
  // Without its layout the box is drawn plainly: the player must still see
  // what happened.
  if (result == 4 || result == CE_E_LAYOUT) result = box->CreateBox(id, head, text, MB_OK);
  if (result != 0) {
    delete box;
    return nullptr;
  }
  box->m_pNotify = root;
  box->m_bAutoClose = 1;
  return box;
}
