// Reader of one "eRC2" resource archive (layout in resources/archive_format.h):
// the index stays in memory, entries are found by id (bisection) or by name
// and type tag, and loaded whole, unpacked, with two zero bytes behind the
// data so texts read as NUL-terminated in 8 and 16 bits.
//
// An archive that the table of what the build wrote names
// (resources/res_file_built.h) is held to it here, once for every caller:
// each entry the build wrote and the index lacks is reported missing when
// the archive opens, and each entry whose unpacked bytes are not the ones
// the build wrote is reported at its first load in the reader's life. Both
// go the damaged-files road; the load itself goes on as without the table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

struct SBuiltFile;

class CeResFile {
 public:
  CeResFile();
  ~CeResFile();
  CeResFile(const CeResFile&) = delete;
  CeResFile& operator=(const CeResFile&) = delete;

  // Flags bit 0: preload the whole file. A null path reopens the stored name.
  int Open(const wchar_t* path, uint32_t flags);
  int Close();
  int Preload();
  // Empty archive or closed: first 0xFFFFFFFF, last 0.
  int GetIdRange(uint32_t* first, uint32_t* last) const;
  // -1 when absent, for id 0 or when closed.
  int FindIndexIfOpen(uint32_t id) const;

  // Buffer protocol of the loads: buffer null -> *size gets the unpacked size
  // only; *buffer and *size both non-zero -> a caller buffer of that capacity
  // (two zero bytes follow the data only when they fit); else a new buffer
  // (EMemAlloc, the caller frees it with EMemFree) of unpacked + 2 bytes.
  int LoadByIndex(int index, void** buffer, uint32_t* size);
  int LoadById(uint32_t id, void** buffer, uint32_t* size);
  int LoadByName(const char* name, const char* tag, void** buffer, uint32_t* size);
  // Index of the first entry whose 48-byte name (and 8-byte tag when given)
  // matches like strncmp; -1 when none.
  int FindByName(const char* name, const char* tag);
  // The id and the 48-byte name the index gives entry `index` (the name
  // empty when it cannot be read), to name an entry that failed to load;
  // false when there is no such entry.
  bool DescribeEntry(int index, uint32_t* id, std::string* name);

  int16_t GetKind(int index) const;
  uint32_t GetPartCount(int index) const;
  bool IsOpen() const { return open_; }
  // The last Open found a file but no archive in it (too short, another
  // kind of file, an index cut short or reaching past the file's end): the
  // installation is damaged, not merely without this archive.
  bool FoundNoArchive() const { return foundNoArchive_; }
  bool IsPreloaded() const { return preload_ != nullptr; }
  bool HasError() const { return error_; }
  uint32_t GetEntryCount() const { return open_ ? entryCount_ : 0; }
  const wchar_t* GetFileName() const { return fileName_; }

 private:
  struct SPart {
    uint32_t unpacked = 0;
    uint32_t stored = 0;
  };
  struct SEntry {
    uint32_t id = 0;
    uint32_t offset = 0;
    uint32_t stored = 0;
    uint32_t unpacked = 0;
    uint16_t packing = 0;
    int16_t kind = 0;
    bool broken = false;  // a part table that does not add up: never loaded
    bool compared = false;  // held to the build's table already
    std::vector<SPart> parts;
  };

  int ReadIndex();
  void ReportMissingEntries();
  void CompareWithBuild(int index, const uint8_t* data, uint32_t size);
  void ReadPartTable(SEntry& entry);
  // The checks and the unpacking of an entry, apart from the reads that feed
  // them, so every rule can be driven by the bytes of an archive alone.
  static bool PartsAddUp(const SEntry& entry);
  static uint64_t DataStart(const SEntry& entry);
  static bool IsLoadable(const SEntry& entry, uint32_t fileSize);
  static bool Unpack(const SEntry& entry, const uint8_t* source, uint8_t* destination);
  int Seek(uint32_t position);
  int Read(void* destination, uint32_t n);
  int FindIndex(uint32_t id) const;
  bool ReadField(uint32_t position, char* out, uint32_t n);

  wchar_t fileName_[256] = {0};
  uint32_t magic_ = 0;
  bool open_ = false;
  bool foundNoArchive_ = false;
  EDataFile file_;
  uint32_t fileSize_ = 0;
  uint32_t entryCount_ = 0;
  uint32_t position_ = 0;
  std::vector<SEntry> index_;
  uint8_t* preload_ = nullptr;  // EMemAlloc
  const SBuiltFile* built_ = nullptr;  // what the build wrote here, if known
  uint32_t buildStamp_ = 0;  // the header's
  bool error_ = false;
};
