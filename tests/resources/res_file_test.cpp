// Archives and the resource set, on archives built by the pipeline's writer.
#include "resources/res_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "resources/archive_format.h"
#include "resources/resource_set.h"
#include "tests/resources/resource_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tools/respack/bytes.h"

using tovali::respack::ArchiveEntryPlan;
using tovali::respack::PutU16;
using tovali::respack::PutU32;
using tovali::test::Archive;
using tovali::test::Wide;
namespace af = tovali::archive_format;

namespace {

// Letters that vary with position, so a part swapped, cut or misplaced during unpacking shows as a
// mismatch.
std::string Pattern(size_t size) {
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>('a' + (i * 7 + i / 13) % 26);
  return data;
}

// Defaults: tag "RAW" and name "E" plus the id, so Entry(12, ...) is named "E12". A partSize of 0
// means a single piece.
ArchiveEntryPlan Entry(uint32_t id, std::string data, bool pack = false, size_t partSize = 0, std::string name = "") {
  ArchiveEntryPlan entry;
  entry.id = id;
  entry.data = std::move(data);
  entry.pack = pack;
  entry.partSize = partSize;
  entry.tag = "RAW";
  entry.name = name.empty() ? "E" + std::to_string(id) : name;
  return entry;
}

// Writes the bytes to the temp folder and returns the wide path that Open takes.
std::wstring WriteArchive(const std::string& name, const std::string& bytes) {
  return Wide(tovali::test::WriteTempFile(name, bytes));
}

// Answers "<failed>" when LoadById fails. Otherwise it answers the data only if the two bytes just
// past it are zero, so every allocated load must hold size + 2 bytes ending in two NULs.
std::string Load(CeResFile& reader, uint32_t id) {
  void* buffer = nullptr;
  uint32_t size = 0;
  if (!reader.LoadById(id, &buffer, &size)) return "<failed>";
  std::string data(static_cast<char*>(buffer), size);
  // Reads buffer[size] and buffer[size + 1]; this is valid only because loads allocate the two
  // trailing bytes this check expects.
  bool zeros = static_cast<char*>(buffer)[size] == 0 && static_cast<char*>(buffer)[size + 1] == 0;
  EMemFree(buffer);
  return zeros ? data : "<no trailing zeros>";
}

// The clock is replaced so that retry sleeps are recorded in SleptMs. File faults are cleared
// after each test, so a failing test cannot leave faults for the next.
class ResFileTest : public ::testing::Test {
 protected:
  void SetUp() override { EFakeClock::Install(); }
  void TearDown() override {
    EFileFaults::Clear();
    EFakeClock::Uninstall();
  }
};

}  // namespace

// Flags 1 preloads the archive, as IsPreloaded shows, and flags 0 reads from the file; both must
// give the same bytes. Entry 12 is 5000 bytes in 1024-byte parts, so it needs 5 parts: 4 full
// parts plus 904 bytes.
TEST_F(ResFileTest, LoadsRawPackedAndMultiPartEntriesWithAndWithoutPreload) {
  std::string big = Pattern(5000);
  std::wstring path = WriteArchive("a.erc", Archive({Entry(10, "raw bytes"), Entry(11, big, true),
                                                     Entry(12, big, true, 1024), Entry(13, big, false, 999)}));
  for (uint32_t flags : {0u, 1u}) {
    SCOPED_TRACE(flags);
    CeResFile reader;
    ASSERT_EQ(reader.Open(path.c_str(), flags), 1);
    EXPECT_EQ(reader.IsPreloaded(), flags == 1);
    EXPECT_EQ(Load(reader, 10), "raw bytes");
    EXPECT_EQ(Load(reader, 11), big);
    EXPECT_EQ(reader.GetPartCount(reader.FindIndexIfOpen(12)), 5u);
    EXPECT_EQ(Load(reader, 12), big);
    EXPECT_EQ(Load(reader, 13), big);
    uint32_t first = 0;
    uint32_t last = 0;
    EXPECT_EQ(reader.GetIdRange(&first, &last), 1);
    EXPECT_EQ(first, 10u);
    EXPECT_EQ(last, 13u);
    // A second Open on an open reader returns 1 without using its path, even a null one.
    EXPECT_EQ(reader.Open(nullptr, 0), 1) << "an open reader answers 1 at once";
  }
}

