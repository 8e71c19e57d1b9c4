// The run loop: start order and failures, frame pacing against a fake clock,
// the exit rule, and how input and network events reach the application.
#include "platform/run_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include <map>
#include <string>
#include <vector>

#include "platform/math_tables.h"
#include "platform/net.h"
#include "platform/options.h"
#include "tests/support/http_stand_in.h"

namespace {

// Records every callback; results of the start callbacks can be set.
class RecordingApp : public ClassEdge {
 public:
  // Borrowed from the fixture and owned by the caller. Most callbacks and the destructor append to
  // it, so it must outlive this object.
  std::vector<std::string>* log;
  // Return values for the start callbacks, keyed by the logged name. A name with no entry returns
  // 0, which lets Start succeed.
  std::map<std::string, int32_t> results;
  // Milliseconds passed to each OnNextFrame, in call order. Frames are recorded here and never go
  // into the log.
  std::vector<uint32_t> frameMs;
  // Optional per-frame hook. When it is empty a frame returns 0 and the run continues.
  std::function<int32_t(uint32_t)> onFrame;

  explicit RecordingApp(std::vector<std::string>* l) : log(l) {}

  // Logs the name before looking up the result, so a failing callback still shows in the log.
  int32_t Result(const std::string& name) {
    log->push_back(name);
    auto it = results.find(name);
    return it == results.end() ? 0 : it->second;
  }
  // Asks for 30 frames per second, self presentation, two network links and a kept-on display.
  // StartCallsInOrder and ServiceTableHoldsMathAndConfiguredLinks depend on these values.
  int32_t OnFrameworkConfig(EFrameworkSettings* s) override {
    s->maxfps = 30;
    s->flags = 8 | E_FRAMEWORK_SELF_PRESENT;
    s->netConnections = 2;
    s->keepDisplayOn = true;
    return Result("config");
  }
  int32_t OnDisplayConfig(EDisplaySettings*) override { return Result("display-config"); }
  int32_t OnFrameworkInit() override { return Result("init"); }
  int32_t OnBeforeDisplayOpen() override { return Result("before-open"); }
  // The loop must pass 0 and the same display that GetDisplay returns.
  int32_t OnDisplayOpen(int32_t reserved, EScreenDevice* d) override {
    EXPECT_EQ(reserved, 0);
    EXPECT_NE(d, nullptr);
    EXPECT_EQ(GetDisplay(), d);
    return Result("open");
  }
  // The milliseconds are stored before the hook runs, so frameMs.size() inside the hook already
  // counts the current frame.
  int32_t OnNextFrame(EScreenDevice*, uint32_t ms) override {
    frameMs.push_back(ms);
    return onFrame ? onFrame(ms) : 0;
  }
  void OnExit() override { log->push_back("exit"); }
  int32_t OnMinimize() override { log->push_back("minimise"); return 0; }
  int32_t OnRestore() override { log->push_back("restore"); return 0; }
  // Checks the key table that the loop passes with each key press.
  void OnKeyDown(int32_t k, EKeyAssignments* keys) override {
    log->push_back("keydown " + std::to_string(k));
    EXPECT_EQ(keys->key[kKeyEntryUp], 37);
  }
  void OnKeyUp(int32_t k, EKeyAssignments*) override { log->push_back("keyup " + std::to_string(k)); }
  void OnWheel(int32_t d) override { log->push_back("wheel " + std::to_string(d)); }
  void OnStylusDown(int32_t x, int32_t y) override { Pen("down", x, y); }
  void OnStylusUp(int32_t x, int32_t y) override { Pen("up", x, y); }
  void OnStylusMove(int32_t x, int32_t y) override { Pen("move", x, y); }
  void OnStylusDoubleClick(int32_t x, int32_t y) override { Pen("double", x, y); }
  // Only the connection id and the event kind are logged, as "net <id> <kind>".
  void OnNetEvent(int32_t connId, int32_t, int32_t kind, int32_t, intptr_t) override {
    log->push_back("net " + std::to_string(connId) + " " + std::to_string(kind));
  }
  void OnDisplayChange(EScreenDevice*) override { log->push_back("display-change"); }
  // Logging the deletion lets tests see when the loop frees the application, with or without an
  // "exit" before it.
  ~RecordingApp() override { log->push_back("deleted"); }

