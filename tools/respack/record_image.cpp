// Ini text <-> record images (see record_image.h).
#include "tools/respack/record_image.h"

#include <cctype>
#include <cstring>

#include "resources/ini_format.h"
#include "tools/respack/bytes.h"

namespace tovali::respack {

namespace fmt = tovali::ini_format;

// The returned reference lasts only until the next Add, since push_back may reallocate the vector.
IniSection& IniDocument::Add(std::string name) {
  sections.push_back(IniSection{std::move(name), {}, 0});
  return sections.back();
}

namespace {

// Strips spaces and tabs at both ends, and a CR only at the end, which handles CRLF lines.
std::string_view Trim(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  size_t end = text.size();
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r')) --end;
  return text.substr(begin, end - begin);
}

bool IsSymbolChar(char c, bool first) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || (!first && std::isdigit(static_cast<unsigned char>(c)));
}

// Replaces each "$(name)" with its id in decimal, and turns "$$(" into a literal "$(". For
// example, "$(LOGO).png" with LOGO = 1200 gives "1200.png". A lone '$' is copied as it is.
bool Substitute(std::string_view value, const SymbolLookup& symbols, std::string* out, std::string* error) {
  out->clear();
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '$' && i + 2 < value.size() && value[i + 1] == '$' && value[i + 2] == '(') {
      out->push_back('$');
      ++i;  // "$$(" -> "$(", the '(' copied next round
      continue;
    }
    if (value[i] == '$' && i + 1 < value.size() && value[i + 1] == '(') {
      size_t close = value.find(')', i + 2);
      if (close == std::string_view::npos) {
        *error = "unclosed \"$(\"";
        return false;
      }
      std::string_view name = value.substr(i + 2, close - i - 2);
      bool valid = !name.empty();
      for (size_t k = 0; k < name.size() && valid; ++k) valid = IsSymbolChar(name[k], k == 0);
      if (!valid) {
        *error = "bad resource symbol \"" + std::string(name) + "\"";
        return false;
      }
      uint32_t id = 0;
      if (!symbols(name, &id)) {
        *error = "unknown resource symbol \"" + std::string(name) + "\"";
        return false;
      }
      *out += std::to_string(id);
      i = close;
      continue;
    }
    out->push_back(value[i]);
  }
  return true;
}

// An odd record gets one NUL, so that its size equals the even length written in its first two
// bytes.
std::string Padded(std::string record) {
  if (record.size() % 2 != 0) record.push_back('\0');
  return record;
}

}  // namespace

// The loop runs while position <= size and breaks when a line ends at the text's end. This parses
// a last line that has no newline, and empty text is read as one empty line.
bool ParseIniText(std::string_view text, const SymbolLookup& symbols, IniDocument* document, std::string* error) {
  document->sections.clear();
  int lineNumber = 0;
  size_t position = 0;
  while (position <= text.size()) {
    size_t end = text.find('\n', position);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(text.substr(position, end - position));
    position = end + 1;
    ++lineNumber;
    auto fail = [&](const std::string& why) {
      *error = "line " + std::to_string(lineNumber) + ": " + why;
      return false;
    };
    if (line.empty() || line[0] == '#' || line[0] == ';') {
      if (end == text.size()) break;
      continue;
    }
    // This comes after the comment test, so a NUL inside a comment line is accepted.
    if (line.find('\0') != std::string_view::npos) return fail("NUL byte");
    if (line[0] == '[') {
      if (line.back() != ']') return fail("section line without closing ']'");
      // The name between the brackets is kept untrimmed.
      IniSection& section = document->Add(std::string(line.substr(1, line.size() - 2)));
      section.line = lineNumber;
      if (SectionRecord(section.name).empty()) return fail("section name too long");
    } else {
      size_t equals = line.find('=');
      if (equals == std::string_view::npos) return fail("expected \"key = value\" or \"[section]\"");
      if (document->sections.empty()) return fail("key before the first section");
      std::string_view key = Trim(line.substr(0, equals));
      std::string_view value = Trim(line.substr(equals + 1));
      if (key.empty()) return fail("empty key");
      // Quotes are stripped once, so "\" a \"" keeps its inner spaces. Substitution runs on the
      // unquoted value.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      IniKey entry{std::string(key), std::string(value), lineNumber};
      if (symbols) {
        std::string why;
        if (!Substitute(value, symbols, &entry.value, &why)) return fail(why);
      }
      // The size limit is checked after substitution, because ids can make the value longer.
      if (KeyRecord(entry.key, entry.value).empty()) return fail("record longer than 65534 bytes");
      document->sections.back().keys.push_back(std::move(entry));
    }
    if (end == text.size()) break;
  }
  return true;
}

std::string SectionRecord(std::string_view name) {
  // The length counts the 2-byte length field itself. "abc" gives 3 + 6 = 9, rounded to 10, and
  // Padded then adds one NUL to the 9 bytes.
  size_t length = name.size() + 6;
  length += length % 2;
  if (length > fmt::kMaxRecordSize) return std::string();
  std::string record;
  AppendU16(record, static_cast<uint16_t>(length));
  record += '[';
  record += name;
  record += ']';
  record += '\0';
  record += '\n';
  return Padded(std::move(record));
}

std::string KeyRecord(std::string_view key, std::string_view value) {
  // The 5 covers the length field, two NULs and the '\n'. Key "a" with value "bc" gives 8 bytes.
  size_t length = key.size() + value.size() + 5;
  length += length % 2;
  if (length > fmt::kMaxRecordSize) return std::string();
  std::string record;
  AppendU16(record, static_cast<uint16_t>(length));
  record += key;
  record += '\0';
  record += value;
  record += '\0';
  record += '\n';
  return Padded(std::move(record));
}

