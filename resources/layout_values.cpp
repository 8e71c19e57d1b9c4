// Layout values a game cannot use: see layout_values.h.
#include "resources/layout_values.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/result_codes.h"
#include "platform/debug.h"
#include "resources/app_context.h"
#include "resources/damaged_resources.h"
#include "resources/ini_parser.h"
#include "resources/localizer.h"
#include "resources/res_file.h"

namespace {

// Shared by both refusals so every debug line has one shape, "Err:<where>: <place>: <why>", with
// the place text coming from LayoutValuePlace.
void SayRefused(const char* where, const SIniSectionInfo* section, const char* key, std::string_view why) {
  const std::string line = "Err:" + std::string(where) + ": " + LayoutValuePlace(section, key) + ": " + std::string(why);
  EDebugPrintUtf8(line.c_str());
}

}  // namespace

int32_t RefuseLayoutValue(const char* where, const SIniSectionInfo* section, const char* key, std::string_view why) {
  SayRefused(where, section, key, why);
  ReportDamagedLayoutValue(section, key, why);
  return CE_E_LAYOUT;
}

int32_t RefuseLayoutPicture(const char* where, const SIniSectionInfo* section, const char* key, std::string_view why) {
  // The picture id is read as an unsigned number. A null section or key, or a missing key, gives
  // 0, which looks up no archive and so falls through to the full refusal.
  const uint32_t id = section != nullptr && key != nullptr ? section->GetUInt(key, 0) : 0;
  const CeResFile* archive = id != 0 ? GetAppContext().m_Resource.FindArchive(id) : nullptr;
  // If no archive holds the id, or its archive has no open index for it, the layout names a
  // picture that is not there, so the layout's entry is reported as damaged.
  if (archive == nullptr || archive->FindIndexIfOpen(id) < 0) return RefuseLayoutValue(where, section, key, why);
  // The picture is in an archive, so only the debug line is said and no report is made against the
  // layout.
  SayRefused(where, section, key, why);
  return CE_E_LAYOUT;
}

int32_t HoldLayoutValue(const SIniSectionInfo* section, const char* key, int32_t value, int32_t lowest,
                        int32_t highest) {
  if (value >= lowest && value <= highest) return value;
  // A value below lowest takes lowest, and any other value reaching here lies above highest and
  // takes highest. For example, -5 held to 0..100 gives 0, with why "-5 is outside 0..100; 0 is
  // used".
  const int32_t held = value < lowest ? lowest : highest;
  const std::string why = std::to_string(value) + " is outside " + std::to_string(lowest) + ".." +
                          std::to_string(highest) + "; " + std::to_string(held) + " is used";
  EDebugPrintUtf8(("Err:layout: " + LayoutValuePlace(section, key) + ": " + why).c_str());
  ReportDamagedLayoutValue(section, key, why);
  return held;
}

int32_t BoundedLayoutInt(const SIniSectionInfo* section, const char* key, int32_t fallback, int32_t lowest,
                         int32_t highest) {
  // The fallback still passes through the bound check, so a fallback outside the range is reported
  // like a written value.
  const int32_t value = section != nullptr ? section->GetInt(key, fallback) : fallback;
  return HoldLayoutValue(section, key, value, lowest, highest);
}

