// Headless back end and its driver.
#include "platform/headless.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <charconv>
#include <cstring>
#include <thread>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text_encoding.h"

namespace {

// The hold-backs in force (EHoldBack); the saver's hooks take no context.
std::atomic<uint32_t> g_holdSaverMs{0};
// Set once by the EHeadless constructor, before the hooks that read these are installed; atomic
// because the saver's hook runs on the saver's thread.
std::atomic<uint32_t> g_holdFramesMs{0};

// Real time: the fake clock belongs to the frames and must not move.
void HoldSaver() { std::this_thread::sleep_for(std::chrono::milliseconds(g_holdSaverMs.load())); }
void HoldFrames() { std::this_thread::sleep_for(std::chrono::milliseconds(g_holdFramesMs.load())); }

// Upper bound for any one hold-back, in milliseconds; a larger MS makes EParseHoldBack fail.
constexpr uint32_t kMostHoldMs = 10000;

}  // namespace

// Splits the text at commas and each item at its first colon, so "saver:50,frames:5" gives saverMs
// 50 and framesMs 5. A later item for the same thread overrides an earlier one. `out` is written
// only when every item reads, and an empty text yields zero for both.
bool EParseHoldBack(std::string_view text, EHoldBack* out, std::string* error) {
  EHoldBack hold;
  // An empty text holds nothing back; otherwise every item must read.
  for (size_t at = 0; !text.empty() && at != std::string_view::npos;) {
    const size_t comma = text.find(',', at);
    // With no comma left, the item is the rest of the text and `at` becomes npos, which ends the
    // loop after this item.
    const std::string_view item = text.substr(at, comma == std::string_view::npos ? comma : comma - at);
    at = comma == std::string_view::npos ? comma : comma + 1;
    const size_t colon = item.find(':');
    const std::string_view thread = item.substr(0, colon);
    // An item with no colon ("saver") gets an empty number and is refused, as is "saver:".
    const std::string_view number = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    uint32_t ms = 0;
    // from_chars takes no sign or spaces here, so "frames: 5" and "saver:-1" fail, and a value
    // past uint32 gives result_out_of_range.
    const auto [end, result] = std::from_chars(number.data(), number.data() + number.size(), ms);
    uint32_t* target = thread == "saver" ? &hold.saverMs : thread == "frames" ? &hold.framesMs : nullptr;
    // A trailing comma leaves an empty last item whose thread name matches neither, so "saver:5,"
    // is refused as a whole.
    if (target == nullptr || number.empty() || result != std::errc() || end != number.data() + number.size() ||
        ms > kMostHoldMs) {
      if (error != nullptr) {
        *error = "TOVALI_HOLD_BACK: \"" + std::string(item) +
                 "\" is not saver:MS or frames:MS (MS from 0 to " + std::to_string(kMostHoldMs) + ")";
      }
      return false;
    }
    *target = ms;
  }
  *out = hold;
  return true;
}

EHeadlessBackend::EHeadlessBackend(int32_t displayFormat) : displayFormat_(displayFormat) {}

EHeadlessBackend::~EHeadlessBackend() = default;

// `this` is handed to the screen as its presenter, so the screen's presents and resizes come back
// to Present and ResizeDisplay.
EScreenDevice* EHeadlessBackend::OpenDisplay(const EDisplaySettings& settings, std::string* error) {
  EScreenConfig config;
  config.orientation = settings.orientation;
  config.format = displayFormat_;
  int result = screen_.Open(config, this);
  if (result != E_SURFACE_OK) {
    if (error != nullptr) {
      *error = "the memory display refused orientation " + std::to_string(settings.orientation) +
               " (code " + std::to_string(result) + ")";
    }
    return nullptr;
  }
  // Pending areas describe the frame of the previous display size, so they are dropped before the
  // kept frame takes the new size.
  pending_.clear();
  presented_.Resize(screen_.GetWidth(), screen_.GetHeight());
  return &screen_;
}

void EHeadlessBackend::CloseDisplay() { screen_.Close(); }

// The timeout is ignored because nothing here blocks: only steps scripted for frame_ (set by the
// driver through SetFrame) are delivered.
void EHeadlessBackend::PumpEvents(uint64_t timeoutUs, EEventSink& sink) {
  (void)timeoutUs;
  // Most frames have no step due: no handlers are built for them.
  if (!scripted_.HasDue(frame_)) return;
  scripted_.DeliverDue(
      frame_, sink,
      [this](const std::string& path) {
        std::string error;
        // A failed scripted shot is recorded in shotErrors_ and the frame goes on.
        if (!SavePresentedPng(path, &error)) shotErrors_.push_back(error);
      },
      EKillProcess);
}

