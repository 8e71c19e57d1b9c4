// The set of open archives (see resource_set.h).
#include "resources/resource_set.h"

#include "resources/damaged_resources.h"

CeResource::CeResource() = default;

CeResource::~CeResource() { RemoveAll(); }

int CeResource::AddArchive(const wchar_t* path, uint32_t flags) {
  auto record = std::make_unique<SResource>();
  record->fileName = path ? path : L"";
  if (!record->reader.Open(path, flags) || !record->reader.GetIdRange(&record->firstId, &record->lastId)) {
    // A file that is there but no archive is a damaged installation, not a
    // missing part of it: said like a damaged entry.
    if (record->reader.FoundNoArchive()) ReportDamagedArchive(record->fileName);
    return -2;
  }
  archives_.push_back(std::move(record));
  return static_cast<int>(archives_.size()) - 1;
}

CeResFile* CeResource::GetArchive(int index) const {
  if (index < 0 || index >= static_cast<int>(archives_.size()) || !archives_[static_cast<size_t>(index)]) return nullptr;
  return &archives_[static_cast<size_t>(index)]->reader;
}

CeResFile* CeResource::FindArchive(uint32_t id) const {
  for (const auto& record : archives_) {
    if (record && record->firstId <= id && id <= record->lastId) return &record->reader;
  }
  return nullptr;
}

int CeResource::GetResourceData(uint32_t id, void** buffer, uint32_t* size) const {
  CeResFile* reader = FindArchive(id);
  if (reader == nullptr) return 0;
  // A caller's buffer too small for the entry is the caller's mistake, not
  // damage; every other failure of an entry the index holds is.
  const bool callerBuffer = buffer != nullptr && *buffer != nullptr && size != nullptr && *size != 0;
  if (reader->LoadById(id, buffer, size)) return 1;
  if (!callerBuffer) ReportDamagedEntry(reader, id, "does not load");
  return 0;
}

int CeResource::RemoveAll() {
  archives_.clear();
  return 1;
}

int CeResource::RemoveArchive(int index) {
  if (index < 0 || index >= static_cast<int>(archives_.size())) return 0;
  archives_.erase(archives_.begin() + index);
  return 1;
}
