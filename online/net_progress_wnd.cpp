// The publish and download progress windows: see net_progress_wnd.h.
#include "online/net_progress_wnd.h"

#include "app/app_ids.h"
#include "app/application.h"
#include "app/shell.h"
#include "foundation/checked_format.h"
#include "foundation/result_codes.h"
#include "platform/input.h"
#include "resources/game_settings.h"
#include "resources/ini_parser.h"
#include "resources/localizer.h"

namespace {

// Layout flags handed to LoadLayoutByName for the head text, the result text and the button in
// Build.
constexpr uint32_t kHeadFlags = 0x10000;
constexpr uint32_t kResultFlags = 0x30000;
constexpr uint32_t kProgressButtonFlags = 0x100000;
// Black over everything below, half covered.
constexpr uint32_t kDimOpacity = 128;

// Makes a window of the given type and lets its Start read its request and build it; on any
// non-zero result the half-made window is destroyed if it became a window at all, then deleted,
// and the caller gets null instead.
template <class Window>
CeWnd* OpenStarted(int32_t windowId) {
  auto* wnd = new Window;
  if (wnd->Start(windowId) != 0) {
    if (IsValidWnd(wnd)) wnd->Destroy(0);
    delete wnd;
    return nullptr;
  }
  return wnd;
}

}  // namespace

CeWnd* OpenPublishProcessWnd(int32_t windowId) { return OpenStarted<CPublishProcessWnd>(windowId); }

CeWnd* OpenDownloadProcessWnd(int32_t windowId) { return OpenStarted<CDownloadProcessWnd>(windowId); }

// ---- what both windows share ----

CNetProgressWnd::CNetProgressWnd(const char* sectionName, const char* controlPrefix, const wchar_t* separator)
    : m_pszSeparator(separator), m_pszSectionName(sectionName), m_pszPrefix(controlPrefix) {
  // Both windows draw over the screen they dim, on the message-box layer.
  m_bTransparent = 1;
  m_nLayer = CE_LAYER_MESSAGE_BOX;
}

CNetProgressWnd::~CNetProgressWnd() {
  m_BackTile.Release(1);
  // The dimmed screen under the window comes back.
  if (CeWnd* root = GetRootWnd()) root->Invalidate();
}