 private:
  void Pen(const char* what, int32_t x, int32_t y) {
    log->push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
  }
};

// A back end whose clock moves only by waiting, with events that arrive at
// set clock times.
class FakeBackend : public EBackend, public EPresenter {
 public:
  // Microsecond clock. PumpEvents never moves it backwards; tests may set it directly.
  uint64_t now = 1000000;
  // Pending events keyed by the clock time they arrive. The multimap keeps events with equal times
  // in insertion order.
  std::multimap<uint64_t, EInputEvent> arrivals;
  EScreenDevice screen;
  bool failOpen = false;
  bool keepOn = false;
  int minimiseRequests = 0;
  int presents = 0;
  int closes = 0;

  uint64_t NowUs() override { return now; }
  // With failOpen set, the open fails with an error text and a null display; this is the "display"
  // case of StartFailures.
  EScreenDevice* OpenDisplay(const EDisplaySettings& s, std::string* error) override {
    if (failOpen) {
      *error = "no display here";
      return nullptr;
    }
    EScreenConfig config;
    config.orientation = s.orientation;
    // Only the orientation is taken from the settings. Open's result decides between the member
    // screen and null.
    return screen.Open(config, this) == 0 ? &screen : nullptr;
  }
  void CloseDisplay() override {
    ++closes;
    screen.Close();
  }
  // Acts as a wait. The clock jumps to the first pending arrival if it falls within the timeout,
  // otherwise to the end of the timeout, and then every event due by the new time goes to the
  // sink. Example: with now = 1000000, a timeout of 33333 and an arrival at 1020000, now becomes
  // 1020000 and that event is delivered; with no arrival, now becomes 1033333.
  void PumpEvents(uint64_t timeoutUs, EEventSink& sink) override {
    uint64_t until = now + timeoutUs;
    if (!arrivals.empty() && arrivals.begin()->first <= until) {
      // max stops the clock from going back when an arrival was scheduled before the current time.
      now = std::max(now, arrivals.begin()->first);
    } else {
      now = until;
    }
    while (!arrivals.empty() && arrivals.begin()->first <= now) {
      EInputEvent e = arrivals.begin()->second;
      arrivals.erase(arrivals.begin());
      sink.Dispatch(e);
    }
  }
  void RequestMinimize() override { ++minimiseRequests; }
  void SetKeepDisplayOn(bool on) override { keepOn = on; }
  // This back end cannot save PNGs and reports failure on every call.
  bool SavePresentedPng(const std::string&, std::string*) override { return false; }
  // Counts presentations for PresentsOnlyWhenTheApplicationDoesNot.
  int Present(const E2DSurface&, std::span<const ERect>) override {
    ++presents;
    return 0;
  }

  // Schedules one event at absolute clock time us. It is delivered by the first PumpEvents whose
  // wait reaches that time.
  void At(uint64_t us, EInputEventKind kind, int32_t x = 0, int32_t y = 0, int32_t value = 0) {
    EInputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.value = value;
    arrivals.emplace(us, std::move(e));
  }
};

// Member order matters. The loop is destroyed first, while the backend it refers to and the log
// that the application's destructor writes to still exist.
struct Fixture {
  std::vector<std::string> log;
  FakeBackend backend;
  // Non-owning; the loop owns the application. Once the log shows "deleted", this pointer must not
  // be used.
  RecordingApp* app;
  std::unique_ptr<ERunLoop> loop;

