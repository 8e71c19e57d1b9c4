// The web clients as the application shell sees them: the main window keeps
// two (0 the microblog client, 1 the score-service client), makes them
// through a maker that the composition root installs (the clients live in
// online/, above this layer), attaches each to the application's connection
// of its index and deletes them, which saves their settings, while the
// profile they were loaded from is still the current one.
#pragma once

#include <cstdint>

#include "foundation/cstring.h"

class ENetLink;
struct SIniSectionInfo;

enum EWebState : int32_t {
  WEB_IDLE = 0,
  WEB_SENT = 1,
  WEB_INVALID_LOGIN = 2,
  WEB_ALREADY_PUBLISHED = 3,
  WEB_CANT_CONNECT = 4,
  WEB_SERVER_ERROR = 5,
  WEB_OK = 6,
  WEB_CLOSED = 7,
};

// Indexes of the main window's web slots.
constexpr int32_t WEB_CLIENT_MICROBLOG = 0;
constexpr int32_t WEB_CLIENT_SCORES = 1;
constexpr int32_t WEB_CLIENT_COUNT = 2;

// One result to publish: type 1 a mini-game run, 2 an assessment, 3 a
// training value; the game's MGID (game id x 10 + difficulty); the score and
// the result's id, which the published history is keyed by.
struct SPublishInfo {
  int32_t type = 0;
  int32_t mgid = 0;
  int32_t score = 0;
  int32_t id = 0;
};

// One top list to ask for: down_type 0 the last 7 days, 1 all time; type
// and MGID as above.
struct SDownloadInfo {
  int32_t down_type = 0;
  int32_t type = 0;
  int32_t mgid = 0;
};

class IWebClient {
 public:
  virtual ~IWebClient() = default;

  // 1 when the connection is usable (Init succeeded), else 0.
  virtual int Attach(uint8_t connId, ENetLink* link) = 0;
  // Reads the client's profile section; `layout` is its shell section
  // "init_<key>" or null. Only a client that loaded saves when deleted.
  virtual int LoadSettings(const SIniSectionInfo* layout) = 0;
  virtual int SaveSettings() = 0;

  virtual int Publish(const wchar_t* message, const SPublishInfo* info) = 0;
  virtual int RequestTop(const SDownloadInfo* info) = 0;
  virtual void Cancel() = 0;
  // Nonzero when the connection event belonged to this client.
  virtual int OnPublishEvent(int32_t connId, int32_t client, int32_t kind, int32_t value, intptr_t data) = 0;
  virtual int OnRequestEvent(int32_t connId, int32_t client, int32_t kind, int32_t value, intptr_t data) = 0;
  virtual void OnPublished() = 0;
  virtual int ParseReply() = 0;

  virtual const char* GetKey() const = 0;
  virtual const CString& GetName() const = 0;
  virtual int32_t GetState() const = 0;
  virtual void SetState(int32_t state) = 0;
  virtual int32_t GetConnId() const = 0;
  virtual bool IsEnabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual int32_t GetValid() const = 0;
  virtual bool UsesLogin() const = 0;
  virtual int32_t GetLogoId() const = 0;
  virtual const CString& GetLogin() const = 0;
  // Whether a password is set; the password itself stays in the client.
  virtual bool HasPassword() const = 0;
  // False (and nothing changed) for a text longer than a request can carry.
  virtual bool SetLogin(const CString& login) = 0;
  virtual bool SetPassword(const CString& password) = 0;
  // The login editor's backup, put back by RestoreLogin.
  virtual void BackupLogin() = 0;
  virtual void RestoreLogin() = 0;
  virtual bool IsEditing() const = 0;
  virtual void ClearEditing() = 0;
};

// The maker of the client of an index (0 or 1); null when none is
// installed (the program then runs without that service).
using WebClientMaker = IWebClient* (*)(int32_t index);
void SetWebClientMaker(WebClientMaker maker);
IWebClient* MakeWebClient(int32_t index);

class CeWnd;

// What the main window and the screens below online/ reach of publishing,
// through makers the composition root installs (the windows live in
// online/): the progress windows, each made, created and started with its
// window id (null, and nothing left behind, when it cannot start), and the
// login editor (mode 1 publish, 0 edit only; 1 when it showed something).
struct SPublishHooks {
  CeWnd* (*openPublishWnd)(int32_t windowId) = nullptr;
  CeWnd* (*openDownloadWnd)(int32_t windowId) = nullptr;
  int32_t (*editLogins)(int32_t mode) = nullptr;
};
void SetPublishHooks(const SPublishHooks& hooks);
const SPublishHooks& GetPublishHooks();
