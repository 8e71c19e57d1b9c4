// Resource archives: opening, indexing, finding and unpacking every entry of
// a damaged archive must neither crash nor read outside the file, and an
// entry must load the same from the file as from memory, into a buffer of
// the reader's or one of exactly its size. The archive is held to a table
// of what a build wrote, as the program holds its own: the table names
// entries and never changes what a load gives.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/memory.h"
#include "resources/damaged_resources.h"
#include "resources/res_file.h"
#include "resources/res_file_built.h"

namespace {

struct Loaded {
  int result = 0;
  std::vector<uint8_t> bytes;
};

Loaded Load(CeResFile& reader, int index) {
  Loaded loaded;
  void* buffer = nullptr;
  uint32_t size = 0;
  loaded.result = reader.LoadByIndex(index, &buffer, &size);
  if (loaded.result == 0) return loaded;
  const auto* data = static_cast<const uint8_t*>(buffer);
  if (data[size] != 0 || data[size + 1] != 0) __builtin_trap();
  loaded.bytes.assign(data, data + size);
  EMemFree(buffer);
  return loaded;
}

// Entries of the corpus's archives as their builds wrote some of them
// (entries.erc's 1, multipart.erc's 101 and 102, languages.erc's 90001),
// beside ids and checksums that most inputs lack or do not match.
constexpr SBuiltEntry kBuilt[] = {
    {1, 9, 0x7DC50098u, "E1"},          {2, 2000, 0, "E2"},        {7, 3, 0, "E7"},
    {101, 16, 0x403E0CEDu, "A"},        {102, 3000, 0x832A2E4Fu, "BIG"}, {90001, 544, 0x6D3536D4u, "EN_TXT"},
    {0xFFFFFFFFu, 1, 0, "LAST"},
};
// An input whose header carries no build stamp, or this one, is held to
// the table; one with another build's stamp is not.
constexpr SBuiltFile kBuiltFiles[] = {{"fuzz.erc", kBuilt, std::size(kBuilt), 0x0000F022u}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EFakeClock::Install();  // read retries wait on the fake clock
  SetBuiltFiles(kBuiltFiles);
  ResetDamagedEntries();  // a run's reports, kept per path, would pile up
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz-archive-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) return 0;
  std::string path = folder + "/fuzz.erc";
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) {
    rmdir(folder.c_str());
    return 0;
  }
  bool written = size == 0 || write(fd, data, size) == static_cast<ssize_t>(size);
  close(fd);
  std::wstring wide(path.begin(), path.end());
  CeResFile fromFile;
  CeResFile fromMemory;
  const int opened = written ? fromFile.Open(wide.c_str(), 0) : 0;
  if (opened != (written ? fromMemory.Open(wide.c_str(), 1) : 0)) __builtin_trap();
  if (opened) {
    uint32_t first = 0;
    uint32_t last = 0;
    fromFile.GetIdRange(&first, &last);
    for (uint32_t i = 0; i < fromFile.GetEntryCount() && i < 64; ++i) {
      const int index = static_cast<int>(i);
      const Loaded a = Load(fromFile, index);
      const Loaded b = Load(fromMemory, index);
      if (a.result != b.result || a.bytes != b.bytes) __builtin_trap();
      if (a.result == 0) continue;
      uint32_t reported = 0;
      if (!fromFile.LoadByIndex(index, nullptr, &reported) || reported != a.bytes.size()) __builtin_trap();
      // A caller's buffer of exactly the size takes the data; one byte less
      // is refused and left untouched.
      std::vector<uint8_t> exact(a.bytes.size());
      void* buffer = exact.data();
      uint32_t capacity = static_cast<uint32_t>(exact.size());
      if (!fromMemory.LoadByIndex(index, &buffer, &capacity) || exact != a.bytes) __builtin_trap();
      capacity = static_cast<uint32_t>(exact.size() - 1);
      if (capacity != 0 && (fromMemory.LoadByIndex(index, &buffer, &capacity) || buffer != exact.data() ||
                            capacity != exact.size() - 1 || exact != a.bytes)) {
        __builtin_trap();
      }
    }
    void* buffer = nullptr;
    uint32_t length = 0;
    if (fromFile.LoadByName("EN_TXT", "TXT", &buffer, &length)) EMemFree(buffer);
  }
  unlink(path.c_str());
  rmdir(folder.c_str());
  return 0;
}