  explicit Fixture(ERunLoopOptions options = {}) {
    auto owned = std::make_unique<RecordingApp>(&log);
    app = owned.get();
    loop = std::make_unique<ERunLoop>(backend, std::move(owned), options);
  }
  // Asserts a clean start and then empties the log, so later expectations see only what follows
  // the start callbacks.
  void Started() {
    ASSERT_EQ(loop->Start(), 0);
    log.clear();
  }
  // Swapping returns everything logged so far and leaves the log empty.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
};

using Log = std::vector<std::string>;

// Builds an event for direct Dispatch calls, which bypass the backend's clock.
EInputEvent Ev(EInputEventKind kind, int32_t x = 0, int32_t y = 0, int32_t value = 0) {
  EInputEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.value = value;
  return e;
}

// The default display is portrait, 480 wide and 800 high. keepOn comes from keepDisplayOn in the
// configuration.
TEST(RunLoopTest, StartCallsInOrder) {
  Fixture f;
  EXPECT_EQ(f.loop->Start(), 0);
  EXPECT_EQ(f.log, (Log{"config", "display-config", "init", "before-open", "open"}));
  EXPECT_TRUE(f.loop->IsRunning());
  EXPECT_TRUE(f.backend.keepOn);
  EXPECT_EQ(f.loop->Display()->GetWidth(), 480u);
  EXPECT_EQ(f.loop->Display()->GetHeight(), 800u);
}

// Each failing callback returns 5, and Start must pass that on. "exit" is expected only once init
// has succeeded; "deleted" follows Finish in every case.
TEST(RunLoopTest, StartFailures) {
  struct Case {
    const char* failing;  // callback that returns nonzero, or "display"
    Log expected;         // every callback, exit path included
  };
  const Case cases[] = {
      {"config", {"config", "deleted"}},
      {"display-config", {"config", "display-config", "deleted"}},
      // Initialisation failed: nothing of the application's to save.
      {"init", {"config", "display-config", "init", "deleted"}},
      {"before-open", {"config", "display-config", "init", "before-open", "exit", "deleted"}},
      {"display", {"config", "display-config", "init", "before-open", "exit", "deleted"}},
      {"open", {"config", "display-config", "init", "before-open", "open", "exit", "deleted"}},
  };
  for (const Case& c : cases) {
    Fixture f;
    // A display failure has no callback to fail, so the backend's open is made to fail instead and
    // only a nonzero result is checked.
    if (std::string(c.failing) == "display") {
      f.backend.failOpen = true;
    } else {
      f.app->results[c.failing] = 5;
    }
    int result = f.loop->Start();
    EXPECT_NE(result, 0) << c.failing;
    if (std::string(c.failing) != "display") {
      EXPECT_EQ(result, 5) << c.failing;
    }
    EXPECT_FALSE(f.loop->IsRunning());
    // After a failed start, RunFrame reports false without calling the application.
    EXPECT_FALSE(f.loop->RunFrame(33)) << "no frame after a failed start";
    f.loop->Finish();
    EXPECT_EQ(f.log, c.expected) << c.failing;
  }
}

// The math slot is filled before Start. The network slots are filled by Start from netConnections.
TEST(RunLoopTest, ServiceTableHoldsMathAndConfiguredLinks) {
  Fixture f;
  void** services = f.app->GetFrameworkServices();
  EXPECT_EQ(services[E_SERVICE_MATH], f.app->Math());
  EXPECT_EQ(services[E_SERVICE_NET_FIRST], nullptr) << "no links before configuration";
  f.Started();
  // With netConnections = 2, slots 13 and 14 hold the links for connections 0 and 1, and slot 15
  // stays empty.
  EXPECT_NE(services[13], nullptr);
  EXPECT_NE(services[14], nullptr);
  EXPECT_EQ(services[15], nullptr);
  EXPECT_EQ(static_cast<ENetLink*>(services[14])->ConnId(), 1);
  EXPECT_EQ(f.app->Net(0), services[13]);
}

// At 30 fps the interval is 33333.3 microseconds. Whole milliseconds are reported and the
// remainder carried, so each later frame sees 33 or 34.
TEST(RunLoopTest, FramesFollowTheClock) {
  Fixture f;
  f.Started();
  uint64_t start = f.backend.now;
  uint64_t firstAt = 0;
  // Notes the clock at the first frame, to show that frame ran without waiting.
  f.app->onFrame = [&](uint32_t) {
    if (f.app->frameMs.size() == 1) firstAt = f.backend.now;
    return 0;
  };
  f.loop->Run(91);
  ASSERT_EQ(f.app->frameMs.size(), 91u);
  // The first frame does not wait an interval: the window's first picture
  // comes at once.
  EXPECT_EQ(firstAt, start);
  EXPECT_EQ(f.app->frameMs[0], 0u);
  // 90 intervals of 33333.3 microseconds make 3000000 microseconds, so the reported milliseconds
  // must add up to 3000.
  uint64_t sum = 0;
  for (size_t i = 1; i < f.app->frameMs.size(); ++i) {
    EXPECT_TRUE(f.app->frameMs[i] == 33 || f.app->frameMs[i] == 34) << i << ": " << f.app->frameMs[i];
    sum += f.app->frameMs[i];
  }
  // 90 frames at 30 per second after the first are exactly three seconds;
  // fractions carried.
  EXPECT_EQ(sum, 3000u);
  // The clock ran exactly as long as the frames reported, so no time was lost to rounding.
  EXPECT_EQ((f.backend.now - start) / 1000, sum);
}

TEST(RunLoopTest, SlowFrameIsReportedWholeAndTheDeadlineRestarts) {
  Fixture f;
  f.Started();
  f.app->onFrame = [&](uint32_t) {
    // A size of 3 means the frame at index 2 is running. Its 3.3 s overrun passes the next
    // deadline, so frame index 3 starts at once and reports the whole 3300 ms.
    if (f.app->frameMs.size() == 3) f.backend.now += 3300000;  // a frame that took 3.3 s
    return 0;
  };
  f.loop->Run(6);
  ASSERT_EQ(f.app->frameMs.size(), 6u);
  // Nothing caps ms: the application runs 100 ticks for it. The loop does not
  // rush frames to catch up: the next one comes a whole interval later.
  EXPECT_EQ(f.app->frameMs[3], 3300u);
  // Frames at indices 4 and 5 are back to the normal 33 or 34 ms spacing.
  for (size_t i : {4, 5}) EXPECT_TRUE(f.app->frameMs[i] == 33 || f.app->frameMs[i] == 34) << f.app->frameMs[i];
}

TEST(RunLoopTest, MinimisedTimeIsNotCounted) {
  Fixture f;
  f.Started();
  uint64_t t0 = f.backend.now;
  // The minimise at 50 ms lands in the wait before frame index 2, which is due at about 66.7 ms;
  // the restore comes 5 s later.
  f.backend.At(t0 + 50000, EInputEventKind::Minimise);
  f.backend.At(t0 + 5050000, EInputEventKind::Restore);
  f.loop->Run(4);
  EXPECT_EQ(f.log, (Log{"minimise", "restore"}));
  ASSERT_EQ(f.app->frameMs.size(), 4u);
  // Frame index 1 came one interval after the first, with no events in between.
  EXPECT_EQ(f.app->frameMs[1], 33u);
  // Frame 3 lost 17 ms before the minimise; it is due an interval after the
  // restore and reports only the time the window was up.
  EXPECT_EQ(f.app->frameMs[2], 17u + 33u);
  uint64_t sum = 0;
  for (uint32_t ms : f.app->frameMs) sum += ms;
  // Reported time equals the clock's elapsed time less the 5000 ms spent minimised.
  EXPECT_EQ(sum, (f.backend.now - t0) / 1000 - 5000);
}

TEST(RunLoopTest, FramesWhileMinimisedOption) {
  ERunLoopOptions options;
  // With this option the loop keeps calling OnNextFrame after the minimise at 1 ms.
  options.framesWhileMinimised = true;
  Fixture f(options);
  f.Started();
  f.backend.At(f.backend.now + 1000, EInputEventKind::Minimise);
  f.loop->Run(5);
  EXPECT_EQ(f.app->frameMs.size(), 5u);
  EXPECT_TRUE(f.loop->IsMinimised());
}

TEST(RunLoopTest, HeadlessFramesSkipWhileMinimised) {
  Fixture f;
  f.Started();
  // While minimised, a headless RunFrame still returns true but calls no OnNextFrame. A repeated
  // minimise or restore is reported only once.
  f.loop->Dispatch(Ev(EInputEventKind::Minimise));
  f.loop->Dispatch(Ev(EInputEventKind::Minimise));
  EXPECT_TRUE(f.loop->RunFrame(33));
  EXPECT_TRUE(f.app->frameMs.empty());
  f.loop->Dispatch(Ev(EInputEventKind::Restore));
  f.loop->Dispatch(Ev(EInputEventKind::Restore));
  EXPECT_TRUE(f.loop->RunFrame(33));
  // The ms argument of RunFrame is passed straight to the frame callback.
  EXPECT_EQ(f.app->frameMs, (std::vector<uint32_t>{33}));
  EXPECT_EQ(f.log, (Log{"minimise", "restore"})) << "each reported once";
}

TEST(RunLoopTest, QuitInsideAFrameEndsTheRunAndExits) {
  Fixture f;
  f.Started();
  f.app->onFrame = [&](uint32_t) {
    // Quit is requested in the second frame. Run(0) has no frame limit here, so only the quit ends
    // it.
    if (f.app->frameMs.size() == 2) f.app->Quit();
    return 0;
  };
  // This key is scheduled after the second frame and never reaches the log.
  f.backend.At(f.backend.now + 70000, EInputEventKind::KeyDown, 0, 0, 65);
  f.loop->Run(0);
  EXPECT_EQ(f.app->frameMs.size(), 2u);
  EXPECT_FALSE(f.loop->IsRunning());
  // The key arrived after the quit: no input callback follows a Quit.
  f.loop->Dispatch(Ev(EInputEventKind::KeyDown, 0, 0, 13));
  f.loop->Finish();
  EXPECT_EQ(f.log, (Log{"exit", "deleted"}));
  // Finish closes the display once.
  EXPECT_EQ(f.backend.closes, 1);
}

TEST(RunLoopTest, NonzeroFrameResultEndsTheRun) {
  Fixture f;
  f.Started();
  // A nonzero frame result stops the run. The second RunFrame calls nothing, and the second Finish
  // adds no further "exit" or "deleted".
  f.app->onFrame = [](uint32_t) { return -1; };
  EXPECT_FALSE(f.loop->RunFrame(33));
  EXPECT_FALSE(f.loop->RunFrame(33));
  EXPECT_EQ(f.app->frameMs.size(), 1u);
  f.loop->Finish();
  f.loop->Finish();
  EXPECT_EQ(f.log, (Log{"exit", "deleted"}));
}

TEST(RunLoopTest, CloseRequestQuits) {
  Fixture f;
  f.Started();
  // The close arrives at 20 ms, before the second frame is due at about 33 ms, so one frame runs
  // and the quit flag is set.
  f.backend.At(f.backend.now + 20000, EInputEventKind::Close);
  f.loop->Run(0);
  EXPECT_EQ(f.app->frameMs.size(), 1u);
  EXPECT_TRUE(f.app->IsQuitRequested());
}

// A stop signal ends the run as the close button does, so the exit path
// saves; the headless frame and the paced loop both notice it.
TEST(RunLoopTest, StopSignalsEndTheRunThroughTheExitPath) {
  // The handlers are installed once. Each pass clears the recorded signal so the next fixture
  // starts unsignalled.
  EInstallStopSignals();
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    Fixture f;
    f.Started();
    EXPECT_TRUE(f.loop->RunFrame(33));
    raise(signal);
    EXPECT_EQ(EStopSignal(), signal);
    // After the signal, the next headless frame reports the end without calling OnNextFrame.
    EXPECT_FALSE(f.loop->RunFrame(33));
    EXPECT_EQ(f.app->frameMs.size(), 1u);
    f.loop->Finish();
    EXPECT_EQ(f.log, (Log{"exit", "deleted"}));
    EClearStopSignal();
  }
  Fixture paced;
  paced.Started();
  // The paced Run notices a signal raised before it starts. It runs no frame and sets the quit
  // flag, as a close would.
  raise(SIGTERM);
  paced.loop->Run(0);
  EXPECT_TRUE(paced.app->frameMs.empty());
  EXPECT_TRUE(paced.app->IsQuitRequested());
  EClearStopSignal();
  // Restores the default handlers so later tests are not affected by the installed ones.
  signal(SIGTERM, SIG_DFL);
  signal(SIGHUP, SIG_DFL);
  signal(SIGINT, SIG_DFL);
}