// Builds the window from the shell layout section: 4 when the section is missing or the window
// cannot be created, else 0. Controls are found by the prefix plus a suffix, so "proc_publish"
// loads "proc_publish_head_txt", "proc_publish_msg_txt", "proc_publish_anim_img" and
// "proc_publish_btn"; a control whose layout fails to load is simply left out.
int32_t CNetProgressWnd::Build(int32_t id) {
  m_pSection = GetShellIni().FindSection(m_pszSectionName);
  if (m_pSection == nullptr) return 4;
  efcRect rect{0, 0, 0, 0};
  m_pSection->GetRect("rect", &rect);
  if (CeWnd::Create(id, rect, GetRootWnd(), CE_WF_TOPMOST_HIT | CE_WF_SHADES_BEHIND) != 0) return 4;
  // The window is pushed as modal as soon as it exists, before its controls load.
  PushModal(this);
  m_bBackTile = m_pSection->LoadSprite(&m_BackTile, "BackTileRCID", 1) != 0;
  int32_t width = GetWidth();
  int32_t height = GetHeight();
  // CalcSlices turns the asked size into one the tile's slices can make; the size is taken only
  // when it succeeds.
  if (m_bBackTile && m_BackTile.CalcSlices(&width, &height, nullptr) == 0) {
    m_rcWnd.right = m_rcWnd.left + width;
    m_rcWnd.bottom = m_rcWnd.top + height;
  }
  m_nBtnToTextOffset = m_pSection->GetInt("btn_to_text_offset", 0);
  m_nBorderToBtnOffset = m_pSection->GetInt("border_to_btn_offset", 0);

  CeIniParser* shell = &GetShellIni();
  const std::string prefix = m_pszPrefix;
  m_HeadText.LoadLayoutByName(IDW_PROC_HEAD_TXT, nullptr, this, kHeadFlags, (prefix + "_head_txt").c_str(), shell);
  if (m_ResultText.LoadLayoutByName(IDW_PROC_MSG_TXT, nullptr, this, kResultFlags, (prefix + "_msg_txt").c_str(),
                                    shell) == 0) {
    // The result text stays hidden while the request runs; ShowResults shows it.
    m_ResultText.Show(0);
  }
  m_AnimImage.LoadLayoutByName(IDW_PROC_ANIM_IMG, nullptr, this, 0, (prefix + "_anim_img").c_str(), shell);
  if (m_Button.LoadLayoutByName(IDW_PROC_BTN, nullptr, this, kProgressButtonFlags, (prefix + "_btn").c_str(), shell) == 0) {
    // Until results arrive the button cancels; ShowResults renames it OK.
    m_Button.SetText(TranslateText(L"Cancel").GetString(), -1);
    m_Button.CenterWindow(nullptr, -1);
    AddTabStop(&m_Button);
    SetFocus(&m_Button);
    // Escape reaches the window wherever the focus stands.
    AddKeyCapture(EKEY_ESCAPE, this);
    // The window ends border_to_btn_offset below the button's bottom edge; the back tile may then
    // round that height once more.
    m_rcWnd.bottom = m_rcWnd.top + m_nBorderToBtnOffset + m_Button.m_rcWnd.bottom;
  }
  if (m_bBackTile) {
    width = GetWidth();
    height = GetHeight();
    if (m_BackTile.CalcSlices(&width, &height, nullptr) == 0) m_rcWnd.bottom = m_rcWnd.top + height;
  }
  CenterWindow(nullptr, 0);
  if (CeWnd* root = GetRootWnd()) root->Invalidate();
  return 0;
}

// Refits the height after the button moves. When the tile's slices change the height, the button
// moves by the same amount, e.g. a height of 100 rounded to 112 moves it down 12, so it keeps its
// distance from the bottom.
void CNetProgressWnd::FitHeight() {
  const bool button = IsValidWnd(&m_Button);
  if (button) m_rcWnd.bottom = m_rcWnd.top + m_nBorderToBtnOffset + m_Button.m_rcWnd.bottom;
  if (!m_bBackTile) return;
  int32_t width = GetWidth();
  int32_t height = GetHeight();
  if (m_BackTile.CalcSlices(&width, &height, nullptr) != 0 || height == GetHeight()) return;
  const int32_t grown = height - GetHeight();
  m_rcWnd.bottom = m_rcWnd.top + height;
  if (button) m_Button.OffsetWindow(0, grown);
}

// Maps a client state to a line from the section with "@PROTOCOL" replaced by the client's name.
// -1 is the state used when a reply came but could not be parsed; any unknown state gets a
// built-in line with its number. Without a section the line is empty.
CString CNetProgressWnd::StateLine(int32_t state, const CString& clientName) const {
  const char* key = nullptr;
  switch (state) {
    case WEB_OK:
      key = "net_state_ok";
      break;
    case WEB_INVALID_LOGIN:
      key = "net_state_invalid_login";
      break;
    case WEB_ALREADY_PUBLISHED:
      key = "net_state_already_published";
      break;
    case WEB_CANT_CONNECT:
      key = "net_state_cant_connect";
      break;
    case WEB_SERVER_ERROR:
      key = "net_state_server_error";
      break;
    case -1:
      key = "net_state_err_in_respond";
      break;
    default: {
      CString line;
      FormatFromData(line, L"%ls Error:\n  - Unkown network error=%d",
                     {CFormatArg(clientName), CFormatArg(state)});
      return line;
    }
  }
  CString line;
  if (m_pSection != nullptr) m_pSection->GetString(key, &line, 1);
  line.Replace(L"@PROTOCOL", clientName.GetString());
  return line;
}

