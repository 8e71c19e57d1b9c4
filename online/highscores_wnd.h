// CHighscoresMenuWnd: the high-score screen (menu 20217), from which the
// player downloads the score service's top lists. One column of rows: the
// assessment's list, the training value's list and one row per game; two
// buttons choose the last 7 days or all time. Tapping a row asks for the
// Internet permission when the run has none yet (as the publish panel does),
// writes the request "download_from_web" and opens the download progress
// window; the score client shows the list in the trainer's box.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/cstring.h"
#include "gui/controls/button.h"
#include "gui/controls/scroll_bar.h"
#include "gui/controls/scroll_wnd.h"
#include "gui/raw_image.h"
#include "gui/screens/menu_wnd.h"

constexpr int32_t IDW_HS_SCROLL_WND = 20219;
constexpr int32_t IDW_HS_SCROLL_BAR = 20220;
constexpr int32_t CMD_HS_SCROLL_UP = 20221;
constexpr int32_t CMD_HS_SCROLL_DOWN = 20222;
constexpr int32_t CMD_HS_MODE_7DAYS = 20223;
constexpr int32_t CMD_HS_MODE_ALL = 20224;
// A row's button: 2000 + the row's id.
constexpr int32_t CMD_HS_FIRST_ROW = 2000;

// Row kinds, as a top-list request names them.
enum EHighscoresRow : int32_t { HS_ROW_GAME = 1, HS_ROW_BM = 2, HS_ROW_BT = 3 };

struct SHighscoresItem {
  int32_t id = 0;
  int32_t type = 0;
  int32_t game_id = 0;
  CeWndPtr<CeButton> button;  // null when its creation failed
  CString caption;
};

// A game row's caption: the layout's format with "@GAME" as the game's short
// name; a format without it is put after the name.
CString HighscoresRowCaption(const CString& format, const wchar_t* shortName);

class CHighscoresMenuWnd : public CeMenuWnd {
 public:
  static constexpr int32_t kLast7Days = 1;
  static constexpr int32_t kAllTime = 2;

  CHighscoresMenuWnd();
  ~CHighscoresMenuWnd() override;

  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t OnCommand(int32_t commandId, CeMenuWndCtrl* entry) override;
  void UpdateHeadText() override;

  bool PrepareBackground();
  int32_t FillHighscoresList();
  void SetListMode(int32_t mode);
  // 1 when it acted on the row; 0 when there is no such row or a question
  // box was opened instead.
  int32_t DownloadHighscores(int32_t rowId, int32_t focus, int32_t download);

  int32_t GetListMode() const { return m_nListMode; }
  int32_t GetItemCount() const { return static_cast<int32_t>(m_Items.size()); }
  const SHighscoresItem& GetItem(int32_t row) const { return *m_Items[static_cast<size_t>(row)]; }
  int32_t GetNextItemId() const { return m_nNextItemId; }
  CeScrollWnd& List() { return m_List; }
  CeButton* GetModeButton(int32_t mode) const { return mode == kLast7Days ? m_p7DaysBtn.Get() : m_pAllBtn.Get(); }

 private:
  SHighscoresItem* FindItem(int32_t rowId) const;
  void FocusList();

  CeGLSurface m_surfBack;
  bool m_bBackMade = false;
  CeScrollWnd m_List;
  CeScrollBar m_Bar;
  CeWndPtr<CeButton> m_p7DaysBtn;
  CeWndPtr<CeButton> m_pAllBtn;
  std::vector<std::unique_ptr<SHighscoresItem>> m_Items;
  int32_t m_nNextItemId = 0;
  SHighscoresItem* m_pCurItem = nullptr;
  int32_t m_nListMode = 0;
  int32_t m_nPendingItem = -1;
  // The download window a row opened, until the row has the keys back.
  CeWndRef m_DownloadWnd;
  bool m_bFocusCurrentRow = false;
};