TEST(RunLoopTest, PresentsOnlyWhenTheApplicationDoesNot) {
  // Without the self-present flag the loop presents once per frame, so two frames give two
  // presentations.
  for (bool selfPresent : {true, false}) {
    struct App : ClassEdge {
      bool self;
      explicit App(bool s) : self(s) {}
      int32_t OnFrameworkConfig(EFrameworkSettings* s) override {
        s->flags = self ? E_FRAMEWORK_SELF_PRESENT : 0;
        return 0;
      }
    };
    FakeBackend backend;
    ERunLoop loop(backend, std::make_unique<App>(selfPresent));
    ASSERT_EQ(loop.Start(), 0);
    loop.RunFrame(33);
    loop.RunFrame(33);
    EXPECT_EQ(backend.presents, selfPresent ? 0 : 2);
  }
}

TEST(RunLoopTest, FrameRateIsConfiguredUntilMeasured) {
  Fixture f;
  f.Started();
  int32_t whole = -1, hundredths = -1;
  // Before any frame, GetFps reports the configured 30.00.
  f.app->GetFps(&whole, &hundredths);
  EXPECT_EQ(whole, 30);
  EXPECT_EQ(hundredths, 0);
  // 25 frames of 40 ms make 1000 ms, so the measured rate is 25.00.
  for (int i = 0; i < 25; ++i) f.loop->RunFrame(40);  // 1000 ms in 25 frames
  f.app->GetFps(&whole, &hundredths);
  EXPECT_EQ(whole, 25);
  EXPECT_EQ(hundredths, 0);
}

