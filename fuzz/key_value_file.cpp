// The name = value reader on a file, as the side file and the installation
// settings are read from disk: the size cap, the byte-order mark, line ends
// and lookups of names taken from the input itself.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (2u << 20)) return 0;
  static const std::string path = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz-kv-XXXXXX";
    return std::string(mkdtemp(pattern.data())) + "/KestroTQ_Ex.ini";
  }();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  EKeyValueReader reader;
  if (!reader.Open(path.c_str(), EFILE_READ)) return 0;
  char value[64];
  std::string whole;
  for (const char* key : {"pregames", "score_host", "PREGAMES", ""}) {
    reader.GetValue(key, value, sizeof value);
    reader.GetValue(key, &whole);
  }
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t equals = text.find('=');
  if (equals != std::string::npos) reader.GetValue(text.substr(0, equals).c_str(), &whole);
  return 0;
}
