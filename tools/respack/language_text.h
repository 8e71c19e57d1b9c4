// Language texts: the readable UTF-8 "key|text" sources turned into the
// UTF-16LE text (with a byte-order mark) that archives and loose files carry.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tovali::respack {

// Longest key or text, in UTF-16 units, that the program's reader keeps whole.
inline constexpr size_t kLanguageFieldLimit = 8191;

// Lines "key|text"; blank lines and lines starting with '#' are dropped. A key
// or text may not contain '|'; an empty text is refused (it would add nothing);
// fields are limited to 8191 UTF-16 units. "@lang_cp" and "@lang_name" are
// moved to the front. Output: BOM, then "key|text\n" lines, UTF-16LE.
// A key may be defined once.
bool BuildLanguageText(std::string_view utf8, std::string* utf16le, std::string* error);
// Several sources (name, UTF-8 text) into one text, as if concatenated; a key
// defined in two of them is refused, the error naming the source.
bool BuildLanguageTexts(const std::vector<std::pair<std::string, std::string>>& sources, std::string* utf16le,
                        std::string* error);

// Plain UTF-8 to UTF-16LE (no BOM); false on invalid UTF-8.
bool Utf8ToUtf16Le(std::string_view utf8, std::string* utf16le);

}  // namespace tovali::respack
