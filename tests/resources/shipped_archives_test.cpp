// The archives the build made, read by a second reader written here from the
// file format alone: it shares nothing with the program's reader or the
// packer (no layout constants, no inflate wrapper; zlib's own inflate), so a
// private variant of the format that both of them agreed on would fail here.
// Every entry is unpacked and its sizes checked, and the program's reader
// must hand out the same bytes.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/memory.h"
#include "resources/res_file.h"
#include "resources/res_file_built.h"

namespace {

const std::string kBuiltResDir = TOVALI_TEST_RES_DIR;

struct Bytes {
  std::string data;
  // Little-endian words; a range past the end is a failure of the test, not
  // a read of other memory.
  bool Has(uint64_t offset, uint64_t size) const { return offset <= data.size() && size <= data.size() - offset; }
  uint32_t U32(uint64_t at) const {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(data[at + i]);
    return value;
  }
  uint16_t U16(uint64_t at) const {
    return static_cast<uint16_t>(static_cast<uint8_t>(data[at]) | (static_cast<uint8_t>(data[at + 1]) << 8));
  }
};

// One complete zlib stream of exactly `stored` bytes that unpacks to exactly
// `unpacked` bytes; anything else is reported.
std::string Inflate(std::string_view stored, uint32_t unpacked, std::string* error) {
  std::string out(unpacked, '\0');
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return *error = "inflateInit failed", std::string();
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.data()));
  stream.avail_in = static_cast<uInt>(stored.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = unpacked;
  const int status = inflate(&stream, Z_FINISH);
  const uLong produced = stream.total_out;
  const uInt left = stream.avail_in;
  inflateEnd(&stream);
  if (status != Z_STREAM_END) *error = "no complete zlib stream (status " + std::to_string(status) + ")";
  else if (produced != unpacked) *error = "unpacks to " + std::to_string(produced) + " bytes";
  else if (left != 0) *error = std::to_string(left) + " stored bytes after the stream";
  return out;
}

// An entry's data: one piece, or the parts behind their table.
std::string Unpack(const Bytes& file, uint32_t offset, uint32_t stored, uint32_t unpacked, uint16_t packing,
                   uint16_t kind, std::pair<uint64_t, uint64_t>* range, std::string* error) {
  std::vector<std::pair<uint32_t, uint32_t>> parts;  // {unpacked, stored}
  uint64_t start = offset;
  if (kind > 1) {
    if (!file.Has(offset, 8)) return *error = "part table past the end", std::string();
    const uint32_t m = file.U32(offset);
    if (m > 1) {
      if (!file.Has(offset + 8, uint64_t{8} * (m - 1))) return *error = "part table past the end", std::string();
      for (uint32_t k = 0; k + 1 < m; ++k) parts.emplace_back(file.U32(offset + 8 + 8 * k), file.U32(offset + 12 + 8 * k));
      start = offset + uint64_t{8} * m;
    }
  }
  if (parts.empty()) parts.emplace_back(unpacked, stored);
  uint64_t storedSum = 0;
  uint64_t unpackedSum = 0;
  for (const auto& part : parts) {
    storedSum += part.second;
    unpackedSum += part.first;
  }
  if (storedSum != stored || unpackedSum != unpacked) return *error = "parts do not add up", std::string();
  if (!file.Has(start, stored)) return *error = "data past the end", std::string();
  *range = {offset, start + stored};
  std::string data;
  uint64_t at = start;
  for (const auto& [partUnpacked, partStored] : parts) {
    std::string_view piece(file.data.data() + at, partStored);
    if (packing == 0) {
      if (partStored != partUnpacked) return *error = "raw data whose sizes differ", std::string();
      data.append(piece);
    } else {
      data += Inflate(piece, partUnpacked, error);
      if (!error->empty()) return std::string();
    }
    at += partStored;
  }
  return data;
}

}  // namespace

