// The one road of a damaged resource (see damaged_resources.h).
#include "resources/damaged_resources.h"

#include <cstdio>
#include <cwchar>
#include <memory>
#include <set>
#include <utility>

#include "foundation/narrow_string.h"
#include "resources/res_file.h"

namespace {

struct SReports {
  std::unique_ptr<SDamagedEntry> first;
  // Entries said on standard error already, by archive path and id: a
  // picture that fails is asked for again at every paint.
  std::set<std::pair<std::wstring, uint32_t>> said;
};

SReports& Reports() {
  static SReports reports;
  return reports;
}

// The name as the box and the line may show it: a damaged index may hold
// any bytes there, and they must neither garble the text nor pass as a name.
std::string PrintableName(const std::string& raw, uint32_t id) {
  std::string name;
  for (char c : raw) {
    if (c > ' ' && c < 0x7F) name.push_back(c);
  }
  if (name.size() != raw.size() || name.empty()) name = "#" + std::to_string(id);
  return name;
}

}  // namespace

bool ReportDamagedEntry(CeResFile* archive, uint32_t id, const char* problem) {
  if (archive == nullptr) return false;
  const int index = archive->FindIndexIfOpen(id);
  if (index < 0) return false;
  return ReportDamagedEntryAt(archive, index, problem);
}

bool ReportDamagedEntryAt(CeResFile* archive, int index, const char* problem) {
  SDamagedEntry entry;
  std::string rawName;
  if (archive == nullptr || !archive->DescribeEntry(index, &entry.id, &rawName)) return false;
  entry.path = archive->GetFileName();
  const wchar_t* path = entry.path.GetString();
  const wchar_t* slash = std::wcsrchr(path, L'/');
  entry.archive = CString(slash != nullptr ? slash + 1 : path);
  entry.entry = PrintableName(rawName, entry.id);

  SReports& reports = Reports();
  if (!reports.said.emplace(std::wstring(path), entry.id).second) return true;
  CUtf8String path8(entry.path);
  std::fprintf(stderr, "tovali: the resource archive \"%s\" is damaged: its entry %s (id %u) %s\n", path8.GetText(),
               entry.entry.c_str(), static_cast<unsigned>(entry.id), problem != nullptr ? problem : "cannot be used");
  if (!reports.first) reports.first = std::make_unique<SDamagedEntry>(entry);
  return true;
}

const SDamagedEntry* GetFirstDamagedEntry() { return Reports().first.get(); }

void ResetDamagedEntries() {
  SReports& reports = Reports();
  reports.first.reset();
  reports.said.clear();
}