TEST(RunLoopTest, ServicesReachTheBackEnd) {
  Fixture f;
  f.Started();
  // These application calls are forwarded to the backend's keep-on setting and minimise request.
  f.app->SetKeepDisplayOn(false);
  EXPECT_FALSE(f.backend.keepOn);
  f.app->Minimize();
  EXPECT_EQ(f.backend.minimiseRequests, 1);
}

// Pen events dispatched at set clock times; the log shows what the
// application saw.
Log PenRun(const std::vector<std::tuple<uint64_t, EInputEventKind, int32_t, int32_t>>& events) {
  Fixture f;
  f.Started();
  uint64_t t0 = f.backend.now;
  // Each time is converted to microseconds and set on the clock before a direct Dispatch, so the
  // double-tap rule sees these times; no frame runs.
  for (const auto& [ms, kind, x, y] : events) {
    f.backend.now = t0 + ms * 1000;
    f.loop->Dispatch(Ev(kind, x, y));
  }
  return f.Take();
}

TEST(RunLoopTest, DoubleTapRule) {
  using K = EInputEventKind;
  struct Case {
    const char* what;
    std::vector<std::tuple<uint64_t, EInputEventKind, int32_t, int32_t>> events;
    Log expected;
  };
  // A second press 400 ms after the first counts as a double and one at 401 ms does not. An offset
  // of 8 on each axis counts as near; 9 on x does not. The double is reported after the down that
  // completes it and before its up, and the next quick press starts a new pair.
  const Case cases[] = {
      {"second press soon and near: down, double, up",
       {{0, K::PenDown, 10, 10}, {50, K::PenUp, 10, 10}, {400, K::PenDown, 18, 2}, {450, K::PenUp, 18, 2}},
       {"down 10,10", "up 10,10", "down 18,2", "double 18,2", "up 18,2"}},
      {"too late",
       {{0, K::PenDown, 10, 10}, {50, K::PenUp, 10, 10}, {401, K::PenDown, 10, 10}},
       {"down 10,10", "up 10,10", "down 10,10"}},
      {"too far",
       {{0, K::PenDown, 10, 10}, {50, K::PenUp, 10, 10}, {100, K::PenDown, 19, 10}},
       {"down 10,10", "up 10,10", "down 19,10"}},
      {"a third quick press is a single press, a fourth a double again",
       {{0, K::PenDown, 5, 5}, {10, K::PenUp, 5, 5}, {20, K::PenDown, 5, 5}, {30, K::PenUp, 5, 5},
        {40, K::PenDown, 5, 5}, {50, K::PenUp, 5, 5}, {60, K::PenDown, 5, 5}, {70, K::PenUp, 5, 5}},
       {"down 5,5", "up 5,5", "down 5,5", "double 5,5", "up 5,5", "down 5,5", "up 5,5", "down 5,5",
        "double 5,5", "up 5,5"}},
  };
  for (const Case& c : cases) EXPECT_EQ(PenRun(c.events), c.expected) << c.what;
}

