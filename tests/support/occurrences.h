// How many times a part occurs in a text, overlapping ones included: the
// tests count a file's lines, a name's mentions and a reply's rows by it.
#pragma once

#include <string>

namespace tovali::test {

inline int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace tovali::test
