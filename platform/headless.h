// The headless back end: the same run loop and dispatch as the desktop, with
// the display in memory, fake clocks that move exactly as the driver says,
// scripted input and a recording audio fake. Tests and `--headless` runs
// drive it frame by frame; nothing here needs a window system.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/frame_check.h"
#include "platform/run_loop.h"
#include "platform/screen_device.h"
#include "platform/script.h"

// One frame of the headless driver: one 33 ms tick of the application, so
// scripts keyed to frame numbers never drift against its clock.
constexpr uint32_t E_HEADLESS_FRAME_MS = 33;

// Tests: threads held back in real time, so that a test can play one
// scenario at another pace and compare what it shows (TOVALI_HOLD_BACK).
// The saver's thread waits `saverMs` before each file operation it makes,
// as on a slow disk; the frames' thread waits `framesMs` after each save it
// hands over, as on a busy machine that lets the saver's thread get ahead.
struct EHoldBack {
  uint32_t saverMs = 0;
  uint32_t framesMs = 0;
};
// Reads "THREAD:MS" items joined by commas (THREAD saver or frames, MS 0 to
// 10000); false, with a message, for anything else.
bool EParseHoldBack(std::string_view text, EHoldBack* out, std::string* error);

struct EHeadlessOptions {
  // Layout of the display's back buffer (E_PIXELFORMAT_RGB565 runs the
  // 16-bit paths).
  int32_t displayFormat = E_PIXELFORMAT_XBGR;
  // Installs the fake clocks unless a test already did (then they are left
  // as the test set them).
  bool fakeClock = true;
  // Each frame first waits for the saves handed so far (ERunLoop::
  // WaitForSaves), and the frames see the saver's work only there
  // (ESaver::SetFrameGate): a save handed during a frame is seen finished
  // from the next one on, however quickly the thread wrote it. Off, the
  // saver runs beside the frames as it does beside a window's: what a frame
  // shows may then depend on how far it got.
  bool waitForSaves = true;
  EHoldBack holdBack;
  // Audio back end to install for the run; null: the driver's own fake.
  EAudioBackend* audio = nullptr;
  ERunLoopOptions loop;
};

class EHeadlessBackend : public EBackend, private EPresenter {
 public:
  EHeadlessBackend(int32_t displayFormat);
  ~EHeadlessBackend() override;

  uint64_t NowUs() override { return nowUs_; }
  EScreenDevice* OpenDisplay(const EDisplaySettings& settings, std::string* error) override;
  void CloseDisplay() override;
  // Delivers the scripted steps due at the current frame.
  void PumpEvents(uint64_t timeoutUs, EEventSink& sink) override;
  // Minimising "happens" on the next frame's pump.
  void RequestMinimize() override;
  void SetKeepDisplayOn(bool on) override { keepDisplayOn_ = on; }
  bool SavePresentedPng(const std::string& path, std::string* error) override;

  void AdvanceUs(uint64_t us) { nowUs_ += us; }
  void SetFrame(uint64_t frame) { frame_ = frame; }
  EScriptedInput& Scripted() { return scripted_; }

  uint32_t PresentCount() const { return presentCount_; }
  void ResetPresentCount() { presentCount_ = 0; }
  const EPresentedFrame& Presented() const {
    TakePending();
    return presented_;
  }
  // The areas the last present showed, as the display handed them over.
  const std::vector<ERect>& LastPresentedAreas() const { return lastAreas_; }
  void SetOrientationRefused(bool refused) { orientationRefused_ = refused; }
  bool KeepDisplayOn() const { return keepDisplayOn_; }
  // Screenshot failures of scripted shots, one message each.
  const std::vector<std::string>& ShotErrors() const { return shotErrors_; }

 private:
  int Present(const E2DSurface& backBuffer, std::span<const ERect> areas) override;
  bool ResizeDisplay(uint32_t width, uint32_t height) override;
  // Brings the kept frame up to what was presented.
  void TakePending() const;

  int32_t displayFormat_;
  std::vector<ERect> lastAreas_;
  EScreenDevice screen_;
  // A present copies its areas as stored (a row a copy) and the kept frame
  // takes them only when read: most frames of a headless run are never
  // looked at, and converting every pixel of each was a fifth of a walk
  // under the sanitizers.
  mutable EPresentedFrame presented_;
  E2DSurface stored_;
  mutable std::vector<ERect> pending_;
  EScriptedInput scripted_;
  uint64_t nowUs_ = 0;
  uint64_t frame_ = 0;
  uint32_t presentCount_ = 0;
  bool orientationRefused_ = false;
  bool keepDisplayOn_ = false;
  std::vector<std::string> shotErrors_;
};

// The driver. Input helpers queue events for a frame: `at` is an absolute
// frame number, 0 meaning the next frame to run; events of a frame reach the
// application before that frame's OnNextFrame.
class EHeadless {
 public:
  explicit EHeadless(std::unique_ptr<ClassEdge> app, EHeadlessOptions options = {});
  ~EHeadless();
  EHeadless(const EHeadless&) = delete;
  EHeadless& operator=(const EHeadless&) = delete;

