// The headless driver, and whole runs of a small application through the
// process entry: options, a script with taps and a screenshot, exit statuses.
#include "platform/headless.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <stdlib.h>

#include <chrono>
#include <span>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/image_decode.h"
#include "platform/options.h"
#include "platform/process.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace {

// Blue fills the whole back surface when the display opens, and red marks each stylus-down point;
// the tests read these two colours back from presented pixels and from PNG files to tell a mark
// from the background.
constexpr ECOLOR kBackground = ERgb(0, 0, 255);
constexpr ECOLOR kMark = ERgb(255, 0, 0);

// Paints a blue screen and a 20 x 20 red mark where the pen went down;
// presents only frames it repainted, as the real application does.
class MarkApp : public ClassEdge {
 public:
  // Every callback appends one entry here in call order, so tests compare the whole list; entries
  // starting with "frame" are the per-frame ticks that Driver::Events leaves out.
  std::vector<std::string> log;
  // Starts true so the first frame presents the blue screen; a stylus-down or a restore sets it
  // again and a present clears it, which is why idle frames add nothing to the present count.
  bool dirty = true;
  int32_t orientation = E_ORIENTATION_PORTRAIT;
  // Returned from OnFrameworkInit; a non-zero value makes Start return that value (5 in the
  // tests), and the tests then expect no frames and no OnExit.
  int32_t initResult = 0;
  // Lets a test see OnExit run even though Finish deletes the application; left null when no test
  // watches.
  bool* exited = nullptr;  // outlives the application

  int32_t OnFrameworkConfig(EFrameworkSettings* s) override {
    s->flags = 8 | E_FRAMEWORK_SELF_PRESENT;
    // FramesAreThirtyThreeMillisecondsOfFakeTime checks that this setting reaches the driver's
    // KeepDisplayOn.
    s->keepDisplayOn = true;
    return 0;
  }
  int32_t OnDisplayConfig(EDisplaySettings* s) override {
    s->orientation = orientation;
    // std::begin and std::end span the whole array, terminating zero included, so five char16_t
    // are copied into the caption.
    const char16_t caption[] = u"Mark";
    std::copy(std::begin(caption), std::end(caption), s->caption);
    return 0;
  }
  int32_t OnFrameworkInit() override { return initResult; }
  int32_t OnDisplayOpen(int32_t, EScreenDevice* display) override {
    // Painted once at open; later frames only add marks on top, so the background in every
    // presented frame comes from here.
    display->GetBackSurface()->FillRect(nullptr, kBackground);
    return 0;
  }
  int32_t OnNextFrame(EScreenDevice* display, uint32_t ms) override {
    // Under the headless driver every frame is handed 33 ms, so each tick logs as "frame 33".
    log.push_back("frame " + std::to_string(ms));
    int32_t key = 0;
    // GetNextChar returns 0 when nothing is queued; typing "a" for frame 2 logs "char 97 65"
    // inside that frame, after its key-down and key-up entries.
    if (int32_t c = GetInput()->GetNextChar(&key); c != 0) {
      log.push_back("char " + std::to_string(c) + " " + std::to_string(key));
    }
    if (dirty) {
      // Presents only when something changed, then clears dirty so the frames after it present
      // nothing until the next mark or restore.
      display->SetUpdateRect(nullptr);
      display->Present();
      dirty = false;
    }
    return 0;
  }
  void OnStylusDown(int32_t x, int32_t y) override {
    log.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    // The mark spans 10 pixels each side of the pen: a tap at 100,200 runs from 90 to 110 across,
    // so pixel 111,200 stays background, as PresentsAreCountedAndKept checks.
    ERect mark{x - 10, y - 10, x + 10, y + 10};
    GetDisplay()->GetBackSurface()->FillRect(&mark, kMark);
    dirty = true;
  }
  void OnStylusUp(int32_t x, int32_t y) override {
    log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
  }
  void OnStylusMove(int32_t x, int32_t y) override {
    log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  }
  void OnStylusDoubleClick(int32_t x, int32_t y) override {
    log.push_back("double " + std::to_string(x) + "," + std::to_string(y));
  }
  void OnKeyDown(int32_t k, EKeyAssignments*) override { log.push_back("keydown " + std::to_string(k)); }
  void OnKeyUp(int32_t k, EKeyAssignments*) override { log.push_back("keyup " + std::to_string(k)); }
  int32_t OnMinimize() override {
    log.push_back("minimise");
    return 0;
  }
  int32_t OnRestore() override {
    log.push_back("restore");
    // Makes the first frame after a restore present again; MinimiseStopsFramesUntilRestore counts
    // it as the second present.
    dirty = true;
    return 0;
  }
  void OnExit() override {
    log.push_back("exit");
    if (exited != nullptr) *exited = true;
  }
};

