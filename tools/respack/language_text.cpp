// UTF-8 "key|text" sources -> UTF-16LE language texts (see language_text.h).
#include "tools/respack/language_text.h"

#include <set>

#include <cstdint>
#include <vector>

namespace tovali::respack {

namespace {

// Decodes the whole string into code points, or returns false at the first bad byte. The lead byte
// gives the count of continuation bytes and their top bits. For example, "é" is C3 A9: 0xC3 & 0x1F
// = 3, then (3 << 6) | 0x29 = 0xE9.
bool DecodeUtf8(std::string_view text, std::vector<uint32_t>* codes) {
  codes->clear();
  for (size_t i = 0; i < text.size();) {
    uint8_t lead = static_cast<uint8_t>(text[i]);
    uint32_t code = 0;
    size_t extra = 0;
    if (lead < 0x80) {
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      code = lead & 0x1F;
      extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      code = lead & 0x0F;
      extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      code = lead & 0x07;
      extra = 3;
    } else {
      return false;
    }
    // `i + extra` is the index of the sequence's last byte, so it must be inside the text.
    if (i + extra >= text.size()) return false;  // a sequence cut off at the end
    for (size_t k = 1; k <= extra; ++k) {
      uint8_t next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Indexed by the continuation count, this refuses overlong forms: C0 80 decodes to 0, which is
    // below 0x80. Surrogate code points and values above U+10FFFF are refused too.
    static const uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    codes->push_back(code);
    i += extra + 1;
  }
  return true;
}

// Writes the low byte, then the high byte. Callers pass values below 0x10000 only.
void AppendUnit(std::string* out, uint32_t unit) {
  out->push_back(static_cast<char>(unit & 0xFF));
  out->push_back(static_cast<char>(unit >> 8));
}

// Returns the count of UTF-16 units added, and a surrogate pair counts as two. For example,
// U+1F600 less 0x10000 is 0xF600; 0xD800 + (0xF600 >> 10) gives 0xD83D and 0xDC00 + (0xF600 &
// 0x3FF) gives 0xDE00.
size_t AppendUtf16(std::string* out, const std::vector<uint32_t>& codes) {
  size_t units = 0;
  for (uint32_t code : codes) {
    if (code >= 0x10000) {
      code -= 0x10000;
      AppendUnit(out, 0xD800 + (code >> 10));
      AppendUnit(out, 0xDC00 + (code & 0x3FF));
      units += 2;
    } else {
      AppendUnit(out, code);
      units += 1;
    }
  }
  return units;
}

}  // namespace

// The output is cleared only after decoding succeeds, so invalid input leaves it untouched.
bool Utf8ToUtf16Le(std::string_view utf8, std::string* utf16le) {
  std::vector<uint32_t> codes;
  if (!DecodeUtf8(utf8, &codes)) return false;
  utf16le->clear();
  AppendUtf16(utf16le, codes);
  return true;
}

namespace {

// One source's lines into the header and body; a key met before (in this
// source or an earlier one) is refused, since only one text could be shown.
bool AppendLanguageLines(std::string_view utf8, std::string* header, std::string* body,
                         std::set<std::string>* seen, std::string* error) {
  // A UTF-8 BOM is dropped only at the very start of each source.
  if (utf8.size() >= 3 && utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  int lineNumber = 0;
  size_t position = 0;
  while (position < utf8.size()) {
    size_t end = utf8.find('\n', position);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(position, end - position);
    // This skips past the '\n'. A last line with no newline moves position past the end, and that
    // ends the loop.
    position = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto fail = [&](const std::string& why) {
      *error = "line " + std::to_string(lineNumber) + ": " + why;
      return false;
    };
    if (line.empty() || line[0] == '#') continue;
    // Any CR left after the line-ending one was stripped is refused.
    if (line.find('\r') != std::string_view::npos || line.find('\0') != std::string_view::npos) {
      return fail("CR or NUL inside a line");
    }
    size_t bar = line.find('|');
    if (bar == std::string_view::npos) return fail("expected \"key|text\"");
    std::string_view key = line.substr(0, bar);
    std::string_view text = line.substr(bar + 1);
    if (key.empty()) return fail("empty key");
    // Duplicates are compared on the raw UTF-8 key, before the text is checked or encoded.
    if (!seen->insert(std::string(key)).second) return fail("key \"" + std::string(key) + "\" is defined twice");
    if (text.empty()) return fail("empty text (the key would show as itself)");
    if (text.find('|') != std::string_view::npos) return fail("a text cannot contain '|'");
    std::vector<uint32_t> keyCodes;
    std::vector<uint32_t> textCodes;
    if (!DecodeUtf8(key, &keyCodes) || !DecodeUtf8(text, &textCodes)) return fail("invalid UTF-8");
    std::string encoded;
    size_t keyUnits = AppendUtf16(&encoded, keyCodes);
    AppendUnit(&encoded, '|');
    size_t textUnits = AppendUtf16(&encoded, textCodes);
    AppendUnit(&encoded, '\n');
    // The limit counts encoded units, so a character outside the BMP uses two of the 8191.
    if (keyUnits > kLanguageFieldLimit || textUnits > kLanguageFieldLimit) return fail("field longer than 8191 units");
    // The header entries go first so that a reader sees the code page early.
    if (key == "@lang_cp" || key == "@lang_name") {
      *header += encoded;
    } else {
      *body += encoded;
    }
  }
  return true;
}

}  // namespace

// The source gets an empty name, so errors carry no "name: " prefix.
bool BuildLanguageText(std::string_view utf8, std::string* utf16le, std::string* error) {
  return BuildLanguageTexts({{std::string(), std::string(utf8)}}, utf16le, error);
}

bool BuildLanguageTexts(const std::vector<std::pair<std::string, std::string>>& sources, std::string* utf16le,
                        std::string* error) {
  std::string header;
  std::string body;
  std::set<std::string> seen;
  for (const auto& [name, text] : sources) {
    std::string why;
    if (!AppendLanguageLines(text, &header, &body, &seen, &why)) {
      *error = name.empty() ? why : name + ": " + why;
      return false;
    }
  }
  utf16le->clear();
  // 0xFEFF is written as bytes FF FE. The output is replaced only once every source has passed.
  AppendUnit(utf16le, 0xFEFF);
  *utf16le += header;
  *utf16le += body;
  return true;
}

}  // namespace tovali::respack
