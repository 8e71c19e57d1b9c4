// CeWeb_Twitter: the microblog client (connection 0). It posts a result as
// a status update of the player's own account, with the product page put
// in for "@URL"; the login is the player's, the password lives in the
// credential store. The host and the product page are installation settings.
#pragma once

#include <string>

#include "online/install_settings.h"
#include "online/web_base.h"

// The request path of a status update for a message, or empty when the
// encoded text does not fit the request's 511-byte path (it is refused,
// never cut).
std::string MicroblogStatusPath(const wchar_t* message, const std::string& productPage);

class CeWeb_Twitter : public CeWebBase {
 public:
  CeWeb_Twitter();
  explicit CeWeb_Twitter(const SInstallSettings& settings);

  int Publish(const wchar_t* message, const SPublishInfo* info) override;
  int OnPublishEvent(int32_t connId, int32_t client, int32_t kind, int32_t value, intptr_t data) override;

 private:
  SInstallSettings m_Settings;
};
