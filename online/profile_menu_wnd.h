// CProfileMenuWnd: the profile screen (menu 20205). It lists every profile,
// marks the loaded one, and lets the player load another, rename or delete
// one, or create a new one. The layout decides whether the actions are the
// screen's own buttons acting on the selected row, or the profile-actions
// panel of the trainer's box that a tapped row opens; and whether rows are
// plain buttons or three-piece rows of background, button and marker.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/cstring.h"
#include "gui/controls/scroll_bar.h"
#include "gui/controls/scroll_wnd.h"
#include "gui/raw_image.h"
#include "gui/screens/menu_wnd.h"

constexpr int32_t IDW_PROFILE_SCROLL_WND = 20207;
constexpr int32_t IDW_PROFILE_SCROLL_BAR = 20208;
constexpr int32_t CMD_PROFILE_SCROLL_UP = 20209;
constexpr int32_t CMD_PROFILE_SCROLL_DOWN = 20210;
constexpr int32_t CMD_PROFILE_LOAD = 20211;
constexpr int32_t CMD_PROFILE_RENAME = 20212;
constexpr int32_t CMD_PROFILE_DELETE = 20213;
constexpr int32_t CMD_PROFILE_CREATE = 20214;
constexpr int32_t CMD_PROFILE_DEL_YES = 20215;
constexpr int32_t CMD_PROFILE_DEL_NO = 20216;

struct SProfileItem {
  int32_t user_index = 0;
  CeWndPtr<CeButton> button;  // null when its creation failed
  int32_t current = 0;
  CString name;
};

class CProfileMenuWnd : public CeMenuWnd {
 public:
  CProfileMenuWnd();
  ~CProfileMenuWnd() override;

  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t OnCommand(int32_t commandId, CeMenuWndCtrl* entry) override;
  void UpdateHeadText() override;

  // 0, or CE_E_FAIL without "users" (the list stays empty).
  int32_t FillProfileList();
  // 1 when a row has that index.
  int32_t SelectProfile(int32_t index, int32_t focus, int32_t open);
  bool PrepareBackground();

  int32_t GetItemCount() const { return static_cast<int32_t>(m_Items.size()); }
  const SProfileItem& GetItem(int32_t row) const { return *m_Items[static_cast<size_t>(row)]; }
  const SProfileItem* GetSelectedItem() const { return m_pSelItem; }
  CeScrollWnd& List() { return m_List; }
  CeButton* GetActionButton(int32_t command) const;

 private:
  void FreeItems();
  SProfileItem* FindItem(int32_t index) const;
  void RunPendingLoad();
  void Rename(const CString& name);
  void DeleteSelected();
  void HideBoxMessage();
  // The focus on the chosen row, as a key in the list would put it.
  void FocusSelectedRow();
  void UpdateRowCaption(SProfileItem& item);

  CeGLSurface m_surfBack;
  bool m_bBackMade = false;
  CeScrollWnd m_List;
  CeScrollBar m_Bar;
  CeWndPtr<CeButton> m_pLoadBtn;
  CeWndPtr<CeButton> m_pRenameBtn;
  CeWndPtr<CeButton> m_pDeleteBtn;
  CeWndPtr<CeButton> m_pCreateBtn;
  std::vector<std::unique_ptr<SProfileItem>> m_Items;
  SProfileItem* m_pSelItem = nullptr;
  int32_t m_bLoadPending = 0;
  int32_t m_bTopCentBottom = 0;
  int32_t m_bActionMenu = 0;
  int32_t m_nRowFont = -1;
};
