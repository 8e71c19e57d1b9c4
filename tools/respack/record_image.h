// Ini text <-> ini record images: the readable layout and data sources
// ("[section]", "key = value") compiled into the record format the program
// reads, and any record image (scrambled settings and profiles included)
// dumped back as text for maintainers and tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tovali::respack {

struct IniKey {
  std::string key;
  std::string value;
  int line = 0;
};

struct IniSection {
  std::string name;
  std::vector<IniKey> keys;
  int line = 0;
};

struct IniDocument {
  std::vector<IniSection> sections;
  IniSection& Add(std::string name);  // appends a section and answers it
};

// Answers the number of a symbolic resource id, false for an unknown one.
using SymbolLookup = std::function<bool(std::string_view name, uint32_t* id)>;

// Parses ini text: "[section]" lines, "key = value" lines (key and value
// trimmed; a value wrapped in double quotes keeps its inner blanks), whole-line
// comments starting with '#' or ';', blank lines. File order and repeated keys
// are kept. With a lookup, "$(NAME)" in a value becomes the symbol's number and
// "$$(" stands for a literal "$(". Errors name the line.
bool ParseIniText(std::string_view text, const SymbolLookup& symbols, IniDocument* document, std::string* error);

// One record in file format, or empty when it would exceed 65534 bytes.
std::string SectionRecord(std::string_view name);
std::string KeyRecord(std::string_view key, std::string_view value);

struct RecordImageOptions {
  bool header = false;    // the 24-byte header with the checksum (saved files have it)
  bool scramble = false;  // XOR with the format's key (settings and profiles)
  uint32_t timeStamps[4] = {0, 0, 0, 0};
};

bool BuildRecordImage(const IniDocument& document, const RecordImageOptions& options, std::string* image,
                      std::string* error);

// Recognises header, scrambling and checksum and writes the sections back as
// ini text. A damaged image is dumped as far as it reads, with the reason in
// the error; the answer is then false.
bool DumpRecordImage(std::string_view image, std::string* text, std::string* error);

}  // namespace tovali::respack