// An entry with id 0 is stored but never found. An empty archive reports first 0xFFFFFFFF and last
// 0, a range that no id can fall inside.
TEST_F(ResFileTest, IdZeroIsNeverFoundAndEmptyArchivesHaveAnEmptyRange) {
  std::wstring path = WriteArchive("zero.erc", Archive({Entry(0, "zero"), Entry(5, "five")}, false));
  CeResFile reader;
  ASSERT_EQ(reader.Open(path.c_str(), 0), 1);
  EXPECT_EQ(reader.FindIndexIfOpen(0), -1);
  EXPECT_EQ(Load(reader, 5), "five");

  CeResFile empty;
  ASSERT_EQ(empty.Open(WriteArchive("empty.erc", Archive({})).c_str(), 0), 1);
  uint32_t first = 0;
  uint32_t last = 7;
  EXPECT_EQ(empty.GetIdRange(&first, &last), 1);
  EXPECT_EQ(first, 0xFFFFFFFFu);
  EXPECT_EQ(last, 0u);
  EXPECT_EQ(empty.FindIndexIfOpen(1), -1);
}

// Each case must fail Open and mark the archive as damaged. The first case is one byte short of
// the 48-byte header; the huge-count case makes the index run past the file's end.
TEST_F(ResFileTest, OpenRefusesWhatIsNoArchive) {
  std::string valid = Archive({Entry(1, "x")});
  std::string hugeCount = valid;
  PutU32(hugeCount, af::kCountOffset, 0x7FFFFFFF);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"47 bytes starting with eRC2", std::string("eRC2") + std::string(43, '\0')},
      {"wrong magic", "eRC3" + valid.substr(4)},
      {"an index longer than the file", hugeCount},
      {"cut inside its index", valid.substr(0, af::kHeaderSize + af::kEntrySize / 2)},
  };
  for (const Case& c : cases) {
    CeResFile reader;
    EXPECT_EQ(reader.Open(WriteArchive("bad.erc", c.bytes).c_str(), 0), 0) << c.what;
    EXPECT_FALSE(reader.IsOpen()) << c.what;
    EXPECT_TRUE(reader.FoundNoArchive()) << c.what << ": a damaged installation";
  }
  // A missing file fails Open without being counted as damage. A later Open with a null path fails
  // because no name was stored.
  CeResFile missing;
  EXPECT_EQ(missing.Open(Wide(tovali::test::TempPath("none.erc")).c_str(), 0), 0);
  EXPECT_FALSE(missing.FoundNoArchive()) << "a missing archive is not a damaged one";
  EXPECT_EQ(missing.Open(nullptr, 0), 0) << "no stored name";
}

// A null buffer only answers the size. A caller buffer of exactly 6 bytes takes the data and
// leaves bytes 6 and 7 untouched. With capacity 8, two NULs follow the data. Capacity 5 is
// refused, leaving the buffer and the size as they were.
TEST_F(ResFileTest, CallerBuffersAndSizeQueries) {
  std::wstring path = WriteArchive("b.erc", Archive({Entry(1, "abcdef", true)}));
  CeResFile reader;
  ASSERT_EQ(reader.Open(path.c_str(), 0), 1);
  uint32_t size = 0;
  EXPECT_EQ(reader.LoadById(1, nullptr, &size), 1);
  EXPECT_EQ(size, 6u) << "a null buffer asks for the size only";

  struct Case {
    uint32_t capacity;
    int result;
    const char* tail;  // bytes 6 and 7 after the load
  } cases[] = {{6, 1, "\x7F\x7F"}, {8, 1, "\0\0"}, {5, 0, "\x7F\x7F"}};
  for (const Case& c : cases) {
    char buffer[16];
    std::memset(buffer, 0x7F, sizeof(buffer));
    void* pointer = buffer;
    uint32_t capacity = c.capacity;
    EXPECT_EQ(reader.LoadById(1, &pointer, &capacity), c.result) << c.capacity;
    EXPECT_EQ(pointer, buffer);
    if (c.result) {
      EXPECT_EQ(std::string(buffer, 6), "abcdef");
      EXPECT_EQ(capacity, 6u);
    } else {
      EXPECT_EQ(capacity, c.capacity) << "a failed load leaves the size";
    }
    EXPECT_EQ(std::string(buffer + 6, 2), std::string(c.tail, 2)) << c.capacity;
  }
}

