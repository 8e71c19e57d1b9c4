// The web client base: see web_base.h.
#include "online/web_base.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

#include "app/application.h"
#include "app/shell.h"
#include "app/profiles.h"
#include "foundation/narrow_string.h"
#include "platform/credentials.h"
#include "platform/debug.h"
#include "platform/codecs.h"
#include "platform/net.h"
#include "resources/game_settings.h"
#include "resources/ini_parser.h"
#include "resources/app_context.h"

namespace {

// Maps a state number to its trace name by index. Anything below 0 or above WEB_CLOSED traces as
// "unknown".
const char* StateName(int32_t state) {
  static const char* const kNames[] = {"idle",         "sent",         "invalid_login", "already_published",
                                       "cant_connect", "server_error", "ok",            "closed"};
  return state >= 0 && state <= WEB_CLOSED ? kNames[state] : "unknown";
}

std::string Base64(const std::string& bytes) {
  // Four output characters per three input bytes, plus slack for padding. For example, 5 bytes
  // give room for 12 characters against the 8 encoded.
  std::vector<char> out(bytes.size() / 3 * 4 + 8);
  int n = EBase64Encode(out.data(), static_cast<uint32_t>(out.size()), bytes.data(),
                        static_cast<uint32_t>(bytes.size()));
  // A non-positive encoder result yields an empty string, so nothing half-encoded is stored.
  return n > 0 ? std::string(out.data(), static_cast<size_t>(n)) : std::string();
}

// False for text that is not Base64.
bool FromBase64(const char* text, std::string* bytes) {
  size_t length = std::strlen(text);
  // Three bytes per four characters, plus slack. For example, 8 characters allow 10 bytes.
  std::vector<uint8_t> out(length / 4 * 3 + 4);
  int n = EBase64Decode(out.data(), static_cast<uint32_t>(out.size()), text, static_cast<uint32_t>(length));
  if (n < 0) return false;
  bytes->assign(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(n));
  return true;
}

std::string Utf8(const CString& text) {
  CUtf8String utf8(text);
  return std::string(utf8.GetText(), static_cast<size_t>(utf8.GetLength()));
}

// A stored login or password that decodes to more than a request carries
// is refused whole (a cut password would only fail at the service).
bool ReadCredential(const std::string& bytes, const char* key, const char* what, CString* out) {
  // The limit counts UTF-8 bytes, not characters, so a login of non-ASCII letters reaches it
  // sooner.
  if (bytes.size() > CeWebBase::kMaxCredential) {
    std::fprintf(stderr, "tovali: the %s of the %s service in this profile is too long and was not used\n", what,
                 key);
    return false;
  }
  *out = Utf8ToCString(bytes.data(), static_cast<int32_t>(bytes.size()));
  return true;
}

SIniSectionInfo* FindProfileSection(const char* format, const char* key) {
  char name[64];
  // The section name is the format with the service key put in, for example "eweb_" followed by
  // the key.
  std::snprintf(name, sizeof name, format, key);
  return GetAppContext().m_Profile.FindSection(name);
}

SIniSectionInfo* FindOrAddSection(const char* format, const char* key) {
  char name[64];
  std::snprintf(name, sizeof name, format, key);
  return FindOrAddProfileSection(GetShell().ProfileFile(), name);
}

}  // namespace

// Always reports not roaming.
int IsRoaming() { return 0; }

CeWebBase::CeWebBase(int32_t provider) : m_nProvider(provider) {
  // Used only when no game settings or no "main" section exist. A "main" section without "rand"
  // yields 4294967295 instead.
  m_nRand = 2147483647u;
  if (CGameSettings* settings = GetGameSettings()) {
    if (SIniSectionInfo* main = settings->GetParser().FindSection("main")) {
      m_nRand = main->GetUInt("rand", 4294967295u);
    }
  }
}

CeWebBase::~CeWebBase() {
  // Settings are written back only when they were loaded, so a client that never loaded cannot
  // overwrite the profile with its defaults.
  if (m_bLoaded) SaveSettings();
}

void CeWebBase::SetState(int32_t state) {
  if (state == m_nState) return;
  m_nState = state;
  // Setting the same state again is a no-op and leaves no trace line.
  ETrace("net %s %s", m_pszKey != nullptr ? m_pszKey : "-", StateName(state));
}

