// CTrainerPanelFrame: what every panel of the trainer's box shares. The box
// creates the panel in its scroller; the panel finds its own layout section,
// builds its controls as items of that scroller (each placed below an anchor
// with its layout top as the gap), sizes itself to them, and after the box's
// layout moves the controls sideways with its reference window.
#pragma once

#include <cstdint>
#include <vector>

#include "app/trainer_host.h"
#include "gui/window.h"
#include "gui/window_registry.h"

class CeButton;
class CeCheckBox;
class CeImage;
class CeScrollWnd;
class CeText;
struct SIniSectionInfo;

// The closing text of a panel's list.
constexpr int32_t IDW_PANEL_BORDER_TXT = 20102;

class CTrainerPanelFrame : public CeWnd, public CTrainerPanel {
 public:
  // The panel's own section of the shell layout set.
  explicit CTrainerPanelFrame(const char* sectionName);
  ~CTrainerPanelFrame() override;

  // CE_E_FAIL without the own section; its "rect", when there, is the panel's.
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;

  CeWnd* Window() override { return this; }
  // Centres the reference window on its parent and moves the control list by
  // the same distance; the border text and windows outside the list stay.
  void AdjustLayout() override;

  const SIniSectionInfo* Section() const { return m_pSection; }
  CeWnd* GetReferenceWnd() const { return m_pReference.Get(); }
  void SetReferenceWnd(CeWnd* wnd) { m_pReference = wnd; }
  // Windows that die are read as null and skipped.
  const std::vector<CeWndPtr<CeWnd>>& GetControlList() const { return m_Controls; }
  void ClearControlList();
  void AddToControlList(CeWnd* wnd) { m_Controls.emplace_back(wnd); }

  // Controls from a section of the shell layout set, made in the scroller
  // and added to it: below `anchor` with the layout top as the gap, or at
  // their layout place without an anchor. Null (nothing added) when the
  // section is missing or the control cannot be made.
  CeText* AddText(CeScrollWnd* scroller, const char* section, int32_t id, uint32_t flags, CeWnd* anchor);
  CeImage* AddImage(CeScrollWnd* scroller, const char* section, int32_t id, uint32_t flags, CeWnd* anchor);
  // Buttons and check boxes report to the panel.
  CeButton* AddButton(CeScrollWnd* scroller, const char* section, int32_t id, uint32_t flags, CeWnd* anchor);
  CeCheckBox* AddCheckBox(CeScrollWnd* scroller, const char* section, int32_t id, uint32_t flags, CeWnd* anchor);
  // A caption and its check box side by side below `anchor`: the caption is
  // the box's label and sits level with it. A `text` given replaces the
  // layout's caption before it is placed. Both join the control list; the
  // caption (or null) goes to `label`.
  CeCheckBox* AddLabelledCheckBox(CeScrollWnd* scroller, const char* labelSection, int32_t labelId,
                                  const char* boxSection, int32_t boxId, CeWnd* anchor, CeText** label = nullptr,
                                  const CString* text = nullptr);

  // The panel takes the size of the union of the scroller's non-empty
  // children, keeping its left and top.
  void FitToChildren(CeScrollWnd* scroller);
  // Every button takes the largest width and height among them and is
  // centred horizontally on `center`. Null entries are skipped.
  static void EqualizeButtonSizes(const std::vector<CeButton*>& buttons, CeWnd* center);

 protected:
  // The horizontal shift of the layout step, for what else moves with it.
  virtual void OnLayoutShift(int32_t /*dx*/) {}

 private:
  const char* m_pszSectionName;
  const SIniSectionInfo* m_pSection = nullptr;
  CeWndPtr<CeWnd> m_pReference;
  std::vector<CeWndPtr<CeWnd>> m_Controls;
};

// A section of the shell layout set the shell offers (null: none).
const SIniSectionInfo* FindShellSection(const char* name);
