// Start, frame pacing, event dispatch and exit of the application.
#include "platform/run_loop.h"

#include <signal.h>

#include <algorithm>
#include <csignal>

#include "platform/audio.h"
#include "platform/debug.h"
#include "platform/files.h"
#include "platform/frame_log.h"
#include "platform/net.h"
#include "platform/options.h"

namespace {

// While minimised the loop still wakes now and then for network events.
constexpr uint64_t kMinimisedPollUs = 50000;

int32_t ClampCoordinate(int32_t v) { return std::clamp<int32_t>(v, -32768, 32767); }

int32_t SaneFrameRate(int32_t maxfps) { return (maxfps >= 1 && maxfps <= 1000) ? maxfps : 30; }

volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void OnStopSignal(int signal) { g_stopSignal = signal; }

}  // namespace

void EInstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
}

int EStopSignal() { return g_stopSignal; }

void EClearStopSignal() { g_stopSignal = 0; }

ERunLoop::ERunLoop(EBackend& backend, std::unique_ptr<ClassEdge> app, ERunLoopOptions options)
    : backend_(backend),
      app_(std::move(app)),
      options_(options),
      displaySettings_(std::make_unique<EDisplaySettings>()) {
  EInputState::GetDefaultKeys(&keys_);
  if (app_) app_->loop_ = this;
}

ERunLoop::~ERunLoop() { Finish(); }

void ERunLoop::QuitOnStopSignal() {
  if (g_stopSignal != 0 && Accepting()) app_->Quit();
}

bool ERunLoop::Accepting() const {
  return app_ != nullptr && !finished_ && !app_->IsQuitRequested();
}

bool ERunLoop::IsRunning() const { return started_ && Accepting(); }

int ERunLoop::Start() {
  if (started_ || finished_ || app_ == nullptr) return 1;
  auto fail = [this](int32_t result) {
    startFailed_ = true;
    return static_cast<int>(result);
  };
  ClassEdge& app = *app_;

  EFrameworkSettings settings;
  if (int32_t r = app.OnFrameworkConfig(&settings); r != 0) return fail(r);
  settings.maxfps = SaneFrameRate(settings.maxfps);
  settings.netConnections = std::clamp<int32_t>(settings.netConnections, 0, E_MAX_NET_CONNECTIONS);
  frameworkSettings_ = settings;
  for (int32_t i = 0; i < settings.netConnections; ++i) {
    app.links_.push_back(std::make_unique<ENetLink>(i));
    app.services_[E_SERVICE_NET_FIRST + i] = app.links_.back().get();
  }
  // The application may already have asked for a state in its constructor;
  // its request wins over the configured default.
  SetKeepDisplayOn(settings.keepDisplayOn || app.keepDisplayOn_);

  if (int32_t r = app.OnDisplayConfig(displaySettings_.get()); r != 0) return fail(r);
  displaySettings_->caption[EDisplaySettings::kCaptionSize - 1] = 0;
  if (int32_t r = app.OnFrameworkInit(); r != 0) return fail(r);
  initSucceeded_ = true;
  if (int32_t r = app.OnBeforeDisplayOpen(); r != 0) return fail(r);

  std::string error;
  display_ = backend_.OpenDisplay(*displaySettings_, &error);
  if (display_ == nullptr) {
    EDebugPrintUtf8(("cannot open the display: " + error).c_str());
    return fail(1);
  }
  display_->SetDisplayChangeHook([this](EScreenDevice* display) {
    if (Accepting()) app_->OnDisplayChange(display);
  });
  app.display_ = display_;
  if (int32_t r = app.OnDisplayOpen(0, display_); r != 0) return fail(r);

  started_ = true;
  uint64_t now = backend_.NowUs();
  reportedUs_ = now;
  // The first frame is due at once: the window stands open, and waiting a
  // whole interval for its first picture would show it empty meanwhile.
  deadlineBase_ = now;
  deadlineIndex_ = 0;
  deadline_ = now;
  if (EGetFrameLog().IsOpen()) {
    EGetFrameLog().Write(0, EThreadCpuUs(), ERealMonotonicUs() - EProcessStartUs());
    MarkFrameEnd();
  }
  return 0;
}

