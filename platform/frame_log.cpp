// The frame log's file and the real clocks it reads.
#include "platform/frame_log.h"

#include <time.h>

#include <cerrno>
#include <cstring>

namespace {

uint64_t ClockUs(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

// Taken during static initialisation, before main: the start's wall time then
// holds everything the program itself did, only the loader's work before it
// left out.
const uint64_t g_processStartUs = ClockUs(CLOCK_MONOTONIC);

}  // namespace

uint64_t EThreadCpuUs() { return ClockUs(CLOCK_THREAD_CPUTIME_ID); }

uint64_t ERealMonotonicUs() { return ClockUs(CLOCK_MONOTONIC); }

uint64_t EProcessStartUs() { return g_processStartUs; }

bool EFrameLog::Open(const std::string& path, std::string* error) {
  Close();
  writeError_.clear();
  path_ = path;
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) {
    if (error != nullptr)
      *error = "cannot write the frame log " + path + ": " + std::strerror(errno);
    return false;
  }
  // The column line is written at once: a file that opens but takes nothing
  // (a full disk) is refused at the start, not found empty after the run.
  if (std::fputs("# frame\tmain thread CPU us\twall us\twhat changed\n", file_) == EOF ||
      std::fflush(file_) != 0) {
    const int reason = errno;
    std::fclose(file_);
    file_ = nullptr;
    if (error != nullptr) *error = "cannot write the frame log " + path + ": " + std::strerror(reason);
    return false;
  }
  return true;
}

void EFrameLog::Fail(int error) {
  writeError_ = "the frame log " + path_ + " could not be written: " + std::strerror(error);
  std::fclose(file_);
  file_ = nullptr;
  std::lock_guard<std::mutex> lock(notesMutex_);
  notes_.clear();
}

void EFrameLog::Close() {
  if (file_ == nullptr) return;
  if (std::fclose(file_) != 0 && writeError_.empty()) {
    writeError_ = "the frame log " + path_ + " could not be written: " + std::strerror(errno);
  }
  file_ = nullptr;
  std::lock_guard<std::mutex> lock(notesMutex_);
  notes_.clear();
}

void EFrameLog::Note(std::string_view what) {
  if (file_ == nullptr) return;
  std::string note(what);
  // Tabs and line ends separate the columns and the lines.
  for (char& c : note) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  std::lock_guard<std::mutex> lock(notesMutex_);
  notes_.push_back(std::move(note));
}

void EFrameLog::Write(uint64_t frame, uint64_t cpuUs, uint64_t wallUs) {
  if (file_ == nullptr) return;
  line_ = std::to_string(frame) + '\t' + std::to_string(cpuUs) + '\t' + std::to_string(wallUs);
  {
    std::lock_guard<std::mutex> lock(notesMutex_);
    for (const std::string& note : notes_) {
      line_ += '\t';
      line_ += note;
    }
    notes_.clear();
  }
  line_ += '\n';
  // Flushed per line: a run that ends by a kill or a crash keeps its frames.
  if (std::fputs(line_.c_str(), file_) == EOF || std::fflush(file_) != 0) Fail(errno);
}

EFrameLog& EGetFrameLog() {
  static EFrameLog log;
  return log;
}
