// CeMenuWnd: the base of every menu screen (and of the name-entry window).
// A screen loads its own layout section (geometry, background tile, modality,
// centring, a default button press sound), builds its controls from their
// layout sections through a control table that hands out automatic ids, and
// turns the controls' command messages into OnCommand calls with the command
// ids the screen gave them. The menu host (menu_manager_wnd.h) creates,
// activates and replaces screens.
#pragma once

#include <cstdint>

#include "foundation/array.h"
#include "foundation/cstring.h"
#include "gui/controls/button.h"
#include "gui/window.h"

class CeGLSprite;
class CeImage;
class CeIniParser;
class CeText;
struct SIniSectionInfo;

// Create flag of CreateControl: an image painted once into the screen's own
// surface and deleted, for decoration that never changes.
constexpr uint32_t CE_MENU_PAINT_ONCE = 0x10000000;

// The first automatic control id of every screen.
constexpr int32_t CE_MENU_FIRST_CTRL_ID = 100000;

// One entry of a screen's control table.
struct CeMenuWndCtrl {
  CeWndPtr<CeWnd> pWnd;  // null once the control is gone
  int32_t nId = 0;      // automatic id, the control's window id
  int32_t nCmdId = 0;   // handed to OnCommand
  int32_t bDefSound = 0;
  int32_t nType = 0;    // class type of the control
};

class CeMenuWnd : public CeWnd {
 public:
  // Background tile modes (m_nBackTileMode).
  static constexpr int32_t kTileStretched = 1;
  static constexpr int32_t kTileOnce = 0;
  static constexpr int32_t kTileByScreen = -1;

  CeMenuWnd();
  ~CeMenuWnd() override;

  int32_t OnKeyDown(int32_t code) override;
  int32_t OnSetFocus() override;
  // Its tab order's, else its first button (a screen without a tab order).
  int32_t PlaceDefaultFocus() override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  // Nonzero when the screen handled the command; unhandled commands go on to
  // the parent unchanged.
  virtual int32_t OnCommand(int32_t commandId, CeMenuWndCtrl* entry);
  // 0, or CE_E_FAIL without the store or the section.
  virtual int32_t LoadLayout(CeIniParser* parser, const char* sectionName);
  // Refreshes the screen's title; the host calls it on every activation.
  virtual void UpdateHeadText();
  virtual CeImage* CreateImage(const char* sectionName, uint32_t flags);
  virtual CeButton* CreateButton(const char* sectionName, int32_t commandId, uint32_t flags, int32_t initialState,
                                 int32_t shown, int32_t defaultSound);
  // Class types 102 button, 103 check box, 104 radio button, 106 image,
  // 107 text; null for other types, a missing section or a failed load.
  virtual CeWnd* CreateControl(int32_t classType, const char* sectionName, int32_t commandId, uint32_t flags,
                               int32_t initialState, int32_t shown, int32_t defaultSound);
  // 1 added, 0 refused (an invalid control).
  virtual int32_t AddControl(int32_t classType, CeWnd* control, int32_t commandId, uint32_t flags,
                             int32_t initialState, int32_t shown, int32_t defaultSound);
  virtual CeText* CreateText(const char* sectionName, uint32_t flags);
  // The newest entry with that command id, or null.
  virtual CeMenuWndCtrl* FindControl(int32_t commandId);
  // Stores the activation parameter; the host calls it after UpdateHeadText.
  virtual void SetMenuParam(int32_t param);
  // The opaque part of a stretched background tile; empty without one. The
  // host leaves its shadow out under it.
  efcRect OpaqueGround() const override;

  // 1 when an entry of the control was removed (and the control deleted
  // when the table owns its controls).
  int32_t RemoveControl(CeWnd* control);
  // Resizes the screen to its children (through the background's slices
  // when it has a stretching tile).
  void FitToChildren(int32_t horizontal, int32_t vertical);
  int32_t GetControlCount() const { return m_Controls.GetSize(); }
  CeMenuWndCtrl* GetControlEntry(int32_t index) const;

  CeIniParser* m_pMenuParser = nullptr;
  int32_t m_nMenuParam = 0;
  SIniSectionInfo* m_pMenuSection = nullptr;
  CString m_strMenuSection;
  CeGLSprite* m_pBackTile = nullptr;
  int32_t m_nBackTileMode = kTileOnce;
  efcArray<CeMenuWndCtrl*, CeMenuWndCtrl*> m_Controls;
  int32_t m_nNextCtrlId = CE_MENU_FIRST_CTRL_ID;
  // Constructed and destroyed with the screen; the base never shows it.
  CeButton m_Button;
  efcPoint m_ptFitExtra{0, 0};
  int32_t m_bOwnControls = 1;

 private:
  void FreeEntry(CeMenuWndCtrl* entry);
  void PaintOnce(CeWnd* image);

  // OpaqueGround's answer for the tile as last drawn: working it out reads
  // the tile's pixels, and the host asks on every repaint.
  struct OpaqueGroundKey {
    const void* frames = nullptr;
    int32_t frame = -1, width = -1, height = -1;
    bool operator==(const OpaqueGroundKey&) const = default;
  };
  mutable OpaqueGroundKey opaqueGroundKey_;
  mutable efcRect opaqueGround_{0, 0, 0, 0};
  // Sets right and bottom to the size the background's slices make of the
  // wanted size; false when the tile cannot say.
  bool SizeToTile(int32_t width, int32_t height);
};

// The default press sound all screens share: loaded from a screen section's
// "DefBtnPressSoundRCID" (kept while the id stays the same) and released when
// the last screen goes and at shutdown.
void LoadDefaultPressSound(const SIniSectionInfo* section);
void ReleaseDefaultPressSound();
// The shared sound, or null when none is loaded (tests and diagnostics).
CePlaySound* GetDefaultPressSound();
// Live screens.
extern int32_t g_nMenuWndCount;