int CeWebBase::Attach(uint8_t connId, ENetLink* link) {
  // A link that fails Init is not kept, and the client stays unattached.
  if (link == nullptr || link->Init(1, GetAppCore()) != 0) return 0;
  m_pLink = link;
  m_nConnId = connId;
  ETrace("net %s attached", m_pszKey != nullptr ? m_pszKey : "-");
  return 1;
}

// Returns -1 on null input. It returns 1 when the item was already published, with the result
// reported at once. It returns 0 when the info is stored and sending may follow.
int CeWebBase::Publish(const wchar_t* message, const SPublishInfo* info) {
  if (message == nullptr || info == nullptr) return -1;
  if (IsPublished(info)) {
    SetState(WEB_ALREADY_PUBLISHED);
    // The publish window collects this result like any other: from a
    // closed connection, reported through the window tree now.
    GetShell().OnConnectionClosed(m_nConnId);
    return 1;
  }
  SetState(WEB_IDLE);
  m_PublishInfo = *info;
  return 0;
}

int CeWebBase::RequestTop(const SDownloadInfo* info) {
  if (info == nullptr) return -1;
  m_DownloadInfo = *info;
  SetState(WEB_IDLE);
  return 0;
}

void CeWebBase::Cancel() {
  // The state is set before closing, so events arriving after the cancel find a state other than
  // WEB_SENT and are ignored.
  SetState(WEB_CLOSED);
  CloseConnection();
}

void CeWebBase::CloseConnection() {
  // Without an attached link there is nothing to close.
  if (m_pLink == nullptr) return;
  m_pLink->Disconnect(m_nConnId);
  m_pLink->StopServer();
}

int CeWebBase::SendRequest(const EWebRequest& request) {
  // Reply buffers and status are reset before sending, so pieces of an earlier reply cannot mix
  // into this one.
  m_Received.clear();
  m_strReply.Empty();
  m_bOverlong = false;
  m_nHttpStatus = 0;
  SetState(WEB_SENT);
  // A missing link counts the same as a failed post: the state becomes WEB_CANT_CONNECT and the
  // connection is closed.
  if (m_pLink == nullptr || m_pLink->SendPost(&request) != 0) {
    SetState(WEB_CANT_CONNECT);
    CloseConnection();
    return -1;
  }
  return 1;
}

// Events for another connection give 0. Otherwise: 1 means a data piece was taken, 2 means handled
// with no reply to read, and 3 means connected or a full reply is ready.
int CeWebBase::ProcessNetEvent(int32_t connId, int32_t /*client*/, int32_t kind, int32_t value, intptr_t data) {
  if (connId != m_nConnId) return 0;
  switch (kind) {
    case ENET_CONNECTED:
      m_Received.clear();
      m_strReply.Empty();
      m_bOverlong = false;
      return 3;
    case ENET_ABOUT_TO_SEND:
      return 2;
    case ENET_DATA:
      if (data != 0 && value > 0) {
        // Once a piece would pass kMaxReply, that piece and any later ones are dropped. The reply
        // is refused when the peer closes.
        if (m_Received.size() + static_cast<size_t>(value) > kMaxReply) {
          m_bOverlong = true;
        } else {
          m_Received.append(reinterpret_cast<const char*>(data), static_cast<size_t>(value));
        }
      }
      // Judged when the peer has closed: pieces say nothing of the end, and
      // a character may straddle two of them.
      return 1;
    case ENET_DISCONNECTED:
      // A close with no request outstanding, such as after a cancel or a finished reply, changes
      // nothing.
      if (m_nState != WEB_SENT) return 2;
      if (m_bOverlong || value == ENET_CLOSED_OVERLONG) {
        SetState(WEB_SERVER_ERROR);
        m_Received.clear();
        CloseConnection();
        return 2;
      }
      // A close that was not clean, or that brought no bytes, is reported as a failed connection
      // rather than a server error.
      if (value != ENET_CLOSED_CLEANLY || m_Received.empty()) {
        SetState(WEB_CANT_CONNECT);
        m_Received.clear();
        CloseConnection();
        return 2;
      }
      // A byte that is no UTF-8 must not cut off the entries after it.
      m_strReply = Utf8ToCStringReplacing(m_Received.data(), static_cast<int32_t>(m_Received.size()));
      m_Received.clear();
      ReadStatus();
      return 3;
    default:
      return 0;
  }
}

