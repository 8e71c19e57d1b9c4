// Debug output on stderr with a bounded capture of every line.
#include "platform/debug.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>

#include "platform/frame_log.h"
#include "platform/options.h"
#include "platform/text_encoding.h"

namespace {

// The capture keeps the newest lines within this many bytes, so a long
// session that reports often does not grow without bound.
constexpr size_t kCaptureBytes = 256 * 1024;

struct Capture {
  std::mutex mutex;
  std::deque<std::string> lines;
  size_t bytes = 0;
  bool echo = true;
};

Capture& TheCapture() {
  static Capture* capture = new Capture;  // outlives static destructors
  return *capture;
}

void Emit(std::string line) {
  Capture& capture = TheCapture();
  std::lock_guard<std::mutex> lock(capture.mutex);
  if (capture.echo) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
  }
  capture.bytes += line.size() + 1;
  capture.lines.push_back(std::move(line));
  while (capture.bytes > kCaptureBytes && capture.lines.size() > 1) {
    capture.bytes -= capture.lines.front().size() + 1;
    capture.lines.pop_front();
  }
}

}  // namespace

void EDebugPrint(const EChar16* text) {
  std::u16string wide;
  for (const EChar16* p = text; p != nullptr && *p != 0; ++p) wide.push_back(*p);
  std::string line;
  if (!EUtf16ToUtf8(wide, &line)) {
    // A broken surrogate must not swallow the message: replace the strays.
    for (size_t i = 0; i < wide.size(); ++i) {
      char16_t c = wide[i];
      bool high = c >= 0xD800 && c <= 0xDBFF;
      bool paired = high && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF;
      if (paired) {
        ++i;
      } else if (c >= 0xD800 && c <= 0xDFFF) {
        wide[i] = 0xFFFD;
      }
    }
    EUtf16ToUtf8(wide, &line);
  }
  Emit(std::move(line));
}

void EDebugPrintUtf8(const char* text) { Emit(text != nullptr ? std::string(text) : std::string()); }

std::vector<std::string> EDebugCapturedLines() {
  Capture& capture = TheCapture();
  std::lock_guard<std::mutex> lock(capture.mutex);
  return std::vector<std::string>(capture.lines.begin(), capture.lines.end());
}

std::string EDebugCaptured() {
  std::string all;
  for (const std::string& line : EDebugCapturedLines()) {
    all += line;
    all += '\n';
  }
  return all;
}

void EDebugClearCapture() {
  Capture& capture = TheCapture();
  std::lock_guard<std::mutex> lock(capture.mutex);
  capture.lines.clear();
  capture.bytes = 0;
}

void EDebugSetEcho(bool on) {
  Capture& capture = TheCapture();
  std::lock_guard<std::mutex> lock(capture.mutex);
  capture.echo = on;
}

bool ETraceEnabled() { return EGetProcessOptions().trace || EGetFrameLog().IsOpen(); }

void ETrace(const char* format, ...) {
  if (!ETraceEnabled()) return;
  char line[256] = "trace: ";
  va_list args;
  va_start(args, format);
  std::vsnprintf(line + 7, sizeof(line) - 7, format, args);
  va_end(args);
  // The frame log names what changed in a frame with the same words.
  EGetFrameLog().Note(line + 7);
  if (EGetProcessOptions().trace) Emit(std::string(line));
}
