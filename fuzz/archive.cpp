// Resource archives: opening, indexing, finding and unpacking every entry of
// a damaged archive must neither crash nor read outside the file, and an
// entry must load the same from the file as from memory, into a buffer of
// the reader's or one of exactly its size.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/memory.h"
#include "resources/res_file.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EFakeClock::Install();  // read retries wait on the fake clock
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder && *folder ? folder : "/tmp") + "/fuzz-archive-XXXXXX";
  int fd = mkstemp(path.data());
  if (fd < 0) return 0;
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
  return 0;
}
