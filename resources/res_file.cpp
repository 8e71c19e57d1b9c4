// The "eRC2" archive reader (see res_file.h).
#include "resources/res_file.h"

#include <cstring>
#include <cwchar>
#include <string>

#include "foundation/narrow_string.h"
#include "platform/clock.h"
#include "platform/codecs.h"
#include "platform/memory.h"
#include "resources/archive_format.h"
#include "resources/damaged_resources.h"
#include "resources/res_file_built.h"

namespace af = tovali::archive_format;

namespace {

uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// A read that still fails after this many reopen-and-retry rounds marks the
// archive as lastingly broken.
constexpr int kReadRetries = 4;
constexpr uint32_t kRetryDelayMs = 100;

// Deflate never expands data more than about 1032 times; an entry claiming
// more is damaged, and believing it would allocate gigabytes.
bool PackedSizeIsPlausible(uint32_t stored, uint32_t unpacked) {
  return unpacked <= static_cast<uint64_t>(stored) * 1032 + 64;
}

}  // namespace

CeResFile::CeResFile() = default;

CeResFile::~CeResFile() { Close(); }

int CeResFile::Close() {
  if (open_) {
    file_.Close();
    EMemFree(preload_);
    preload_ = nullptr;
    index_.clear();
    index_.shrink_to_fit();
    entryCount_ = 0;
    open_ = false;
  }
  return 1;
}

int CeResFile::Open(const wchar_t* path, uint32_t flags) {
  if (open_) return 1;
  const wchar_t* name = path ? path : fileName_;
  foundNoArchive_ = false;
  if (!name || name[0] == 0 || std::wcslen(name) > 255) return 0;
  CUtf8String utf8(name);
  if (!file_.Open(utf8.GetText(), EFILE_READ | EFILE_RELATIVE)) return 0;
  // The header in one read and the index, which follows it, in one more; a
  // file just opened reads from its start.
  fileSize_ = file_.GetSize();
  uint8_t header[af::kHeaderSize];
  if (fileSize_ < af::kHeaderSize || !file_.Read(header, sizeof(header)) ||
      std::memcmp(header, af::kMagic, 4) != 0) {
    file_.Close();
    foundNoArchive_ = true;
    return 0;
  }
  magic_ = U32(header);
  entryCount_ = U32(header + af::kCountOffset);
  buildStamp_ = U32(header + af::kBuildStampOffset);
  // An index that cannot fit in the file is damage, not a reason to allocate.
  if (entryCount_ > (fileSize_ - af::kHeaderSize) / af::kEntrySize || !ReadIndex()) {
    file_.Close();
    entryCount_ = 0;
    index_.clear();
    foundNoArchive_ = true;
    return 0;
  }
  if (name != fileName_) {
    std::memset(fileName_, 0, sizeof(fileName_));
    std::wcsncpy(fileName_, name, 255);
  }
  open_ = true;
  built_ = FindBuiltArchive(fileName_, buildStamp_);
  ReportMissingEntries();
  if (flags & 1) Preload();
  return 1;
}

void CeResFile::ReportMissingEntries() {
  if (built_ == nullptr) return;
  // A bisection per entry the build wrote: a few hundred at a start. A
  // reopen after a failed read says nothing twice (the road says an entry
  // once a run).
  for (size_t i = 0; i < built_->count; ++i) {
    const SBuiltEntry& entry = built_->entries[i];
    if (FindIndex(entry.id) < 0) ReportMissingEntry(CString(fileName_), entry.id, entry.name);
  }
}

void CeResFile::CompareWithBuild(int index, const uint8_t* data, uint32_t size) {
  // A failed read inside the load may have reopened the archive and rebuilt
  // the index, or left it closed.
  if (built_ == nullptr || index < 0 || static_cast<size_t>(index) >= index_.size()) return;
  SEntry& entry = index_[static_cast<size_t>(index)];
  if (entry.compared) return;
  entry.compared = true;
  const SBuiltEntry* wrote = FindBuiltEntry(*built_, entry.id);
  if (wrote == nullptr || MatchesBuiltEntry(*wrote, data, size)) return;
  ReportDamagedEntryAt(this, index, "differs from what the game was built with", EDamageKind::kDiffers);
}

