// The saver (platform/files.h): the thread that writes whole files for the
// program, so that a frame hands its saves over and never waits for the disk.
#include "platform/files.h"

#include <pthread.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/clock.h"

namespace {

// A save in the queue.
struct SQueued {
  ESaveRequest request;
  // The oldest serial it stands for: a save that took a waiting one's place
  // writes that one's bytes too, so the older save has finished only when
  // this one has.
  uint64_t firstSerial = 0;
  // The second save of a pair (HandPair): the path of the first, which it
  // reaches the disk with; empty otherwise. A first dropped from the queue
  // (Forget) leaves the second to be written alone.
  std::string partner;
};

// A finished save's outcome, kept until it is taken.
struct SKept {
  ESaveOutcome outcome;
  // Seen by the program (ESaver::SetFrameGate): at once without the gate,
  // else from the next WaitAll.
  bool shown = true;
};

// A save being written now.
struct SRunning {
  std::string path;
  bool owned = false;  // its owner takes the outcome
  uint64_t firstSerial = 0;
};

struct SaverState {
  std::mutex mutex;
  std::condition_variable work;      // a save was handed over
  std::condition_variable finished;  // a save finished
  std::deque<SQueued> waiting;
  // What is being written now: one save, or the two of a pair.
  std::vector<SRunning> running;
  std::vector<SKept> outcomes;
  // Outcomes of saves whose owner takes them (TakeOwnOutcome).
  std::vector<SKept> owned;
  // Whether each file's last save went through, for ESaveRequest::after.
  std::map<std::string, bool> lastSaved;
  bool held = false;
  bool threadStarted = false;
  std::atomic<std::thread::id> threadId{};
  uint64_t handed = 0;
  // Copies of "nothing waits or runs", "outcomes to take" and "every save up
  // to this serial finished", written under the mutex (Publish), read
  // without it: every frame asks them, and almost always the answer is the
  // same as before, which must not cost a lock.
  std::atomic<bool> settled{true};
  std::atomic<bool> outcomesWaiting{false};
  // SkipRetryPauses: its flag, and the wake-up of a pause under way, under
  // a mutex of their own (a pause must not hold the queue's).
  std::mutex pauseMutex;
  std::condition_variable pauseSkipped;
  bool skipPauses = false;
  std::atomic<uint64_t> finishedUpTo{0};
  // Files with a pair's half left beside them (NoteLeftHalf), under a
  // mutex of their own: the writing thread reads them without the queue's.
  std::mutex halvesMutex;
  std::set<std::string> leftHalves;
  // ESaver::SetFrameGate: whether it is on, and the serial every save up to
  // which the program has been shown finished.
  std::atomic<bool> gated{false};
  std::atomic<uint64_t> shownUpTo{0};
};

// Called under the mutex after every change of the queue or the outcomes.
// The release pairs with the readers' acquire: a reader that sees "settled"
// or a serial finished also sees the files written and the outcomes
// recorded before it.
void Publish(SaverState& state) {
  uint64_t oldest = state.handed + 1;
  for (const SQueued& queued : state.waiting) oldest = std::min(oldest, queued.firstSerial);
  for (const SRunning& running : state.running) oldest = std::min(oldest, running.firstSerial);
  state.finishedUpTo.store(oldest - 1, std::memory_order_release);
  state.settled.store(state.waiting.empty() && state.running.empty(), std::memory_order_release);
  state.outcomesWaiting.store(
      std::any_of(state.outcomes.begin(), state.outcomes.end(), [](const SKept& kept) { return kept.shown; }),
      std::memory_order_release);
}

std::atomic<bool> g_synchronous{false};

std::atomic<void (*)()> g_stepHook{nullptr};
std::atomic<void (*)()> g_handHook{nullptr};

void RunHandHook() {
  if (void (*hook)() = g_handHook.load(std::memory_order_acquire)) hook();
}

// Set in a child made by fork(): asking getpid() in every frame would be a
// system call a frame.
std::atomic<bool> g_forked{false};

void NoteForked() { g_forked.store(true, std::memory_order_relaxed); }

// Never destroyed: a save still under way when the process ends must not
// meet a destroyed mutex. A child made by fork() has none of its parent's
// threads, so it starts with a state of its own.
SaverState& State() {
  static SaverState* state = [] {
    pthread_atfork(nullptr, nullptr, NoteForked);
    return new SaverState;
  }();
  // Read before the exchange: a read-modify-write in every frame's
  // questions would cost what the flags below save.
  if (g_forked.load(std::memory_order_relaxed) && g_forked.exchange(false, std::memory_order_relaxed)) {
    state = new SaverState;
  }
  return *state;
}

// The thread's own retries wait in real time: the fake clock of a headless
// run belongs to the frames, and a sleep here must not move it.
void PauseRealMs(uint32_t ms) {
  SaverState& state = State();
  std::unique_lock<std::mutex> lock(state.pauseMutex);
  state.pauseSkipped.wait_for(lock, std::chrono::milliseconds(ms), [&state] { return state.skipPauses; });
}

// The synchronous mode's retries pause on the program's clock (a test's
// fake one).
void PauseClockMs(uint32_t ms) {
  SaverState& state = State();
  {
    std::lock_guard<std::mutex> lock(state.pauseMutex);
    if (state.skipPauses) return;
  }
  ESleepMs(ms);
}

bool HeldBack(SaverState& state, const ESaveRequest& request) {
  if (request.after.empty()) return false;
  auto found = state.lastSaved.find(request.after);
  return found != state.lastSaved.end() && !found->second;
}

ESaveOutcome HeldBackOutcome(const std::string& path) {
  ESaveOutcome outcome;
  outcome.path = path;
  outcome.code = ESAVE_HELD_BACK;
  outcome.error = EIO;
  return outcome;
}

void NoteHalf(const std::string& path, bool left) {
  SaverState& state = State();
  std::lock_guard<std::mutex> lock(state.halvesMutex);
  if (left) {
    state.leftHalves.insert(path);
  } else {
    state.leftHalves.erase(path);
  }
}

bool HalfNoted(const std::string& path) {
  SaverState& state = State();
  std::lock_guard<std::mutex> lock(state.halvesMutex);
  return state.leftHalves.count(path) != 0;
}

// Before a save of `path`: the half noted beside it goes in place first,
// so that the save never stands under a half the next start would take.
// ESAVE_DONE when there is none (any more) or it went in place.
ESaveOutcome PutLeftHalfInPlace(const std::string& path) {
  ESaveOutcome outcome;
  outcome.path = path;
  if (!HalfNoted(path)) return outcome;
  if ((EDataFile::GetAttributes((path + kSavePairSuffix).c_str()) & EFILE_ATTR_FILE) == 0) {
    NoteHalf(path, false);
    return outcome;
  }
  bool renamed = false;
  outcome = EPutPairHalfInPlace(path, &renamed);
  if (renamed) NoteHalf(path, false);
  return outcome;
}

// Writes one request; `state.mutex` is not held.
ESaveOutcome Write(const ESaveRequest& request, bool heldBack, void (*pause)(uint32_t)) {
  if (heldBack) return HeldBackOutcome(request.path);
  const ESaveOutcome half = PutLeftHalfInPlace(request.path);
  if (half.code != ESAVE_DONE) return half;
  return EWriteWholeFile(request.path, request.temporarySuffix, request.bytes.data(),
                         request.bytes.size(), pause);
}

// A pair's file made complete beside its own (kSavePairSuffix), not yet in
// place.
ESaveOutcome Prepare(const ESaveRequest& request, void (*pause)(uint32_t)) {
  ESaveOutcome outcome = EWriteWholeFile(request.path + kSavePairSuffix, request.temporarySuffix,
                                         request.bytes.data(), request.bytes.size(), pause);
  outcome.path = request.path;
  return outcome;
}

// Writes a pair (ESaver::HandPair); `state.mutex` is not held. Until the
// first rename the old pair stands, the new one only prepared beside it; a
// kill after it leaves the second prepared, which the next start takes.
std::vector<ESaveOutcome> WritePair(const ESaveRequest& first, const ESaveRequest& second, bool heldBack,
                                    void (*pause)(uint32_t)) {
  if (heldBack) return {HeldBackOutcome(first.path), HeldBackOutcome(second.path)};
  // An earlier pair's half goes in place before this pair makes its own at
  // that name.
  ESaveOutcome half = PutLeftHalfInPlace(first.path);
  if (half.code != ESAVE_DONE) return {half, HeldBackOutcome(second.path)};
  half = PutLeftHalfInPlace(second.path);
  if (half.code != ESAVE_DONE) return {HeldBackOutcome(first.path), half};
  ESaveOutcome firstOutcome = Prepare(first, pause);
  if (firstOutcome.code != ESAVE_DONE) return {firstOutcome, HeldBackOutcome(second.path)};
  const std::string firstPrepared = first.path + kSavePairSuffix;
  const std::string secondPrepared = second.path + kSavePairSuffix;
  ESaveOutcome secondOutcome = Prepare(second, pause);
  if (secondOutcome.code != ESAVE_DONE) {
    // Kept together or not at all: the first stays as it was.
    EDataFile::Delete(firstPrepared.c_str());
    return {HeldBackOutcome(first.path), secondOutcome};
  }
  bool renamed = false;
  firstOutcome = EPutPairHalfInPlace(first.path, &renamed);
  if (!renamed) {
    // The second first: a kill between the two removals must not leave the
    // second alone, which the start would take for a pair cut between its
    // renames (the first alone only says the pair never completed).
    EDataFile::Delete(secondPrepared.c_str());
    EDataFile::Delete(firstPrepared.c_str());
    return {firstOutcome, HeldBackOutcome(second.path)};
  }
  if (firstOutcome.code != ESAVE_DONE) {
    // The first's rename may not survive a power cut: the second stays
    // prepared, as a kill between the renames leaves it, so that the files
    // agree whichever state the disk comes back with.
    NoteHalf(second.path, true);
    return {firstOutcome, HeldBackOutcome(second.path)};
  }
  // Failing here, the second stays prepared: the next start takes it, so
  // the pair still agrees after the program ends, and the next save of the
  // file puts it in place first.
  secondOutcome = EPutPairHalfInPlace(second.path, &renamed);
  if (!renamed) NoteHalf(second.path, true);
  return {firstOutcome, secondOutcome};
}

void Record(SaverState& state, ESaveOutcome outcome, bool ownerTakesOutcome) {
  state.lastSaved[outcome.path] = outcome.code == ESAVE_DONE;
  const bool shown = !state.gated.load(std::memory_order_relaxed);
  (ownerTakesOutcome ? state.owned : state.outcomes).push_back(SKept{std::move(outcome), shown});
}

void RunSaver(SaverState* state) {
  std::unique_lock<std::mutex> lock(state->mutex);
  while (true) {
    state->work.wait(lock, [state] { return !state->waiting.empty() && !state->held; });
    std::vector<SQueued> job;
    job.push_back(std::move(state->waiting.front()));
    state->waiting.pop_front();
    if (!state->waiting.empty() && state->waiting.front().partner == job[0].request.path) {
      job.push_back(std::move(state->waiting.front()));
      state->waiting.pop_front();
    }
    for (const SQueued& queued : job) {
      state->running.push_back(SRunning{queued.request.path, queued.request.ownerTakesOutcome, queued.firstSerial});
    }
    Publish(*state);
    const bool heldBack = HeldBack(*state, job[0].request);
    lock.unlock();
    std::vector<ESaveOutcome> outcomes =
        job.size() == 2 ? WritePair(job[0].request, job[1].request, heldBack, PauseRealMs)
                        : std::vector<ESaveOutcome>{Write(job[0].request, heldBack, PauseRealMs)};
    lock.lock();
    // The owners are read again: one may have gone while the files were
    // written.
    for (size_t i = 0; i < outcomes.size(); ++i) Record(*state, std::move(outcomes[i]), state->running[i].owned);
    state->running.clear();
    Publish(*state);
    state->finished.notify_all();
  }
}

// Under the mutex: every outcome kept is of a finished save, and all of
// them are the program's to see from now on.
void ShowFinished(SaverState& state) {
  for (SKept& kept : state.outcomes) kept.shown = true;
  for (SKept& kept : state.owned) kept.shown = true;
  state.shownUpTo.store(state.finishedUpTo.load(std::memory_order_relaxed), std::memory_order_release);
  Publish(state);
}

bool OnSaverThread(const SaverState& state) {
  return state.threadStarted && std::this_thread::get_id() == state.threadId.load(std::memory_order_relaxed);
}

bool Pending(const SaverState& state, const std::string& path) {
  for (const SRunning& running : state.running) {
    if (running.path == path) return true;
  }
  return std::any_of(state.waiting.begin(), state.waiting.end(),
                     [&path](const SQueued& queued) { return queued.request.path == path; });
}

void StartThread(SaverState& state) {
  if (state.threadStarted) return;
  std::thread thread(RunSaver, &state);
  state.threadId.store(thread.get_id(), std::memory_order_relaxed);
  // The thread lives as long as the process: quitting waits for its
  // queue (WaitAll), not for the thread.
  thread.detach();
  state.threadStarted = true;
}

// The last waiting save of the file, or waiting.end().
std::deque<SQueued>::iterator LastWaiting(SaverState& state, const std::string& path) {
  for (auto it = state.waiting.end(); it != state.waiting.begin();) {
    --it;
    if (it->request.path == path) return it;
  }
  return state.waiting.end();
}

// Whether `request` may take the place of the waiting save at `at`: the
// file it must follow (ESaveRequest::after) must not have a save waiting
// behind that place, or the newer bytes would reach the disk before it.
bool MayTakePlace(SaverState& state, std::deque<SQueued>::iterator at, const ESaveRequest& request) {
  if (request.after.empty()) return true;
  return std::none_of(std::next(at), state.waiting.end(),
                      [&request](const SQueued& queued) { return queued.request.path == request.after; });
}

// Puts the request's bytes into the waiting save at `at` (same file).
void TakePlace(SQueued& queued, ESaveRequest request) {
  // An owner waiting for either outcome still gets it.
  const bool owned = queued.request.ownerTakesOutcome || request.ownerTakesOutcome;
  if (request.after.empty()) request.after = queued.request.after;
  queued.request = std::move(request);
  queued.request.ownerTakesOutcome = owned;
}

uint64_t HandOver(ESaveRequest request) {
  SaverState& state = State();
  if (g_synchronous.load()) {
    bool heldBack;
    {
      std::lock_guard<std::mutex> lock(state.mutex);
      heldBack = HeldBack(state, request);
    }
    ESaveOutcome outcome = Write(request, heldBack, PauseClockMs);
    std::lock_guard<std::mutex> lock(state.mutex);
    Record(state, std::move(outcome), request.ownerTakesOutcome);
    ++state.handed;
    Publish(state);
    return state.handed;
  }
  std::lock_guard<std::mutex> lock(state.mutex);
  StartThread(state);
  const uint64_t serial = ++state.handed;
  auto waiting = LastWaiting(state, request.path);
  if (waiting != state.waiting.end() && MayTakePlace(state, waiting, request)) {
    // Same file, still waiting: written once, with the newest bytes, where
    // the first save stood in the queue.
    TakePlace(*waiting, std::move(request));
    Publish(state);
    return serial;
  }
  state.waiting.push_back(SQueued{std::move(request), serial, std::string()});
  Publish(state);
  state.work.notify_one();
  return serial;
}

uint64_t HandPairOver(ESaveRequest first, ESaveRequest second) {
  SaverState& state = State();
  second.after = first.path;
  if (g_synchronous.load()) {
    bool heldBack;
    {
      std::lock_guard<std::mutex> lock(state.mutex);
      heldBack = HeldBack(state, first);
    }
    std::vector<ESaveOutcome> outcomes = WritePair(first, second, heldBack, PauseClockMs);
    std::lock_guard<std::mutex> lock(state.mutex);
    Record(state, std::move(outcomes[0]), first.ownerTakesOutcome);
    Record(state, std::move(outcomes[1]), second.ownerTakesOutcome);
    state.handed += 2;
    Publish(state);
    return state.handed;
  }
  std::lock_guard<std::mutex> lock(state.mutex);
  StartThread(state);
  state.handed += 2;
  const uint64_t serial = state.handed;
  // The same pair still waiting, last of both files: the newest bytes of
  // both take its place. Anything else waits as handed.
  auto waitingFirst = LastWaiting(state, first.path);
  auto waitingSecond = LastWaiting(state, second.path);
  if (waitingFirst != state.waiting.end() && waitingSecond != state.waiting.end() &&
      std::next(waitingFirst) == waitingSecond && waitingSecond->partner == first.path &&
      MayTakePlace(state, waitingFirst, first)) {
    TakePlace(*waitingFirst, std::move(first));
    TakePlace(*waitingSecond, std::move(second));
    Publish(state);
    return serial;
  }
  const std::string partner = first.path;
  state.waiting.push_back(SQueued{std::move(first), serial - 1, std::string()});
  state.waiting.push_back(SQueued{std::move(second), serial, partner});
  Publish(state);
  state.work.notify_one();
  return serial;
}

}  // namespace

