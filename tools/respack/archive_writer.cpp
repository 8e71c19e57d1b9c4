// The "eRC2" archive writer and reader of the pipeline (see archive_writer.h).
#include "tools/respack/archive_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "resources/archive_format.h"
#include "tools/respack/bytes.h"

namespace tovali::respack {

namespace af = tovali::archive_format;

// Sizes the buffer with compressBound, compresses at the best level, then shrinks the string to
// the length zlib reports; on any zlib failure it returns an empty string.
std::string ZlibPack(std::string_view data) {
  uLongf capacity = compressBound(static_cast<uLong>(data.size()));
  std::string packed(capacity, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &capacity, reinterpret_cast<const Bytef*>(data.data()),
                static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK) {
    return std::string();
  }
  packed.resize(capacity);
  return packed;
}

// The output is sized to the stated unpacked size, so zlib fails when the data would not fit; a
// stream that ends short of that size is also refused, so success means exactly unpackedSize
// bytes.
bool ZlibUnpack(std::string_view packed, size_t unpackedSize, std::string* data) {
  data->assign(unpackedSize, '\0');
  uLongf length = static_cast<uLongf>(unpackedSize);
  int result = uncompress(reinterpret_cast<Bytef*>(data->data()), &length,
                          reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size()));
  if (result != Z_OK || length != unpackedSize) return false;
  return true;
}

namespace {

// Writes exactly `field` bytes, cutting longer text and zero-filling the rest; text that fills the
// whole field has no terminating zero, so readers must stop at the field's end.
void PutText(std::string& bytes, size_t offset, std::string_view text, size_t field) {
  for (size_t i = 0; i < field; ++i) bytes[offset + i] = i < text.size() ? text[i] : '\0';
}

}  // namespace

// Lays out the header, then a fixed index of kEntrySize per entry, then each entry's data in index
// order; with `checked` off, entries stay in plan order and nothing is refused.
bool BuildArchive(const ArchivePlan& plan, std::string* bytes, std::string* error) {
  std::vector<const ArchiveEntryPlan*> order;
  for (const ArchiveEntryPlan& entry : plan.entries) order.push_back(&entry);
  if (plan.checked) {
    // A stable sort keeps plan order among equal ids, and sorting puts any duplicates next to each
    // other for the check below.
    std::stable_sort(order.begin(), order.end(),
                     [](const ArchiveEntryPlan* a, const ArchiveEntryPlan* b) { return a->id < b->id; });
    for (size_t i = 0; i < order.size(); ++i) {
      const ArchiveEntryPlan& entry = *order[i];
      std::string what = "entry " + std::to_string(entry.id) + " (" + entry.name + ")";
      // The comma expression stores the message and returns false in one statement.
      if (entry.id == 0) return *error = what + ": id 0 can never be found", false;
      if (i > 0 && order[i - 1]->id == entry.id) return *error = what + ": duplicate id", false;
      if (entry.data.empty()) return *error = what + ": empty entries cannot be loaded", false;
      if (entry.tag.size() > af::kTagSize) return *error = what + ": type tag longer than 8", false;
      if (entry.name.size() > af::kNameSize) return *error = what + ": name longer than 48", false;
    }
  }
  // The index is reserved at its final size first, so every data offset taken below points past
  // it.
  std::string out(af::kHeaderSize + af::kEntrySize * order.size(), '\0');
  std::memcpy(out.data(), af::kMagic, 4);
  PutText(out, af::kTypeTagOffset, plan.typeTag, 8);
  PutText(out, af::kTitleOffset, plan.title, 16);
  PutU32(out, af::kCountOffset, static_cast<uint32_t>(order.size()));
  PutU32(out, af::kBuildStampOffset, plan.buildStamp);
  for (size_t i = 0; i < order.size(); ++i) {
    const ArchiveEntryPlan& entry = *order[i];
    while (out.size() % 4 != 0) out.push_back('\0');
    size_t base = af::EntryOffset(i);
    uint32_t dataOffset = static_cast<uint32_t>(out.size());
    uint32_t stored = 0;
    int16_t kind = 0;
    // A multi-part entry stores a table before its pieces: a word holding part count plus one, a
    // zero word, then one (unpacked, stored) pair per part. For 10 bytes with partSize 4 there are
    // 3 parts of 4, 4 and 2 bytes, and the first word is 4.
    if (entry.partSize > 0 && !entry.data.empty()) {
      size_t partCount = (entry.data.size() + entry.partSize - 1) / entry.partSize;
      std::string table;
      AppendU32(table, static_cast<uint32_t>(partCount + 1));
      AppendU32(table, 0);
      std::string payload;
      for (size_t k = 0; k < partCount; ++k) {
        std::string_view part = std::string_view(entry.data).substr(k * entry.partSize, entry.partSize);
        // Each part is packed on its own, so a reader can unpack the parts one at a time.
        std::string piece = entry.pack ? ZlibPack(part) : std::string(part);
        AppendU32(table, static_cast<uint32_t>(part.size()));
        AppendU32(table, static_cast<uint32_t>(piece.size()));
        payload += piece;
      }
      out += table;
      out += payload;
      // The stored size covers only the pieces, not the part table in front of them.
      stored = static_cast<uint32_t>(payload.size());
      kind = 2;
    } else {
      std::string piece = entry.pack ? ZlibPack(entry.data) : entry.data;
      out += piece;
      stored = static_cast<uint32_t>(piece.size());
    }
    // The index slots lie inside the reserved region, so writing them after the data has been
    // appended does not move them.
    PutU32(out, base + af::kEntryId, entry.id);
    PutU32(out, base + af::kEntryOffset, dataOffset);
    PutU32(out, base + af::kEntryStored, stored);
    PutU32(out, base + af::kEntryUnpacked, static_cast<uint32_t>(entry.data.size()));
    PutU16(out, base + af::kEntryPacking, entry.pack ? af::kPackingZlib : af::kPackingNone);
    PutU16(out, base + af::kEntryKind, static_cast<uint16_t>(kind));
    PutText(out, base + af::kEntryTag, entry.tag, af::kTagSize);
    PutText(out, base + af::kEntryName, entry.name, af::kNameSize);
  }
  *bytes = std::move(out);
  return true;
}

