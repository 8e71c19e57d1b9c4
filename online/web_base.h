// CeWebBase: what the score-service and microblog clients share. One request
// at a time over one of the application's connections; the reply's bytes
// gathered from the connection events and judged once the peer has closed;
// the state the progress windows read; the per-service settings in the
// profile ("eweb_<key>", the password in the credential store, never in the
// file) and the published history ("eweb_hist_<key>").
#pragma once

#include <cstdint>
#include <string>

#include "app/web_client.h"
#include "foundation/cstring.h"

class EWebRequest;

// This program cannot learn whether the connection roams: never.
int IsRoaming();

class CeWebBase : public IWebClient {
 public:
  // The most of a reply a client keeps; a longer one is a server error.
  static constexpr size_t kMaxReply = 1u << 20;
  // Login and password must fit the request's fields (127 bytes of UTF-8).
  static constexpr size_t kMaxCredential = 127;

  explicit CeWebBase(int32_t provider);
  ~CeWebBase() override;
  CeWebBase(const CeWebBase&) = delete;
  CeWebBase& operator=(const CeWebBase&) = delete;

  int Attach(uint8_t connId, ENetLink* link) override;
  int Publish(const wchar_t* message, const SPublishInfo* info) override;
  int RequestTop(const SDownloadInfo* info) override;
  void Cancel() override;
  int OnPublishEvent(int32_t, int32_t, int32_t, int32_t, intptr_t) override { return 0; }
  int OnRequestEvent(int32_t, int32_t, int32_t, int32_t, intptr_t) override { return 0; }
  void OnPublished() override {}
  int ParseReply() override { return 0; }
  int SaveSettings() override;
  int LoadSettings(const SIniSectionInfo* layout) override;
  virtual bool IsPublished(const SPublishInfo* info) const;
  virtual int MarkPublished(const SPublishInfo* info);

  void CloseConnection();
  // 0 not this client's; 1 more of the reply may follow; 2 taken, nothing
  // to judge; 3 the reply is complete (or was cleared, when it is empty).
  int ProcessNetEvent(int32_t connId, int32_t client, int32_t kind, int32_t value, intptr_t data);
  // The reply's body: the text after its first empty line.
  CString GetReplyText() const;

  const char* GetKey() const override { return m_pszKey; }
  const CString& GetName() const override { return m_strName; }
  int32_t GetState() const override { return m_nState; }
  void SetState(int32_t state) override;
  int32_t GetConnId() const override { return m_nConnId; }
  bool IsEnabled() const override { return m_bEnabled; }
  void SetEnabled(bool enabled) override { m_bEnabled = enabled; }
  int32_t GetValid() const override { return m_nValid; }
  bool UsesLogin() const override { return m_bUseLogin; }
  int32_t GetLogoId() const override { return m_nLogoRCID; }
  const CString& GetLogin() const override { return m_strLogin; }
  bool HasPassword() const override { return !m_strPassword.IsEmpty(); }
  bool SetLogin(const CString& login) override;
  bool SetPassword(const CString& password) override;
  void BackupLogin() override;
  void RestoreLogin() override;
  bool IsEditing() const override { return m_bEditing != 0; }
  void ClearEditing() override { m_bEditing = 0; }

  int32_t GetHttpStatus() const { return m_nHttpStatus; }
  const CString& GetReply() const { return m_strReply; }
  const CString& GetPassword() const { return m_strPassword; }
  uint32_t GetRand() const { return m_nRand; }

 protected:
  // Hands the request to the connection: WEB_SENT, or WEB_CANT_CONNECT and
  // a closed connection when it is refused. 1 sent, -1 refused.
  int SendRequest(const EWebRequest& request);
  // The state a complete reply's status gives: 200-299 OK, other statuses
  // below 500 a refused login, 500 and above a server error.
  int32_t StateOfStatus() const;
  // A publication's connection event: when it completes the reply, the
  // status decides the state, an accepted result enters the history and
  // the reply is dropped (its body says nothing more). 0 not this client's
  // event, 1 taken, 2 taken and judged.
  int TakePublishEvent(int32_t connId, int32_t client, int32_t kind, int32_t value, intptr_t data);
  // The active profile's identifier (its "main"/"guid"), which names the
  // credential store's entries.
  static std::string ProfileGuid();

  int32_t m_nProvider;
  CString m_strName;
  const char* m_pszKey = nullptr;
  ENetLink* m_pLink = nullptr;
  uint8_t m_nConnId = 255;
  bool m_bUseLogin = true;
  CString m_strLogin;
  CString m_strPassword;
  int32_t m_bEditing = 0;
  CString m_strSavedLogin;
  CString m_strSavedPassword;
  int32_t m_nHttpStatus = 0;
  CString m_strReply;
  int32_t m_nValid = 0;
  int32_t m_nState = WEB_IDLE;
  bool m_bEnabled = true;
  int32_t m_nLogoRCID = 0;
  SPublishInfo m_PublishInfo;
  SDownloadInfo m_DownloadInfo;
  uint32_t m_nRand = 0;

 private:
  void ReadStatus();

  std::string m_Received;           // the reply's bytes until it is complete
  bool m_bOverlong = false;
  bool m_bLoaded = false;           // only a client that loaded saves
  std::string m_strLoadedGuid;      // the profile it loaded from
  std::string m_strStoredPassword;  // what the credential store holds
};