void EHeadlessBackend::RequestMinimize() {
  EInputEvent event;
  event.kind = EInputEventKind::Minimise;
  // Queued for the next frame rather than acted on, so the minimise reaches the application
  // through the same dispatch as any scripted event.
  scripted_.Add(frame_ + 1, std::move(event));
}

bool EHeadlessBackend::SavePresentedPng(const std::string& path, std::string* error) {
  // Applies unread areas first, so the PNG holds everything presented so far.
  TakePending();
  return presented_.SavePng(path, error);
}

int EHeadlessBackend::Present(const E2DSurface& backBuffer, std::span<const ERect> areas) {
  lastAreas_.assign(areas.begin(), areas.end());
  if (stored_.GetWidth() != backBuffer.GetWidth() || stored_.GetHeight() != backBuffer.GetHeight() ||
      stored_.GetFormat() != backBuffer.GetFormat()) {
    // Pending areas still refer to the old stored_ contents, so they go into the kept frame before
    // stored_ is recreated.
    TakePending();
    // Zeroed, as the kept frame starts: any part of the copy converts to
    // what the kept frame shows there.
    if (stored_.Create(backBuffer.GetWidth(), backBuffer.GetHeight(), backBuffer.GetFormat()) != E_SURFACE_OK) {
      // With no stored copy, each area below goes straight into the kept frame.
      stored_.Free();
    }
  }
  // A long run of areas unread becomes the one area holding them all.
  if (!pending_.empty() && pending_.size() + areas.size() > 64) {
    // Bounding box of every pending area. For example, 60 pending plus 5 new areas exceeds 64, so
    // the 60 become one box before the 5 are added.
    ERect all = pending_.front();
    for (const ERect& area : pending_) {
      all = ERect{std::min(all.left, area.left), std::min(all.top, area.top), std::max(all.right, area.right),
                  std::max(all.bottom, area.bottom)};
    }
    pending_.assign(1, all);
  }
  for (const ERect& area : areas) {
    if (!stored_.IsValid()) {
      presented_.Update(backBuffer, area);
      continue;
    }
    // Clamped to stored_; a right edge left of `left` becomes `left`, so an inverted or off-screen
    // area turns empty and is skipped.
    const int32_t left = std::clamp<int32_t>(area.left, 0, static_cast<int32_t>(stored_.GetWidth()));
    const int32_t right = std::clamp<int32_t>(area.right, left, static_cast<int32_t>(stored_.GetWidth()));
    const int32_t top = std::clamp<int32_t>(area.top, 0, static_cast<int32_t>(stored_.GetHeight()));
    const int32_t bottom = std::clamp<int32_t>(area.bottom, top, static_cast<int32_t>(stored_.GetHeight()));
    if (left == right || top == bottom) continue;
    const size_t bytes = static_cast<size_t>(EBytesPerPixel(stored_.GetFormat()));
    for (int32_t y = top; y < bottom; ++y) {
      std::memcpy(stored_.Row(static_cast<uint32_t>(y)) + static_cast<size_t>(left) * bytes,
                  backBuffer.Row(static_cast<uint32_t>(y)) + static_cast<size_t>(left) * bytes,
                  static_cast<size_t>(right - left) * bytes);
    }
    // Records the clamped area, not the one handed over, so TakePending never reads outside
    // stored_.
    pending_.push_back(ERect{left, top, right, bottom});
  }
  ++presentCount_;
  return 0;
}

// Const so that Presented() can bring the kept frame up to date; areas are applied in order and
// all read stored_'s latest pixels.
void EHeadlessBackend::TakePending() const {
  for (const ERect& area : pending_) presented_.Update(stored_, area);
  pending_.clear();
}

bool EHeadlessBackend::ResizeDisplay(uint32_t width, uint32_t height) {
  if (orientationRefused_) return false;
  pending_.clear();
  // Only the kept frame is resized here; stored_ is recreated by the next Present when its size no
  // longer matches.
  presented_.Resize(width, height);
  return true;
}

