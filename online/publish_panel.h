// The publish panel of the trainer's box (kind -8) and the login editor. The
// panel shows the text a results screen offered for publishing and a check
// box per web client; its Publish settles the Internet permission, keeps the
// ticks as the clients' enabled flags and runs the login editor, which lists
// in message slot 3 the accounts the player must still give (their links and
// buttons are the main window's) or opens the publish progress window at once.
#pragma once

#include <cstdint>

#include "gui/controls/check_box.h"
#include "gui/controls/text.h"
#include "online/trainer_panel_frame.h"

class CeMessageBox;

constexpr int32_t IDW_PUBLISH_TO_WEB = 20112;
constexpr int32_t IDW_PUBLISH_HEAD_TXT = 20114;
constexpr int32_t IDW_PUBLISH_MSG_TXT = 20115;
constexpr int32_t IDW_PUBLISH_SPLITTER = 20116;
// Plus the client's index; client 1's box and client 0's caption share 20120,
// so the panel holds its controls by pointer, never by id.
constexpr int32_t IDW_PUBLISH_CHECKBOX = 20119;
constexpr int32_t IDW_PUBLISH_CHECKBOX_TXT = 20120;
constexpr int32_t IDW_INET_CONFIRM_BOX = 20225;
constexpr int32_t IDW_ROAMING_BOX = 20226;

// ---- the run-wide Internet permission, shared with the high-score screen ----

// The stored "allow_inet_connect" until the player allows the connection for
// this run.
bool IsInetAllowed();
// The player's OK; `remember` stores the setting for later runs too.
void AllowInet(bool remember);
// The question box 20225 (OK, Cancel, "Don't ask me again") with the text key
// `textKey` of "inet_msg", reporting to `target`; false when it cannot show.
bool AskInetPermission(CeWnd* target, const char* textKey);
// Roaming is settled once the player accepted it or none was found; until
// then this opens the roaming box 20226 (answered to `target`) and is false.
bool SettleRoaming(CeWnd* target);
void AcceptRoaming();
// The "Don't ask me again" tick of an answered question box.
bool IsRememberTicked(CeWnd* box);
// Forgets the run's answers (tests: a new run).
void ResetInetPermission();

class CPublishToWebWnd : public CTrainerPanelFrame {
 public:
  CPublishToWebWnd();
  ~CPublishToWebWnd() override;

  void OnTimer(int32_t /*tickMs*/) override {}
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  // 0 when there is nothing to publish (no "msg" in the request).
  int32_t CreateControls(CeScrollWnd* scroller, const STrainerMsgSlot& slot0) override;
  // Publish and Cancel, both answered by the panel.
  STrainerPanelButtons StateButtons(CeWnd* box, const STrainerMsgSlot& slot0) override;

  CeText* GetMessageText() const { return m_pMsgText.Get(); }
  CeCheckBox* GetCheckBox(int32_t client) const;

 private:
  void PublishSteps();

  CeWndPtr<CeText> m_pMsgText;
  CeWndPtr<CeCheckBox> m_pCheckBox[2];
};

// The login editor: mode 1 lists the enabled clients whose login is not yet
// confirmed and then publishes, mode 0 lists every client. 1 when the editor
// or the progress window was opened.
int32_t EditPublishLogins(int32_t mode);
