// The converter of IV's value table: res/iv_values.csv (one named value a
// line: name, metric value, metric unit, US unit) becomes the library's
// layout sections ("iv_values_general", "iv_value_%d" with language keys for
// names and units) and the English lines of those keys. US values are
// computed from the metric ones and rounded to the metric text's decimals
// (at least two significant digits). The tool writes the two files; the
// shipped-data test converts again and compares.
#pragma once

#include <string>

struct SIVConverted {
  std::string layout;   // res/layout/iv_values.ini
  std::string english;  // res/lang/en/iv_values.txt
  int count = 0;
};

// True and the two texts, or false and what is wrong with which line (an
// unknown unit pair, a value that is not a number, two values reading alike
// in one unit system, a name with a line break or '|').
bool ConvertIVValues(const std::string& csv, SIVConverted* out, std::string* error);

// The layout's value text of a number: '.' decimal point, blanks between
// groups of three digits, the given decimals.
std::string IVLayoutNumber(double value, int decimals);