// Reads the number after the first blank of the status line. For example, "HTTP/1.1 200 OK\r\n"
// has its blank at 8, Mid gives " 200 ", and the trimmed digits give 200. No CR, a CR at the
// start, or no blank leaves the status at 0.
void CeWebBase::ReadStatus() {
  m_nHttpStatus = 0;
  int32_t cr = m_strReply.Find(L"\r");
  if (cr <= 0) return;
  int32_t blank = -1;
  for (int32_t i = 0; i < cr; ++i) {
    if (m_strReply.GetAt(i) == L' ') {
      blank = i;
      break;
    }
  }
  if (blank < 0) return;
  CString part = m_strReply.Mid(blank, 5);
  const wchar_t* text = part.GetString();
  while (*text == L' ' || *text == L'\t') ++text;
  wchar_t digits[8] = {0};
  std::wcsncpy(digits, text, 7);
  size_t n = std::wcslen(digits);
  while (n > 0 && std::wcschr(L" \t\r\n", digits[n - 1]) != nullptr) digits[--n] = 0;
  m_nHttpStatus = static_cast<int32_t>(std::wcstol(digits, nullptr, 10));
}

// Any 2xx is success and 500 or above is a server error. Everything else, including 0 and the 3xx
// and 4xx codes, is reported as an invalid login.
int32_t CeWebBase::StateOfStatus() const {
  if (m_nHttpStatus >= 200 && m_nHttpStatus <= 299) return WEB_OK;
  return m_nHttpStatus >= 500 ? WEB_SERVER_ERROR : WEB_INVALID_LOGIN;
}

int CeWebBase::TakePublishEvent(int32_t connId, int32_t client, int32_t kind, int32_t value, intptr_t data) {
  int result = ProcessNetEvent(connId, client, kind, value, data);
  if (result == 0) return 0;
  // Connection events and closes with no reply give 1 and leave the state unchanged. A full reply
  // gives 2, after setting the state and recording a success in the history.
  if (result != 3 || m_strReply.IsEmpty()) return 1;
  int32_t state = StateOfStatus();
  if (state == WEB_OK) MarkPublished(&m_PublishInfo);
  SetState(state);
  // The reply is emptied once judged, so it is never judged twice.
  m_strReply.Empty();
  return 2;
}

CString CeWebBase::GetReplyText() const {
  // The body is what follows the first blank line. Without one, or with one at the very start, the
  // text is empty.
  int32_t at = m_strReply.Find(L"\r\n\r\n");
  if (at <= 0) return CString();
  return m_strReply.Mid(at + 4, m_strReply.GetLength() - at - 4);
}

std::string CeWebBase::ProfileGuid() {
  SIniSectionInfo* main = GetAppContext().m_Profile.FindSection("main");
  const char* guid = main != nullptr ? main->GetValue("guid") : nullptr;
  // An empty string when there is no "main" section or no "guid" in it.
  return guid != nullptr ? guid : std::string();
}

int CeWebBase::SaveSettings() {
  if (m_pszKey == nullptr) return 0;
  // The clients go while their own profile is current; should that order
  // ever break, another player's profile must not get these settings.
  std::string guid = ProfileGuid();
  if (m_bLoaded && guid != m_strLoadedGuid) return 0;
  SIniSectionInfo* section = FindOrAddSection("eweb_%s", m_pszKey);
  if (section == nullptr) return 0;
  // The section is cleared before writing, so keys no longer written are dropped, such as an old
  // "par".
  section->Clear();
  section->SetValue("enabled", m_bEnabled ? "1" : "0");
  // Services without a login store only "enabled".
  if (!m_bUseLogin) return 1;
  section->SetInt("valid", m_nValid);
  if (!m_strLogin.IsEmpty() || !m_strPassword.IsEmpty()) {
    // The login is written only while the login or password is non-empty. Otherwise "im" stays
    // absent after the clear.
    section->SetValue("im", Base64(Utf8(m_strLogin)).c_str());
  }
  // The password goes to the credential store only, and only when it
  // changed: writing may bring up the keyring's prompt.
  std::string password = Utf8(m_strPassword);
  // There is no store write without a profile GUID. The stored copy changes only when the store
  // accepts the write, so a failed write is tried again on the next save.
  if (!guid.empty() && password != m_strStoredPassword) {
    if (ECredentialStore(guid, m_pszKey, password)) m_strStoredPassword = password;
  }
  // The result is 1 even when the password could not be stored.
  return 1;
}

