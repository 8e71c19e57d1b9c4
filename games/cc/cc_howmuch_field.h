// CC's answer field: the window in the middle of the game window. It owns the
// digit pad, the edit window that shows the step and the counter of answers
// still needed; it turns pad buttons and typed keys into the answer model's
// calls (games/cc/cc_field_model.h), judges a complete answer in the paint after
// the edit window has drawn it, and tells the game window by messages.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/cstring.h"
#include "games/common/game_frame.h"
#include "gui/controls/text.h"
#include "resources/sound.h"

class CeButton;
class CCC_EditWnd;
class CCC_GameModel;
enum class ECCVerdict;

// Window ids, messages and commands of CC.
constexpr int32_t IDW_CC_GAME = 20265;
constexpr int32_t IDW_CC_BOTTOM = 20266;
constexpr int32_t IDW_CC_FIELD = 20267;
constexpr int32_t IDW_CC_EDIT = 20268;
constexpr int32_t IDW_CC_OPERATIONS_TEXT = 20269;
constexpr int32_t MSG_CC_CHAIN_DONE = 20270;
constexpr int32_t MSG_CC_PAD_RANGE = 20271;   // p: tab position of digit 1, n: of digit 9
constexpr int32_t MSG_CC_STEP_READY = 20272;
constexpr int32_t MSG_CC_FOCUS_PAD = 20273;
constexpr int32_t CMD_CC_DIGIT_0 = 20274;     // + digit
constexpr int32_t CMD_CC_BACKSPACE = 20284;

class CCC_HowmuchField : public CGameFieldWnd {
 public:
  CCC_HowmuchField();
  ~CCC_HowmuchField() override;

  int32_t OnKeyDown(int32_t code) override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  // The pad's keys are buttons of their own; a tap beside them only gives
  // the pad the keys.
  void ListPenTargets(std::vector<SPenTarget>*) override {}
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  // "rect" of "cc_field", else the game window's whole area; the sounds and
  // the counter text. CE_E_RESOURCE, CE_E_LAYOUT (no section or parent), or 0.
  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) override;
  // The run's model (owned by the game window).
  void SetModel(CCC_GameModel* model) { m_pModel = model; }

  // Starts the chain of a level number: CE_E_RESOURCE when the level or the
  // pad cannot be made, CE_E_FAIL without an edit window or a first step.
  int32_t InitLevel(int32_t level);
  // Shows a chain the model has just restored: the pad, a new edit window
  // and the step waiting for its whole answer. CE_E_RESOURCE or CE_E_FAIL as
  // InitLevel.
  int32_t ShowRestoredChain();

  CCC_EditWnd* EditWnd() const { return m_pEdit; }
  const std::vector<CeButton*>& Pad() const { return m_Pad; }
  CeButton* CentreButton() const { return m_pCentre; }
  CeText& CounterText() { return m_CounterText; }

 protected:
  const char* SectionName() const override { return "cc_field"; }

 private:
  // The pad of "cc_lev_buttons": digit buttons 1..9 and 0, then backspace, in
  // the game window's tab order. CE_E_RESOURCE without the section.
  int32_t RebuildPad();
  void DestroyPad();
  int32_t MakeEditWnd();
  void ShowStep();
  void PrepareCaptions();
  void OnVerdict(ECCVerdict verdict);
  void Play(CePlaySound& sound);

  CCC_GameModel* m_pModel = nullptr;
  CCC_EditWnd* m_pEdit = nullptr;
  std::vector<CeButton*> m_Pad;
  int32_t m_nDigitButtons = 0;
  CeButton* m_pCentre = nullptr;
  CeButton* m_pBackspace = nullptr;
  CeText m_CounterText;
  bool m_bCounterMade = false;
  CString m_sCounterFormat;
  int32_t m_nShownCount = 0;
  CePlaySound m_sndGood;
  CePlaySound m_sndWrong;
  bool m_bFocusRequest = false;
  // A tick has found the whole answer waiting for its check.
  bool m_bCheckSeen = false;
  // The chain is done: the pad stays on show, with the focus where it was,
  // until the game window finishes on its next tick, and types nothing more.
  bool m_bChainOver = false;
};
