// The sanitizer build's replays through libFuzzer: one binary holds every
// target (fuzz/replay_table.h). Its first argument names the target and is
// taken off before libFuzzer reads the rest (ctest gives -runs=0 and the
// corpus). tools/fuzz.sh's own build still makes a binary a target.
#include <cstdlib>

#include "fuzz/replay_table.h"

namespace {

int (*g_entry)(const uint8_t* data, size_t size) = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const SFuzzEntry* target = FindFuzzEntry(*argc, *argv);
  if (target == nullptr) std::exit(2);
  g_entry = target->run;
  for (int i = 1; i + 1 < *argc; ++i) (*argv)[i] = (*argv)[i + 1];
  --*argc;
  (*argv)[*argc] = nullptr;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return g_entry(data, size); }
