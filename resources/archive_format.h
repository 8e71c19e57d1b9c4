// Layout of the "eRC2" resource archive, shared by the program's reader
// (resources/res_file.cpp) and the resource pipeline's writer (tools/respack).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tovali::archive_format {

inline constexpr char kMagic[4] = {'e', 'R', 'C', '2'};
inline constexpr size_t kHeaderSize = 48;
inline constexpr size_t kTypeTagOffset = 8;     // 8 bytes, not read by the program
inline constexpr size_t kTitleOffset = 16;      // 16 bytes, not read by the program
inline constexpr size_t kCountOffset = 32;
// 4 of the 12 reserved bytes behind the count: the stamp of the resource
// build that wrote the archive (0: none), which tells the program whether
// its table of what the build wrote describes this archive or another
// build of it (resources/res_file_built.h).
inline constexpr size_t kBuildStampOffset = 36;
inline constexpr size_t kEntrySize = 80;

// Offsets inside one index entry.
inline constexpr size_t kEntryId = 0;
inline constexpr size_t kEntryOffset = 4;
inline constexpr size_t kEntryStored = 8;
inline constexpr size_t kEntryUnpacked = 12;
inline constexpr size_t kEntryPacking = 16;
inline constexpr size_t kEntryKind = 18;
inline constexpr size_t kEntryTag = 24;
inline constexpr size_t kEntryName = 32;
inline constexpr size_t kTagSize = 8;
inline constexpr size_t kNameSize = 48;

// A multi-part entry starts with {u32 parts + 1, u32 unused} and one
// {u32 unpacked, u32 stored} pair per part.
inline constexpr size_t kPartTableHead = 8;
inline constexpr size_t kPartPairSize = 8;

inline constexpr size_t EntryOffset(size_t index) { return kHeaderSize + kEntrySize * index; }

// Packing of an entry (index offset 16): 0 stored as it is; any other value
// one zlib stream (one per part in a multi-part entry). The writer writes 1;
// a reader must take every non-zero value alike.
inline constexpr uint16_t kPackingNone = 0;
inline constexpr uint16_t kPackingZlib = 1;

}  // namespace tovali::archive_format