// backend_ is declared before loop_, so it exists when the loop is given a reference to it.
EHeadless::EHeadless(std::unique_ptr<ClassEdge> app, EHeadlessOptions options)
    : backend_(options.displayFormat), loop_(backend_, std::move(app), options.loop),
      waitForSaves_(options.waitForSaves) {
  ESaver::SetFrameGate(waitForSaves_);
  // The saver's hooks are process-wide, so they are touched only when a hold-back was asked for,
  // and the destructor clears only what was set here.
  if (options.holdBack.saverMs != 0 || options.holdBack.framesMs != 0) {
    holdsBack_ = true;
    g_holdSaverMs = options.holdBack.saverMs;
    g_holdFramesMs = options.holdBack.framesMs;
    ESaver::SetStepHook(options.holdBack.saverMs != 0 ? &HoldSaver : nullptr);
    ESaver::SetHandHook(options.holdBack.framesMs != 0 ? &HoldFrames : nullptr);
  }
  // A clock a test installed is left in place and not uninstalled by the destructor.
  if (options.fakeClock && !EFakeClock::IsInstalled()) {
    EFakeClock::Install();
    installedClock_ = true;
  }
  if (options.audio != nullptr) {
    audio_ = options.audio;
  } else {
    ownAudio_ = std::make_unique<EFakeAudioBackend>();
    audio_ = ownAudio_.get();
  }
  ESetAudioBackend(audio_);
  loop_.SetFixedFps(30, 0);
}

EHeadless::~EHeadless() {
  // The exit path runs first, while the saver's gate, the audio back end and the fake clock are
  // still in place.
  Finish();
  ESaver::SetFrameGate(false);
  if (holdsBack_) {
    ESaver::SetStepHook(nullptr);
    ESaver::SetHandHook(nullptr);
  }
  ESetAudioBackend(nullptr);
  if (installedClock_) EFakeClock::Uninstall();
}

int EHeadless::Start() { return loop_.Start(); }

// Keeps the driver's per-frame wait and the saver's frame gate in step.
void EHeadless::SetWaitForSaves(bool wait) {
  waitForSaves_ = wait;
  ESaver::SetFrameGate(wait);
}

bool EHeadless::RunFrame(uint32_t ms) {
  if (!loop_.IsRunning()) return false;
  // Headless frames run back to back, where a paced frame leaves the saver
  // the rest of its 33 ms: what the frames before handed over is written
  // before this frame's input (a scripted kill included), so a save's
  // outcome and what a kill leaves on disk are the same in every run.
  if (waitForSaves_) loop_.WaitForSaves();
  // The frame number moves before the clocks and events, so steps scripted for frame N are
  // delivered while Frame() reads N.
  ++frame_;
  // With the default 33 ms, NowUs moves 33000 us; the fake clock moves only if one is installed,
  // whoever installed it.
  backend_.AdvanceUs(static_cast<uint64_t>(ms) * 1000);
  if (EFakeClock::IsInstalled()) EFakeClock::Advance(ms);
  backend_.SetFrame(frame_);
  if (checker_ == nullptr) {
    backend_.PumpEvents(0, loop_);
    return loop_.RunFrame(ms);
  }
  backend_.PumpEvents(0, sink_);
  // FramesRun unchanged after RunFrame means the application ran no frame (minimised), so the
  // checker is not shown it.
  const uint64_t before = loop_.FramesRun();
  const bool running = loop_.RunFrame(ms);
  // A minimised frame paints nothing, and a frame that ended the run leaves
  // a tree on its way out: neither is a frame the player sees.
  if (running && loop_.FramesRun() != before && Display() != nullptr && Display()->GetBackSurface() != nullptr) {
    checker_->AfterFrame(*Display()->GetBackSurface(), frame_);
  }
  return running;
}

void EHeadless::CheckingSink::Dispatch(const EInputEvent& event) {
  // The checker hears the key before the loop dispatches it.
  if (event.kind == EInputEventKind::KeyDown && driver_.checker_ != nullptr) driver_.checker_->KeyPressed();
  driver_.loop_.Dispatch(event);
}

// The frame that ends the run still counts as done; a stopped loop counts zero.
uint64_t EHeadless::RunFrames(uint64_t n, uint32_t ms) {
  uint64_t done = 0;
  while (done < n && loop_.IsRunning()) {
    RunFrame(ms);
    ++done;
  }
  return done;
}

uint64_t EHeadless::RunFor(uint32_t ms) {
  // Rounds up: 100 ms gives (100 + 32) / 33 = 4 frames, 33 ms gives 1, and 0 ms gives none.
  uint64_t frames = (static_cast<uint64_t>(ms) + E_HEADLESS_FRAME_MS - 1) / E_HEADLESS_FRAME_MS;
  return RunFrames(frames);
}

