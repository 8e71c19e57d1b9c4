// Memory blocks, inflation of zlib streams, CRC-32, Base64, form encoding and UTF-16
// helpers of the platform layer. Buffers the program frees with EMemFree come
// from EMemAlloc or EMemResize.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"

// malloc; n = 0 gives a valid block. Null on failure.
void* EMemAlloc(uint32_t n);
// realloc; on failure null and the block unchanged.
void* EMemResize(void* p, uint32_t n);
// free; null allowed.
void EMemFree(void* p);
// Overlapping ranges allowed.
void EMemCopy(void* dst, const void* src, uint32_t n);

// Big blocks (a picture's pixels, a resource's unpacked bytes) are kept when
// freed and handed to the next big allocation they fit, and a fresh one has
// its pages faulted in with one request. A screen change frees one screen's
// pictures and decodes the next one's: glibc hands every block above its
// mapping threshold back to the system on free, and the next ones come back
// as fresh pages, each trapped, zeroed and mapped on its first write, which
// cost a screen change more than its decoding did. EMemAlloc, EMemFree and
// the surfaces' pixels go through these; the rest of the process keeps
// glibc's own heap.
// A block of at least `n` bytes (its size in `*size`), or null: from the
// kept ones, else a fresh one. Null too for a block too small to keep.
void* EMemTakeBig(size_t n, size_t* size);
// Keeps a block of `size` bytes from malloc (or EMemTakeBig) for the next
// EMemTakeBig, giving the oldest kept ones back to make room; one too small
// or too large to keep is freed at once. Null allowed.
void EMemKeepBig(void* p, size_t size);

// Flag of EUncompress: raw deflate instead of a zlib (RFC 1950) stream.
constexpr uint32_t EUNCOMPRESS_RAW = 1;

// Inflates one whole stream into dst. *dstLen is the capacity on entry and the
// bytes produced on success. 0 only when the stream ended within the capacity
// and its checksum matched; nonzero for a truncated or corrupt stream or too
// small a buffer (dst may hold partial output then).
int EUncompress(void* dst, uint32_t* dstLen, const void* src, uint32_t srcLen,
                uint32_t flags);

// Standard CRC-32 (the zlib one); `start` continues an earlier result.
uint32_t ECrc32(const void* p, uint32_t n, uint32_t start = 0);

// Standard alphabet with '=' padding. Results are the bytes written excluding
// the terminating zero that Encode adds; -1 when dst is too small or, for
// Decode, the text is not valid Base64.
int EBase64Encode(char* dst, uint32_t capacity, const void* src, uint32_t n);
int EBase64Decode(uint8_t* dst, uint32_t capacity, const char* src, uint32_t n);

// Form encoding: ' ' -> '+', A-Z a-z 0-9 and ! ' ( ) * - . _ ~ kept, every
// other byte "%XX" in upper case. Bytes written excluding the terminating
// zero; -1 when dst is too small (dst then holds an empty string).
int EUrlEncode(char* dst, uint32_t capacity, const char* src);

// Copies up to the terminator, cut to capacity - 1 units, always terminated
// (capacity 0 writes nothing). Returns the units copied.
int EUtf16Copy(EChar16* dst, const EChar16* src, uint32_t capacity);

// Length of a zero-terminated UTF-16 text (null counts as empty).
uint32_t EUtf16Length(const EChar16* text);

// Strict conversions: false for an unpaired surrogate (UTF-16 side) or
// invalid UTF-8 (overlong forms, surrogates, values above U+10FFFF).
bool EUtf16ToUtf8(std::u16string_view in, std::string* out);
bool EUtf8ToUtf16(std::string_view in, std::u16string* out);
