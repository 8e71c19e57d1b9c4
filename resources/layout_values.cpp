// Layout values a game cannot use: see layout_values.h.
#include "resources/layout_values.h"

#include <string>

#include "foundation/result_codes.h"
#include "platform/debug.h"
#include "resources/app_context.h"
#include "resources/damaged_resources.h"
#include "resources/ini_parser.h"
#include "resources/res_file.h"

namespace {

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
  const uint32_t id = section != nullptr && key != nullptr ? section->GetUInt(key, 0) : 0;
  const CeResFile* archive = id != 0 ? GetAppContext().m_Resource.FindArchive(id) : nullptr;
  if (archive == nullptr || archive->FindIndexIfOpen(id) < 0) return RefuseLayoutValue(where, section, key, why);
  SayRefused(where, section, key, why);
  return CE_E_LAYOUT;
}

int32_t HoldLayoutValue(const SIniSectionInfo* section, const char* key, int32_t value, int32_t lowest,
                        int32_t highest) {
  if (value >= lowest && value <= highest) return value;
  const int32_t held = value < lowest ? lowest : highest;
  const std::string why = std::to_string(value) + " is outside " + std::to_string(lowest) + ".." +
                          std::to_string(highest) + "; " + std::to_string(held) + " is used";
  EDebugPrintUtf8(("Err:layout: " + LayoutValuePlace(section, key) + ": " + why).c_str());
  ReportDamagedLayoutValue(section, key, why);
  return held;
}

int32_t BoundedLayoutInt(const SIniSectionInfo* section, const char* key, int32_t fallback, int32_t lowest,
                         int32_t highest) {
  const int32_t value = section != nullptr ? section->GetInt(key, fallback) : fallback;
  return HoldLayoutValue(section, key, value, lowest, highest);
}