// The headless driver owns the application; app is a borrowed pointer for reading the log and
// setting fields, and must not be used after Finish, which deletes the application.
struct Driver {
  MarkApp* app;
  std::unique_ptr<EHeadless> headless;
  // The application is built here so initResult is set before Start reaches OnFrameworkInit.
  explicit Driver(EHeadlessOptions options = {}, int32_t initResult = 0) {
    auto owned = std::make_unique<MarkApp>();
    owned->initResult = initResult;
    app = owned.get();
    headless = std::make_unique<EHeadless>(std::move(owned), options);
  }
  // Log entries other than plain frames.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const auto& entry : app->log) {
      // rfind with position 0 matches only at the start, so this keeps every entry that does not
      // begin with "frame" and drops the ticks.
      if (entry.rfind("frame", 0) != 0) out.push_back(entry);
    }
    return out;
  }
};

using Log = std::vector<std::string>;

// Writes down what the check mode hands it; reports the faults it is given.
class LoggingChecker : public EFrameChecker {
 public:
  Log log;
  uint64_t faults = 0;
  // Records which check parts are on; --check-skip text, for example, logs "parts paint focus".
  void Configure(bool paint, bool text, bool focus) override {
    log.push_back(std::string("parts") + (paint ? " paint" : "") + (text ? " text" : "") + (focus ? " focus" : ""));
  }
  void KeyPressed() override { log.push_back("key"); }
  void AfterFrame(const E2DSurface& screen, uint64_t frame) override {
    log.push_back("frame " + std::to_string(frame) + (screen.IsValid() ? "" : " without a screen"));
  }
  // faults is set by the test; with a non-zero count a --check run is expected to end with
  // E_CHECK_FAULT_STATUS.
  uint64_t FaultCount() const override { return faults; }
  void ReportSummary() override { log.push_back("summary"); }
};

TEST(HeadlessTest, FramesAreThirtyThreeMillisecondsOfFakeTime) {
  Driver d;
  ASSERT_EQ(d.headless->Start(), 0);
  uint32_t before = EGetTickMs();
  EXPECT_EQ(d.headless->RunFrames(3), 3u);
  // Three frames move the tick clock by 3 x 33 = 99 ms; the driver reports 30 whole and 0
  // hundredths fps and installs its fake audio as the global audio backend.
  EXPECT_EQ(EGetTickMs() - before, 99u);
  EXPECT_EQ(d.app->log, (Log{"frame 33", "frame 33", "frame 33"}));
  EXPECT_EQ(d.headless->Frame(), 3u);
  int32_t whole = 0, hundredths = -1;
  d.app->GetFps(&whole, &hundredths);
  EXPECT_EQ(whole, 30);
  EXPECT_EQ(hundredths, 0);
  EXPECT_TRUE(d.headless->KeepDisplayOn());
  EXPECT_EQ(&EGetAudioBackend(), d.headless->FakeAudio());
}