// Names are compared case-sensitively over 48 bytes, so a longer name matches on its first 48. A
// null tag matches any tag, and the first entry in index order wins: "other" at index 0. The
// answer is the index position, or -1.
TEST_F(ResFileTest, NamesAndTagsCompareLikeStrncmp) {
  std::string name48(48, 'N');
  ArchiveEntryPlan text = Entry(2, "text", false, 0, "EN_TXT");
  text.tag = "TXT";
  ArchiveEntryPlan other = Entry(1, "other", false, 0, "EN_TXT");
  other.tag = "RAW";
  std::wstring path = WriteArchive("n.erc", Archive({other, text, Entry(3, "long", false, 0, name48)}));
  CeResFile reader;
  ASSERT_EQ(reader.Open(path.c_str(), 0), 1);
  EXPECT_EQ(reader.FindByName("EN_TXT", "TXT"), 1);
  EXPECT_EQ(reader.FindByName("EN_TXT", nullptr), 0);
  EXPECT_EQ(reader.FindByName("en_txt", "TXT"), -1);
  EXPECT_EQ(reader.FindByName(name48.c_str(), nullptr), 2) << "48 characters without a NUL";
  EXPECT_EQ(reader.FindByName((name48 + "extra").c_str(), nullptr), 2) << "only 48 bytes are significant";
  void* buffer = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(reader.LoadByName("EN_TXT", "TXT", &buffer, &size), 1);
  EXPECT_EQ(std::string(static_cast<char*>(buffer), size), "text");
  EMemFree(buffer);
}

// Kind 2 with a count of 1 gives a table with no pairs, so the part count is 0 and the entry loads
// whole. Writing 1 over "1234" leaves 15 bytes: four count bytes and then "5678payload".
TEST_F(ResFileTest, APartTableOfOneEntryIsReadAsOnePiece) {
  std::string bytes = Archive({Entry(1, "12345678payload")});
  // Kind 2 with m = 1: the "table" is the first 8 bytes of the data.
  size_t entry = af::EntryOffset(0);
  PutU16(bytes, entry + af::kEntryKind, 2);
  uint32_t offset = tovali::respack::GetU32(bytes, entry + af::kEntryOffset);
  PutU32(bytes, offset, 1);
  CeResFile reader;
  ASSERT_EQ(reader.Open(WriteArchive("m1.erc", bytes).c_str(), 0), 1);
  EXPECT_EQ(reader.GetPartCount(0), 0u);
  EXPECT_EQ(Load(reader, 1), std::string("\x01\x00\x00\x00" "5678payload", 15));
}

