// CeWeb_Kestro: the client of the score service (connection 1). It publishes
// one result of the player and asks for a top list, which it reads out of
// the reply and shows in the trainer's message box. The service's host,
// name, account and check template are installation settings.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/cstring.h"
#include "online/install_settings.h"
#include "online/web_base.h"

// One entry of a top list.
struct SHSItem {
  int32_t place = 0;
  int32_t id = 0;
  int32_t difficulty = 0;
  int32_t score = 0;
  CString name;
};

// What a top-list reply's body holds.
struct STopListReply {
  bool error = false;  // "SERROR", or no "VER-1.0;" line
  int32_t ownId = 0;
  std::vector<SHSItem> entries;  // in the order sent
};

// Names arrive from the network: at most this many entries are kept, each
// name cut to this many characters after its control characters are gone.
constexpr size_t kMaxTopListEntries = 1000;
constexpr int32_t kMaxTopListName = 40;

// Reads a top-list body; false when it is empty (nothing to show).
bool ParseTopListBody(const CString& body, STopListReply* out);
// Orders two entries by place.
int CompareHSItems(const SHSItem& a, const SHSItem& b);
// Writes a top list as scrolling-list items into `section` (emptied first)
// from the list template `layout`: head, caption, per entry its rows (the
// own entry in its own styles), a gap marker where places skip. Returns the
// item count.
int32_t FillTopListSection(STopListReply reply, const SIniSectionInfo& layout, const SDownloadInfo& info,
                           SIniSectionInfo* section);

class CeWeb_Kestro : public CeWebBase {
 public:
  CeWeb_Kestro();
  // Tests and tools give the settings directly.
  explicit CeWeb_Kestro(const SInstallSettings& settings);

  int Publish(const wchar_t* message, const SPublishInfo* info) override;
  int RequestTop(const SDownloadInfo* info) override;
  int OnPublishEvent(int32_t connId, int32_t client, int32_t kind, int32_t value, intptr_t data) override;
  int OnRequestEvent(int32_t connId, int32_t client, int32_t kind, int32_t value, intptr_t data) override;
  int ParseReply() override;

 private:
  // Host, path and the service account of a request.
  void StartRequest(EWebRequest* request, const char* path) const;
  // The fields both requests begin with after their first.
  void AddCommonFields(EWebRequest* request) const;

  SInstallSettings m_Settings;
};