// The separator goes only between lines: the first line added to an empty text has none.
void CNetProgressWnd::AddLine(CString* lines, const CString& line, const wchar_t* separator) {
  if (!lines->IsEmpty()) lines->Append(separator);
  lines->Append(line);
}

// 1 when the results are on show, -1 when lines are gathered but not shown, 0 when nothing has
// ended yet.
int32_t CNetProgressWnd::GetResultState() const {
  if (IsValidWnd(&m_ResultText) && m_ResultText.m_bShown) return 1;
  return m_strOkLines.IsEmpty() && m_strErrorLines.IsEmpty() ? 0 : -1;
}

// Shows the OK lines before the error lines, and a head chosen by whether any error line exists.
void CNetProgressWnd::ShowResults() {
  CString text = m_strOkLines;
  if (!m_strErrorLines.IsEmpty()) AddLine(&text, m_strErrorLines, m_pszSeparator);
  // The head said what was under way; now it says how it ended.
  CString head;
  if (m_pSection != nullptr && m_pSection->GetString(m_strErrorLines.IsEmpty() ? "done_head" : "failed_head", &head, 1) &&
      IsValidWnd(&m_HeadText)) {
    m_HeadText.SetText(head);
  }
  if (IsValidWnd(&m_ResultText)) {
    m_ResultText.Show(1);
    m_ResultText.SetText(text);
  }
  if (IsValidWnd(&m_AnimImage)) m_AnimImage.Show(0);
  if (IsValidWnd(&m_Button)) {
    m_Button.SetText(TranslateText(L"OK").GetString(), -1);
    m_Button.CenterWindow(nullptr, -1);
    const int32_t height = m_Button.GetHeight();
    // The button goes btn_to_text_offset below the result text, e.g. text ending at 80 with offset
    // 10 puts its top at 90; without result text the sum keeps the button's own top.
    const int32_t top =
        (IsValidWnd(&m_ResultText) ? m_ResultText.m_rcWnd.bottom : m_Button.m_rcWnd.top - m_nBtnToTextOffset) +
        m_nBtnToTextOffset;
    efcRect placed{m_Button.m_rcWnd.left, top, m_Button.m_rcWnd.right, top + height};
    m_Button.SetWindowRect(&placed);
  }
  FitHeight();
  CenterWindow(nullptr, 0);
  if (CeWnd* root = GetRootWnd()) root->Invalidate();
}

// A negative countdown is off. From 3, the third tick reaches 0, turns it off, clears the gathered
// lines and sends again.
void CNetProgressWnd::OnTimer(int32_t) {
  if (m_nCountdown < 0) return;
  if (--m_nCountdown > 0) return;
  m_nCountdown = -1;
  m_strOkLines.Empty();
  m_strErrorLines.Empty();
  Send();
}

int32_t CNetProgressWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  // The base class sees each message first; only what it leaves reaches the button check and the
  // owner.
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message == CEM_COMMAND && n == IDW_PROC_BTN) {
    OnButton();
    return CE_MSG_HANDLED;
  }
  // Its own release, restore and show messages, and broadcasts, which reach
  // the owner by themselves, stay here as in every other window.
  return MayPassOn(message) ? NotifyOwner(message, p, n) : CE_MSG_NOT_HANDLED;
}

int32_t CNetProgressWnd::OnKeyDown(int32_t code) { return NavigateByKey(code); }

// Escape does what the button does, whether it reads Cancel or OK.
int32_t CNetProgressWnd::OnRawKeyDown(int32_t, int32_t deviceKey) {
  if (deviceKey != EKEY_ESCAPE) return CE_KEY_NOT_TAKEN;
  OnButton();
  return CE_KEY_TAKEN;
}

