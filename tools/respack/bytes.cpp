// File helpers of the resource pipeline (see bytes.h).
#include "tools/respack/bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace tovali::respack {

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  // Opened without waiting and checked before reading: a FIFO or a device
  // named by mistake would otherwise block the tool, or never end.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return false;
  }
  bytes->clear();
  char block[65536];
  for (;;) {
    ssize_t got = read(fd, block, sizeof block);
    if (got > 0) {
      bytes->append(block, static_cast<size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      close(fd);
      return got == 0;
    }
  }
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::remove(temporary.c_str());
      return false;
    }
  }
  std::error_code failure;
  std::filesystem::rename(temporary, path, failure);
  if (failure) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace tovali::respack
