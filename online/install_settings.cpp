// The installation settings reader: see install_settings.h.
#include "online/install_settings.h"

#include <cctype>
#include <cstdio>

#include "platform/options.h"

namespace {

bool IsHostName(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  for (unsigned char c : host) {
    if (!std::isalnum(c) && c != '.' && c != '-' && c != ':') return false;
  }
  return host.front() != '.' && host.front() != '-' && host.front() != ':';
}

// Exactly the conversions %s, %d, %s in this order ("%%" aside).
bool IsCertificateTemplate(const std::string& text) {
  static const char kExpected[] = {'s', 'd', 's'};
  size_t found = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 >= text.size()) return false;
    char kind = text[++i];
    if (kind == '%') continue;
    if (found >= sizeof kExpected || kind != kExpected[found]) return false;
    ++found;
  }
  return found == sizeof kExpected;
}

std::string Take(const EKeyValueReader& reader, const char* key, bool (*valid)(const std::string&)) {
  std::string value;
  if (!reader.GetValue(key, &value) || value.empty()) return std::string();
  if (!valid(value)) {
    std::fprintf(stderr, "tovali: the installation setting \"%s\" is not usable and was ignored\n", key);
    return std::string();
  }
  return value;
}

}  // namespace

std::string SInstallSettings::CertificatePage() const {
  if (certificateHost.empty() || certificateTemplate.empty()) return std::string();
  return "http://" + certificateHost + "/kestrotq/index.php";
}

SInstallSettings ParseInstallSettings(const EKeyValueReader& reader) {
  SInstallSettings settings;
  settings.certificateHost = Take(reader, "certificate_host", IsHostName);
  settings.certificateTemplate = Take(reader, "certificate_template", IsCertificateTemplate);
  return settings;
}

SInstallSettings ParseInstallSettingsText(const std::string& text) {
  EKeyValueReader reader;
  if (!reader.OpenText(text)) return SInstallSettings();
  return ParseInstallSettings(reader);
}

SInstallSettings LoadInstallSettings() {
  std::string path = EGetProcessOptions().configPath;
  if (path.empty()) path = EGetDataFolder() + "tovali.conf";
  EKeyValueReader reader;
  // A bare name would be looked up in the program folder: the option names a
  // file from the working folder, as every other path option does.
  if (path.find('/') == std::string::npos) path = "./" + path;
  if (!reader.Open(path.c_str(), 0)) return SInstallSettings();
  return ParseInstallSettings(reader);
}