TEST(RunLoopTest, PenMovesOnlyWhileDownAndPairsEveryRelease) {
  using K = EInputEventKind;
  Log log = PenRun({{0, K::PenMove, 1, 1},
                    {0, K::PenUp, 1, 1},  // released without a press here
                    {1000, K::PenDown, 2, 2},
                    {1000, K::PenDown, 3, 3},  // a second press while held
                    {1001, K::PenMove, 4, 70000},
                    {1002, K::PenUp, -70000, 5},
                    {1003, K::PenMove, 6, 6}});
  // Moves and releases with no press held are dropped, as is a second press while held.
  // Coordinates are clamped to the 16-bit range, so 70000 becomes 32767 and -70000 becomes -32768.
  EXPECT_EQ(log, (Log{"down 2,2", "move 4,32767", "up -32768,5"}));
}

TEST(RunLoopTest, PointerFollowsEveryPositionAndWheelStepsOneByOne) {
  Fixture f;
  f.Started();
  f.loop->Dispatch(Ev(EInputEventKind::PointerMove, 7, 9));
  int32_t x = 0, y = 0;
  f.app->GetInput()->GetPointerPos(0, &x, &y);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 9);
  // A wheel event also moves the pointer to its position. A value of 2 arrives as two steps of 1,
  // and -1 as one step.
  f.loop->Dispatch(Ev(EInputEventKind::Wheel, 20, 30, 2));
  f.loop->Dispatch(Ev(EInputEventKind::Wheel, 20, 30, -1));
  f.app->GetInput()->GetPointerPos(0, &x, &y);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(f.Take(), (Log{"wheel 1", "wheel 1", "wheel -1"}));
}

