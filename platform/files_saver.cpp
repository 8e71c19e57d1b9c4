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
#include <thread>

#include "platform/clock.h"

namespace {

struct SaverState {
  std::mutex mutex;
  std::condition_variable work;      // a save was handed over
  std::condition_variable finished;  // a save finished
  std::deque<ESaveRequest> waiting;
  std::string running;  // the file being written now, empty when none
  bool runningOwned = false;  // its owner takes the outcome
  bool busy = false;
  std::vector<ESaveOutcome> outcomes;
  // Outcomes of saves whose owner takes them (TakeOwnOutcome).
  std::vector<ESaveOutcome> owned;
  // Whether each file's last save went through, for ESaveRequest::after.
  std::map<std::string, bool> lastSaved;
  bool held = false;
  bool threadStarted = false;
  std::thread::id threadId;
  // Copies of "nothing waits or runs" and "outcomes to take", written under
  // the mutex (Publish), read without it: every frame asks both, and almost
  // always the answer is no, which must not cost a lock.
  std::atomic<bool> settled{true};
  std::atomic<bool> outcomesWaiting{false};
  // SkipRetryPauses: its flag, and the wake-up of a pause under way, under
  // a mutex of their own (a pause must not hold the queue's).
  std::mutex pauseMutex;
  std::condition_variable pauseSkipped;
  bool skipPauses = false;
};

// Called under the mutex after every change of the queue or the outcomes.
// The release pairs with the readers' acquire: a reader that sees "settled"
// also sees the files written and the outcomes recorded before it.
void Publish(SaverState& state) {
  state.settled.store(state.waiting.empty() && !state.busy, std::memory_order_release);
  state.outcomesWaiting.store(!state.outcomes.empty(), std::memory_order_release);
}

std::atomic<bool> g_synchronous{false};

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

// Writes one request; `state.mutex` is not held.
ESaveOutcome Write(const ESaveRequest& request, bool heldBack, void (*pause)(uint32_t)) {
  if (heldBack) {
    ESaveOutcome outcome;
    outcome.path = request.path;
    outcome.code = ESAVE_HELD_BACK;
    outcome.error = EIO;
    return outcome;
  }
  return EWriteWholeFile(request.path, request.temporarySuffix, request.bytes.data(),
                         request.bytes.size(), pause);
}

void Record(SaverState& state, ESaveOutcome outcome, bool ownerTakesOutcome) {
  state.lastSaved[outcome.path] = outcome.code == ESAVE_DONE;
  (ownerTakesOutcome ? state.owned : state.outcomes).push_back(std::move(outcome));
}

void RunSaver(SaverState* state) {
  std::unique_lock<std::mutex> lock(state->mutex);
  while (true) {
    state->work.wait(lock, [state] { return !state->waiting.empty() && !state->held; });
    ESaveRequest request = std::move(state->waiting.front());
    state->waiting.pop_front();
    state->running = request.path;
    state->runningOwned = request.ownerTakesOutcome;
    state->busy = true;
    Publish(*state);
    const bool heldBack = HeldBack(*state, request);
    lock.unlock();
    ESaveOutcome outcome = Write(request, heldBack, PauseRealMs);
    lock.lock();
    // Read again: the owner may have gone while the file was written.
    Record(*state, std::move(outcome), state->runningOwned);
    state->running.clear();
    state->runningOwned = false;
    state->busy = false;
    Publish(*state);
    state->finished.notify_all();
  }
}

bool OnSaverThread(const SaverState& state) {
  return state.threadStarted && std::this_thread::get_id() == state.threadId;
}

bool Pending(const SaverState& state, const std::string& path) {
  if (state.busy && state.running == path) return true;
  return std::any_of(state.waiting.begin(), state.waiting.end(),
                     [&path](const ESaveRequest& request) { return request.path == path; });
}

}  // namespace

void ESaver::Hand(ESaveRequest request) {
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
    Publish(state);
    return;
  }
  std::lock_guard<std::mutex> lock(state.mutex);
  if (!state.threadStarted) {
    std::thread thread(RunSaver, &state);
    state.threadId = thread.get_id();
    // The thread lives as long as the process: quitting waits for its
    // queue (WaitAll), not for the thread.
    thread.detach();
    state.threadStarted = true;
  }
  for (ESaveRequest& waiting : state.waiting) {
    if (waiting.path != request.path) continue;
    // Same file, still waiting: written once, with the newest bytes, where
    // the first save stood in the queue. An owner waiting for either
    // outcome still gets it.
    const bool owned = waiting.ownerTakesOutcome || request.ownerTakesOutcome;
    waiting = std::move(request);
    waiting.ownerTakesOutcome = owned;
    return;
  }
  state.waiting.push_back(std::move(request));
  Publish(state);
  state.work.notify_one();
}

std::vector<ESaveOutcome> ESaver::TakeFinished() {
  SaverState& state = State();
  if (!state.outcomesWaiting.load(std::memory_order_acquire)) return {};
  std::lock_guard<std::mutex> lock(state.mutex);
  std::vector<ESaveOutcome> taken;
  taken.swap(state.outcomes);
  Publish(state);
  return taken;
}

int ESaver::TakeOwnOutcome(const std::string& path, ESaveOutcome* outcome) {
  SaverState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  auto found = std::find_if(state.owned.begin(), state.owned.end(),
                            [&path](const ESaveOutcome& kept) { return kept.path == path; });
  if (found != state.owned.end()) {
    if (outcome != nullptr) *outcome = std::move(*found);
    state.owned.erase(found);
    return 1;
  }
  return Pending(state, path) ? 0 : -1;
}

void ESaver::Disown(const std::string& path) {
  SaverState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (state.busy && state.running == path) state.runningOwned = false;
  for (ESaveRequest& request : state.waiting) {
    if (request.path == path) request.ownerTakesOutcome = false;
  }
  auto kept = std::stable_partition(state.owned.begin(), state.owned.end(),
                                    [&path](const ESaveOutcome& outcome) { return outcome.path != path; });
  std::move(kept, state.owned.end(), std::back_inserter(state.outcomes));
  state.owned.erase(kept, state.owned.end());
  Publish(state);
}

void ESaver::WaitAll() {
  SaverState& state = State();
  if (state.settled.load(std::memory_order_acquire)) return;
  std::unique_lock<std::mutex> lock(state.mutex);
  if (OnSaverThread(state)) return;
  state.finished.wait(lock, [&state] { return state.waiting.empty() && !state.busy; });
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
  if (state.busy) paths.push_back(state.running);
  for (const ESaveRequest& request : state.waiting) paths.push_back(request.path);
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
                                     [&path](const ESaveRequest& request) { return request.path == path; }),
                      state.waiting.end());
  Publish(state);
  state.finished.notify_all();
  state.finished.wait(lock, [&state, &path] { return !(state.busy && state.running == path); });
}

void ESaver::SetSynchronous(bool on) {
  if (on) WaitAll();
  g_synchronous.store(on);
}

bool ESaver::IsSynchronous() { return g_synchronous.load(); }

std::thread::id ESaver::ThreadId() {
  SaverState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.threadStarted ? state.threadId : std::thread::id();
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
