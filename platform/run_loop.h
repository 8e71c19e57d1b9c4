// The run loop: starts the application (configuration, initialisation,
// display), paces its frames by the clock, dispatches input and network
// events to it on this one thread, and runs the exit path.
//
// Start order: OnFrameworkConfig, OnDisplayConfig, OnFrameworkInit,
// OnBeforeDisplayOpen, display open, OnDisplayOpen(0, display). A nonzero
// result stops the start (no frame follows). OnExit runs at the end only when
// OnFrameworkInit succeeded: an application whose initialisation failed has
// nothing of its own to save.
//
// Frames: `ms` is the time since the previous frame (the first frame: since
// OnDisplayOpen returned; the paced loop runs it at once, so it paints the
// first picture without waiting a tick), with fractions of a millisecond
// carried so the sum of all `ms` follows the clock exactly. Deadlines advance
// by 1000/maxfps from the first frame and restart from now when the loop fell
// more than a frame behind. Nothing caps
// `ms`. While the window is minimised no frame runs and the time is not
// counted, so game clocks stand still.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/application.h"
#include "platform/backend.h"
#include "platform/input.h"

struct ERunLoopOptions {
  // Keep running frames (and counting their time) while minimised.
  bool framesWhileMinimised = false;
};

// A press within this time and distance (each axis) of the previous one is a
// double tap.
constexpr uint64_t E_DOUBLE_TAP_US = 400000;
constexpr int32_t E_DOUBLE_TAP_DISTANCE = 8;

// SIGTERM, SIGHUP and SIGINT ask the run to end as the window's close button
// does: the loop quits the application before its next frame and the exit
// path saves everything. Installed by the process entry; a signal only sets
// a flag, which every run loop of the process reads.
void EInstallStopSignals();
// The signal that asked to stop, or 0.
int EStopSignal();
// Forgets a stop request (tests).
void EClearStopSignal();

class ERunLoop : public EEventSink {
 public:
  ERunLoop(EBackend& backend, std::unique_ptr<ClassEdge> app, ERunLoopOptions options = {});
  // Runs the exit path when it has not run yet.
  ~ERunLoop() override;
  ERunLoop(const ERunLoop&) = delete;
  ERunLoop& operator=(const ERunLoop&) = delete;

  // Runs the start. 0 when the display is open; otherwise the nonzero result
  // that stopped it (1 when the display could not be opened).
  int Start();
  // Whether frames may still run: started, not quit, not finished.
  bool IsRunning() const;
  bool StartFailed() const { return startFailed_; }
  // The application's exit status, kept when Finish lets it go.
  int ExitStatus() const { return app_ ? app_->GetExitStatus() : exitStatus_; }

  // One frame of `ms` milliseconds, for a driver that keeps its own time
  // (headless): delivers network events, then OnNextFrame unless minimised.
  // False once the run has ended.
  bool RunFrame(uint32_t ms);
  // Waits until the saver has written everything handed over so far
  // (ESaver::WaitAll, which also shows it to the frames under the frame
  // gate), counted as the loop's idle time: no frame pays for it.
  void WaitForSaves();
  // The paced loop, until the run ends or `maxFrames` frames ran (0: no
  // limit). `beforeFrame(n)` runs before frame n's OnNextFrame (scripts).
  void Run(uint64_t maxFrames, const std::function<void(uint64_t frame)>& beforeFrame = {});
  // OnExit (when due), the network links, the application, the display.
  // Idempotent.
  void Finish();

  // Input from the back end, already in layer terms.
  void Dispatch(const EInputEvent& event) override;
  // Hands every queued network event to the application, link by link.
  void DeliverNetEvents();

  ClassEdge* App() const { return app_.get(); }
  EScreenDevice* Display() const { return display_; }
  EInputState* Input() { return app_ ? &app_->input_ : nullptr; }
  EKeyAssignments* Keys() { return &keys_; }
  const EFrameworkSettings& FrameworkSettings() const { return frameworkSettings_; }
  const EDisplaySettings& DisplaySettings() const { return *displaySettings_; }
  uint64_t FramesRun() const { return framesRun_; }
  bool IsMinimised() const { return minimised_; }
  bool KeepDisplayOn() const { return keepDisplayOn_; }

  // Frame rate reported by GetFps instead of the measured one (the headless
  // driver pins it so results do not depend on frame lengths).
  void SetFixedFps(int32_t whole, int32_t hundredths);
  void GetFps(int32_t* whole, int32_t* hundredths) const;

  // Services the application reaches through ClassEdge.
  void RequestMinimize();
  void SetKeepDisplayOn(bool on);

 private:
  // Whether callbacks may still reach the application.
  bool Accepting() const;
  // A stop signal ends the run the way the close button does.
  void QuitOnStopSignal();
  void RunOneFrame(uint32_t ms);
  void DispatchNow(const EInputEvent& event);
  // The frame log's line of the frame just run (when the log is open), and
  // the point the next frame's costs count from.
  void LogFrame();
  void MarkFrameEnd();
  void PenDown(int32_t x, int32_t y);
  void ResetDeadline(uint64_t now);
  uint64_t FrameIntervalDeadline(uint64_t index) const;

  EBackend& backend_;
  std::unique_ptr<ClassEdge> app_;
  ERunLoopOptions options_;
  EFrameworkSettings frameworkSettings_;
  std::unique_ptr<EDisplaySettings> displaySettings_;
  EKeyAssignments keys_;
  EScreenDevice* display_ = nullptr;

  bool started_ = false;
  bool startFailed_ = false;
  bool initSucceeded_ = false;
  bool finished_ = false;
  int exitStatus_ = 0;
  bool minimised_ = false;
  bool keepDisplayOn_ = false;
  uint64_t framesRun_ = 0;

  // Pacing, in clock microseconds.
  uint64_t reportedUs_ = 0;     // clock time already handed out as whole ms
  uint64_t deadlineBase_ = 0;   // deadline k is base + k * 1000000 / maxfps
  uint64_t deadlineIndex_ = 1;
  uint64_t deadline_ = 0;
  uint64_t minimisedAtUs_ = 0;

  // The frame log's marks (real clocks): the end of the last frame and the
  // time the loop slept since; the handlers' wall time within one pump.
  uint64_t frameCpuMarkUs_ = 0;
  uint64_t frameWallMarkUs_ = 0;
  uint64_t idleSinceMarkUs_ = 0;
  uint64_t handlerWallUs_ = 0;

  // Frame rate measurement.
  uint32_t fpsWindowMs_ = 0;
  uint32_t fpsWindowFrames_ = 0;
  int32_t fpsHundredths_ = 0;     // measured; 0 until a window completed
  int32_t fixedFpsHundredths_ = -1;

  // Pen state for the move and double-tap rules.
  bool penDown_ = false;
  bool hasLastPress_ = false;
  bool lastPressWasDouble_ = false;
  uint64_t lastPressUs_ = 0;
  int32_t lastPressX_ = 0;
  int32_t lastPressY_ = 0;
};
