// tools/iv_values: converts res/iv_values.csv into res/layout/iv_values.ini
// and res/lang/en/iv_values.txt. Usage: iv_values CSV LAYOUT ENGLISH.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/iv_values/iv_values_convert.h"

namespace {

// Writes to PATH.tmp and then renames it onto PATH, so a failed write returns false before the
// rename and never reaches PATH.
bool WriteFile(const char* path, const std::string& text) {
  const std::string temporary = std::string(path) + ".tmp";
  {
    // The inner block closes the stream before the rename runs.
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file.good()) return false;
  }
  return std::rename(temporary.c_str(), path) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: iv_values CSV LAYOUT ENGLISH\n";
    return 2;
  }
  std::ifstream input(argv[1], std::ios::binary);
  if (!input) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  std::ostringstream csv;
  // Reads the whole file in binary mode, so carriage returns reach the converter, whose trimming
  // drops them.
  csv << input.rdbuf();
  SIVConverted converted;
  std::string error;
  if (!ConvertIVValues(csv.str(), &converted, &error)) {
    std::cerr << argv[1] << ": " << error << "\n";
    return 1;
  }
  // The layout is written first; if the English file then fails, the layout has already been
  // replaced.
  if (!WriteFile(argv[2], converted.layout) || !WriteFile(argv[3], converted.english)) {
    std::cerr << "the output cannot be written\n";
    return 1;
  }
  std::cout << converted.count << " values\n";
  return 0;
}