uint64_t ESaver::Hand(ESaveRequest request) {
  const uint64_t serial = HandOver(std::move(request));
  RunHandHook();
  return serial;
}

uint64_t ESaver::HandPair(ESaveRequest first, ESaveRequest second) {
  const uint64_t serial = HandPairOver(std::move(first), std::move(second));
  RunHandHook();
  return serial;
}

void ESaver::NoteLeftHalf(const std::string& path) { NoteHalf(path, true); }

bool ESaver::HalfLeft(const std::string& path) { return HalfNoted(path); }

uint64_t ESaver::Handed() {
  SaverState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.handed;
}

bool ESaver::Finished(uint64_t serial) {
  SaverState& state = State();
  if (serial > state.finishedUpTo.load(std::memory_order_acquire)) return false;
  return !state.gated.load(std::memory_order_acquire) || serial <= state.shownUpTo.load(std::memory_order_acquire);
}

std::vector<ESaveOutcome> ESaver::TakeFinished() {
  SaverState& state = State();
  if (!state.outcomesWaiting.load(std::memory_order_acquire)) return {};
  std::lock_guard<std::mutex> lock(state.mutex);
  // Those not shown yet stay, in their order, for a later frame.
  const auto unshown = std::stable_partition(state.outcomes.begin(), state.outcomes.end(),
                                             [](const SKept& kept) { return kept.shown; });
  std::vector<ESaveOutcome> taken;
  for (auto it = state.outcomes.begin(); it != unshown; ++it) taken.push_back(std::move(it->outcome));
  state.outcomes.erase(state.outcomes.begin(), unshown);
  Publish(state);
  return taken;
}