// The dim fill is clipped to the paint area and the old clip restored before the back tile is
// stretched over the window.
void CNetProgressWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (surface == nullptr || !m_bShown) return;
  // The screen is dimmed only where this pass repaints: the rest of it is
  // dimmed already, and dimmed again it would darken with every frame its
  // animation repaints.
  ERect clip;
  surface->GetClipRect(&clip);
  const ERect area = GetPaintArea(surface);
  surface->SetClipRect(&area);
  surface->FillRect(nullptr, 0, EFX_OPACITY, kDimOpacity);
  surface->SetClipRect(&clip);
  if (m_bBackTile) m_BackTile.DrawStretched(surface, -1, x, y, GetWidth(), GetHeight(), EFX_COLORKEY, 0);
}

// ---- publishing ----

CPublishProcessWnd::CPublishProcessWnd() : CNetProgressWnd("proc_publish_wnd", "proc_publish", L"\n \n") {}

// Reads the request from the "publish_to_web" settings; with neither a message nor a type there is
// nothing to publish and it returns 4.
int32_t CPublishProcessWnd::Start(int32_t id) {
  CGameSettings* settings = GetGameSettings();
  if (settings == nullptr) return 4;
  m_strMessage = settings->GetString("publish_to_web", "msg", L"");
  m_PublishInfo.type = settings->GetInt("publish_to_web", "type", 0);
  m_PublishInfo.mgid = settings->GetInt("publish_to_web", "MGID", 0);
  m_PublishInfo.score = settings->GetInt("publish_to_web", "score", 0);
  m_PublishInfo.id = settings->GetInt("publish_to_web", "id", 0);
  if (m_strMessage.IsEmpty() && m_PublishInfo.type == 0) return 4;
  return Build(id);
}

void CPublishProcessWnd::Send() {
  m_nDoneCount = 0;
  m_nClientCount = 0;
  for (int32_t index = 0; index < WEB_CLIENT_COUNT; ++index) {
    IWebClient* client = GetShell().GetWebClient(index);
    if (client != nullptr && client->IsEnabled()) ++m_nClientCount;
  }
  // Counted first: a client may answer within Publish (a result it has
  // published already).
  for (int32_t index = 0; index < WEB_CLIENT_COUNT; ++index) {
    IWebClient* client = GetShell().GetWebClient(index);
    if (client != nullptr && client->IsEnabled()) client->Publish(m_strMessage.GetString(), &m_PublishInfo);
  }
}

// Each client owning this connection and not yet closed handles the event; idle and sent mean it
// is still under way. Any other state is counted once as done, closes the client and adds its
// line, with OnPublished only for OK.
int32_t CPublishProcessWnd::OnEvent(int32_t connId, int32_t clientIndex, int32_t kind, int32_t value,
                                    intptr_t data) {
  if (!GetShell().HasMainWnd()) return 0;
  for (int32_t index = 0; index < WEB_CLIENT_COUNT; ++index) {
    IWebClient* client = GetShell().GetWebClient(index);
    if (client == nullptr || client->GetConnId() != connId || client->GetState() == WEB_CLOSED) continue;
    if (client->OnPublishEvent(connId, clientIndex, kind, value, data) == 0) continue;
    const int32_t state = client->GetState();
    if (state == WEB_IDLE || state == WEB_SENT) continue;
    ++m_nDoneCount;
    client->SetState(WEB_CLOSED);
    const CString line = StateLine(state, client->GetName());
    if (state == WEB_OK) {
      AddLine(&m_strOkLines, line, m_pszSeparator);
      client->OnPublished();
    } else {
      AddLine(&m_strErrorLines, line, m_pszSeparator);
    }
  }
  if (m_nClientCount > 0 && m_nDoneCount >= m_nClientCount) {
    // Negating the count means later events fail the test above and results are not shown again.
    m_nClientCount = -m_nClientCount;
    ShowResults();
  }
  return 0;
}