// Each case breaks one rule of the reader in an archive that is otherwise
// sound, so that only that rule stands between the damage and a load that
// succeeds or reads and writes past its buffers: entry 1 is packed in three
// parts, 2 packed whole, 3 raw with entries after it, 4 raw in two parts,
// 5 raw and last. Every case is read from the file and from memory, and the
// size query, which reads nothing, refuses every damage the index shows.
TEST_F(ResFileTest, DamagedEntriesAreRefusedWithoutReadingPastTheirData) {
  using tovali::respack::GetU32;
  const std::string big = Pattern(3000);
  const std::string base = Archive({Entry(1, big, true, 1000), Entry(2, big, true), Entry(3, "raw"),
                                    Entry(4, Pattern(2000), false, 1000), Entry(5, "last")});
  auto field = [](size_t entry, size_t at) { return af::EntryOffset(entry) + at; };
  // Entry 0's data offset, where its part table begins; entry 3's table is found the same way on
  // the next line.
  const uint32_t packedTable = GetU32(base, field(0, af::kEntryOffset));
  const uint32_t rawTable = GetU32(base, field(3, af::kEntryOffset));
  // Part `k`'s unpacked size, and its stored size 4 bytes on.
  auto pair = [](uint32_t table, size_t k) { return table + af::kPartTableHead + k * af::kPartPairSize; };
  // The third part's stored size, which one case enlarges by 16 so the parts run past the entry.
  const uint32_t thirdStored = GetU32(base, pair(packedTable, 2) + 4);
  // The end of a three-pair table is where the first stream begins; adding the first part's stored
  // size gives the start of the second stream.
  const uint32_t secondPart = pair(packedTable, 3) + GetU32(base, pair(packedTable, 0) + 4);
  // Far larger than these few thousand stored bytes could inflate to, since deflate expands by
  // about 1032 to 1 at most.
  const uint32_t far = 0x50000000;
  struct Patch {
    size_t at;
    uint32_t value;
  };
  struct Case {
    const char* what;
    std::vector<Patch> patches;
    uint32_t id;
    bool indexShows;  // false: only unpacking the data finds it
  } cases[] = {
      {"a part table longer than the file", {{packedTable, static_cast<uint32_t>(base.size() / 8 + 2)}}, 1, true},
      {"parts whose streams inflate past the entry", {{field(0, af::kEntryUnpacked), 2000}}, 1, true},
      {"parts stored past the entry, inside the file", {{pair(packedTable, 2) + 4, thirdStored + 16}}, 1, true},
      {"a part claiming far more than deflate can expand",
       {{pair(packedTable, 0), far - 2000}, {field(0, af::kEntryUnpacked), far}}, 1, true},
      {"a damaged stream in the second part", {{secondPart + 4, 0xDEADBEEF}}, 1, false},
      {"a last part claiming a byte more than its stream gives",
       {{pair(packedTable, 2), 1001}, {field(0, af::kEntryUnpacked), 3001}}, 1, false},
      {"a packed entry claiming fewer unpacked bytes", {{field(1, af::kEntryUnpacked), 10}}, 2, false},
      {"a packed entry claiming more unpacked bytes", {{field(1, af::kEntryUnpacked), 3001}}, 2, false},
      {"a packed entry claiming far more than deflate can expand", {{field(1, af::kEntryUnpacked), far}}, 2, true},
      {"data past the end of the file", {{field(2, af::kEntryOffset), 0xFFFFFF00u}}, 3, true},
      {"raw stored larger than unpacked", {{field(2, af::kEntryStored), 8}}, 3, true},
      {"raw unpacked larger than stored", {{field(2, af::kEntryUnpacked), 8}}, 3, true},
      {"a raw part unpacking to more than it stores",
       {{pair(rawTable, 0), 1016}, {field(3, af::kEntryUnpacked), 2016}}, 4, true},
      {"an entry of no bytes", {{field(2, af::kEntryStored), 0}, {field(2, af::kEntryUnpacked), 0}}, 3, true},
  };
  // Each patched archive is opened both ways. The damaged entry must fail without setting
  // HasError, and entry 5, the last, must still load.
  for (const Case& c : cases) {
    std::string bytes = base;
    for (const Patch& patch : c.patches) PutU32(bytes, patch.at, patch.value);
    const std::wstring path = WriteArchive("damaged.erc", bytes);
    for (uint32_t flags : {0u, 1u}) {
      SCOPED_TRACE(std::string(c.what) + (flags ? ", preloaded" : ", read from the file"));
      CeResFile reader;
      ASSERT_EQ(reader.Open(path.c_str(), flags), 1);
      EXPECT_EQ(Load(reader, c.id), "<failed>");
      if (c.indexShows) {
        uint32_t size = 7;
        EXPECT_EQ(reader.LoadById(c.id, nullptr, &size), 0) << "the size query answered " << size;
        EXPECT_EQ(size, 7u) << "a refused size query leaves the size";
      }
      EXPECT_FALSE(reader.HasError()) << "damage is no read failure";
      EXPECT_EQ(Load(reader, 5), "last") << "the entries around it still load";
    }
  }
}

