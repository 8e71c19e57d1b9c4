/*
 * Saves the process's file size limit, ignores SIGXFSZ and lowers the soft limit to the given
 * bytes; Lift, also run by the destructor, restores both only when the save succeeded.
 */
#include "tests/support/file_size_limit.h"

namespace tovali::test {

FileSizeLimit::FileSizeLimit(uint64_t bytes) {
  if (getrlimit(RLIMIT_FSIZE, &before_) != 0) return;
  saved_ = true;
  oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before_;
  small.rlim_cur = bytes;
  held_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
}

FileSizeLimit::~FileSizeLimit() { Lift(); }

void FileSizeLimit::Lift() {
  if (!saved_) return;
  saved_ = false;
  held_ = false;
  setrlimit(RLIMIT_FSIZE, &before_);
  std::signal(SIGXFSZ, oldHandler_);
}

}  // namespace tovali::test
