// The installation's own settings, neither compiled in nor kept per player:
// a "name = value" text file named by --config, else "tovali.conf" in the
// data folder. A missing file means none of the features that need them
// (the certificate page here; the score and microblogging services later).
#pragma once

#include <string>

#include "platform/files.h"

struct SInstallSettings {
  // The host of the certificate page ("certificate_host"): the link is
  // "http://<host>/kestrotq/index.php?...". Empty: no certificate links.
  std::string certificateHost;
  // The 29-character check template ("certificate_template") with the
  // conversions %s, %d and %s in this order. Empty: no certificate links.
  std::string certificateTemplate;

  // The certificate page's address, or empty when links cannot be made.
  std::string CertificatePage() const;
};

// Reads the settings from text; values that could steer the link elsewhere
// (a host with anything but letters, digits, '.', '-' and a port, a template
// with other conversions) are refused and left empty, with a message on
// standard error naming the key.
SInstallSettings ParseInstallSettings(const EKeyValueReader& reader);
SInstallSettings ParseInstallSettingsText(const std::string& text);
// The process's settings file (--config, else the data folder's), read on
// every call: the file is small and read only when a link is saved.
SInstallSettings LoadInstallSettings();