TEST(HeadlessTest, PresentsAreCountedAndKept) {
  Driver d;
  ASSERT_EQ(d.headless->Start(), 0);
  d.headless->RunFrames(3);
  // Only the first frame presents, since dirty is cleared there; the tap's stylus-down sets it
  // again for the second present.
  EXPECT_EQ(d.headless->PresentCount(), 1u) << "idle frames present nothing";
  EXPECT_EQ(d.headless->PresentedPixel(0, 0), kBackground);
  d.headless->Tap(100, 200);
  d.headless->RunFrames(2);
  EXPECT_EQ(d.headless->PresentCount(), 2u);
  // The kept frame is what was presented, whatever the back buffer holds
  // by the time it is first read.
  E2DSurface* back = d.headless->Display()->GetBackSurface();
  ASSERT_NE(back, nullptr);
  // Overwriting the back surface before reading shows the presented copy is kept apart from it.
  back->FillRect(nullptr, kBackground);
  EXPECT_EQ(d.headless->PresentedPixel(100, 200), kMark);
  EXPECT_EQ(d.headless->PresentedPixel(111, 200), kBackground);
  EXPECT_EQ(d.Events(), (Log{"down 100,200", "up 100,200"}));
}

// Presents left unread pile up into one area: still each shows.
TEST(HeadlessTest, ManyPresentsUnreadAreAllKept) {
  Driver d;
  ASSERT_EQ(d.headless->Start(), 0);
  // Each tap is followed by two frames so its mark is presented, pushing the count past 64; tap i
  // lands at column i % 10 and row i / 10, so tap 23 is at 140,100.
  constexpr int32_t kTaps = 70;
  for (int32_t i = 0; i < kTaps; ++i) {
    d.headless->Tap(20 + (i % 10) * 40, 20 + (i / 10) * 40);
    d.headless->RunFrames(2);
  }
  ASSERT_GT(d.headless->PresentCount(), 64u) << "more presents than are kept apart";
  d.headless->Display()->GetBackSurface()->FillRect(nullptr, kBackground);
  for (int32_t i = 0; i < kTaps; ++i) {
    EXPECT_EQ(d.headless->PresentedPixel(20 + (i % 10) * 40, 20 + (i / 10) * 40), kMark) << i;
  }
  // 5,450 lies left of the first column and below the last row, whose marks end at y 270, so the
  // merged area painted nothing untapped.
  EXPECT_EQ(d.headless->PresentedPixel(5, 450), kBackground);
}

TEST(HeadlessTest, SixteenBitDisplayPresentsTheSameColours) {
  EHeadlessOptions options;
  options.displayFormat = E_PIXELFORMAT_RGB565;
  Driver d(options);
  ASSERT_EQ(d.headless->Start(), 0);
  EXPECT_EQ(d.headless->Display()->GetFormat(), E_PIXELFORMAT_RGB565);
  // The single frame presents the blue background; blue 0xFF keeps its top five bits, 0xFF & 0xF8
  // = 248, which is the value read back.
  d.headless->RunFrame();
  // 5-6-5 keeps the top bits of each channel.
  EXPECT_EQ(d.headless->PresentedPixel(5, 5), ERgb(0, 0, 0xF8));
}

TEST(HeadlessTest, ScriptedInputArrivesAtItsFrame) {
  Driver d;
  ASSERT_EQ(d.headless->Start(), 0);
  d.headless->Key(EKEY_UP, 2);
  d.headless->TypeText(u"a", 2);
  d.headless->DoubleTap(50, 60, 3);
  d.headless->Drag({{1, 1}, {2, 2}, {3, 3}}, 8);
  d.headless->RunFrames(12);
  // Input given a frame is delivered before that frame's tick: the double tap at 3 takes frames 3
  // to 6, and the drag at 8 logs its down there, one move per frame, and its up at 11.
  EXPECT_EQ(d.app->log,
            (Log{"frame 33",
                 "keydown 37", "keyup 37", "keydown 65", "keyup 65", "frame 33", "char 97 65",
                 "down 50,60", "frame 33",
                 "up 50,60", "frame 33",
                 "down 50,60", "double 50,60", "frame 33",
                 "up 50,60", "frame 33",
                 "frame 33",
                 "down 1,1", "frame 33",
                 "move 2,2", "frame 33",
                 "move 3,3", "frame 33",
                 "up 3,3", "frame 33",
                 "frame 33"}));
}

