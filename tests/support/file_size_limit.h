// A file size limit stands in for a disk that fills during a run: writes
// past it fail as they would on a full disk.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdint>

namespace tovali::test {

// Lowers this process's file size limit to `bytes` until Lift() or the end of
// the scope, with the signal the limit sends ignored, so that the write
// itself fails rather than ending the process. Held() says whether the
// limit took.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool Held() const { return held_; }
  // Puts back the limit and the signal's handler as they were.
  void Lift();

 private:
  rlimit before_{};
  void (*oldHandler_)(int) = SIG_DFL;
  bool saved_ = false;
  bool held_ = false;
};

}  // namespace tovali::test