// The one archive not made by the pipeline's writer: its bytes are written
// out here from the file format, so a mistake the writer and the reader share
// (they share their layout constants) cannot pass unseen. Header; one index
// entry (id 7 at offset 128, 13 bytes stored after the part table, 5
// unpacked, zlib-packed, kind 2: a part table); the table (m = 2, one pair
// {5, 13}); the zlib stream of "hello".
std::string HandWrittenArchive() {
  // The lengths are passed explicitly because the literals contain NUL bytes, which would
  // otherwise cut them short.
  std::string header("eRC2" "\0\0\0\0" "TEST\0\0\0\0" "hand-written\0\0\0\0"
                     "\x01\0\0\0" "\0\0\0\0\0\0\0\0\0\0\0\0",
                     48);
  std::string entry("\x07\0\0\0" "\x80\0\0\0" "\x0D\0\0\0" "\x05\0\0\0" "\x01\0" "\x02\0" "\0\0\0\0"
                    "TXT\0\0\0\0\0" "HELLO",
                    37);
  // Pads the index entry to its full 80 bytes.
  entry.resize(80, '\0');
  std::string table("\x02\0\0\0" "\0\0\0\0" "\x05\0\0\0" "\x0D\0\0\0", 16);
  std::string stream("\x78\xDA\xCB\x48\xCD\xC9\xC9\x07\x00\x06\x2C\x02\x15", 13);
  return header + entry + table + stream;
}

TEST_F(ResFileTest, ReadsAnArchiveWrittenOutByHand) {
  std::string bytes = HandWrittenArchive();
  // 48 header bytes, 80 index bytes, 16 table bytes and 13 stream bytes make 157.
  ASSERT_EQ(bytes.size(), 157u);
  for (uint32_t flags : {0u, 1u}) {
    SCOPED_TRACE(flags ? "preloaded" : "read from the file");
    CeResFile reader;
    ASSERT_EQ(reader.Open(WriteArchive("hand.erc", bytes).c_str(), flags), 1);
    uint32_t first = 0, last = 0;
    ASSERT_EQ(reader.GetIdRange(&first, &last), 1);
    EXPECT_EQ(first, 7u);
    EXPECT_EQ(last, 7u);
    EXPECT_EQ(reader.GetPartCount(0), 1u);
    EXPECT_EQ(Load(reader, 7), "hello");
    EXPECT_EQ(reader.FindByName("HELLO", "TXT"), 0) << "the name and the tag at their offsets";
  }
}

TEST_F(ResFileTest, AnEntryCutByOneByteIsRefusedFromTheFileAndFromMemory) {
  // Data ending exactly at the end of the file loads; one byte short, the
  // entry must fail, above all when the archive is held in memory (a bound
  // off by one there copies a byte past the buffer and reports success).
  std::string whole = Archive({Entry(1, "first"), Entry(2, "last entry's bytes")});
  // Removing the final byte cuts only the data that ends the file. Entry 1 must still load, while
  // entry 2 must fail.
  std::string cut = whole.substr(0, whole.size() - 1);
  std::string packed = Archive({Entry(1, Pattern(400), true)});
  std::string packedCut = packed.substr(0, packed.size() - 1);
  for (uint32_t flags : {0u, 1u}) {
    SCOPED_TRACE(flags ? "preloaded" : "read from the file");
    CeResFile reader;
    ASSERT_EQ(reader.Open(WriteArchive("whole.erc", whole).c_str(), flags), 1);
    EXPECT_EQ(Load(reader, 2), "last entry's bytes");
    CeResFile shorter;
    ASSERT_EQ(shorter.Open(WriteArchive("cut.erc", cut).c_str(), flags), 1);
    EXPECT_EQ(Load(shorter, 1), "first");
    EXPECT_EQ(Load(shorter, 2), "<failed>");
    EXPECT_FALSE(shorter.HasError()) << "a cut entry is damage, no read failure";
    CeResFile packedShorter;
    ASSERT_EQ(packedShorter.Open(WriteArchive("packed-cut.erc", packedCut).c_str(), flags), 1);
    EXPECT_EQ(Load(packedShorter, 1), "<failed>");
  }
}

