// The two progress windows of the network: CPublishProcessWnd carries one
// publication through every enabled web client, CDownloadProcessWnd one top
// list through the client the request names. Both are modal over a dimmed
// screen, wait 15 ticks before they send (the player can still cancel for
// nothing), take their clients' results from the connection events and end
// with one line per client and an OK button. A silent network ends by the
// transport's timeouts as "cannot connect"; the button works all along.
#pragma once

#include <cstdint>

#include "app/web_client.h"
#include "foundation/cstring.h"
#include "gui/controls/button.h"
#include "gui/controls/image.h"
#include "gui/controls/text.h"
#include "gui/sprite.h"
#include "gui/window.h"

struct SIniSectionInfo;

constexpr int32_t IDW_DOWNLOAD_PROCESS = 20128;
constexpr int32_t IDW_PROC_HEAD_TXT = 20129;
constexpr int32_t IDW_PROC_MSG_TXT = 20130;
constexpr int32_t IDW_PROC_ANIM_IMG = 20131;
constexpr int32_t IDW_PROC_BTN = 20132;

// What both windows share: the layout, the controls, the countdown, the
// result texts, the button's look and the painting.
class CNetProgressWnd : public CeWnd {
 public:
  static constexpr int32_t kCountdownTicks = 15;

  ~CNetProgressWnd() override;

  int32_t OnKeyDown(int32_t code) override;
  // Escape presses the window's one button: Cancel while the request runs,
  // OK on its result.
  int32_t OnRawKeyDown(int32_t rawClass, int32_t deviceKey) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  // 0 started; 4 for an empty or invalid request or a missing layout
  // section (the window is then not created).
  virtual int32_t Start(int32_t id) = 0;

  // 1 result shown; -1 a line taken but not shown; 0 nothing yet.
  int32_t GetResultState() const;
  void ShowResults();

  int32_t GetCountdown() const { return m_nCountdown; }
  const CString& GetOkLines() const { return m_strOkLines; }
  const CString& GetErrorLines() const { return m_strErrorLines; }
  CeText& ResultText() { return m_ResultText; }
  CeButton& Button() { return m_Button; }
  CeImage& Animation() { return m_AnimImage; }
  CeText& HeadText() { return m_HeadText; }

 protected:
  // `separator` joins the lines of one group and the two groups.
  CNetProgressWnd(const char* sectionName, const char* controlPrefix, const wchar_t* separator);

  // Creates the window and its controls from the layout section; 4 when the
  // section is missing.
  int32_t Build(int32_t id);
  // The countdown ended: hand the request to the clients.
  virtual void Send() = 0;
  virtual void OnButton() = 0;
  // The layout's line for a final state of a client, "@PROTOCOL" its name.
  CString StateLine(int32_t state, const CString& clientName) const;
  static void AddLine(CString* lines, const CString& line, const wchar_t* separator);

  CString m_strOkLines;
  CString m_strErrorLines;
  int32_t m_nCountdown = kCountdownTicks;
  const wchar_t* m_pszSeparator;

 private:
  // Bottom after the button, then the back tile's height; the button keeps
  // its distance to the bottom.
  void FitHeight();

  const char* m_pszSectionName;
  const char* m_pszPrefix;
  const SIniSectionInfo* m_pSection = nullptr;
  CeGLSprite m_BackTile;
  bool m_bBackTile = false;
  CeText m_HeadText;
  CeText m_ResultText;
  CeImage m_AnimImage;
  CeButton m_Button;
  int32_t m_nBtnToTextOffset = 0;
  int32_t m_nBorderToBtnOffset = 0;
};

class CPublishProcessWnd : public CNetProgressWnd {
 public:
  CPublishProcessWnd();

  int32_t OnEvent(int32_t connId, int32_t client, int32_t kind, int32_t value, intptr_t data) override;
  int32_t Start(int32_t id) override;

  const SPublishInfo& GetPublishInfo() const { return m_PublishInfo; }
  int32_t GetClientCount() const { return m_nClientCount; }

 protected:
  void Send() override;
  void OnButton() override;

 private:
  CString m_strMessage;
  SPublishInfo m_PublishInfo;
  int32_t m_nDoneCount = 0;
  // Negated once the last result is in, so the results show once.
  int32_t m_nClientCount = 0;
};

class CDownloadProcessWnd : public CNetProgressWnd {
 public:
  CDownloadProcessWnd();

  int32_t OnEvent(int32_t connId, int32_t client, int32_t kind, int32_t value, intptr_t data) override;
  int32_t Start(int32_t id) override;

  const SDownloadInfo& GetDownloadInfo() const { return m_DownloadInfo; }

 protected:
  void Send() override;
  void OnButton() override;

 private:
  IWebClient* ServingClient() const;

  SDownloadInfo m_DownloadInfo;
  int32_t m_nProtocol = WEB_CLIENT_SCORES;
};

// Made, created and started, or null (nothing left behind): the makers the
// online parts install for the main window and the screens below.
CeWnd* OpenPublishProcessWnd(int32_t windowId);
CeWnd* OpenDownloadProcessWnd(int32_t windowId);