TEST(RunLoopTest, TypedTextEntersTheQueueWithItsKey) {
  Fixture f;
  f.Started();
  // Each queued character keeps the key value of the event that carried it.
  EInputEvent text = Ev(EInputEventKind::Text, 0, 0, 42);
  text.text = U"*\n\U0001F600\u00e9";
  f.loop->Dispatch(text);
  EInputEvent noKey = Ev(EInputEventKind::Text);
  noKey.text = U"q";
  f.loop->Dispatch(noKey);
  EInputState* input = f.app->GetInput();
  int32_t key = 0;
  EXPECT_EQ(input->GetNextChar(&key), u'*');
  EXPECT_EQ(key, 42);
  // Control characters and characters above U+FFFF never enter the queue.
  EXPECT_EQ(input->GetNextChar(&key), 0xE9);
  EXPECT_EQ(key, 42);
  EXPECT_EQ(input->GetNextChar(&key), u'q');
  // With no key value given, 'q' is queued with key 'Q'.
  EXPECT_EQ(key, 'Q');
  // An empty queue returns 0.
  EXPECT_EQ(input->GetNextChar(&key), 0);
}

TEST(RunLoopTest, KeysAndDisplayChangesReachTheApplication) {
  Fixture f;
  f.Started();
  f.loop->Dispatch(Ev(EInputEventKind::KeyDown, 0, 0, 38));
  f.loop->Dispatch(Ev(EInputEventKind::KeyUp, 0, 0, 38));
  f.loop->Display()->SetOrientation(E_ORIENTATION_LANDSCAPE);
  f.loop->Dispatch(Ev(EInputEventKind::DisplayChange));
  // The turn is reported once through the display's hook, and the dispatched event reports it
  // again.
  EXPECT_EQ(f.Take(), (Log{"keydown 38", "keyup 38", "display-change", "display-change"}));
  EXPECT_EQ(f.loop->Display()->GetWidth(), 800u);
}

TEST(RunLoopTest, NetworkEventsAreDeliveredInQueueOrder) {
  Fixture f;
  f.Started();
  f.app->Net(1)->Disconnect(0);
  f.app->Net(0)->Disconnect(0);
  // Disconnect only queues its event. Queued events wait for the next frame, where connection 0's
  // comes first although connection 1 was disconnected first.
  EXPECT_TRUE(f.Take().empty()) << "queued, never delivered inside Disconnect";
  f.loop->RunFrame(33);
  EXPECT_EQ(f.Take(), (Log{"net 0 3", "net 1 3"}));
}

