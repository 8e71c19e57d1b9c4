// Counts heap allocations of a benchmark executable, for budgets that say
// "without allocation". Linking bench/allocation_counter.cpp into a benchmark
// replaces the C allocator and operator new of that executable.
#pragma once

#include <cstdint>

namespace tovali::bench {

// Allocations (malloc, calloc, realloc, new) since the process started.
uint64_t AllocationCount();

}  // namespace tovali::bench
