// The converter of IV's value table: see iv_values_convert.h.
#include "tools/iv_values/iv_values_convert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

// A metric unit and the US unit it converts to: us = metric x factor +
// offset. Units are written in letters: the game's fonts have no degree
// sign or superscripts. A unit converting to itself (counts, days) keeps its value.
struct SUnitPair {
  const char* metric;
  const char* metricKey;
  const char* us;
  const char* usKey;
  double factor;
  double offset;
};

constexpr SUnitPair kUnits[] = {
    {"m", "iv_unit_m", "ft", "iv_unit_ft", 3.280839895, 0},
    {"km", "iv_unit_km", "mi", "iv_unit_mi", 0.621371192, 0},
    {"cm", "iv_unit_cm", "in", "iv_unit_in", 0.393700787, 0},
    {"km/h", "iv_unit_kmh", "mph", "iv_unit_mph", 0.621371192, 0},
    {"km/s", "iv_unit_kms", "mi/s", "iv_unit_mis", 0.621371192, 0},
    {"million km", "iv_unit_mkm", "million mi", "iv_unit_mmi", 0.621371192, 0},
    {"degrees C", "iv_unit_c", "degrees F", "iv_unit_f", 1.8, 32},
    {"kg", "iv_unit_kg", "lb", "iv_unit_lb", 2.204622622, 0},
    {"g", "iv_unit_g", "oz", "iv_unit_oz", 0.035273962, 0},
    {"t", "iv_unit_t", "tons", "iv_unit_tons", 1.102311311, 0},
    {"l", "iv_unit_l", "gal", "iv_unit_gal", 0.264172052, 0},
    {"sq km", "iv_unit_km2", "sq mi", "iv_unit_sqmi", 0.386102159, 0},
};

std::string Trim(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r')) --end;
  return text.substr(begin, end - begin);
}

// Fields split at commas; a field in double quotes may hold commas ("" is
// a quote). False on an unclosed quote.
bool SplitFields(const std::string& line, std::vector<std::string>* fields) {
  fields->clear();
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    if (quoted) {
      if (ch == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        field += ch;
      }
    } else if (ch == '"') {
      quoted = true;
    } else if (ch == ',') {
      fields->push_back(Trim(field));
      field.clear();
    } else {
      field += ch;
    }
  }
  fields->push_back(Trim(field));
  return !quoted;
}