// Fills `entries` from the index alone and does not check entry offsets; ExtractArchiveEntry
// checks each slice.
bool ReadArchiveIndex(std::string_view bytes, std::vector<ArchiveListing>* entries, std::string* error) {
  entries->clear();
  if (bytes.size() < af::kHeaderSize || std::memcmp(bytes.data(), af::kMagic, 4) != 0) {
    *error = "not an eRC2 archive";
    return false;
  }
  uint32_t count = GetU32(bytes, af::kCountOffset);
  // Dividing the bytes left after the header avoids overflow when multiplying, and keeps every
  // index slot inside `bytes`.
  if (count > (bytes.size() - af::kHeaderSize) / af::kEntrySize) {
    *error = "index of " + std::to_string(count) + " entries runs past the end";
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    size_t base = af::EntryOffset(i);
    ArchiveListing entry;
    entry.id = GetU32(bytes, base + af::kEntryId);
    entry.offset = GetU32(bytes, base + af::kEntryOffset);
    entry.stored = GetU32(bytes, base + af::kEntryStored);
    entry.unpacked = GetU32(bytes, base + af::kEntryUnpacked);
    entry.packing = GetU16(bytes, base + af::kEntryPacking);
    entry.kind = static_cast<int16_t>(GetU16(bytes, base + af::kEntryKind));
    std::string_view tag = bytes.substr(base + af::kEntryTag, af::kTagSize);
    std::string_view name = bytes.substr(base + af::kEntryName, af::kNameSize);
    // A field is cut at its first zero byte, or kept whole when it has none (see PutText).
    entry.tag = std::string(tag.substr(0, std::min(tag.find('\0'), tag.size())));
    entry.name = std::string(name.substr(0, std::min(name.find('\0'), name.size())));
    entries->push_back(entry);
  }
  return true;
}

// Rewrites the packing word in place, and only for entries that are already packed; raw entries
// keep 0, because 0 means raw.
bool SetArchivePacking(std::string* bytes, uint16_t packing, std::string* error) {
  if (packing == af::kPackingNone) return *error = "packing 0 is raw data, not zlib", false;
  std::vector<ArchiveListing> entries;
  if (!ReadArchiveIndex(*bytes, &entries, error)) return false;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].packing != af::kPackingNone) PutU16(*bytes, af::EntryOffset(i) + af::kEntryPacking, packing);
  }
  return true;
}

bool ExtractArchiveEntry(std::string_view bytes, const ArchiveListing& entry, std::string* data, std::string* error) {
  // The bounds check compares `size` with the room left after `offset` rather than adding them, so
  // large values cannot wrap around.
  auto slice = [&](size_t offset, size_t size, std::string_view* out) {
    if (offset > bytes.size() || size > bytes.size() - offset) return false;
    *out = bytes.substr(offset, size);
    return true;
  };
  std::string_view source;
  // The cast makes negative kinds count as large, so any kind other than 0 or 1 tries the part
  // table; a first word of 0 or 1 falls through to reading the entry whole.
  if (static_cast<uint16_t>(entry.kind) > 1) {
    uint32_t m = GetU32(bytes, entry.offset);
    if (m > 1) {
      size_t parts = m - 1;
      // Limits the part count to what `bytes` could possibly hold, keeping the cursor arithmetic
      // below in range.
      if (parts > bytes.size() / af::kPartPairSize) return *error = "part table too large", false;
      // The pieces follow the table back to back, starting right after its last pair.
      size_t cursor = entry.offset + af::kPartTableHead + parts * af::kPartPairSize;
      data->clear();
      for (size_t k = 0; k < parts; ++k) {
        size_t pair = entry.offset + af::kPartTableHead + k * af::kPartPairSize;
        // GetU32 returns 0 past the end, so a cut-off table reads as empty parts instead of
        // running off the end.
        uint32_t unpacked = GetU32(bytes, pair);
        uint32_t stored = GetU32(bytes, pair + 4);
        std::string_view piece;
        if (!slice(cursor, stored, &piece)) return *error = "part runs past the end", false;
        std::string unpackedPiece;
        if (entry.packing != 0) {
          if (!ZlibUnpack(piece, unpacked, &unpackedPiece)) return *error = "damaged zlib part", false;
        } else {
          unpackedPiece = std::string(piece);
        }
        *data += unpackedPiece;
        cursor += stored;
      }
      // The parts must add up to the unpacked size given in the index.
      if (data->size() != entry.unpacked) return *error = "parts do not add up to the unpacked size", false;
      return true;
    }
  }
  // A single-piece entry is taken whole from its offset and stored size.
  if (!slice(entry.offset, entry.stored, &source)) return *error = "entry runs past the end", false;
  if (entry.packing != 0) {
    if (!ZlibUnpack(source, entry.unpacked, data)) return *error = "damaged zlib data", false;
  } else {
    *data = std::string(source.substr(0, std::min<size_t>(source.size(), entry.unpacked)));
  }
  return true;
}

}  // namespace tovali::respack
