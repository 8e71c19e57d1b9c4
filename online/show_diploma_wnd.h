// CShowDiplomaWnd: the diploma screen (menu 20049). It shows the training or
// the assessment diploma full screen with the player's name on it, records
// the first showing in the profile, and offers to save a certificate link
// into the player's data folder when the installation names a certificate
// page. The link is written by the saver; the screen stays, taking no input,
// until the saver's outcome for it arrives, and only then says whether it
// was saved. Leaving leads on to the screen that fits how it was opened.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/cstring.h"
#include "gui/raw_image.h"
#include "gui/pen_targets.h"
#include "gui/screens/menu_wnd.h"
#include "resources/sound.h"

constexpr int32_t IDW_ASK_SAVE_DIPLOMA_BOX = 20051;
constexpr int32_t IDW_DIPLOMA_SAVED_BOX = 20053;
// Ticks after opening during which the pen is ignored: the tap that opened
// the screen must not answer it.
constexpr int32_t kDiplomaPenBlockTicks = 10;

class CShowDiplomaWnd : public CeMenuWnd, public CePenTargets {
 public:
  CShowDiplomaWnd();
  ~CShowDiplomaWnd() override;

  // Every key is taken on its press so that its release reaches
  // OnRawKeyUp: the select and back keys too, which no screen takes else.
  int32_t OnRawKeyDown(int32_t rawClass, int32_t deviceKey) override;
  int32_t OnKeyDown(int32_t code) override;
  int32_t OnRawKeyUp(int32_t rawClass, int32_t deviceKey) override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  // A tap anywhere does it.
  void ListPenTargets(std::vector<SPenTarget>* out) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t OnCommand(int32_t commandId, CeMenuWndCtrl* entry) override;
  void SetMenuParam(int32_t param) override;

  void DrawDiploma(int32_t kind);
  // Offers the link when it can be saved; otherwise leaves at once.
  void AskSaveDiploma();
  // Hands the link to the saver: 1 handed (its outcome is told on a later
  // tick), -1 no link can be made.
  int32_t SaveCertificateLink(int32_t num);
  // A link handed to the saver whose outcome has not come yet.
  bool IsSaveWaiting() const { return !m_savingPath.empty(); }
  void MarkDiplomaSeen();

  int32_t GetDiplomaKind() const { return m_nDiplomaKind; }
  int32_t GetReturnMenu() const { return m_nReturnMenu; }
  // The full path of the last link handed to the saver.
  const CString& GetFileName() const { return m_strFileName; }

 private:
  CeGLSurface m_surfDiploma;
  CePlaySound m_Sound;
  CString m_strFileName;
  int32_t m_nDiplomaKind = 0;
  int32_t m_nReturnMenu = 0;
  // A box is open, a link is being saved or the screen is leaving: further
  // input waits.
  int32_t m_bAsking = 0;
  // The file of the link being saved, as handed to the saver; empty when
  // none waits.
  std::string m_savingPath;

  void TellSaveOutcome(bool saved);
};

// The installation GUID of Game.ino's "main"/"guid": made and stored when
// "main" has none; empty when there is no "main" section.
CString GetInstallationGuid();
