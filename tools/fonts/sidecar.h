// Reads the small ini sidecars that describe a generated resource (a font's
// "[font]" or a sound's "[sound]" section): "key = value" lines, '#' and ';'
// comments, blanks around keys and values trimmed.
#pragma once

#include <map>
#include <string>

namespace tovali::fontgen {

// The keys of `section` in `path`; false (with `error` set) when the file
// cannot be read, has no such section or has a line that is not a key.
bool ReadSidecar(const std::string& path, const std::string& section, std::map<std::string, std::string>* keys,
                 std::string* error);

}  // namespace tovali::fontgen
