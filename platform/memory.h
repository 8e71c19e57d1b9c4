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
