// The installation settings reader: see install_settings.h.
#include "online/install_settings.h"

#include <strings.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>

#include "platform/debug.h"
#include "platform/net.h"
#include "platform/options.h"
#include "platform/text_encoding.h"

namespace {

// Set while a read of the settings file finds what the read before it found:
// its faults were said then. Each web client reads the file when it is made,
// at every profile load, and the diploma screen when it shows.
bool g_saidAlready = false;

// Said through the program's debug output, which reaches standard error and
// the capture the tests read, and which a caller parsing text in bulk (the
// fuzz target) can quiet without losing the messages in the program.
void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...) {
  if (g_saidAlready) return;
  va_list arguments;
  va_start(arguments, format);
  va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  std::vsnprintf(line.data(), line.size() + 1, format, again);
  va_end(again);
  EDebugPrintUtf8(line.c_str());
}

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
    Say("tovali: the installation setting \"%s\" is not usable and was ignored", key);
    return std::string();
  }
  return value;
}

// The reader's own limit: a settings file is a few lines.
constexpr uint32_t kMaxSettingsBytes = 1024 * 1024;

bool ReadSettingsFile(const std::string& path, std::string* text) {
  EDataFile file;
  if (!file.Open(path.c_str(), EFILE_READ)) return false;
  uint32_t size = file.GetSize();
  if (size > kMaxSettingsBytes) return false;
  text->assign(size, '\0');
  return size == 0 || file.Read(text->data(), size);
}

constexpr const char* kKnownSettings[] = {
    "certificate_host", "certificate_template", "score_host",     "score_name",   "score_user",
    "score_password",   "score_check_template", "microblog_host", "product_page",
};

// Lines the reader passes over without a word: a line that is no
// "name = value" and a name no setting has (a misspelt one).
void ReportIgnoredLines(const std::string& path, const std::string& text) {
  size_t start = 0;
  for (int number = 1; start <= text.size(); ++number) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#' || line[first] == ';' ||
        line[first] == '[')
      continue;
    size_t equals = line.find('=');
    std::string name =
        equals == std::string::npos ? std::string() : line.substr(first, equals - first);
    name.erase(name.find_last_not_of(" \t") + 1);
    bool known = false;
    for (const char* setting : kKnownSettings) {
      if (strcasecmp(setting, name.c_str()) == 0) known = true;
    }
    if (known) continue;
    if (name.empty()) {
      Say("tovali: line %d of \"%s\" is not \"name = value\" and was ignored", number, path.c_str());
    } else {
      Say("tovali: line %d of \"%s\" names no installation setting (\"%s\") and was ignored",
          number, path.c_str(), name.c_str());
    }
  }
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

SInstallSettings ParseInstallSettingsFile(const std::string& path, const std::string& text) {
  std::u16string unused;
  if (text.find('\0') != std::string::npos || !EUtf8ToUtf16(text, &unused)) {
    Say("tovali: the installation settings \"%s\" are not UTF-8 text; all of them were ignored",
        path.c_str());
    return SInstallSettings();
  }
  ReportIgnoredLines(path, text);
  return ParseInstallSettingsText(text);
}

SInstallSettings LoadInstallSettings() {
  std::string path = EGetProcessOptions().configPath;
  if (path.empty()) path = EGetDataFolder() + "tovali.conf";
  // A bare name would be looked up in the program folder: the option names a
  // file from the working folder, as every other path option does.
  if (path.find('/') == std::string::npos) path = "./" + path;
  // Without the file the features are simply not offered; a file that is
  // there but cannot be used is said, or its owner would look elsewhere for
  // why a service is missing.
  if (EDataFile::GetAttributes(path.c_str()) == 0) return SInstallSettings();
  std::string text;
  const bool readable = ReadSettingsFile(path, &text);
  // The file is said once, not once per reader; a file changed since is new.
  static std::string lastFound;
  std::string found = path + '\0' + (readable ? "text\0" + text : std::string("unreadable"));
  g_saidAlready = found == lastFound;
  lastFound = std::move(found);
  SInstallSettings settings;
  if (!readable) {
    Say("tovali: the installation settings \"%s\" cannot be read (not a file, its permissions, "
        "or over %u bytes); all of them were ignored",
        path.c_str(), kMaxSettingsBytes);
  } else {
    settings = ParseInstallSettingsFile(path, text);
  }
  g_saidAlready = false;
  return settings;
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