int CeResFile::ReadIndex() {
  index_.assign(entryCount_, SEntry());
  if (entryCount_ == 0) return 1;
  // The whole index in one read, right after the header's: a start opens
  // every archive, and a seek and a read per entry were hundreds of calls
  // before the first frame. Open has checked that it lies within the file.
  std::vector<uint8_t> raw(static_cast<size_t>(entryCount_) * af::kEntrySize);
  if (!file_.Read(raw.data(), static_cast<uint32_t>(raw.size()))) {
    index_.clear();
    return 0;
  }
  for (uint32_t i = 0; i < entryCount_; ++i) {
    const uint8_t* record = raw.data() + static_cast<size_t>(i) * af::kEntrySize;
    SEntry& entry = index_[i];
    entry.id = U32(record + af::kEntryId);
    entry.offset = U32(record + af::kEntryOffset);
    entry.stored = U32(record + af::kEntryStored);
    entry.unpacked = U32(record + af::kEntryUnpacked);
    entry.packing = U16(record + af::kEntryPacking);
    entry.kind = static_cast<int16_t>(U16(record + af::kEntryKind));
    if (static_cast<uint16_t>(entry.kind) > 1) ReadPartTable(entry);
  }
  return 1;
}

void CeResFile::ReadPartTable(SEntry& entry) {
  uint8_t head[af::kPartTableHead];
  // A table that cannot be read leaves the entry in one piece.
  if (!file_.Seek(entry.offset) || !file_.Read(head, sizeof(head))) return;
  const uint32_t m = U32(head);
  if (m <= 1) return;  // no parts: read as one piece, table bytes included
  const uint64_t tableBytes = static_cast<uint64_t>(m - 1) * af::kPartPairSize;
  if (tableBytes > fileSize_) {
    entry.broken = true;
    return;
  }
  std::vector<uint8_t> pairs(static_cast<size_t>(tableBytes));
  if (!file_.Read(pairs.data(), static_cast<uint32_t>(tableBytes))) return;
  entry.parts.resize(m - 1);
  for (uint32_t k = 0; k + 1 < m; ++k) {
    entry.parts[k].unpacked = U32(pairs.data() + k * af::kPartPairSize);
    entry.parts[k].stored = U32(pairs.data() + k * af::kPartPairSize + 4);
  }
  entry.broken = !PartsAddUp(entry);
}

bool CeResFile::PartsAddUp(const SEntry& entry) {
  uint64_t storedSum = 0;
  uint64_t unpackedSum = 0;
  for (const SPart& part : entry.parts) {
    if (entry.packing != 0 && !PackedSizeIsPlausible(part.stored, part.unpacked)) return false;
    storedSum += part.stored;
    unpackedSum += part.unpacked;
  }
  // Parts are read from one buffer of the entry's stored size and unpacked
  // one after another into one of its unpacked size: tables that do not add
  // up would read or write past them. (Whether the data lies within the file
  // is the entry's own range, checked before every load.)
  return storedSum == entry.stored && unpackedSum == entry.unpacked;
}

int CeResFile::Preload() {
  if (preload_) return 1;
  if (!open_) return 0;
  auto* buffer = static_cast<uint8_t*>(EMemAlloc(fileSize_));
  if (!buffer) return 0;
  if (!file_.Seek(0) || !file_.Read(buffer, fileSize_)) {
    EMemFree(buffer);
    return 0;
  }
  preload_ = buffer;
  return 1;
}