TEST(HeadlessTest, MinimiseStopsFramesUntilRestore) {
  Driver d;
  ASSERT_EQ(d.headless->Start(), 0);
  d.headless->RunFrame();
  d.app->Minimize();  // the window system obliges on the next frame
  // Restore is scheduled for frame 4, so frames 2 and 3 run without OnNextFrame; five frames give
  // three ticks and Frame() reaches 6.
  d.headless->Restore(4);
  d.headless->RunFrames(5);
  EXPECT_EQ(d.app->log,
            (Log{"frame 33", "minimise", "restore", "frame 33", "frame 33", "frame 33"}));
  EXPECT_EQ(d.headless->Frame(), 6u);
  EXPECT_EQ(d.headless->PresentCount(), 2u) << "the restored frame is shown whole";
}

// Frames are checked by their script number; a minimised frame, which
// paints nothing, is not.
TEST(HeadlessTest, ACheckerSeesEveryPaintedFrameAndEveryKey) {
  Driver d;
  LoggingChecker checker;
  d.headless->SetFrameChecker(&checker);
  ASSERT_EQ(d.headless->Start(), 0);
  d.headless->Key(EKEY_UP, 2);
  d.headless->RunFrame();
  d.app->Minimize();
  d.headless->Restore(4);
  d.headless->RunFrames(5);
  // The minimised frames 2 and 3 are not checked, and the key given frame 2 reaches the checker
  // before frame 4.
  EXPECT_EQ(checker.log, (Log{"frame 1", "key", "frame 4", "frame 5", "frame 6"}));
}

TEST(HeadlessTest, RefusedOrientationKeepsTheSize) {
  Driver d;
  ASSERT_EQ(d.headless->Start(), 0);
  d.headless->SetOrientationRefused(true);
  d.headless->Display()->SetOrientation(E_ORIENTATION_LANDSCAPE);
  // Refused, the display stays 480 wide; allowed, landscape makes it 800 wide.
  EXPECT_EQ(d.headless->Display()->GetWidth(), 480u);
  d.headless->SetOrientationRefused(false);
  d.headless->Display()->SetOrientation(E_ORIENTATION_LANDSCAPE);
  EXPECT_EQ(d.headless->Display()->GetWidth(), 800u);
}

TEST(HeadlessTest, RunUntilAndCloseWindow) {
  Driver d;
  ASSERT_EQ(d.headless->Start(), 0);
  d.headless->Tap(5, 5, 4);
  // The tap at frame 4 logs its down there and its up at frame 5, when the predicate first holds
  // and RunUntil stops.
  EXPECT_TRUE(d.headless->RunUntil([&] { return d.Events().size() == 2; }, 10));
  EXPECT_EQ(d.headless->Frame(), 5u);
  // A predicate that never holds uses its whole budget of 3 frames and returns false, taking
  // Frame() from 5 to 8.
  EXPECT_FALSE(d.headless->RunUntil([] { return false; }, 3));
  EXPECT_EQ(d.headless->Frame(), 8u);
  d.headless->CloseWindow();
  // After CloseWindow no frame runs: RunFrame returns false and RunFor returns 0, yet Finish still
  // calls OnExit.
  EXPECT_FALSE(d.headless->RunFrame());
  EXPECT_EQ(d.headless->RunFor(1000), 0u);
  bool exited = false;
  d.app->exited = &exited;
  d.headless->Finish();
  EXPECT_TRUE(exited);
}

TEST(HeadlessTest, FailedInitialisationGetsNoExit) {
  // Start returns the 5 from OnFrameworkInit; no frame then runs, and Finish deletes the
  // application without OnExit.
  Driver d({}, 5);
  bool exited = false;
  d.app->exited = &exited;
  EXPECT_EQ(d.headless->Start(), 5);
  EXPECT_FALSE(d.headless->RunFrame());
  EXPECT_EQ(d.headless->App(), d.app);
  d.headless->Finish();
  EXPECT_FALSE(exited);
  EXPECT_EQ(d.headless->App(), nullptr) << "the application is always deleted";
}