int ESaver::TakeOwnOutcome(const std::string& path, ESaveOutcome* outcome) {
  SaverState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  auto found = std::find_if(state.owned.begin(), state.owned.end(),
                            [&path](const SKept& kept) { return kept.outcome.path == path; });
  if (found != state.owned.end()) {
    // Written, but not for the frames to see yet: still under way to them.
    if (!found->shown) return 0;
    if (outcome != nullptr) *outcome = std::move(found->outcome);
    state.owned.erase(found);
    return 1;
  }
  return Pending(state, path) ? 0 : -1;
}

void ESaver::Disown(const std::string& path) {
  SaverState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  for (SRunning& running : state.running) {
    if (running.path == path) running.owned = false;
  }
  for (SQueued& queued : state.waiting) {
    if (queued.request.path == path) queued.request.ownerTakesOutcome = false;
  }
  auto kept = std::stable_partition(state.owned.begin(), state.owned.end(),
                                    [&path](const SKept& outcome) { return outcome.outcome.path != path; });
  std::move(kept, state.owned.end(), std::back_inserter(state.outcomes));
  state.owned.erase(kept, state.owned.end());
  Publish(state);
}

void ESaver::WaitAll() {
  SaverState& state = State();
  const bool gated = state.gated.load(std::memory_order_acquire);
  if (!gated && state.settled.load(std::memory_order_acquire)) return;
  std::unique_lock<std::mutex> lock(state.mutex);
  if (OnSaverThread(state)) return;
  state.finished.wait(lock, [&state] { return state.waiting.empty() && state.running.empty(); });
  // All that was handed is finished, however quickly: whoever waited for it
  // may see it, the same in every run.
  if (gated) ShowFinished(state);
}