  // The start of the run loop; 0 when the display opened.
  int Start();
  // Waits for the saves handed over so far (ERunLoop::WaitForSaves; unless
  // SetWaitForSaves(false)), advances the clocks by ms, delivers due
  // scripted and network events (a running request waited for to its end),
  // then runs the frame. False once the run has ended (Quit, a nonzero
  // frame).
  bool RunFrame(uint32_t ms = E_HEADLESS_FRAME_MS);
  void SetWaitForSaves(bool wait);
  // Frames run before the run ended or n were done.
  uint64_t RunFrames(uint64_t n, uint32_t ms = E_HEADLESS_FRAME_MS);
  // Whole frames of 33 ms covering at least ms.
  uint64_t RunFor(uint32_t ms);
  // Runs frames until done() holds (checked before each frame); false when it
  // never did within maxFrames or the run ended first.
  bool RunUntil(const std::function<bool()>& done, uint64_t maxFrames);
  // The exit path (OnExit when due, links, application, display).
  void Finish();

  bool IsRunning() const { return loop_.IsRunning(); }
  // Frames driven so far, minimised ones included (the script's numbering).
  uint64_t Frame() const { return frame_; }
  ClassEdge* App() const { return loop_.App(); }
  EScreenDevice* Display() const { return loop_.Display(); }
  ERunLoop& Loop() { return loop_; }
  EHeadlessBackend& Backend() { return backend_; }
  EAudioBackend* Audio() const { return audio_; }
  // The driver's own audio fake (null when the options gave another back end).
  EFakeAudioBackend* FakeAudio() const { return ownAudio_.get(); }

  // Scripted input.
  void Send(EInputEvent event, uint64_t at = 0);
  void KeyDown(int32_t key, uint64_t at = 0);
  void KeyUp(int32_t key, uint64_t at = 0);
  void Key(int32_t key, uint64_t at = 0);
  // Each character with its key's press and release, as typing makes them.
  void TypeText(std::u16string_view text, uint64_t at = 0);
  void PenDown(int32_t x, int32_t y, uint64_t at = 0);
  void PenMove(int32_t x, int32_t y, uint64_t at = 0);
  void PenUp(int32_t x, int32_t y, uint64_t at = 0);
  // Press at the frame, release at the next.
  void Tap(int32_t x, int32_t y, uint64_t at = 0);
  // Two taps two frames apart: the application sees down, up, then down,
  // double tap, up.
  void DoubleTap(int32_t x, int32_t y, uint64_t at = 0);
  // Press at the first point, one move per frame through the others, release
  // at the last one a frame later.
  void Drag(const std::vector<std::pair<int32_t, int32_t>>& points, uint64_t at = 0);
  void Wheel(int32_t steps, int32_t x, int32_t y, uint64_t at = 0);
  void Minimise(uint64_t at = 0);
  void Restore(uint64_t at = 0);
  void DisplayChange(uint64_t at = 0);
  void CloseWindow(uint64_t at = 0);
  void Shot(const std::string& path, uint64_t at = 0);
  void AddScript(std::vector<EScriptCommand> commands);

  // Display helpers.
  uint32_t PresentCount() const { return backend_.PresentCount(); }
  const std::vector<ERect>& LastPresentedAreas() const { return backend_.LastPresentedAreas(); }
  ECOLOR PresentedPixel(int32_t x, int32_t y) const { return backend_.Presented().Pixel(x, y); }
  bool SavePresentedPng(const std::string& path, std::string* error = nullptr) {
    return backend_.SavePresentedPng(path, error);
  }
  void SetOrientationRefused(bool refused) { backend_.SetOrientationRefused(refused); }
  // The check mode: after each frame the application ran and painted, the
  // checker sees the back buffer; it also hears every key that goes down.
  // Null (the default) checks nothing.
  void SetFrameChecker(EFrameChecker* checker) { checker_ = checker; }

  // GetFps answers 30.00 unless set here.
  void SetFps(int32_t whole, int32_t hundredths) { loop_.SetFixedFps(whole, hundredths); }
  bool KeepDisplayOn() const { return backend_.KeepDisplayOn(); }

 private:
  uint64_t Due(uint64_t at) const { return at != 0 ? at : frame_ + 1; }

  // Hands the pumped events to the run loop, telling the checker of keys.
  class CheckingSink : public EEventSink {
   public:
    explicit CheckingSink(EHeadless& driver) : driver_(driver) {}
    void Dispatch(const EInputEvent& event) override;

   private:
    EHeadless& driver_;
  };

  EHeadlessBackend backend_;
  std::unique_ptr<EFakeAudioBackend> ownAudio_;
  EAudioBackend* audio_ = nullptr;
  bool installedClock_ = false;
  bool holdsBack_ = false;
  ERunLoop loop_;
  uint64_t frame_ = 0;
  bool waitForSaves_ = true;
  EFrameChecker* checker_ = nullptr;
  CheckingSink sink_{*this};
};
