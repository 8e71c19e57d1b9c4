// The frame log: its lines, and what the run loop puts in them (the start,
// each frame's CPU and wall time with the loop's sleep left out, and the
// trace lines of the frame as what changed).
#include "platform/frame_log.h"

#include <gtest/gtest.h>
#include <unistd.h>


#include <sstream>
#include <string>
#include <vector>

#include "platform/debug.h"
#include "platform/run_loop.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace {

using tovali::test::ReadFile;
using tovali::test::TempPath;

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Columns(const std::string& line) {
  std::vector<std::string> columns;
  std::istringstream in(line);
  for (std::string column; std::getline(in, column, '\t');) columns.push_back(column);
  return columns;
}

// Keeps the thread busy until it has used `us` of CPU time.
void BurnCpu(uint64_t us) {
  const uint64_t until = EThreadCpuUs() + us;
  volatile uint64_t sink = 0;
  while (EThreadCpuUs() < until) sink = sink + 1;
}

TEST(FrameLog, WritesOneTabSeparatedLinePerFrameWithItsNotes) {
  const std::string path = TempPath("frames_format.tsv");
  EFrameLog log;
  log.Note("before the file: dropped");
  ASSERT_TRUE(log.Open(path, nullptr));
  log.Note("menu 20150 0");
  log.Note("trainer a\tb\nc");
  log.Write(3, 1200, 1500);
  log.Write(4, 7, 9);
  log.Close();
  EXPECT_EQ(Lines(path),
            (std::vector<std::string>{"# frame\tmain thread CPU us\twall us\twhat changed",
                                      "3\t1200\t1500\tmenu 20150 0\ttrainer a b c", "4\t7\t9"}));
}

TEST(FrameLog, AFileThatCannotBeMadeIsNamed) {
  EFrameLog log;
  std::string error;
  const std::string path = TempPath("no such folder/frames.tsv");
  EXPECT_FALSE(log.Open(path, &error));
  EXPECT_FALSE(log.IsOpen());
  EXPECT_NE(error.find(path), std::string::npos) << error;
}

// A file that opens but takes nothing is refused at once, with the reason;
// a line lost later (the disk filled) is kept as the log's write error, and
// nothing more is written after it.
TEST(FrameLog, AWriteThatFailsIsSaidNotDropped) {
  {
    EFrameLog log;
    std::string error;
    EXPECT_FALSE(log.Open("/dev/full", &error));
    EXPECT_FALSE(log.IsOpen());
    EXPECT_NE(error.find("/dev/full: No space left on device"), std::string::npos) << error;
  }
  // A disk that fills during the run.
  const std::string path = TempPath("frames_cut.tsv");
  EFrameLog log;
  ASSERT_TRUE(log.Open(path, nullptr));
  tovali::test::FileSizeLimit limit(200);
  ASSERT_TRUE(limit.Held());
  for (uint64_t frame = 1; frame <= 40; ++frame) log.Write(frame, 1000, 2000);
  log.Close();
  limit.Lift();
  EXPECT_NE(log.WriteError().find(path + " could not be written: File too large"), std::string::npos)
      << log.WriteError();
  EXPECT_FALSE(log.IsOpen()) << "nothing written after the first lost line";
  EXPECT_LE(ReadFile(path).size(), 200u);
  ASSERT_TRUE(log.Open(path, nullptr));
  EXPECT_EQ(log.WriteError(), "") << "a new file starts without the old one's failure";
  log.Close();
}

class TracingApp : public ClassEdge {
 public:
  int32_t OnFrameworkConfig(EFrameworkSettings* settings) override {
    settings->maxfps = 30;
    settings->flags = E_FRAMEWORK_SELF_PRESENT;
    return 0;
  }
  int32_t OnNextFrame(EScreenDevice*, uint32_t) override {
    ++frames;
    if (frames == 2) {
      ETrace("menu %d %d", 20150, 1);
      BurnCpu(4000);
    }
    return 0;
  }
  void OnKeyDown(int32_t, EKeyAssignments*) override { usleep(10000); }
  int frames = 0;
};