// Before the results are on show the button cancels every enabled client; with results gathered
// but hidden it shows them instead of closing.
void CPublishProcessWnd::OnButton() {
  const int32_t state = GetResultState();
  if (state != 1) {
    for (int32_t index = 0; index < WEB_CLIENT_COUNT; ++index) {
      IWebClient* client = GetShell().GetWebClient(index);
      if (client != nullptr && client->IsEnabled()) client->Cancel();
    }
  }
  if (state == -1) {
    ShowResults();
    return;
  }
  // A window the shell holds as its publish window is closed through the shell; any other destroys
  // itself.
  if (IShell& shell = GetShell(); shell.GetPublishWnd() == this) {
    shell.ClosePublishWnd();
  } else {
    ::Destroy(this, 1);
  }
}

// ---- downloading ----

CDownloadProcessWnd::CDownloadProcessWnd() : CNetProgressWnd("proc_download_wnd", "proc_download", L"\n") {}

// Only the microblog and score clients serve downloads; any other protocol gives null.
IWebClient* CDownloadProcessWnd::ServingClient() const {
  const bool served = m_nProtocol == WEB_CLIENT_MICROBLOG || m_nProtocol == WEB_CLIENT_SCORES;
  return served ? GetShell().GetWebClient(m_nProtocol) : nullptr;
}

// Reads the request from "download_from_web": the protocol must be the microblog or score client
// and the type non-zero, else 4.
int32_t CDownloadProcessWnd::Start(int32_t id) {
  CGameSettings* settings = GetGameSettings();
  if (settings == nullptr) return 4;
  m_nProtocol = settings->GetInt("download_from_web", "protocol", 0);
  if (m_nProtocol != WEB_CLIENT_MICROBLOG && m_nProtocol != WEB_CLIENT_SCORES) return 4;
  m_DownloadInfo.down_type = settings->GetInt("download_from_web", "down_type", 0);
  m_DownloadInfo.type = settings->GetInt("download_from_web", "type", 0);
  m_DownloadInfo.mgid = settings->GetInt("download_from_web", "MGID", 0);
  if (m_DownloadInfo.type == 0) return 4;
  return Build(id);
}

void CDownloadProcessWnd::Send() {
  if (IWebClient* client = ServingClient()) client->RequestTop(&m_DownloadInfo);
}

// Fails when the event is not for the serving client's open connection. With one client, the first
// state past idle and sent ends the request and shows results.
int32_t CDownloadProcessWnd::OnEvent(int32_t connId, int32_t clientIndex, int32_t kind, int32_t value,
                                     intptr_t data) {
  IWebClient* client = GetShell().HasMainWnd() ? ServingClient() : nullptr;
  if (client == nullptr || client->GetConnId() != connId || client->GetState() == WEB_CLOSED) return CE_E_FAIL;
  if (client->OnRequestEvent(connId, clientIndex, kind, value, data) == 0) return 0;
  const int32_t state = client->GetState();
  if (state == WEB_IDLE || state == WEB_SENT) return 0;
  client->SetState(WEB_CLOSED);
  if (state == WEB_OK) {
    // A positive parse delivered the list elsewhere, zero an OK with nothing to show, a negative
    // one a reply that could not be read.
    const int parsed = client->ParseReply();
    if (parsed > 0) {
      // The list is in the trainer's box; nothing is left to show here.
      ::Destroy(this, 1);
      return 0;
    }
    if (parsed == 0) {
      AddLine(&m_strOkLines, StateLine(WEB_OK, client->GetName()), m_pszSeparator);
    } else {
      AddLine(&m_strErrorLines, StateLine(-1, client->GetName()), m_pszSeparator);
    }
  } else {
    AddLine(&m_strErrorLines, StateLine(state, client->GetName()), m_pszSeparator);
  }
  ShowResults();
  return 0;
}

// Gathered but hidden results are shown first; a request still under way is cancelled before the
// window is destroyed.
void CDownloadProcessWnd::OnButton() {
  const int32_t state = GetResultState();
  if (state == -1) {
    ShowResults();
    return;
  }
  if (state == 0) {
    if (IWebClient* client = ServingClient()) client->Cancel();
  }
  ::Destroy(this, 1);
}
