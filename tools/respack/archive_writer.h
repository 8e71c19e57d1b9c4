// The "eRC2" archive writer and a small reader for listing and extracting.
// Tests use the writer as their fixture builder; with `checked` off it also
// writes what the program must survive (id 0, empty entries, unsorted ids).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovali::respack {

struct ArchiveEntryPlan {
  uint32_t id = 0;
  std::string data;      // unpacked bytes
  std::string tag;       // up to 8 ASCII bytes, e.g. "TXT"
  std::string name;      // up to 48 ASCII bytes, e.g. "EN_TXT"
  bool pack = false;     // zlib
  size_t partSize = 0;   // > 0: multi-part, each part holding this many unpacked bytes
};

struct ArchivePlan {
  std::string typeTag;   // 8 bytes in the header, not read by the program
  std::string title;     // 16 bytes in the header, not read by the program
  std::vector<ArchiveEntryPlan> entries;
  bool checked = true;   // refuse id 0, empty data, duplicate ids; sort by id
  uint32_t buildStamp = 0;  // the pipeline's stamp of what it wrote (0: none)
};

bool BuildArchive(const ArchivePlan& plan, std::string* bytes, std::string* error);

std::string ZlibPack(std::string_view data);
bool ZlibUnpack(std::string_view packed, size_t unpackedSize, std::string* data);

struct ArchiveListing {
  uint32_t id = 0;
  uint32_t offset = 0;
  uint32_t stored = 0;
  uint32_t unpacked = 0;
  uint16_t packing = 0;
  int16_t kind = 0;
  std::string tag;
  std::string name;
};

bool ReadArchiveIndex(std::string_view bytes, std::vector<ArchiveListing>* entries, std::string* error);
// Sets the packing word of every packed entry to `packing` (not 0): readers
// must take any non-zero packing as zlib, and copies so rewritten show that
// they do.
bool SetArchivePacking(std::string* bytes, uint16_t packing, std::string* error);
bool ExtractArchiveEntry(std::string_view bytes, const ArchiveListing& entry, std::string* data, std::string* error);

}  // namespace tovali::respack