int CeWebBase::LoadSettings(const SIniSectionInfo* layout) {
  if (m_pszKey == nullptr) return 0;
  // Set before the section lookup, so the destructor still saves when the profile had no section
  // yet.
  m_bLoaded = true;
  m_strLoadedGuid = ProfileGuid();
  if (layout != nullptr) {
    const char* logo = layout->GetValue("logo");
    m_nLogoRCID = 0;
    if (logo != nullptr) {
      bool hex = logo[0] == '0' && (logo[1] == 'x' || logo[1] == 'X');
      // For example, "0x1A" gives 26 and "12" gives 12. Text that is no number gives 0.
      m_nLogoRCID = static_cast<int32_t>(std::strtol(hex ? logo + 2 : logo, nullptr, hex ? 16 : 10));
    }
  }
  SIniSectionInfo* section = FindProfileSection("eweb_%s", m_pszKey);
  if (section == nullptr) return 0;
  // A section without "enabled" leaves the service enabled.
  m_bEnabled = section->GetBool("enabled", 1) != 0;
  if (!m_bUseLogin) return 1;
  m_nValid = section->GetInt("valid", 0);
  std::string bytes;
  if (const char* im = section->GetValue("im")) {
    if (FromBase64(im, &bytes)) ReadCredential(bytes, m_pszKey, "login", &m_strLogin);
  }
  std::string stored;
  // The credential store wins over the profile. "par" is read only when there is no GUID or the
  // store has no entry.
  if (!m_strLoadedGuid.empty() && ECredentialLookup(m_strLoadedGuid, m_pszKey, &stored)) {
    m_strStoredPassword = stored;
    ReadCredential(stored, m_pszKey, "password", &m_strPassword);
  } else if (const char* par = section->GetValue("par")) {
    // A profile from before the credential store: the next save moves the
    // password there and drops "par" with the section's other keys.
    if (FromBase64(par, &bytes)) ReadCredential(bytes, m_pszKey, "password", &m_strPassword);
  }
  return 1;
}

bool CeWebBase::IsPublished(const SPublishInfo* info) const {
  if (m_pszKey == nullptr || info == nullptr) return false;
  SIniSectionInfo* history = FindProfileSection("eweb_hist_%s", m_pszKey);
  char key[16];
  // The history key is the publish id in decimal, so two items that share an id count as one.
  std::snprintf(key, sizeof key, "%d", static_cast<int>(info->id));
  return history != nullptr && history->GetValue(key) != nullptr;
}

int CeWebBase::MarkPublished(const SPublishInfo* info) {
  if (m_pszKey == nullptr || info == nullptr) return 0;
  SIniSectionInfo* history = FindOrAddSection("eweb_hist_%s", m_pszKey);
  if (history == nullptr) return 0;
  char key[16];
  std::snprintf(key, sizeof key, "%d", static_cast<int>(info->id));
  // An id already in the history is kept as it is and still counts as success.
  if (history->GetValue(key) != nullptr) return 1;
  char value[64];
  std::snprintf(value, sizeof value, "%d %d %d %d", static_cast<int>(info->type), static_cast<int>(info->mgid),
                static_cast<int>(info->score), static_cast<int>(info->id));
  return history->SetValue(key, value) > 0 ? 1 : 0;
}

bool CeWebBase::SetLogin(const CString& login) {
  // Too long in UTF-8 leaves the current value unchanged and returns false.
  if (Utf8(login).size() > kMaxCredential) return false;
  m_strLogin = login;
  return true;
}

bool CeWebBase::SetPassword(const CString& password) {
  if (Utf8(password).size() > kMaxCredential) return false;
  m_strPassword = password;
  return true;
}

// Keeps a copy of the login and password for RestoreLogin.
void CeWebBase::BackupLogin() {
  m_strSavedLogin = m_strLogin;
  m_strSavedPassword = m_strPassword;
  m_bEditing = 1;
}

void CeWebBase::RestoreLogin() {
  // Restores only after a BackupLogin, and only once: a second call does nothing.
  if (!m_bEditing) return;
  m_strLogin = m_strSavedLogin;
  m_strPassword = m_strSavedPassword;
  m_bEditing = 0;
}
