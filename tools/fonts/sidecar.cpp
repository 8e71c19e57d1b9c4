// Sidecar reader (see sidecar.h).
#include "tools/fonts/sidecar.h"

#include <fstream>

namespace tovali::fontgen {
namespace {

// Strips blanks, tabs and carriage returns from both ends; an all-blank line comes back empty, so
// the loop skips it like a blank line.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

bool ReadSidecar(const std::string& path, const std::string& section, std::map<std::string, std::string>* keys,
                 std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::string line;
  std::string current;
  bool found = false;
  // The number counts every physical line, blanks and comments included, so an error names the
  // line as it stands in the file.
  for (int number = 1; std::getline(in, line); ++number) {
    line = Trim(line);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    // A bracketed line opens a section, so "[ font ]" names "font" once trimmed. Lines before any
    // header belong to a section with an empty name.
    if (line.front() == '[' && line.back() == ']') {
      current = Trim(line.substr(1, line.size() - 2));
      found = found || current == section;
      continue;
    }
    const size_t equals = line.find('=');
    // Lines of every section are checked, so a bad line in some other section still fails the
    // read, as does "=x" with no key.
    if (equals == std::string::npos || equals == 0) {
      *error = path + ":" + std::to_string(number) + ": not a key = value line";
      return false;
    }
    // Only the wanted section's keys are kept. The value is everything after the first '=', so "a
    // = b = c" stores "b = c" under "a". A key repeated later overwrites the earlier value.
    if (current == section) (*keys)[Trim(line.substr(0, equals))] = Trim(line.substr(equals + 1));
  }
  if (!found) {
    *error = path + ": no [" + section + "] section";
    return false;
  }
  return true;
}

}  // namespace tovali::fontgen