TEST_F(ResFileTest, ReadFailuresAreRetriedThenLasting) {
  std::wstring path = WriteArchive("r.erc", Archive({Entry(1, "one"), Entry(2, "two")}));
  CeResFile reader;
  ASSERT_EQ(reader.Open(path.c_str(), 0), 1);
  // The next two reads of r.erc fail. The load is retried, succeeds, and records at least 100 ms
  // of sleep between attempts.
  EFileFaults::FailNext(EFileOp::Read, 2, "r.erc");
  EXPECT_EQ(Load(reader, 1), "one");
  EXPECT_FALSE(reader.HasError());
  EXPECT_GE(EFakeClock::SleptMs(), 100u);

  // Five failures outlast the retries. The load fails and sets an error that stays set even after
  // faults are cleared.
  EFileFaults::FailNext(EFileOp::Read, 5, "r.erc");
  EXPECT_EQ(Load(reader, 2), "<failed>");
  EXPECT_TRUE(reader.HasError());
  EFileFaults::Clear();
  EXPECT_EQ(Load(reader, 1), "<failed>") << "the error lasts after the file is readable again";
}

TEST_F(ResFileTest, ResourceSetPicksTheFirstArchiveWhoseRangeHoldsTheId) {
  std::wstring first = WriteArchive("first.erc", Archive({Entry(10, "f10"), Entry(20, "f20")}));
  std::wstring second = WriteArchive("second.erc", Archive({Entry(15, "s15"), Entry(30, "s30")}));
  std::wstring empty = WriteArchive("empty.erc", Archive({}));
  CeResource set;
  EXPECT_EQ(set.AddArchive(first.c_str(), 0), 0);
  EXPECT_EQ(set.AddArchive(Wide(tovali::test::TempPath("missing.erc")).c_str(), 0), -2);
  EXPECT_EQ(set.AddArchive(second.c_str(), 0), 1) << "a failed open does not take an index";
  EXPECT_EQ(set.AddArchive(empty.c_str(), 0), 2);
  EXPECT_EQ(set.FindArchive(15), set.GetArchive(0)) << "the overlap belongs to the first archive";
  void* buffer = nullptr;
  uint32_t size = 0;
  EXPECT_EQ(set.GetResourceData(15, &buffer, &size), 0) << "even though only the second holds 15";
  ASSERT_EQ(set.GetResourceData(30, &buffer, &size), 1);
  EXPECT_EQ(std::string(static_cast<char*>(buffer), size), "s30");
  EMemFree(buffer);
  EXPECT_EQ(set.FindArchive(5), nullptr) << "the empty archive is never selected";
  EXPECT_EQ(set.GetArchive(-1), nullptr);
  EXPECT_EQ(set.GetArchive(3), nullptr);
  // RemoveAll answers 1 and empties the set, so indices start again at 0.
  EXPECT_EQ(set.RemoveAll(), 1);
  EXPECT_EQ(set.FindArchive(10), nullptr);
  EXPECT_EQ(set.AddArchive(second.c_str(), 0), 0) << "indices start again at 0";
}

// The format gives packing 0 for raw data and any other value for zlib: an
// archive from another writer may carry any of them, on whole entries and on
// multi-part ones alike.
TEST_F(ResFileTest, EveryNonZeroPackingIsZlib) {
  const std::string big = Pattern(5000);
  const std::string base = Archive({Entry(1, big, true), Entry(2, big, true, 1024), Entry(3, "raw bytes")});
  // Each packing value is written over entries 0 and 1 alike, covering both a whole packed entry
  // and one in 1024-byte parts; entry 3 stays raw as a check.
  for (uint16_t packing : {1, 2, 3, 0x8000, 0xFFFF}) {
    std::string bytes = base;
    PutU16(bytes, af::EntryOffset(0) + af::kEntryPacking, packing);
    PutU16(bytes, af::EntryOffset(1) + af::kEntryPacking, packing);
    const std::wstring path = WriteArchive("packing.erc", bytes);
    for (uint32_t flags : {0u, 1u}) {
      SCOPED_TRACE("packing " + std::to_string(packing) + (flags ? ", preloaded" : ", read from the file"));
      CeResFile reader;
      ASSERT_EQ(reader.Open(path.c_str(), flags), 1);
      EXPECT_EQ(Load(reader, 1), big);
      EXPECT_EQ(reader.GetPartCount(1), 5u);
      EXPECT_EQ(Load(reader, 2), big);
      EXPECT_EQ(Load(reader, 3), "raw bytes");
    }
  }
}