int CeResFile::GetIdRange(uint32_t* first, uint32_t* last) const {
  if (first) *first = 0xFFFFFFFFu;
  if (last) *last = 0;
  if (!open_) return 0;
  for (const SEntry& entry : index_) {
    if (first && entry.id < *first) *first = entry.id;
    if (last && entry.id > *last) *last = entry.id;
  }
  return 1;
}

int CeResFile::FindIndex(uint32_t id) const {
  if (id == 0 || index_.empty()) return -1;
  size_t low = 0;
  size_t high = index_.size();
  while (low < high) {
    size_t middle = (low + high) / 2;
    if (id < index_[middle].id) {
      high = middle;
    } else if (id > index_[middle].id) {
      low = middle + 1;
    } else {
      return static_cast<int>(middle);
    }
  }
  return -1;
}

int CeResFile::FindIndexIfOpen(uint32_t id) const { return open_ ? FindIndex(id) : -1; }

int CeResFile::Seek(uint32_t position) {
  position_ = position;
  if (!preload_) return file_.Seek(position);
  return 1;
}

int CeResFile::Read(void* destination, uint32_t n) {
  if (error_) return 0;
  if (preload_) {
    if (position_ > fileSize_ || n > fileSize_ - position_) return 0;
    std::memcpy(destination, preload_ + position_, n);
    return 1;
  }
  if (file_.Read(destination, n)) return 1;
  uint32_t position = position_;
  for (int retry = 0; retry < kReadRetries; ++retry) {
    ESleepMs(kRetryDelayMs);
    Close();
    Open(nullptr, 0);
    position_ = position;
    if (open_ && file_.Seek(position) && file_.Read(destination, n)) return 1;
  }
  error_ = true;
  return 0;
}

int16_t CeResFile::GetKind(int index) const {
  if (!open_ || index < 0 || static_cast<size_t>(index) >= index_.size()) return -1;
  return index_[static_cast<size_t>(index)].kind;
}

uint32_t CeResFile::GetPartCount(int index) const {
  if (!open_ || index < 0 || static_cast<size_t>(index) >= index_.size()) return 0;
  return static_cast<uint32_t>(index_[static_cast<size_t>(index)].parts.size());
}

uint64_t CeResFile::DataStart(const SEntry& entry) {
  uint64_t start = entry.offset;
  if (!entry.parts.empty()) start += af::kPartTableHead + af::kPartPairSize * entry.parts.size();
  return start;
}

bool CeResFile::IsLoadable(const SEntry& entry, uint32_t fileSize) {
  if (entry.unpacked == 0 || entry.stored == 0 || entry.broken) return false;
  // Out-of-file ranges are damage: refuse them before a read fails and the
  // retries mark the whole archive broken.
  if (DataStart(entry) + entry.stored > fileSize) return false;
  if (entry.packing != 0) return entry.parts.empty() ? PackedSizeIsPlausible(entry.stored, entry.unpacked) : true;
  // Raw data is copied as it is stored; a size mismatch would copy past the
  // data the entry describes or leave the rest unset.
  if (entry.parts.empty()) return entry.stored == entry.unpacked;
  for (const SPart& part : entry.parts) {
    if (part.stored != part.unpacked) return false;
  }
  return true;
}

bool CeResFile::Unpack(const SEntry& entry, const uint8_t* source, uint8_t* destination) {
  if (entry.packing == 0) {
    EMemCopy(destination, source, entry.unpacked);
    return true;
  }
  if (entry.parts.empty()) {
    uint32_t produced = entry.unpacked;
    return EUncompress(destination, &produced, source, entry.stored, 0) == 0 && produced == entry.unpacked;
  }
  // Each part is a stream of its own, unpacked right behind the one before.
  for (const SPart& part : entry.parts) {
    uint32_t produced = part.unpacked;
    if (EUncompress(destination, &produced, source, part.stored, 0) != 0 || produced != part.unpacked) return false;
    destination += part.unpacked;
    source += part.stored;
  }
  return true;
}

