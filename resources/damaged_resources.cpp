// The one road of a damaged resource (see damaged_resources.h).
#include "resources/damaged_resources.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/narrow_string.h"
#include "foundation/system.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "platform/files.h"
#include "resources/res_file.h"
#include "resources/res_file_built.h"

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

namespace {

// Says `entry` once per run on standard error (`what` is the rest of the
// line) and keeps the run's first.
void Record(const SDamagedEntry& entry, const std::string& what) {
  SReports& reports = Reports();
  if (!reports.said.emplace(std::wstring(entry.path.GetString()), entry.id).second) return;
  CUtf8String path8(entry.path);
  std::fprintf(stderr, "tovali: the resource archive \"%s\" is damaged: %s\n", path8.GetText(), what.c_str());
  if (!reports.first) reports.first = std::make_unique<SDamagedEntry>(entry);
}

SDamagedEntry InArchive(const CString& path) {
  SDamagedEntry entry;
  entry.path = path;
  const wchar_t* slash = std::wcsrchr(path.GetString(), L'/');
  entry.archive = CString(slash != nullptr ? slash + 1 : path.GetString());
  return entry;
}

}  // namespace

bool ReportDamagedEntryAt(CeResFile* archive, int index, const char* problem, EDamageKind kind) {
  uint32_t id = 0;
  std::string rawName;
  if (archive == nullptr || !archive->DescribeEntry(index, &id, &rawName)) return false;
  SDamagedEntry entry = InArchive(CString(archive->GetFileName()));
  entry.id = id;
  entry.entry = PrintableName(rawName, id);
  entry.kind = kind;
  Record(entry, "its entry " + entry.entry + " (id " + std::to_string(id) + ") " +
                    (problem != nullptr ? problem : "cannot be used"));
  return true;
}

namespace {

// Whether the section's own records, not its parents', hold the key.
bool HoldsOwnKey(const SIniSectionInfo& section, const char* key) {
  const char* name = nullptr;
  for (int offset = section.EnumKeys(&name, nullptr, 0); offset > 0;
       offset = section.EnumKeys(&name, nullptr, offset)) {
    if (std::strcmp(name, key) == 0) return true;
  }
  return false;
}

}  // namespace

std::string LayoutValuePlace(const SIniSectionInfo* section, const char* key) {
  std::string place = "[";
  place += section != nullptr && section->name != nullptr ? section->name : "";
  place += "]";
  if (key != nullptr) place += std::string(" ") + key;
  return place;
}

bool ReportDamagedLayoutValue(const SIniSectionInfo* section, const char* key, std::string_view why) {
  if (section == nullptr || section->parser == nullptr) return false;
  const SIniSectionInfo* holder = section;
  if (key != nullptr) {
    // A chain of parents that returns to itself ends as the lookup's does.
    int hops = section->parser->GetSectionCount() + 1;
    for (const SIniSectionInfo* at = section; at != nullptr && hops > 0; at = at->parent, --hops) {
      if (HoldsOwnKey(*at, key)) {
        holder = at;
        break;
      }
    }
  }
  const SIniFile* file = holder->parser != nullptr ? holder->parser->GetFile(holder->fileIndex) : nullptr;
  if (file == nullptr || file->resourceId == 0) return false;
  std::string problem = "holds a value that cannot be used: " + LayoutValuePlace(section, key);
  if (!why.empty()) problem += std::string(" (") + std::string(why) + ")";
  return ReportDamagedEntry(GetAppContext().m_Resource.FindArchive(file->resourceId), file->resourceId,
                            problem.c_str());
}

bool ReportDamagedLayoutFile(const SIniSectionInfo* sameFile, std::string_view problem) {
  if (sameFile == nullptr || sameFile->parser == nullptr) return false;
  const SIniFile* file = sameFile->parser->GetFile(sameFile->fileIndex);
  if (file == nullptr || file->resourceId == 0) return false;
  return ReportDamagedEntry(GetAppContext().m_Resource.FindArchive(file->resourceId), file->resourceId,
                            std::string(problem).c_str());
}

