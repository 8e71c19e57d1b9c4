// Language texts: an archive entry (UTF-16 in memory) and a loose file (read
// through a window, 8-bit or UTF-16) must parse without crashing or looping.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/memory.h"
#include "resources/localizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  {
    CeKestroLocalizer localizer;
    auto* text = static_cast<uint8_t*>(EMemAlloc(static_cast<uint32_t>(size + 2)));
    if (size) std::memcpy(text, data, size);
    text[size] = text[size + 1] = 0;
    if (!localizer.ParseLanguageText(text, static_cast<int32_t>(size + 2))) EMemFree(text);
    localizer.ReadLanguageHeader();
    localizer.Translate(L"OK");
  }
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder && *folder ? folder : "/tmp") + "/fuzz-language-XXXXXX";
  int fd = mkstemp(path.data());
  if (fd < 0) return 0;
  bool written = size == 0 || write(fd, data, size) == static_cast<ssize_t>(size);
  close(fd);
  if (written) {
    CeKestroLocalizer localizer;
    std::wstring wide(path.begin(), path.end());
    localizer.LoadLanguageFile(wide.c_str());
    localizer.ReadLanguageHeader();
  }
  unlink(path.c_str());
  return 0;
}