// "-273.15" -> value and 2 decimals; false for anything but an optional
// sign, digits and at most one point with digits on both sides.
bool ParseMetric(const std::string& text, double* value, int* decimals) {
  size_t pos = text.empty() || text[0] != '-' ? 0 : 1;
  size_t digits = 0, fraction = 0;
  bool point = false;
  for (; pos < text.size(); ++pos) {
    if (text[pos] >= '0' && text[pos] <= '9') {
      (point ? fraction : digits) += 1;
    } else if (text[pos] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (digits == 0 || (point && fraction == 0) || digits + fraction > 15) return false;
  *value = std::strtod(text.c_str(), nullptr);
  *decimals = static_cast<int>(fraction);
  return true;
}

// The metric text's decimals, more when the US value would keep fewer than
// two significant digits.
int USDecimals(double us, int metricDecimals) {
  int decimals = metricDecimals;
  const double size = std::fabs(us);
  if (size > 0 && size < 10) {
    const int needed = 1 - static_cast<int>(std::floor(std::log10(size)));
    if (needed > decimals) decimals = needed;
  }
  return decimals;
}

std::string Where(int line) { return "line " + std::to_string(line) + ": "; }

}  // namespace

std::string IVLayoutNumber(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text = buffer;
  if (text == "-0" || text.rfind("-0.", 0) == 0) {
    // "-0.0" reads as a value of its own: a rounded zero has no sign.
    bool zero = true;
    for (char ch : text) zero = zero && (ch == '-' || ch == '0' || ch == '.');
    if (zero) text.erase(0, 1);
  }
  const size_t sign = text[0] == '-' ? 1 : 0;
  size_t point = text.find('.');
  if (point == std::string::npos) point = text.size();
  const size_t digits = point - sign;
  if (digits > 3) {
    std::string grouped = text.substr(0, sign);
    for (size_t i = 0; i < digits; ++i) {
      if (i > 0 && (digits - i) % 3 == 0) grouped += ' ';
      grouped += text[sign + i];
    }
    text = grouped + text.substr(point);
  }
  return text;
}

bool ConvertIVValues(const std::string& csv, SIVConverted* out, std::string* error) {
  std::istringstream input(csv);
  std::string line;
  int lineNumber = 0;
  bool header = true;
  std::ostringstream layout, values, english, units;
  std::map<std::string, int> seen[2];
  std::map<std::string, const SUnitPair*> usedUnits;
  std::set<std::string> countWords;
  int count = 0;
  std::vector<std::string> fields;
  while (std::getline(input, line)) {
    ++lineNumber;
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    if (!SplitFields(trimmed, &fields)) {
      *error = Where(lineNumber) + "a quote is not closed";
      return false;
    }
    if (header) {
      // The first line names the columns.
      header = false;
      continue;
    }
    if (fields.size() != 4) {
      *error = Where(lineNumber) + "four fields are wanted: name, metric value, metric unit, US unit";
      return false;
    }
    const std::string& name = fields[0];
    if (name.empty() || name.find_first_of("|\n") != std::string::npos) {
      *error = Where(lineNumber) + "the name is empty or holds '|'";
      return false;
    }
    double metric = 0;
    int decimals = 0;
    if (!ParseMetric(fields[1], &metric, &decimals)) {
      *error = Where(lineNumber) + "\"" + fields[1] + "\" is not a number like 8848 or -273.15";
      return false;
    }
    const SUnitPair* pair = nullptr;
    for (const SUnitPair& unit : kUnits) {
      if (fields[2] == unit.metric && fields[3] == unit.us) pair = &unit;
    }
    std::string metricText = IVLayoutNumber(metric, decimals);
    std::string usText = metricText;
    std::string metricKey, usKey;
    if (pair != nullptr) {
      const double us = metric * pair->factor + pair->offset;
      usText = IVLayoutNumber(us, USDecimals(us, decimals));
      metricKey = pair->metricKey;
      usKey = pair->usKey;
      usedUnits[metricKey] = pair;
    } else if (fields[2].empty() && fields[3].empty()) {
      // A count whose name says what it counts ("Bones in an adult human
      // body"): a unit word after it would only say it again.
    } else if (fields[2] == fields[3] && !fields[2].empty()) {
      // A count or a time: the same in both systems, its word a key of its own.
      std::string slug;
      for (char ch : fields[2]) slug += (ch >= 'a' && ch <= 'z') ? ch : '_';
      metricKey = usKey = "iv_unit_" + slug;
      if (countWords.insert(metricKey).second) units << metricKey << "|" << fields[2] << "\n";
    } else {
      *error = Where(lineNumber) + "no conversion from \"" + fields[2] + "\" to \"" + fields[3] + "\"";
      return false;
    }
    const std::string texts[2] = {metricText, usText};
    for (int system = 0; system < 2; ++system) {
      auto found = seen[system].find(texts[system]);
      if (found != seen[system].end()) {
        *error = Where(lineNumber) + "reads \"" + texts[system] + "\" in " + (system == 0 ? "metric" : "US") +
                 " units, as line " + std::to_string(found->second) + " does";
        return false;
      }
      seen[system][texts[system]] = lineNumber;
    }
    ++count;
    const std::string nameKey = "iv_value_" + std::to_string(count) + "_name";
    values << "\n[iv_value_" << count << "]\nname = " << nameKey << "\neu_value = " << metricText;
    if (!metricKey.empty()) values << "\neu_text = " << metricKey;
    values << "\nus_value = " << usText;
    if (!usKey.empty()) values << "\nus_text = " << usKey;
    values << "\n";
    english << nameKey << "|" << name << "\n";
  }
  if (count == 0) {
    *error = "no values";
    return false;
  }
  for (const auto& [key, pair] : usedUnits) {
    units << pair->metricKey << "|" << pair->metric << "\n";
    units << pair->usKey << "|" << pair->us << "\n";
  }
  layout << "# IV's value library, written by tools/iv_values from res/iv_values.csv: edit\n"
         << "# the table and run the tool (the shipped-data test converts again and\n"
         << "# compares). Names and units are keys of res/lang/en/iv_values.txt.\n"
         << "[iv_values_general]\nnValuesCount = " << count << "\n"
         << values.str();
  out->layout = layout.str();
  out->english = "# IV's value names and units, written by tools/iv_values from\n"
                 "# res/iv_values.csv (edit the table, not this file).\n\n# Units\n" +
                 units.str() + "\n# Names\n" + english.str();
  out->count = count;
  return true;
}