TEST(HeadlessTest, ShotWithNothingPresentedOrNowhereToWriteFails) {
  Driver d;
  std::string error;
  // Before Start nothing has been presented, so there is no image to save.
  EXPECT_FALSE(d.headless->SavePresentedPng(tovali::test::TempPath("a.png"), &error));
  ASSERT_EQ(d.headless->Start(), 0);
  d.headless->RunFrame();
  // A missing folder fails with the path named in the error.
  EXPECT_FALSE(d.headless->SavePresentedPng(tovali::test::TempPath("no/such/dir/a.png"), &error));
  EXPECT_NE(error.find("no/such/dir/a.png"), std::string::npos) << error;

  // Something that is not a regular file is never replaced by a screenshot.
  std::string folder = tovali::test::TempPath("a-folder.png");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  std::string fifo = tovali::test::TempPath("a-fifo.png");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // lstat after each attempt shows the folder and the fifo are still not regular files, so neither
  // was replaced.
  for (const std::string& path : {folder, fifo}) {
    EXPECT_FALSE(d.headless->SavePresentedPng(path, &error)) << path;
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_FALSE(S_ISREG(st.st_mode));
  }
}

// A whole run through the process entry, as CI runs the program.
MarkApp* g_lastApp = nullptr;
// Records each application made, so a test that first sets g_lastApp to null can tell whether the
// process got as far as the factory.
ClassEdge* MakeMarkApp() {
  g_lastApp = new MarkApp();
  return g_lastApp;
}
// The status is set before the run, and the process is expected to return it even though all
// frames play.
ClassEdge* MakeFailedRunApp() {
  // A run that ends on an error the player was shown.
  auto* app = new MarkApp();
  app->SetExitStatus(1);
  return app;
}
// Its Start returns 5, yet ProcessExitStatuses expects the process to end with status 1.
ClassEdge* MakeFailingApp() {
  auto* app = new MarkApp();
  app->initResult = 5;
  return app;
}

// Builds argv as the program sees it: a program name, the test's arguments, --data-dir and
// --res-dir in the temp folder, and a closing null not counted in argc; the pointers point into
// args, which lives until the call returns.
int RunProcess(std::vector<std::string> args, EApplicationFactory factory = &MakeMarkApp) {
  args.insert(args.begin(), "tovali");
  args.push_back("--data-dir");
  args.push_back(tovali::test::TempPath("data"));
  args.push_back("--res-dir");
  args.push_back(tovali::test::TempPath("res"));
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return ERunProcessWith(static_cast<int>(args.size()), argv.data(), factory);
}

// A decode failure is recorded as a test failure naming the path, but the image is still returned,
// so callers assert its size before reading pixels.
EDecodedImage ReadPng(const std::string& path) {
  std::string bytes = tovali::test::ReadFile(path);
  EDecodedImage image;
  EXPECT_EQ(EDecodePng(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), &image), 0)
      << path;
  return image;
}

uint32_t PixelOf(const EDecodedImage& image, uint32_t x, uint32_t y) {
  // Rows are width pixels long, so 100,200 on a 480-wide image is index 200 x 480 + 100 = 96100;
  // the row is widened to size_t before multiplying, and the mask drops the top byte before
  // comparing.
  return image.pixels[static_cast<size_t>(y) * image.width + x] & 0xFFFFFF;
}

TEST(HeadlessTest, ScriptedRunTakesAScreenshot) {
  std::string shot = tovali::test::TempPath("screen.png");
  std::string script = tovali::test::WriteTempFile(
      "play.txt", "# press, then photograph the result\n1 tap 100 200\n3 shot " + shot +
                      "\n3 text *\n");
  // The shot at frame 3 comes after the tap at frame 1 was presented, so the PNG shows the mark;
  // --seed 7 is recorded in the process options.
  EXPECT_EQ(RunProcess({"--headless", "--frames", "5", "--script", script, "--seed", "7"}), 0);
  ASSERT_NE(g_lastApp, nullptr);
  EDecodedImage image = ReadPng(shot);
  ASSERT_EQ(image.width, 480u);
  ASSERT_EQ(image.height, 800u);
  EXPECT_EQ(PixelOf(image, 100, 200), kMark);
  EXPECT_EQ(PixelOf(image, 0, 0), kBackground);
  EXPECT_TRUE(EGetProcessOptions().hasSeed);
}