bool BuildRecordImage(const IniDocument& document, const RecordImageOptions& options, std::string* image,
                      std::string* error) {
  std::string body;
  for (const IniSection& section : document.sections) {
    std::string record = SectionRecord(section.name);
    if (record.empty()) {
      *error = "section name too long: " + section.name.substr(0, 40);
      return false;
    }
    body += record;
    for (const IniKey& key : section.keys) {
      // A key starting with '[' would be read back as a section.
      if (key.key.empty() || key.key[0] == '[' || key.key.find('\0') != std::string::npos ||
          key.value.find('\0') != std::string::npos) {
        *error = "key \"" + key.key + "\" of section [" + section.name + "] cannot be stored";
        return false;
      }
      record = KeyRecord(key.key, key.value);
      if (record.empty()) {
        *error = "record of key \"" + key.key + "\" longer than 65534 bytes";
        return false;
      }
      body += record;
    }
  }
  image->clear();
  // The header's first field equals kHeaderSize, so a reader can skip the header as if it were one
  // record. A zeroed u32 and the time stamps follow it.
  if (options.header) {
    AppendU16(*image, fmt::kHeaderSize);
    AppendU16(*image, fmt::kHeaderMagic);
    AppendU32(*image, 0);
    for (uint32_t stamp : options.timeStamps) AppendU32(*image, stamp);
    *image += body;
    // The checksum is computed over the unscrambled image and stored at kChecksumOffset.
    uint32_t sum = fmt::BodyChecksum(reinterpret_cast<const uint8_t*>(image->data()), image->size());
    PutU32(*image, fmt::kChecksumOffset, sum);
  } else {
    *image = body;
  }
  // Scrambling comes last, so a reader must undo it before checking the checksum.
  if (options.scramble) fmt::ScrambleBytes(reinterpret_cast<uint8_t*>(image->data()), image->size());
  return true;
}

namespace {

// The size field and the magic must both match.
bool HasHeader(std::string_view image) {
  return image.size() >= fmt::kHeaderSize && GetU16(image, 0) == fmt::kHeaderSize && GetU16(image, 2) == fmt::kHeaderMagic;
}

// Quotes values whose leading or trailing blank Trim would drop, and values already wrapped in
// quotes that the parser would strip.
std::string QuoteIfNeeded(std::string_view value) {
  if (!value.empty() && (value.front() == ' ' || value.back() == ' ' || value.front() == '\t' ||
                         (value.size() >= 2 && value.front() == '"' && value.back() == '"'))) {
    return "\"" + std::string(value) + "\"";
  }
  return std::string(value);
}

}  // namespace

// An image with no visible header is run through ScrambleBytes, the same function used to
// scramble. The result is kept only if a header then appears. A checksum mismatch is noted but the
// records are still listed, and the function returns false at the end.
bool DumpRecordImage(std::string_view original, std::string* text, std::string* error) {
  std::string image(original);
  text->clear();
  if (!HasHeader(image) && image.size() >= fmt::kHeaderSize) {
    std::string plain = image;
    fmt::ScrambleBytes(reinterpret_cast<uint8_t*>(plain.data()), plain.size());
    if (HasHeader(plain)) {
      image = std::move(plain);
      *text += "# scrambled\n";
    }
  }
  bool ok = true;
  if (HasHeader(image)) {
    uint32_t stored = GetU32(image, fmt::kChecksumOffset);
    uint32_t computed = fmt::BodyChecksum(reinterpret_cast<const uint8_t*>(image.data()), image.size());
    if (stored != computed) {
      *text += "# checksum MISMATCH\n";
      *error = "checksum mismatch";
      ok = false;
    } else {
      *text += "# checksum ok\n";
    }
  } else {
    *text += "# no header\n";
  }
  size_t offset = 0;
  bool inSection = false;
  while (offset < image.size()) {
    size_t length = GetU16(image, offset);
    // The length includes its own two bytes. A minimum of 3 guarantees record[0] exists, and a
    // length running past the image stops the walk.
    if (length < 3 || length > image.size() - offset) {
      *text += "# damaged record at offset " + std::to_string(offset) + "\n";
      *error = "damaged record at offset " + std::to_string(offset);
      return false;
    }
    std::string_view record(image.data() + offset + 2, length - 2);
    if (record[0] == '[') {
      size_t nul = record.find('\0');
      // The name is read up to the first NUL, and the ']' is then removed if present.
      std::string_view name = record.substr(1, (nul == std::string_view::npos ? record.size() : nul) - 1);
      if (!name.empty() && name.back() == ']') name.remove_suffix(1);
      if (inSection) *text += "\n";
      *text += "[" + std::string(name) + "]\n";
      inSection = true;
    } else if (offset == 0 && HasHeader(image)) {
      // the header itself
    } else {
      size_t nul = record.find('\0');
      std::string_view key = record.substr(0, nul == std::string_view::npos ? record.size() : nul);
      std::string_view value;
      if (nul != std::string_view::npos) {
        value = record.substr(nul + 1);
        size_t valueEnd = value.find('\0');
        if (valueEnd != std::string_view::npos) value = value.substr(0, valueEnd);
      }
      // A key with no section before it is still listed, but marked.
      if (!inSection) *text += "# before any section: ";
      *text += std::string(key) + " = " + QuoteIfNeeded(value) + "\n";
    }
    offset += length;
  }
  return ok;
}

}  // namespace tovali::respack
