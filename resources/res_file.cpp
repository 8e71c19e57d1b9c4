// The "eRC2" archive reader (see res_file.h).
#include "resources/res_file.h"

#include <cstring>
#include <cwchar>
#include <string>

#include "foundation/narrow_string.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "resources/archive_format.h"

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

// A run-coded entry (see archive_format.h): the run code is inflated into a
// buffer of its own and expanded into the destination.
bool UnpackRuns(const uint8_t* source, uint32_t stored, uint8_t* destination, uint32_t unpacked) {
  if (stored <= af::kRunsLengthSize) return false;
  const uint32_t runsSize = U32(source);
  const uint32_t packed = stored - static_cast<uint32_t>(af::kRunsLengthSize);
  if (runsSize == 0 || !PackedSizeIsPlausible(packed, runsSize)) return false;
  auto* runs = static_cast<uint8_t*>(EMemAlloc(runsSize));
  if (runs == nullptr) return false;
  uint32_t produced = runsSize;
  const bool ok = EUncompress(runs, &produced, source + af::kRunsLengthSize, packed, 0) == 0 &&
                  produced == runsSize && af::ExpandRuns(runs, runsSize, destination, unpacked);
  EMemFree(runs);
  return ok;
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
  if (!name || name[0] == 0 || std::wcslen(name) > 255) return 0;
  CUtf8String utf8(name);
  if (!file_.Open(utf8.GetText(), EFILE_READ | EFILE_RELATIVE)) return 0;
  uint8_t head[4];
  if (!file_.Seek(0) || !file_.Read(head, 4) || std::memcmp(head, af::kMagic, 4) != 0) {
    file_.Close();
    return 0;
  }
  magic_ = U32(head);
  fileSize_ = file_.GetSize();
  uint8_t count[4];
  if (fileSize_ < af::kHeaderSize || !file_.Seek(af::kCountOffset) || !file_.Read(count, 4)) {
    file_.Close();
    return 0;
  }
  entryCount_ = U32(count);
  // An index that cannot fit in the file is damage, not a reason to allocate.
  if (entryCount_ > (fileSize_ - af::kHeaderSize) / af::kEntrySize || !ReadIndex()) {
    file_.Close();
    entryCount_ = 0;
    index_.clear();
    return 0;
  }
  if (name != fileName_) {
    std::memset(fileName_, 0, sizeof(fileName_));
    std::wcsncpy(fileName_, name, 255);
  }
  open_ = true;
  if (flags & 1) Preload();
  return 1;
}

