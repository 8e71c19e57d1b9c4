// The installation settings reader: see install_settings.h.
#include "online/install_settings.h"

#include <cctype>
#include <cstdio>

#include "platform/net.h"
#include "platform/options.h"

namespace {

bool IsHostName(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  for (unsigned char c : host) {
    if (!std::isalnum(c) && c != '.' && c != '-' && c != ':') return false;
  }
  return host.front() != '.' && host.front() != '-' && host.front() != ':';
}

// Exactly the conversions of `expected` in this order ("%%" aside).
bool HasConversions(const std::string& text, const std::string& expected) {
  size_t found = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 >= text.size()) return false;
    char kind = text[++i];
    if (kind == '%') continue;
    if (found >= expected.size() || kind != expected[found]) return false;
    ++found;
  }
  return found == expected.size();
}

bool IsCertificateTemplate(const std::string& text) { return HasConversions(text, "sds"); }
bool IsCheckTemplate(const std::string& text) { return HasConversions(text, "sddd"); }

bool IsServiceHost(const std::string& text) {
  ENetTarget target;
  return EParseNetTarget(text, 80, &target);
}

// Printable, without blanks or control characters: it is only ever text
// inside a post, but a line break there would change the post's form.
bool IsPlainText(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool IsPageAddress(const std::string& text) {
  for (unsigned char c : text) {
    if (c <= 0x20 || c == 0x7F) return false;
  }
  return true;
}

// Request fields hold at most 127 bytes.
bool IsAccountText(const std::string& text) { return text.size() < 128 && IsPlainText(text); }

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
  settings.scoreHost = Take(reader, "score_host", IsServiceHost);
  settings.scoreName = Take(reader, "score_name", IsPlainText);
  std::string user = Take(reader, "score_user", IsAccountText);
  if (!user.empty()) settings.scoreUser = user;
  settings.scorePassword = Take(reader, "score_password", IsAccountText);
  settings.scoreCheckTemplate = Take(reader, "score_check_template", IsCheckTemplate);
  settings.microblogHost = Take(reader, "microblog_host", IsServiceHost);
  settings.productPage = Take(reader, "product_page", IsPageAddress);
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

std::string FormatScoreCheck(const std::string& checkTemplate, const std::string& guid, int32_t score,
                             int32_t type, int32_t gameId) {
  // The template is checked when read, but it comes from a file: fill it
  // here by hand, never through printf.
  const int32_t numbers[] = {score, type, gameId};
  size_t nextNumber = 0;
  bool textDone = false;
  std::string out;
  for (size_t i = 0; i < checkTemplate.size(); ++i) {
    char c = checkTemplate[i];
    if (c != '%' || i + 1 >= checkTemplate.size()) {
      out += c;
      continue;
    }
    char kind = checkTemplate[++i];
    if (kind == 's' && !textDone) {
      out += guid;
      textDone = true;
    } else if (kind == 'd' && nextNumber < 3) {
      out += std::to_string(numbers[nextNumber++]);
    } else if (kind == '%') {
      out += '%';
    } else {
      out += '%';
      out += kind;
    }
  }
  if (out.size() > 127) out.resize(127);
  return out;
}
