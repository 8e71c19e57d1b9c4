// The live-window registry against a plain map: registrations and removals
// in a random order, with many windows at once (the table grows) and
// addresses reused, must answer every lookup as the map does. Deleting from
// an open-addressed table is where such tables lose entries.
#include "gui/window_registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

// The registry never reads the windows, so made-up addresses will do.
const CeWnd* FakeWnd(uintptr_t n) { return reinterpret_cast<const CeWnd*>(0x10000 + n * 16); }

class WindowRegistryTest : public testing::Test {
 protected:
  void SetUp() override { ResetLiveWndRegistry(); }
  void TearDown() override { ResetLiveWndRegistry(); }
};

TEST_F(WindowRegistryTest, AnswersAsAMapDoesThroughRandomChurn) {
  std::map<const CeWnd*, uint64_t> expected;
  std::mt19937 random(7);
  // 3,000 addresses and up to a thousand live at once: several growths, long
  // probe runs, runs that wrap around the table's end.
  std::uniform_int_distribution<uintptr_t> pick(0, 2999);
  for (int step = 0; step < 60000; ++step) {
    const CeWnd* wnd = FakeWnd(pick(random));
    const bool wantMore = expected.size() < 1000 && (step / 15000) % 2 == 0;
    if (expected.count(wnd) == 0 && (wantMore || random() % 4 == 0)) {
      expected[wnd] = RegisterLiveWnd(wnd);
    } else if (expected.count(wnd) != 0) {
      UnregisterLiveWnd(wnd);
      expected.erase(wnd);
    }
    if (step % 997 == 0) {
      ASSERT_EQ(LiveWndCount(), expected.size()) << "step " << step;
      for (uintptr_t n = 0; n < 3000; ++n) {
        auto found = expected.find(FakeWnd(n));
        ASSERT_EQ(LiveWndSerial(FakeWnd(n)), found == expected.end() ? 0 : found->second)
            << "step " << step << ", window " << n;
      }
    }
  }
  size_t visited = 0;
  ForEachLiveWnd([](CeWnd*, void* count) { ++*static_cast<size_t*>(count); }, &visited);
  EXPECT_EQ(visited, expected.size());
}

TEST_F(WindowRegistryTest, AReferenceNeverNamesALaterWindowAtTheSameAddress) {
  const CeWnd* wnd = FakeWnd(1);
  RegisterLiveWnd(wnd);
  CeWndRef ref(wnd);
  EXPECT_EQ(ref.Get(), wnd);
  UnregisterLiveWnd(wnd);
  EXPECT_EQ(ref.Get(), nullptr);
  RegisterLiveWnd(wnd);
  EXPECT_EQ(ref.Get(), nullptr) << "a new life at the old address";
  EXPECT_FALSE(IsLiveWnd(nullptr));
}

}  // namespace