int CeResFile::ReadIndex() {
  index_.assign(entryCount_, SEntry());
  for (uint32_t i = 0; i < entryCount_; ++i) {
    uint8_t raw[20];
    if (!file_.Seek(static_cast<uint32_t>(af::EntryOffset(i))) || !file_.Read(raw, sizeof(raw))) {
      index_.clear();
      return 0;
    }
    SEntry& entry = index_[i];
    entry.id = U32(raw + af::kEntryId);
    entry.offset = U32(raw + af::kEntryOffset);
    entry.stored = U32(raw + af::kEntryStored);
    entry.unpacked = U32(raw + af::kEntryUnpacked);
    entry.packing = U16(raw + af::kEntryPacking);
    entry.kind = static_cast<int16_t>(U16(raw + af::kEntryKind));
    if (static_cast<uint16_t>(entry.kind) <= 1) continue;
    uint8_t tableHead[8];
    if (!file_.Seek(entry.offset) || !file_.Read(tableHead, sizeof(tableHead))) continue;
    uint32_t m = U32(tableHead);
    if (m <= 1) continue;  // no parts: read as one piece, table bytes included
    // Run-coded entries are written as one piece only.
    if (entry.packing == af::kPackingRuns) {
      entry.broken = true;
      continue;
    }
    uint64_t tableBytes = static_cast<uint64_t>(m - 1) * af::kPartPairSize;
    if (tableBytes > fileSize_) {
      entry.broken = true;
      continue;
    }
    std::vector<uint8_t> pairs(static_cast<size_t>(tableBytes));
    if (!file_.Read(pairs.data(), static_cast<uint32_t>(tableBytes))) continue;
    uint64_t storedSum = 0;
    uint64_t unpackedSum = 0;
    entry.parts.resize(m - 1);
    for (uint32_t k = 0; k + 1 < m; ++k) {
      entry.parts[k].unpacked = U32(pairs.data() + k * af::kPartPairSize);
      entry.parts[k].stored = U32(pairs.data() + k * af::kPartPairSize + 4);
      storedSum += entry.parts[k].stored;
      if (entry.packing != 0 && !PackedSizeIsPlausible(entry.parts[k].stored, entry.parts[k].unpacked)) entry.broken = true;
      unpackedSum += entry.parts[k].unpacked;
    }
    // Parts are unpacked one after another into one buffer of the entry's
    // unpacked size; tables that do not add up would write past it.
    uint64_t dataEnd = static_cast<uint64_t>(entry.offset) + af::kPartTableHead + tableBytes + storedSum;
    if (storedSum != entry.stored || unpackedSum != entry.unpacked || dataEnd > fileSize_) entry.broken = true;
  }
  return 1;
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

int CeResFile::LoadByIndex(int index, void** buffer, uint32_t* size) {
  if (!open_ || !size || index < 0 || static_cast<size_t>(index) >= index_.size()) return 0;
  // Copied: a failing read reopens the archive and rebuilds the index.
  SEntry entry = index_[static_cast<size_t>(index)];
  if (entry.unpacked == 0 || entry.stored == 0 || entry.broken) return 0;
  if (!buffer) {
    *size = entry.unpacked;
    return 1;
  }
  uint64_t dataStart = entry.offset;
  if (!entry.parts.empty()) dataStart += af::kPartTableHead + af::kPartPairSize * entry.parts.size();
  // Out-of-file ranges are damage: refuse them before a read fails and the
  // retries mark the whole archive broken.
  if (dataStart + entry.stored > fileSize_) return 0;
  if (entry.packing == 0) {
    // Raw data is copied as it is stored; a size mismatch would copy past the
    // data the entry describes or leave the rest unset.
    if (entry.parts.empty() && entry.stored != entry.unpacked) return 0;
    for (const SPart& part : entry.parts) {
      if (part.stored != part.unpacked) return 0;
    }
  }
  if (entry.packing == af::kPackingRuns ? entry.unpacked > af::kMaxRunsUnpacked
                                         : entry.packing != 0 && !PackedSizeIsPlausible(entry.stored, entry.unpacked)) {
    return 0;
  }
  bool callerBuffer = *buffer != nullptr && *size != 0;
  uint32_t capacity = callerBuffer ? *size : 0;
  if (callerBuffer && entry.unpacked > capacity) return 0;
  if (!callerBuffer && entry.unpacked > 0xFFFFFFFDu) return 0;

  const uint8_t* source = nullptr;
  uint8_t* temporary = nullptr;
  if (preload_ && !error_) {
    source = preload_ + dataStart;
  } else {
    temporary = static_cast<uint8_t*>(EMemAlloc(entry.stored));
    if (!temporary) return 0;
    if (!Seek(static_cast<uint32_t>(dataStart)) || !Read(temporary, entry.stored)) {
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
  bool ok = true;
  if (entry.packing != 0 && !entry.parts.empty()) {
    uint32_t written = 0;
    uint32_t consumed = 0;
    for (const SPart& part : entry.parts) {
      uint32_t produced = part.unpacked;
      if (part.unpacked == 0 ||
          EUncompress(destination + written, &produced, source + consumed, part.stored, 0) != 0 ||
          produced != part.unpacked) {
        ok = false;
        break;
      }
      written += produced;
      consumed += part.stored;
    }
  } else if (entry.packing == af::kPackingRuns) {
    ok = UnpackRuns(source, entry.stored, destination, entry.unpacked);
  } else if (entry.packing != 0) {
    uint32_t produced = entry.unpacked;
    ok = EUncompress(destination, &produced, source, entry.stored, 0) == 0 && produced == entry.unpacked;
  } else {
    EMemCopy(destination, source, entry.unpacked);
  }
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