bool EHeadless::RunUntil(const std::function<bool()>& done, uint64_t maxFrames) {
  for (uint64_t i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    // When the run ends, done() is asked once more so that a condition met by the last frame still
    // counts.
    if (!RunFrame()) return done();
  }
  return done();
}

void EHeadless::Finish() { loop_.Finish(); }

void EHeadless::Send(EInputEvent event, uint64_t at) {
  backend_.Scripted().Add(Due(at), std::move(event));
}

namespace {

// `value` carries the key code for key events and the step count for the wheel.
EInputEvent MakeEvent(EInputEventKind kind, int32_t x = 0, int32_t y = 0, int32_t value = 0) {
  EInputEvent event;
  event.kind = kind;
  event.x = x;
  event.y = y;
  event.value = value;
  return event;
}

}  // namespace

void EHeadless::KeyDown(int32_t key, uint64_t at) {
  Send(MakeEvent(EInputEventKind::KeyDown, 0, 0, key), at);
}

void EHeadless::KeyUp(int32_t key, uint64_t at) {
  Send(MakeEvent(EInputEventKind::KeyUp, 0, 0, key), at);
}

// Down then up are queued for the same frame.
void EHeadless::Key(int32_t key, uint64_t at) {
  KeyDown(key, at);
  KeyUp(key, at);
}

void EHeadless::TypeText(std::u16string_view text, uint64_t at) {
  EScriptCommand command;
  command.kind = EScriptCommandKind::Text;
  command.frame = Due(at);
  // One Text command carries every code point; turning them into key steps is left to the scripted
  // input.
  command.text = ECodePointsOfUtf16(text);
  backend_.Scripted().AddCommands({command});
}

void EHeadless::PenDown(int32_t x, int32_t y, uint64_t at) {
  Send(MakeEvent(EInputEventKind::PenDown, x, y), at);
}

void EHeadless::PenMove(int32_t x, int32_t y, uint64_t at) {
  Send(MakeEvent(EInputEventKind::PenMove, x, y), at);
}

void EHeadless::PenUp(int32_t x, int32_t y, uint64_t at) {
  Send(MakeEvent(EInputEventKind::PenUp, x, y), at);
}

void EHeadless::Tap(int32_t x, int32_t y, uint64_t at) {
  // Resolved once so that the release is one frame after the press, even when `at` is 0: the later
  // calls get an absolute frame, never 0.
  uint64_t frame = Due(at);
  PenDown(x, y, frame);
  PenUp(x, y, frame + 1);
}

void EHeadless::DoubleTap(int32_t x, int32_t y, uint64_t at) {
  uint64_t frame = Due(at);
  // Presses at f and f+2, releases at f+1 and f+3.
  Tap(x, y, frame);
  Tap(x, y, frame + 2);
}

// With 3 points from frame 10: press at 10, moves at 11 and 12, release at 13. A single point
// gives a press and a release a frame apart.
void EHeadless::Drag(const std::vector<std::pair<int32_t, int32_t>>& points, uint64_t at) {
  if (points.empty()) return;
  uint64_t frame = Due(at);
  PenDown(points.front().first, points.front().second, frame);
  for (size_t i = 1; i < points.size(); ++i) PenMove(points[i].first, points[i].second, frame + i);
  PenUp(points.back().first, points.back().second, frame + points.size());
}

void EHeadless::Wheel(int32_t steps, int32_t x, int32_t y, uint64_t at) {
  Send(MakeEvent(EInputEventKind::Wheel, x, y, steps), at);
}

void EHeadless::Minimise(uint64_t at) { Send(MakeEvent(EInputEventKind::Minimise), at); }

void EHeadless::Restore(uint64_t at) { Send(MakeEvent(EInputEventKind::Restore), at); }

void EHeadless::DisplayChange(uint64_t at) { Send(MakeEvent(EInputEventKind::DisplayChange), at); }

void EHeadless::CloseWindow(uint64_t at) { Send(MakeEvent(EInputEventKind::Close), at); }

void EHeadless::Shot(const std::string& path, uint64_t at) { backend_.Scripted().AddShot(Due(at), path); }

// The commands carry their own frames; no Due mapping is applied.
void EHeadless::AddScript(std::vector<EScriptCommand> commands) {
  backend_.Scripted().AddCommands(std::move(commands));
}