// A window system that keeps the loop asleep for 400 ms whenever it waits
// for the next frame (not before the first, which is due at once), with a
// key arriving while it waits for the third frame. The sleep is long beside
// a frame's few milliseconds of work so that a frame slowed by a busy
// machine is still told from one that counted the sleep.
class SleepingBackend : public EBackend, public EPresenter {
 public:
  static constexpr uint64_t kSleepUs = 400000;
  uint64_t NowUs() override { return ERealMonotonicUs(); }
  EScreenDevice* OpenDisplay(const EDisplaySettings& settings, std::string*) override {
    EScreenConfig config;
    config.orientation = settings.orientation;
    return screen_.Open(config, this) == 0 ? &screen_ : nullptr;
  }
  void CloseDisplay() override { screen_.Close(); }
  void PumpEvents(uint64_t timeoutUs, EEventSink& sink) override {
    if (timeoutUs > 0) usleep(kSleepUs);
    // Known by the frames run, not the waits: a loop that falls behind its
    // deadline waits for nothing.
    if (appFrames != nullptr && *appFrames == 2 && !keySent) {
      keySent = true;
      EInputEvent key;
      key.kind = EInputEventKind::KeyDown;
      key.value = 40;
      sink.Dispatch(key);
    }
  }
  void RequestMinimize() override {}
  void SetKeepDisplayOn(bool) override {}
  bool SavePresentedPng(const std::string&, std::string*) override { return false; }
  int Present(const E2DSurface&, std::span<const ERect>) override { return 0; }
  const int* appFrames = nullptr;
  bool keySent = false;

 private:
  EScreenDevice screen_;
};

TEST(FrameLog, TheRunLoopLogsTheStartAndEachFrameWithoutItsSleep) {
  const std::string path = TempPath("frames_loop.tsv");
  ASSERT_TRUE(EGetFrameLog().Open(path, nullptr));
  EDebugClearCapture();
  {
    SleepingBackend backend;
    auto app = std::make_unique<TracingApp>();
    backend.appFrames = &app->frames;
    ERunLoop loop(backend, std::move(app));
    ASSERT_EQ(loop.Start(), 0);
    loop.Run(3);
  }
  EGetFrameLog().Close();
  // Without --trace the trace lines reach only the frame log.
  EXPECT_EQ(EDebugCaptured().find("menu 20150"), std::string::npos);

  const std::vector<std::string> lines = Lines(path);
  ASSERT_EQ(lines.size(), 5u) << ReadFile(path);
  std::vector<std::vector<std::string>> frames;
  for (size_t i = 1; i < lines.size(); ++i) frames.push_back(Columns(lines[i]));
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_GE(frames[i].size(), 3u) << lines[i + 1];
    EXPECT_EQ(frames[i][0], std::to_string(i));
  }
  // The frame that traced and burnt 4 ms names its change and pays for it.
  EXPECT_EQ(frames[2],
            (std::vector<std::string>{frames[2][0], frames[2][1], frames[2][2], "menu 20150 1"}));
  EXPECT_GE(std::stoull(frames[2][1]), 4000u);
  EXPECT_GE(std::stoull(frames[2][2]), 4000u);
  // The later frames came after a sleep, which none of them pays for;
  // the key's handler ran inside that sleep and its 10 ms belong to its frame.
  for (size_t i = 1; i < frames.size(); ++i)
    EXPECT_LT(std::stoull(frames[i][2]), SleepingBackend::kSleepUs) << lines[i + 1];
  EXPECT_GE(std::stoull(frames[3][2]), 10000u);
  EXPECT_EQ(frames[1].size(), 3u);
  EXPECT_EQ(frames[3].size(), 3u);
}

TEST(FrameLog, ALogOpenedAfterTheStartBeginsWithTheNextWholeFrame) {
  const std::string path = TempPath("frames_late.tsv");
  {
    SleepingBackend backend;
    ERunLoop loop(backend, std::make_unique<TracingApp>());
    ASSERT_EQ(loop.Start(), 0);
    ASSERT_TRUE(EGetFrameLog().Open(path, nullptr));
    loop.Run(3);
  }
  EGetFrameLog().Close();
  const std::vector<std::string> lines = Lines(path);
  ASSERT_EQ(lines.size(), 3u) << ReadFile(path);
  EXPECT_EQ(Columns(lines[1])[0], "2");
  EXPECT_EQ(Columns(lines[2])[0], "3");
  for (size_t i = 1; i < lines.size(); ++i)
    EXPECT_LT(std::stoull(Columns(lines[i])[2]), SleepingBackend::kSleepUs) << lines[i];
}

}  // namespace