void ESaver::WaitFor(const std::string& path) {
  SaverState& state = State();
  std::unique_lock<std::mutex> lock(state.mutex);
  if (OnSaverThread(state)) return;
  state.finished.wait(lock, [&state, &path] { return !Pending(state, path); });
}

std::vector<std::string> ESaver::PendingPaths() {
  SaverState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  std::vector<std::string> paths;
  for (const SRunning& running : state.running) paths.push_back(running.path);
  for (const SQueued& queued : state.waiting) paths.push_back(queued.request.path);
  return paths;
}

bool ESaver::IsPending(const std::string& path) {
  SaverState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return Pending(state, path);
}

void ESaver::Forget(const std::string& path) {
  SaverState& state = State();
  std::unique_lock<std::mutex> lock(state.mutex);
  if (OnSaverThread(state)) return;
  state.waiting.erase(std::remove_if(state.waiting.begin(), state.waiting.end(),
                                     [&path](const SQueued& queued) { return queued.request.path == path; }),
                      state.waiting.end());
  Publish(state);
  state.finished.notify_all();
  state.finished.wait(lock, [&state, &path] {
    return std::none_of(state.running.begin(), state.running.end(),
                        [&path](const SRunning& running) { return running.path == path; });
  });
}

void ESaver::SetSynchronous(bool on) {
  if (on) WaitAll();
  g_synchronous.store(on);
}

bool ESaver::IsSynchronous() { return g_synchronous.load(); }

std::thread::id ESaver::ThreadId() {
  SaverState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.threadStarted ? state.threadId.load(std::memory_order_relaxed) : std::thread::id();
}

void ESaver::Hold(bool on) {
  SaverState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.held = on;
  if (!on) state.work.notify_one();
}

void ESaver::SkipRetryPauses(bool on) {
  SaverState& state = State();
  std::lock_guard<std::mutex> lock(state.pauseMutex);
  state.skipPauses = on;
  if (on) state.pauseSkipped.notify_all();
}

void ESaver::SetStepHook(void (*hook)()) { g_stepHook.store(hook, std::memory_order_release); }

void ESaver::SetHandHook(void (*hook)()) { g_handHook.store(hook, std::memory_order_release); }

void ESaver::SetFrameGate(bool on) {
  SaverState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.gated.store(on, std::memory_order_release);
  ShowFinished(state);
}

void ESaver::NoteFileStep() {
  void (*hook)() = g_stepHook.load(std::memory_order_acquire);
  if (hook == nullptr) return;
  if (std::this_thread::get_id() != State().threadId.load(std::memory_order_relaxed)) return;
  hook();
}