int CeResFile::LoadByIndex(int index, void** buffer, uint32_t* size) {
  if (!open_ || !size || index < 0 || static_cast<size_t>(index) >= index_.size()) return 0;
  // Copied: a failing read reopens the archive and rebuilds the index.
  SEntry entry = index_[static_cast<size_t>(index)];
  if (!IsLoadable(entry, fileSize_)) return 0;
  if (!buffer) {
    *size = entry.unpacked;
    return 1;
  }
  bool callerBuffer = *buffer != nullptr && *size != 0;
  uint32_t capacity = callerBuffer ? *size : 0;
  if (callerBuffer && entry.unpacked > capacity) return 0;
  if (!callerBuffer && entry.unpacked > 0xFFFFFFFDu) return 0;

  const uint32_t dataStart = static_cast<uint32_t>(DataStart(entry));
  const uint8_t* source = nullptr;
  uint8_t* temporary = nullptr;
  if (preload_ && !error_) {
    source = preload_ + dataStart;
  } else {
    temporary = static_cast<uint8_t*>(EMemAlloc(entry.stored));
    if (!temporary) return 0;
    if (!Seek(dataStart) || !Read(temporary, entry.stored)) {
      EMemFree(temporary);
      return 0;
    }
    source = temporary;
  }
  uint8_t* destination = callerBuffer ? static_cast<uint8_t*>(*buffer)
                                      : static_cast<uint8_t*>(EMemAlloc(entry.unpacked + 2));
  if (!destination) {
    EMemFree(temporary);
    return 0;
  }
  const bool ok = Unpack(entry, source, destination);
  EMemFree(temporary);
  if (!ok) {
    if (!callerBuffer) EMemFree(destination);
    return 0;
  }
  if (!callerBuffer || capacity >= entry.unpacked + 2ull) {
    destination[entry.unpacked] = 0;
    destination[entry.unpacked + 1] = 0;
  }
  *size = entry.unpacked;
  if (!callerBuffer) *buffer = destination;
  CompareWithBuild(index, destination, entry.unpacked);
  return 1;
}

int CeResFile::LoadById(uint32_t id, void** buffer, uint32_t* size) {
  int index = FindIndexIfOpen(id);
  if (index < 0) return 0;
  return LoadByIndex(index, buffer, size);
}

bool CeResFile::ReadField(uint32_t position, char* out, uint32_t n) {
  return Seek(position) && Read(out, n);
}

int CeResFile::FindByName(const char* name, const char* tag) {
  if (!open_ || !name) return -1;
  for (uint32_t i = 0; i < entryCount_ && open_; ++i) {
    char field[af::kNameSize + 1] = {0};
    if (!ReadField(static_cast<uint32_t>(af::EntryOffset(i) + af::kEntryName), field, af::kNameSize)) return -1;
    if (std::strncmp(field, name, af::kNameSize) != 0) continue;
    if (tag) {
      char tagField[af::kTagSize + 1] = {0};
      if (!ReadField(static_cast<uint32_t>(af::EntryOffset(i) + af::kEntryTag), tagField, af::kTagSize)) return -1;
      if (std::strncmp(tagField, tag, af::kTagSize) != 0) continue;
    }
    return static_cast<int>(i);
  }
  return -1;
}

bool CeResFile::DescribeEntry(int index, uint32_t* id, std::string* name) {
  if (!open_ || index < 0 || static_cast<size_t>(index) >= index_.size()) return false;
  if (id) *id = index_[static_cast<size_t>(index)].id;
  if (name) {
    char field[af::kNameSize + 1] = {0};
    const uint32_t position = static_cast<uint32_t>(af::EntryOffset(static_cast<size_t>(index)) + af::kEntryName);
    *name = ReadField(position, field, af::kNameSize) ? std::string(field) : std::string();
  }
  return true;
}

int CeResFile::LoadByName(const char* name, const char* tag, void** buffer, uint32_t* size) {
  int index = FindByName(name, tag);
  if (index < 0) return 0;
  return LoadByIndex(index, buffer, size);
}
