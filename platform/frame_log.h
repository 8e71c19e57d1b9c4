// The frame log (--frame-log FILE): one line per frame with what the frame
// cost the main thread in CPU time and in wall time, and what the player saw
// change in it (the trace lines of the frame). It is how a screen change is
// measured as a player meets it: in a fresh process, frame by frame.
//
// The file starts with a comment line naming the columns; every other line
// is tab-separated:
//   FRAME <tab> CPU_US <tab> WALL_US [<tab> WHAT]...
// FRAME 0 is the start (the process up to its display opened): its CPU is the
// main thread's since the process began and its wall time since the
// program's code first ran. Frame N is the Nth frame the run loop ran, from
// the end of the frame before: the input handled, network events, the
// application's frame and the present; the wall time leaves out only the
// time the loop slept waiting for the window system or the next deadline.
// WHAT is each trace line of the frame without its "trace: " prefix (see
// --trace), in order.
#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The calling thread's CPU time, in microseconds since the thread began.
uint64_t EThreadCpuUs();
// Monotonic wall time in microseconds, from the real clock whatever fake
// clock a headless run installs (a frame's cost is real time).
uint64_t ERealMonotonicUs();
// ERealMonotonicUs when the program's own code first ran (its static
// initialisation).
uint64_t EProcessStartUs();

class EFrameLog {
 public:
  EFrameLog() = default;
  ~EFrameLog() { Close(); }
  EFrameLog(const EFrameLog&) = delete;
  EFrameLog& operator=(const EFrameLog&) = delete;

  // Creates or truncates the file and writes the column line. False with a
  // message naming the file when it cannot be opened or that line cannot be
  // written (a full disk, /dev/full).
  bool Open(const std::string& path, std::string* error);
  bool IsOpen() const { return file_ != nullptr; }
  // Flushes and closes; a later Open starts a new file.
  void Close();
  // Why a line of this file could not be written, naming the file; empty
  // while every line was. Writing stops at the first failure (a log with a
  // hole would mislead whoever reads its frames), and the reason stays
  // until the next Open.
  const std::string& WriteError() const { return writeError_; }

  // Adds what changed to the frame being measured; any thread may call it.
  void Note(std::string_view what);
  // Writes the line of `frame` with the notes gathered since the last line.
  void Write(uint64_t frame, uint64_t cpuUs, uint64_t wallUs);

 private:
  // Records the first failure and closes the file.
  void Fail(int error);

  std::FILE* file_ = nullptr;
  std::string path_;
  std::string writeError_;
  std::mutex notesMutex_;
  std::vector<std::string> notes_;
  std::string line_;
};

// The log of this process (closed unless --frame-log or a test opened it).
EFrameLog& EGetFrameLog();