TEST(ShippedArchives, ReadByTheFormatAloneAndAsTheProgramReadsThem) {
  int archives = 0;
  for (const auto& item : std::filesystem::directory_iterator(kBuiltResDir)) {
    if (item.path().extension() != ".erc") continue;
    ++archives;
    const std::string name = item.path().filename().string();
    SCOPED_TRACE(name);
    std::ifstream in(item.path(), std::ios::binary);
    Bytes file{std::string(std::istreambuf_iterator<char>(in), {})};
    ASSERT_TRUE(file.Has(0, 48)) << "a 48-byte header";
    ASSERT_EQ(file.data.substr(0, 4), "eRC2");
    const uint32_t count = file.U32(32);
    ASSERT_GT(count, 0u);
    ASSERT_TRUE(file.Has(48, uint64_t{80} * count)) << "the index within the file";

    CeResFile reader;
    ASSERT_EQ(reader.Open(item.path().wstring().c_str(), 0), 1);
    ASSERT_EQ(reader.GetEntryCount(), count);
    std::vector<std::pair<uint64_t, uint64_t>> ranges;
    uint32_t previousId = 0;
    for (uint32_t i = 0; i < count; ++i) {
      const uint64_t record = 48 + uint64_t{80} * i;
      const uint32_t id = file.U32(record);
      const std::string entryName = file.data.substr(record + 32, 48).c_str();
      SCOPED_TRACE("entry " + std::to_string(id) + " " + entryName);
      EXPECT_GT(id, previousId) << "ids ascend strictly, from 1";
      previousId = id;
      EXPECT_NE(file.data.substr(record + 24, 8).find('\0'), std::string::npos) << "a type tag shorter than 8";
      std::string error;
      std::pair<uint64_t, uint64_t> range;
      const uint32_t unpacked = file.U32(record + 12);
      const std::string data = Unpack(file, file.U32(record + 4), file.U32(record + 8), unpacked,
                                      file.U16(record + 16), file.U16(record + 18), &range, &error);
      ASSERT_EQ(error, "");
      ASSERT_EQ(data.size(), unpacked);
      EXPECT_GE(range.first, 48 + uint64_t{80} * count) << "data behind the index";
      ranges.push_back(range);

      void* buffer = nullptr;
      uint32_t size = 0;
      ASSERT_EQ(reader.LoadByIndex(static_cast<int>(i), &buffer, &size), 1);
      EXPECT_TRUE(size == data.size() && std::equal(data.begin(), data.end(), static_cast<char*>(buffer)))
          << "the program's reader hands out other bytes";
      EMemFree(buffer);
    }
    std::sort(ranges.begin(), ranges.end());
    for (size_t k = 1; k < ranges.size(); ++k) EXPECT_LE(ranges[k - 1].second, ranges[k].first) << "overlapping data";
  }
  EXPECT_EQ(archives, 4);
}

// The table the program holds its installation to (what the build wrote)
// names every entry of every archive and loose file the build made, by id,
// name, size and the CRC-32 of its bytes, as this reader finds them: a table
// that disagreed would name a sound installation as damaged.
TEST(ShippedArchives, TheBuildsTableHoldsWhatTheFilesHold) {
  const std::span<const SBuiltFile> table = BuiltFilesOfThisBuild();
  size_t files = 0;
  for (const auto& item : std::filesystem::directory_iterator(kBuiltResDir)) {
    const std::string name = item.path().filename().string();
    if (item.path().extension() != ".erc" && item.path().extension() != ".txt") continue;
    SCOPED_TRACE(name);
    const auto built = std::find_if(table.begin(), table.end(),
                                    [&name](const SBuiltFile& file) { return name == file.name; });
    ASSERT_NE(built, table.end()) << "a file the table does not name";
    ++files;
    std::ifstream in(item.path(), std::ios::binary);
    Bytes file{std::string(std::istreambuf_iterator<char>(in), {})};
    const auto crc = [](const std::string& data) {
      return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    };
    if (item.path().extension() == ".txt") {
      ASSERT_EQ(built->count, 1u);
      EXPECT_EQ(built->entries[0].size, file.data.size());
      EXPECT_EQ(built->entries[0].crc, crc(file.data));
      continue;
    }
    const uint32_t count = file.U32(32);
    ASSERT_TRUE(file.Has(48, uint64_t{80} * count));
    EXPECT_NE(built->stamp, 0u);
    EXPECT_EQ(file.U32(36), built->stamp) << "the header's build stamp is the table's";
    ASSERT_EQ(built->count, count) << "an entry the table does not name, or one the archive lacks";
    for (uint32_t i = 0; i < count; ++i) {
      const uint64_t record = 48 + uint64_t{80} * i;
      const SBuiltEntry& entry = built->entries[i];
      EXPECT_EQ(entry.id, file.U32(record)) << "the table's ids ascend as the index's";
      EXPECT_EQ(std::string(entry.name), file.data.substr(record + 32, 48).c_str());
      std::string error;
      std::pair<uint64_t, uint64_t> range;
      const std::string data = Unpack(file, file.U32(record + 4), file.U32(record + 8), file.U32(record + 12),
                                      file.U16(record + 16), file.U16(record + 18), &range, &error);
      ASSERT_EQ(error, "") << entry.name;
      EXPECT_EQ(entry.size, data.size()) << entry.name;
      EXPECT_EQ(entry.crc, crc(data)) << entry.name << ": the CRC of its unpacked bytes";
    }
  }
  EXPECT_EQ(files, table.size());
}
