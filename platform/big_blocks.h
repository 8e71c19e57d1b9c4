// Big blocks (a picture's pixels, a resource's unpacked bytes) are kept when
// freed and handed to the next big allocation they fit. A screen change
// frees one screen's pictures and decodes the next one's: glibc hands every
// block above its mapping threshold back to the system on free, and the next
// ones come back as fresh pages, each trapped, zeroed and mapped on its first
// write, which cost a screen change more than its decoding did. A fresh
// block of a megabyte and more is mapped on its own and backed by huge pages
// where the system has them (one fault each, big_blocks.cpp); a smaller one
// comes from malloc with its pages faulted in with one request. EMemAlloc,
// EMemFree and the surfaces' pixels go through these; the rest of the
// process keeps glibc's own heap.
#pragma once

#include <cstddef>

// A block of at least `n` bytes (its size in `*size`), or null: from the
// kept ones, else a fresh one. Null too for a block too small to keep.
void* EMemTakeBig(size_t n, size_t* size);
// Keeps a block of `size` bytes from malloc (or EMemTakeBig) for the next
// EMemTakeBig, giving the oldest kept ones back to make room; one too small
// or too large to keep is freed at once. Null allowed.
void EMemKeepBig(void* p, size_t size);
// The size of a block EMemTakeBig mapped on its own, 0 for any other
// pointer. Such a block goes back through EMemKeepBig only: free and realloc
// do not know it.
size_t EMemMappedSize(const void* p);