TEST(HeadlessTest, ProcessExitStatuses) {
  // The quit at frame 2 ends the run before the tap at frame 9, with status 0 and no --frames.
  std::string quit = tovali::test::WriteTempFile("quit.txt", "2 quit\n9 tap 1 1\n");
  // The second tap lacks its y, which makes the whole script malformed.
  std::string bad = tovali::test::WriteTempFile("bad.txt", "1 tap 1 1\n2 tap 1\n");
  // A folder that is there but takes no new file, even for root: the shot
  // fails only when it is written.
  std::string badShot = tovali::test::WriteTempFile("shot.txt", "1 shot /proc/tovali-shot.png\n");
  std::string shotNowhere = tovali::test::WriteTempFile(
      "nowhere.txt", "1 shot " + tovali::test::TempPath("missing/x.png") + "\n");
  // 0 is a run that ends normally, 1 a start, run or shot that fails while running, 2 anything
  // wrong with the options or script found before the run.
  struct Case {
    std::vector<std::string> args;
    EApplicationFactory factory;
    int status;
    const char* why;
  };
  const Case cases[] = {
      {{"--headless", "--frames", "3"}, &MakeMarkApp, 0, "frames reached"},
      {{"--headless", "--frames", "0"}, &MakeMarkApp, 0, "no frames at all"},
      {{"--headless", "--script", quit}, &MakeMarkApp, 0, "the script quits"},
      {{"--headless", "--frames", "3"}, &MakeFailingApp, 1, "the start failed"},
      {{"--headless", "--frames", "3"}, &MakeFailedRunApp, 1, "the application ended as a failure"},
      {{"--headless", "--frames", "3", "--script", badShot}, &MakeMarkApp, 1, "a shot failed"},
      {{"--headless", "--frames", "3", "--script", bad}, &MakeMarkApp, 2, "malformed script"},
      {{"--headless", "--frames", "3", "--script", shotNowhere}, &MakeMarkApp, 2, "a shot's folder not there"},
      {{"--headless", "--script", tovali::test::TempPath("none.txt")}, &MakeMarkApp, 2, "no script"},
      {{"--headless", "--frames", "3", "--frame-log", "/dev/full"}, &MakeMarkApp, 2, "a frame log that takes nothing"},
      {{"--headless", "--frames", "x"}, &MakeMarkApp, 2, "bad option value"},
      {{"--headless", "--jump"}, &MakeMarkApp, 2, "unknown option"},
      {{"--help"}, &MakeMarkApp, 0, "usage"},
  };
  for (const Case& c : cases) {
    g_lastApp = nullptr;
    EXPECT_EQ(RunProcess(c.args, c.factory), c.status) << c.why;
  }
}

// A frame log that loses lines during the run (the disk fills; a file size
// limit stands in for it) is said on standard error, and the run, whose
// frames were all played, ends as a failure.
TEST(HeadlessTest, AFrameLogThatLosesLinesFailsTheRun) {
  const std::string path = tovali::test::TempPath("lost_frames.tsv");
  // The limit caps file size so the log of 100 frames is cut partway; it is lifted right after the
  // run so nothing else is cut.
  tovali::test::FileSizeLimit limit(300);
  ASSERT_TRUE(limit.Held());
  testing::internal::CaptureStderr();
  const int status = RunProcess({"--headless", "--frames", "100", "--frame-log", path});
  const std::string said = testing::internal::GetCapturedStderr();
  limit.Lift();
  // All frames played, but the lost lines alone make the run end with 1.
  EXPECT_EQ(status, 1);
  EXPECT_NE(said.find("tovali: the frame log " + path + " could not be written: File too large\n"), std::string::npos)
      << said;
}