void ERunLoop::MarkFrameEnd() {
  frameCpuMarkUs_ = EThreadCpuUs();
  frameWallMarkUs_ = ERealMonotonicUs();
  idleSinceMarkUs_ = 0;
}

void ERunLoop::LogFrame() {
  EFrameLog& log = EGetFrameLog();
  if (!log.IsOpen()) return;
  if (frameWallMarkUs_ == 0) {
    // A log opened after the start has no frame end to count from: its
    // lines begin with the next whole frame.
    MarkFrameEnd();
    return;
  }
  const uint64_t cpu = EThreadCpuUs() - frameCpuMarkUs_;
  const uint64_t wall = ERealMonotonicUs() - frameWallMarkUs_;
  log.Write(framesRun_, cpu, wall > idleSinceMarkUs_ ? wall - idleSinceMarkUs_ : 0);
  // The line's own writing belongs to no frame.
  MarkFrameEnd();
}

void ERunLoop::ResetDeadline(uint64_t now) {
  deadlineBase_ = now;
  deadlineIndex_ = 1;
  deadline_ = FrameIntervalDeadline(1);
}

// Computed from the base each time, so 1000/maxfps never accumulates a
// rounding error (30 fps: 33333, 66666, 100000 us).
uint64_t ERunLoop::FrameIntervalDeadline(uint64_t index) const {
  return deadlineBase_ + index * 1000000ull / static_cast<uint64_t>(frameworkSettings_.maxfps);
}

void ERunLoop::RunOneFrame(uint32_t ms) {
  if (!IsRunning()) return;
  ++framesRun_;
  fpsWindowMs_ += ms;
  ++fpsWindowFrames_;
  if (fpsWindowMs_ >= 1000) {
    uint64_t hundredths = static_cast<uint64_t>(fpsWindowFrames_) * 100000ull / fpsWindowMs_;
    fpsHundredths_ = static_cast<int32_t>(std::max<uint64_t>(hundredths, 1));
    fpsWindowMs_ = 0;
    fpsWindowFrames_ = 0;
  }
  int32_t result = app_->OnNextFrame(display_, ms);
  EGetAudioBackend().OnFrame();
  if (result != 0) {
    app_->Quit();
    LogFrame();
    return;
  }
  if ((frameworkSettings_.flags & E_FRAMEWORK_SELF_PRESENT) == 0 && display_ != nullptr &&
      !app_->IsQuitRequested()) {
    display_->SetUpdateRect(nullptr);
    display_->Present();
  }
  LogFrame();
}

void ERunLoop::WaitForSaves() {
  const uint64_t start = ERealMonotonicUs();
  ESaver::WaitAll();
  // Asleep as far as the frames are concerned: no frame pays for it.
  if (frameWallMarkUs_ != 0) idleSinceMarkUs_ += ERealMonotonicUs() - start;
}

bool ERunLoop::RunFrame(uint32_t ms) {
  QuitOnStopSignal();
  if (!IsRunning()) return false;
  DeliverNetEvents();
  if (!minimised_ || options_.framesWhileMinimised) RunOneFrame(ms);
  return IsRunning();
}