void ReportMissingEntry(const CString& path, uint32_t id, const char* name) {
  SDamagedEntry entry = InArchive(path);
  entry.id = id;
  entry.entry = PrintableName(name != nullptr ? name : "", id);
  entry.kind = EDamageKind::kMissing;
  Record(entry, "its entry " + entry.entry + " (id " + std::to_string(id) + ") is missing");
}

namespace {

// A file as its own entry: it has no index and no id, so its own name
// stands for the entry.
SDamagedEntry WholeFile(const CString& path, EDamageKind kind) {
  SDamagedEntry entry = InArchive(path);
  CUtf8String name(entry.archive);
  entry.entry = name.GetText();
  entry.kind = kind;
  entry.wholeFile = true;
  return entry;
}

}  // namespace

void ReportDamagedLooseFile(const CString& path, const char* problem, EDamageKind kind) {
  Record(WholeFile(path, kind), std::string("it ") + (problem != nullptr ? problem : "cannot be used"));
}

void ReportMissingFile(const CString& path) { Record(WholeFile(path, EDamageKind::kMissing), "it is missing"); }

int ReportMissingBuiltFiles(const CString& folder) {
  std::vector<std::pair<CString, bool>> lacking;  // path, whether it is there
  size_t listed = 0;
  for (const SBuiltFile& file : InstalledBuiltFiles()) {
    if (file.name == nullptr) continue;
    ++listed;
    CString path = folder;
    path += Utf8ToCString(file.name);
    CUtf8String path8(path);
    EDataFile probe;
    // One that opens and holds other bytes is its reader's to name.
    if (probe.Open(path8.GetText(), EFILE_READ)) continue;
    lacking.emplace_back(path, WideFileExists(path) != 0);
  }
  // A folder that holds none of them is no installation (a wrong folder
  // given): the start says that in its own one line.
  if (lacking.size() == listed) return 0;
  for (const auto& [path, there] : lacking) {
    if (there) {
      // There but not to be opened (permissions, a folder in its place).
      Record(WholeFile(path, EDamageKind::kUnreadable), "it cannot be opened");
    } else {
      ReportMissingFile(path);
    }
  }
  return static_cast<int>(lacking.size());
}

bool ReportMissingLayoutSection(CeIniParser* parser, const char* name, std::string_view problem) {
  if (parser == nullptr || name == nullptr || name[0] == '\0') return false;
  const std::string_view wanted(name);
  const size_t firstWord = wanted.find('_');
  const size_t least = firstWord == std::string_view::npos ? wanted.size() : firstWord + 1;
  const SIniSectionInfo* nearest = nullptr;
  size_t shared = 0;
  for (int i = 0; i < parser->GetSectionCount(); ++i) {
    const SIniSectionInfo* section = parser->GetSection(i);
    if (section == nullptr || section->name == nullptr) continue;
    const SIniFile* file = parser->GetFile(section->fileIndex);
    if (file == nullptr || file->resourceId == 0) continue;
    const std::string_view other(section->name);
    size_t same = 0;
    while (same < other.size() && same < wanted.size() && other[same] == wanted[same]) ++same;
    if (same > shared) {
      shared = same;
      nearest = section;
    }
  }
  if (nearest == nullptr || shared < least) return false;
  return ReportDamagedLayoutFile(nearest, std::string(problem) + ": no section [" + name + "]");
}

void ReportDamagedArchive(const CString& path) {
  SDamagedEntry entry = InArchive(path);
  // No entry has id 0: the index is told apart from every entry.
  entry.entry = kDamagedIndexName;
  Record(entry, "its index cannot be read");
}

const SDamagedEntry* GetFirstDamagedEntry() { return Reports().first.get(); }

void ResetDamagedEntries() {
  SReports& reports = Reports();
  reports.first.reset();
  reports.said.clear();
}