// Every bad option, whichever check finds it, says its line and then the
// options in short, and stops the start with status 2; a reason the system
// gave is named as the system names it.
TEST(HeadlessTest, EveryBadOptionIsSaidWithTheOptionsInShort) {
  const std::string missing = tovali::test::TempPath("not-there");
  const std::string file = tovali::test::WriteTempFile("a-file.txt", "x");
  const struct {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"--headless", "--frames", "x"}, "--frames"},
      {{"--headless", "--frames", "3", "--jump"}, "--jump"},
      {{"--headless", "--frames", "3", "--net-map", "example.com=10.0.0.1:80"}, "--net-map"},
      {{"--frames", "2", "--check"}, "--check needs --headless"},
      {{"--headless", "--frames", "3", "--config", missing}, "cannot be read: No such file or directory"},
      {{"--headless", "--frames", "3", "--program-dir", missing}, "cannot be read: No such file or directory"},
      {{"--headless", "--frames", "3", "--program-dir", file}, "is not a folder"},
      {{"--headless", "--frames", "3", "--frame-log", missing + "/frames.tsv"}, "--frame-log: "},
      {{"--headless", "--frames", "3", "--frame-log", "/dev/full"}, "No space left on device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    testing::internal::CaptureStderr();
    const int status = RunProcess(c.args);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    const size_t line = said.find(c.said);
    ASSERT_NE(line, std::string::npos) << said;
    // rfind finds the last "tovali: " at or before the reason; requiring it at 0 means the
    // reason's line is the first thing written.
    EXPECT_EQ(said.rfind("tovali: ", line), 0u) << "one line first: " << said;
    const size_t usage = said.find(EProcessOptionsUsage());
    EXPECT_NE(usage, std::string::npos) << "no options in short after the line: " << said;
    // The options in short must come after that line.
    EXPECT_GT(usage, line);
  }
}

TEST(HeadlessTest, ACheckRunEndsWithItsOwnStatusWhenTheCheckFoundAFault) {
  LoggingChecker checker;
  ESetFrameChecker(&checker);
  EXPECT_EQ(RunProcess({"--headless", "--frames", "2", "--check", "--check-skip", "text"}), 0);
  // --check-skip text removes text from the parts; each of the 2 frames is checked, then the
  // summary follows.
  EXPECT_EQ(checker.log, (Log{"parts paint focus", "frame 1", "frame 2", "summary"}));
  checker.faults = 1;
  EXPECT_EQ(RunProcess({"--headless", "--frames", "2", "--check"}), E_CHECK_FAULT_STATUS);
  // Even with a fault counted, a run without --check ends with 0.
  EXPECT_EQ(RunProcess({"--headless", "--frames", "2"}), 0) << "no check without the option";
  EXPECT_EQ(RunProcess({"--frames", "2", "--check"}), 2) << "a check run is headless";
  ESetFrameChecker(nullptr);
  // With no checker installed, --check is refused as a bad option.
  EXPECT_EQ(RunProcess({"--headless", "--frames", "2", "--check"}), 2) << "a program without a check";
}

// A save handed during a frame is seen finished from the next frame's start
// (where the frame waits for the saver), however quickly the thread wrote it; a driver whose frames do not
// wait for the saver (--async-saves), and anyone once the driver has gone,
// see the thread as it stands.
TEST(HeadlessTest, AFrameSeesTheSaverAsTheFramesStartLeftIt) {
  // Saves go to the saver thread for this test; synchronous saving is restored at its end.
  ESaver::SetSynchronous(false);
  const std::string path = tovali::test::TempPath("frame.ino");
  // The driver that waits last: its going must take the gate away.
  for (bool wait : {false, true}) {
    SCOPED_TRACE(wait ? "frames wait for the saver" : "frames do not wait");
    EHeadlessOptions options;
    options.waitForSaves = wait;
    Driver d(options);
    ASSERT_EQ(d.headless->Start(), 0);
    d.headless->RunFrame();
    ESaveRequest request;
    request.path = path;
    request.bytes = {'x'};
    const uint64_t serial = ESaver::Hand(std::move(request));
    // The thread gets there within the frame (WaitFor waits for it alone).
    ESaver::WaitFor(path);
    // With waiting on, the finished save stays hidden until the next frame's start; with it off,
    // it shows at once, and TakeFinished hands it out exactly once either way.
    EXPECT_EQ(ESaver::Finished(serial), !wait);
    EXPECT_EQ(ESaver::TakeFinished().size(), wait ? 0u : 1u);
    d.headless->RunFrame();
    EXPECT_TRUE(ESaver::Finished(serial));
    EXPECT_EQ(ESaver::TakeFinished().size(), wait ? 1u : 0u);
  }
  ESaveRequest after;
  after.path = path;
  after.bytes = {'y'};
  // The last driver has gone, so WaitFor alone is enough for the save to show as finished.
  const uint64_t serial = ESaver::Hand(std::move(after));
  ESaver::WaitFor(path);
  EXPECT_TRUE(ESaver::Finished(serial)) << "the driver has gone";
  ESaver::TakeFinished();
  ESaver::SetSynchronous(true);
}