// A headless frame waits for a running request's end: the whole reply,
// however late the peer sends it, reaches the frame after the one that sent
// the request. A window's frame never waits for it.
TEST(RunLoopTest, AHeadlessFrameTakesARunningRequestsWholeReply) {
  tovali::test::HttpStandIn server([](const tovali::test::StandInRequest&) {
    return tovali::test::StandInReply::Raw({"HTTP/1.0 200 OK\r\n\r\n", "late"}, 150);
  });
  ASSERT_TRUE(server.IsListening());
  for (bool headless : {true, false}) {
    SCOPED_TRACE(headless ? "headless" : "a window");
    // Process options are global, so the headless flag is reset after the loop to keep later tests
    // in window mode.
    EGetProcessOptions().headless = headless;
    Fixture f;
    f.Started();
    EWebRequest request;
    request.SetHost(server.HostSetting().c_str());
    request.SetPath("/list");
    // Link 0 is given the application as its receiver before the POST is sent.
    ASSERT_EQ(f.app->Net(0)->Init(1, f.app), 0);
    ASSERT_EQ(f.app->Net(0)->SendPost(&request), 0);
    f.loop->RunFrame(33);
    const Log seen = f.Take();
    if (headless) {
      // About to send, connected, the reply's one short piece, closed.
      EXPECT_EQ(seen, (Log{"net 0 255", "net 0 0", "net 0 4", "net 0 3"}));
      EXPECT_FALSE(f.app->Net(0)->IsBusy());
    } else {
      // In window mode the frame does not wait, so the closing event has not arrived by its end.
      EXPECT_EQ(std::count(seen.begin(), seen.end(), "net 0 3"), 0);
    }
  }
  EGetProcessOptions().headless = false;
}

TEST(RunLoopTest, LinkDestroyedDuringDeliveryDropsItsEvents) {
  struct App : ClassEdge {
    Log* log;
    explicit App(Log* l) : log(l) {}
    int32_t OnFrameworkConfig(EFrameworkSettings* s) override {
      s->netConnections = 2;
      return 0;
    }
    void OnNetEvent(int32_t connId, int32_t, int32_t, int32_t, intptr_t) override {
      log->push_back("net " + std::to_string(connId));
      // The first delivered event destroys both links, so the other two queued events are dropped
      // and slot 13 becomes empty.
      DestroyNetLink(0);
      DestroyNetLink(1);
    }
  };
  Log log;
  FakeBackend backend;
  ERunLoop loop(backend, std::make_unique<App>(&log));
  ASSERT_EQ(loop.Start(), 0);
  ClassEdge* app = loop.App();
  app->Net(0)->Disconnect(0);
  app->Net(0)->Disconnect(0);
  app->Net(1)->Disconnect(0);
  loop.RunFrame(33);
  EXPECT_EQ(log, (Log{"net 0"}));
  EXPECT_EQ(app->Net(0), nullptr);
  EXPECT_EQ(app->GetFrameworkServices()[13], nullptr);
}

TEST(RunLoopTest, ExitPathDropsPendingNetworkEvents) {
  Fixture f;
  f.Started();
  f.app->Net(0)->Disconnect(0);
  // Finish drops the queued disconnect event instead of delivering it during exit.
  f.loop->Finish();
  EXPECT_EQ(f.log, (Log{"exit", "deleted"}));
}

TEST(RunLoopTest, BadFrameRateFallsBackToThirty) {
  struct App : ClassEdge {
    int32_t OnFrameworkConfig(EFrameworkSettings* s) override {
      // A maxfps of 0 falls back to 30. netConnections is clamped to E_MAX_NET_CONNECTIONS, which
      // fills the last service slot.
      s->maxfps = 0;
      s->netConnections = 1000;
      return 0;
    }
  };
  FakeBackend backend;
  ERunLoop loop(backend, std::make_unique<App>());
  ASSERT_EQ(loop.Start(), 0);
  EXPECT_EQ(loop.FrameworkSettings().maxfps, 30);
  EXPECT_EQ(loop.FrameworkSettings().netConnections, E_MAX_NET_CONNECTIONS);
  EXPECT_NE(loop.App()->GetFrameworkServices()[E_SERVICE_COUNT - 1], nullptr);
  uint64_t t0 = backend.now;
  // The first frame at once, then three intervals of a thirtieth.
  loop.Run(4);
  // Three intervals of a thirtieth of a second are exactly 100000 microseconds once fractions are
  // carried.
  EXPECT_EQ(backend.now - t0, 100000u);
}

}  // namespace