void ERunLoop::Run(uint64_t maxFrames, const std::function<void(uint64_t frame)>& beforeFrame) {
  while (IsRunning()) {
    uint64_t now = backend_.NowUs();
    bool paused = minimised_ && !options_.framesWhileMinimised;
    uint64_t timeout = paused ? kMinimisedPollUs : (deadline_ > now ? deadline_ - now : 0);
    if (EGetFrameLog().IsOpen()) {
      // What the pump did not spend in the handlers it spent asleep, which
      // no frame pays for.
      const uint64_t pumpStart = ERealMonotonicUs();
      handlerWallUs_ = 0;
      backend_.PumpEvents(timeout, *this);
      const uint64_t pumped = ERealMonotonicUs() - pumpStart;
      if (pumped > handlerWallUs_) idleSinceMarkUs_ += pumped - handlerWallUs_;
    } else {
      backend_.PumpEvents(timeout, *this);
    }
    QuitOnStopSignal();
    DeliverNetEvents();
    if (!IsRunning()) break;
    if (minimised_ && !options_.framesWhileMinimised) continue;
    now = backend_.NowUs();
    if (now < deadline_) continue;

    if (beforeFrame) {
      beforeFrame(framesRun_ + 1);
      if (!IsRunning()) break;
    }
    uint64_t elapsed = now - reportedUs_;
    uint64_t ms = elapsed / 1000;
    reportedUs_ += ms * 1000;
    ++deadlineIndex_;
    deadline_ = FrameIntervalDeadline(deadlineIndex_);
    if (now >= deadline_) ResetDeadline(now);
    RunOneFrame(static_cast<uint32_t>(std::min<uint64_t>(ms, UINT32_MAX)));
    if (maxFrames != 0 && framesRun_ >= maxFrames) break;
  }
}

void ERunLoop::Finish() {
  if (finished_) return;
  finished_ = true;
  if (app_ == nullptr) return;
  if (initSucceeded_) app_->OnExit();
  // Everything the exit saved is on the disk before the application (and
  // with it the lock on its data folder) goes.
  ESaver::WaitAll();
  exitStatus_ = app_->GetExitStatus();
  // Pending events of the links are dropped with them.
  for (auto& link : app_->links_) {
    if (link) link->DropEvents();
  }
  app_->links_.clear();
  for (int i = E_SERVICE_NET_FIRST; i < E_SERVICE_COUNT; ++i) app_->services_[i] = nullptr;
  app_->display_ = nullptr;
  app_->loop_ = nullptr;
  app_.reset();
  if (display_ != nullptr) {
    display_->SetDisplayChangeHook(nullptr);
    display_ = nullptr;
    backend_.CloseDisplay();
  }
}

void ERunLoop::PenDown(int32_t x, int32_t y) {
  uint64_t now = backend_.NowUs();
  bool isDouble = hasLastPress_ && !lastPressWasDouble_ && now - lastPressUs_ <= E_DOUBLE_TAP_US &&
                  std::abs(x - lastPressX_) <= E_DOUBLE_TAP_DISTANCE &&
                  std::abs(y - lastPressY_) <= E_DOUBLE_TAP_DISTANCE;
  hasLastPress_ = true;
  lastPressWasDouble_ = isDouble;
  lastPressUs_ = now;
  lastPressX_ = x;
  lastPressY_ = y;
  penDown_ = true;
  app_->OnStylusDown(x, y);
  if (isDouble && Accepting()) app_->OnStylusDoubleClick(x, y);
}

void ERunLoop::Dispatch(const EInputEvent& event) {
  if (!started_ || !Accepting()) return;
  if (EGetFrameLog().IsOpen()) {
    const uint64_t start = ERealMonotonicUs();
    DispatchNow(event);
    handlerWallUs_ += ERealMonotonicUs() - start;
  } else {
    DispatchNow(event);
  }
}

