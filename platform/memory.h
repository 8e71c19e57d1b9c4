// Memory blocks of the platform layer. Buffers the program frees with
// EMemFree come from EMemAlloc or EMemResize; big ones go through the pool
// of big_blocks.h.
#pragma once

#include <cstdint>

// malloc; n = 0 gives a valid block. Null on failure.
void* EMemAlloc(uint32_t n);
// realloc; on failure null and the block unchanged.
void* EMemResize(void* p, uint32_t n);
// free; null allowed.
void EMemFree(void* p);
// Overlapping ranges allowed.
void EMemCopy(void* dst, const void* src, uint32_t n);
