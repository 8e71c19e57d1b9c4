// The installation's own settings, neither compiled in nor kept per player:
// a "name = value" text file named by --config, else "tovali.conf" in the
// data folder. A missing file means none of the features that need them
// (the certificate page, the score service, the microblogging service).
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"

struct SInstallSettings {
  // The host of the certificate page ("certificate_host"): the link is
  // "http://<host>/kestrotq/index.php?...". Empty: no certificate links.
  std::string certificateHost;
  // The 29-character check template ("certificate_template") with the
  // conversions %s, %d and %s in this order. Empty: no certificate links.
  std::string certificateTemplate;

  // The score service ("score_host", "score_name", "score_user",
  // "score_password", "score_check_template"). A host names the scheme
  // "https://" (else plain HTTP) and a port ("host:port", else 80 or 443).
  // The check template has the conversions %s, %d, %d, %d in this order (the
  // installation id, score, type, game id). Empty host: no service.
  std::string scoreHost;
  std::string scoreName;
  std::string scoreUser = kDefaultScoreUser;
  std::string scorePassword;
  std::string scoreCheckTemplate;
  // The microblogging service ("microblog_host") and the product page put
  // into posts ("product_page").
  std::string microblogHost;
  std::string productPage;

  static constexpr const char* kDefaultScoreUser = "KestroTQ2";

  // The certificate page's address, or empty when links cannot be made.
  std::string CertificatePage() const;
};

// The check text of a publication: the template with its four conversions
// filled, cut to 127 bytes as the service cuts it.
std::string FormatScoreCheck(const std::string& checkTemplate, const std::string& guid, int32_t score,
                             int32_t type, int32_t gameId);

// Reads the settings from text; values that could steer the link elsewhere
// (a host with anything but letters, digits, '.', '-' and a port, a template
// with other conversions) are refused and left empty, with a message on
// standard error naming the key.
SInstallSettings ParseInstallSettings(const EKeyValueReader& reader);
SInstallSettings ParseInstallSettingsText(const std::string& text);
// The settings file's text as read from `path`: text that is not UTF-8 (or
// holds a NUL) is ignored as a whole, and each line the reader passes over
// (no "name = value", a name no setting has) is said on standard error with
// the path and the line's number before the text is parsed.
SInstallSettings ParseInstallSettingsFile(const std::string& path, const std::string& text);
// The process's settings file (--config, else the data folder's), read on
// every call (it is small): by each web client as it is made and by the
// diploma screen. What is wrong in it is said by the first read that finds
// it, not again by the reads after it that find the same text.
SInstallSettings LoadInstallSettings();