void ERunLoop::DispatchNow(const EInputEvent& event) {
  ClassEdge& app = *app_;
  const int32_t x = ClampCoordinate(event.x);
  const int32_t y = ClampCoordinate(event.y);
  switch (event.kind) {
    case EInputEventKind::PenDown:
      app.input_.SetPointerPos(x, y);
      if (!penDown_) PenDown(x, y);
      break;
    case EInputEventKind::PenMove:
      app.input_.SetPointerPos(x, y);
      if (penDown_) app.OnStylusMove(x, y);
      break;
    case EInputEventKind::PenUp:
      app.input_.SetPointerPos(x, y);
      // A release whose press happened elsewhere (outside the window, before
      // the start) has no press for the application to pair it with.
      if (penDown_) {
        penDown_ = false;
        app.OnStylusUp(x, y);
      }
      break;
    case EInputEventKind::PointerMove:
      app.input_.SetPointerPos(x, y);
      break;
    case EInputEventKind::Wheel: {
      app.input_.SetPointerPos(x, y);
      int32_t steps = std::clamp<int32_t>(event.value, -1000, 1000);
      int32_t delta = steps > 0 ? 1 : -1;
      for (int32_t i = 0; i != steps && Accepting(); i += delta) app.OnWheel(delta);
      break;
    }
    case EInputEventKind::KeyDown:
      if (event.value != 0) app.OnKeyDown(event.value, &keys_);
      break;
    case EInputEventKind::KeyUp:
      if (event.value != 0) app.OnKeyUp(event.value, &keys_);
      break;
    case EInputEventKind::Text:
      for (char32_t c : event.text) {
        // Enter, Backspace and Escape reach windows as keys, never as
        // characters; the queue holds UTF-16 units of the basic plane only.
        if (c < 0x20 || c == 0x7F || c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) continue;
        int32_t key = event.value != 0 ? event.value : EDeviceKeyForCharacter(c);
        app.input_.PushChar(static_cast<char16_t>(c), key);
      }
      break;
    case EInputEventKind::Minimise:
      if (!minimised_) {
        minimised_ = true;
        minimisedAtUs_ = backend_.NowUs();
        app.OnMinimize();
      }
      break;
    case EInputEventKind::Restore:
      if (minimised_) {
        minimised_ = false;
        uint64_t now = backend_.NowUs();
        if (!options_.framesWhileMinimised) {
          // The minimised stretch is handed out as if it never happened.
          reportedUs_ += now - minimisedAtUs_;
          ResetDeadline(now);
        }
        app.OnRestore();
      }
      break;
    case EInputEventKind::DisplayChange:
      app.OnDisplayChange(display_);
      break;
    case EInputEventKind::Close:
      app.OnClose();
      break;
  }
}

void ERunLoop::DeliverNetEvents() {
  if (app_ == nullptr) return;
  // Index loop: a handler may destroy a link (DestroyNetLink) while others wait.
  for (size_t i = 0; i < app_->links_.size(); ++i) {
    ENetLink* link = app_->links_[i].get();
    if (link == nullptr) continue;
    if (!IsRunning()) {
      link->DropEvents();
      continue;
    }
    if (EGetProcessOptions().headless && link->IsBusy()) {
      // A headless frame is 33 ms of the program's clock but takes however
      // long the machine takes: waiting for the request's end puts its whole
      // reply before the first tick after it was sent, whatever the pace of
      // the peer and of this process, so a scripted run shows it at the
      // same frame every time.
      link->WaitForEnd();
    } else {
      link->Poll();
    }
    // Nearly every frame has nothing to deliver: no handler is built for it.
    if (!link->HasEvents()) continue;
    link->DeliverEvents([this, i](int32_t connId, int32_t client, int32_t kind, int32_t value,
                                  intptr_t data) {
      // Events of a link destroyed by an earlier event of this batch are
      // dropped with it.
      if (IsRunning() && app_->links_[i] != nullptr) {
        app_->OnNetEvent(connId, client, kind, value, data);
      }
    });
  }
  // Links destroyed during delivery die only now, outside their own loop.
  if (app_ != nullptr) app_->retiredLinks_.clear();
}

void ERunLoop::SetFixedFps(int32_t whole, int32_t hundredths) {
  fixedFpsHundredths_ = whole < 0 ? -1 : whole * 100 + std::clamp<int32_t>(hundredths, 0, 99);
}

void ERunLoop::GetFps(int32_t* whole, int32_t* hundredths) const {
  int32_t value = fixedFpsHundredths_ >= 0 ? fixedFpsHundredths_
                  : fpsHundredths_ > 0     ? fpsHundredths_
                                           : SaneFrameRate(frameworkSettings_.maxfps) * 100;
  if (whole != nullptr) *whole = value / 100;
  if (hundredths != nullptr) *hundredths = value % 100;
}

void ERunLoop::RequestMinimize() {
  if (Accepting()) backend_.RequestMinimize();
}

void ERunLoop::SetKeepDisplayOn(bool on) {
  keepDisplayOn_ = on;
  backend_.SetKeepDisplayOn(on);
}
