// Resource archives: opening, indexing, finding and unpacking every entry of
// a damaged archive must neither crash nor read outside the file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "platform/memory.h"
#include "resources/res_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EFakeClock::Install();  // read retries wait on the fake clock
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder && *folder ? folder : "/tmp") + "/fuzz-archive-XXXXXX";
  int fd = mkstemp(path.data());
  if (fd < 0) return 0;
  bool written = size == 0 || write(fd, data, size) == static_cast<ssize_t>(size);
  close(fd);
  std::wstring wide(path.begin(), path.end());
  for (uint32_t flags = 0; written && flags < 2; ++flags) {
    CeResFile reader;
    if (!reader.Open(wide.c_str(), flags)) continue;
    uint32_t first = 0;
    uint32_t last = 0;
    reader.GetIdRange(&first, &last);
    for (uint32_t i = 0; i < reader.GetEntryCount() && i < 64; ++i) {
      void* buffer = nullptr;
      uint32_t length = 0;
      if (reader.LoadByIndex(static_cast<int>(i), &buffer, &length)) EMemFree(buffer);
    }
    void* buffer = nullptr;
    uint32_t length = 0;
    if (reader.LoadByName("EN_TXT", "TXT", &buffer, &length)) EMemFree(buffer);
  }
  unlink(path.c_str());
  return 0;
}