TEST(HeadlessTest, HoldBackNamesAThreadAndItsWait) {
  struct Case {
    const char* text;
    bool valid;
    uint32_t saverMs, framesMs;
  } cases[] = {
      {"", true, 0, 0},
      {"saver:20", true, 20, 0},
      {"frames:100,saver:5", true, 5, 100},
      {"frames:10000", true, 0, 10000},
      {"frames:10001", false, 0, 0},
      {"sound:20", false, 0, 0},
      {"saver", false, 0, 0},
      {"saver:", false, 0, 0},
      {"saver:-1", false, 0, 0},
      {"saver:2x", false, 0, 0},
      {"saver:20,", false, 0, 0},
  };
  // Text is comma-separated name:ms pairs for saver and frames; 10000 ms is the most accepted, and
  // unknown names, missing, negative or non-numeric values and a trailing comma are refused, while
  // empty text holds nothing back.
  for (const Case& c : cases) {
    EHoldBack hold;
    std::string error;
    EXPECT_EQ(EParseHoldBack(c.text, &hold, &error), c.valid) << c.text;
    EXPECT_EQ(error.empty(), c.valid) << c.text << ": " << error;
    // On refusal only the error is checked, not hold.
    if (!c.valid) continue;
    EXPECT_EQ(hold.saverMs, c.saverMs) << c.text;
    EXPECT_EQ(hold.framesMs, c.framesMs) << c.text;
  }
}

// Each held thread waits where its name says: the frames' after a save is
// handed, the saver's before its file operations; a test switch that is
// malformed stops the start as a bad option does.
TEST(HeadlessTest, AHeldBackThreadWaitsWhereItIsNamed) {
  using Clock = std::chrono::steady_clock;
  ESaver::SetSynchronous(false);
  const std::string path = tovali::test::TempPath("held.ino");
  struct Case {
    EHoldBack hold;
    const char* what;
  } cases[] = {{{0, 40}, "the frames' thread after handing"}, {{40, 0}, "the saver before writing"}};
  for (const Case& c : cases) {
    EHeadlessOptions options;
    options.holdBack = c.hold;
    Driver d(options);
    ESaveRequest request;
    request.path = path;
    request.bytes = {'x'};
    const Clock::time_point start = Clock::now();
    ESaver::Hand(std::move(request));
    // For a frames hold the time is taken without WaitAll, so Hand itself must have spent the 40
    // ms; for a saver hold WaitAll waits through the saver's delay.
    if (c.hold.saverMs != 0) ESaver::WaitAll();
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(40)) << c.what;
    ESaver::WaitAll();
  }
  ESaver::TakeFinished();
  ESaver::SetSynchronous(true);

  // An unknown name in TOVALI_HOLD_BACK fails with status 2 before the factory is called; a valid
  // one lets the run end with 0.
  setenv("TOVALI_HOLD_BACK", "disk:5", 1);
  g_lastApp = nullptr;
  EXPECT_EQ(RunProcess({"--headless", "--frames", "1"}), 2);
  EXPECT_EQ(g_lastApp, nullptr) << "nothing started";
  setenv("TOVALI_HOLD_BACK", "frames:5", 1);
  EXPECT_EQ(RunProcess({"--headless", "--frames", "1"}), 0);
  // Unset so the tests after this one are not held back.
  unsetenv("TOVALI_HOLD_BACK");
}

TEST(HeadlessTest, MalformedScriptStartsNothing) {
  g_lastApp = nullptr;
  std::string bad = tovali::test::WriteTempFile("bad.txt", "1 tap 1 1\n2 tap 1\n");
  // The bad line at frame 2 stops the start, so the factory is never called and g_lastApp stays
  // null.
  EXPECT_EQ(RunProcess({"--headless", "--frames", "3", "--script", bad}), 2);
  EXPECT_EQ(g_lastApp, nullptr);
}

}  // namespace