namespace {

// The item number `key` holds between `prefix` and `suffix` ("12" of
// "12_type"), or -1 when the key is not one of the items'.
int32_t ItemNumberOfKey(const char* key, const char* prefix, const char* suffix) {
  const size_t prefixLength = std::strlen(prefix);
  if (std::strncmp(key, prefix, prefixLength) != 0) return -1;
  const char* digits = key + prefixLength;
  int64_t number = 0;
  const char* p = digits;
  // Only ASCII digits are taken, so a sign or a space ends the number, and a key with no digits
  // here is not an item.
  while (*p >= '0' && *p <= '9') {
    number = number * 10 + (*p - '0');
    // The number grows in 64 bits and is dropped once it passes the int32 maximum, so
    // "99999999999_type" is not an item rather than a wrapped number.
    if (number > std::numeric_limits<int32_t>::max()) return -1;
    ++p;
  }
  if (p == digits) return -1;
  const size_t suffixLength = std::strlen(suffix);
  // With a trailing '*', the rest of the key need only start with the text before it: with "_*",
  // "2_text" gives 2 and "2text" gives -1. Otherwise the rest must equal the suffix exactly:
  // "12_types" with "_type" gives -1.
  if (suffixLength > 0 && suffix[suffixLength - 1] == '*') {
    if (std::strncmp(p, suffix, suffixLength - 1) != 0) return -1;
  } else if (std::strcmp(p, suffix) != 0) {
    return -1;
  }
  return static_cast<int32_t>(number);
}

// Every item number the section and its parents list, in order, once.
std::vector<int32_t> ListedItemNumbers(const SIniSectionInfo* section, const SLayoutItems& items) {
  std::vector<int32_t> listed;
  // The lookup of an item's keys climbs the parents, so their items count;
  // a chain that returns to itself ends as the lookup's does.
  int hops = section->parser != nullptr ? section->parser->GetSectionCount() + 1 : 1;
  for (const SIniSectionInfo* at = section; at != nullptr && hops > 0; at = at->parent, --hops) {
    const char* key = nullptr;
    // Each call resumes from the offset the last one returned, and the walk stops once the offset
    // is not positive.
    for (int offset = at->EnumKeys(&key, nullptr, 0); offset > 0; offset = at->EnumKeys(&key, nullptr, offset)) {
      const int32_t number = key != nullptr ? ItemNumberOfKey(key, items.prefix, items.suffix) : -1;
      // A key that does not match gives -1, so it drops out here along with any number below
      // items.first.
      if (number >= items.first) listed.push_back(number);
    }
  }
  // A number listed in both a section and its parent is kept once after sort and unique.
  std::sort(listed.begin(), listed.end());
  listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
  return listed;
}

// The count as written, held to what `listed` backs (the number of places
// first..the highest listed), the difference named.
int32_t HeldItemCount(const SIniSectionInfo* section, const SLayoutItems& items, const std::vector<int32_t>& listed) {
  const char* written = section->GetValue(items.countKey);
  // A missing count key reads as 0.
  const int32_t count = written != nullptr ? section->GetInt(items.countKey, 0) : 0;
  // Gaps count as places: with first 1 and items 1, 2, 5, backed is 5. The sum is done in 64 bits,
  // so it cannot wrap.
  const int64_t backed = listed.empty() ? 0 : static_cast<int64_t>(listed.back()) - items.first + 1;
  if (count < backed) {
    const std::string why = (written != nullptr ? std::string("\"") + written + "\"" : std::string("missing")) +
                            " leaves out items up to " + std::to_string(listed.back());
    RefuseLayoutValue("layout", section, items.countKey, why);
    // The count is kept but never negative, so the items above it are left out.
    return std::max(count, 0);
  }
  if (count > backed) {
    RefuseLayoutValue("layout", section, items.countKey,
                      std::to_string(count) + " items, but the section lists " +
                          (listed.empty() ? std::string("none") : "items up to " + std::to_string(listed.back())));
    // For example, a count of 2147483647 with items up to 5 and first 1 gives 5.
    return static_cast<int32_t>(backed);
  }
  return count;
}

}  // namespace

std::vector<int32_t> LayoutItemNumbers(const SIniSectionInfo* section, const SLayoutItems& items) {
  if (section == nullptr) return {};
  std::vector<int32_t> listed = ListedItemNumbers(section, items);
  const int64_t held = HeldItemCount(section, items, listed);
  // Keeps the numbers up to held + first - 1, the last place the count covers. With first 1, held
  // 2 and listed 1, 2, 5, it keeps 1 and 2.
  listed.erase(std::upper_bound(listed.begin(), listed.end(), held + items.first - 1), listed.end());
  return listed;
}

int32_t BoundedItemCount(const SIniSectionInfo* section, const SLayoutItems& items) {
  if (section == nullptr) return 0;
  // Listed numbers are gathered here only to bound the count.
  return HeldItemCount(section, items, ListedItemNumbers(section, items));
}

int32_t RefuseMissingSection(const char* where, CeIniParser* parser, const char* name) {
  // A null name shows as empty brackets.
  EDebugPrintUtf8(("Err:" + std::string(where) + ": no section [" + std::string(name != nullptr ? name : "") + "]").c_str());
  ReportMissingLayoutSection(parser, name, "lacks a section a window needs");
  return CE_E_LAYOUT;
}

bool LayoutTextIsUnknown(const SIniSectionInfo* section, const char* key) {
  CString text;
  // A missing or empty text, or one starting with '^', is never looked up.
  if (section == nullptr || !section->GetPlainString(key, &text) || text.IsEmpty() || text[0] == L'^') return false;
  const CeKestroLocalizer* localizer = GetLocalizer(0);
  // A damaged text was named by its loader: the keys it lost are its own.
  if (localizer == nullptr || localizer->GetTable().GetCount() == 0 || localizer->IsTextDamaged()) return false;
  // The text is unknown when the loaded table has no such key.
  return !LookupText(text);
}
