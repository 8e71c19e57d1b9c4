// Inflation of zlib streams, CRC-32, Base64 and form encoding.
#pragma once

#include <cstdint>

// Flag of EUncompress: raw deflate instead of a zlib (RFC 1950) stream.
constexpr uint32_t EUNCOMPRESS_RAW = 1;

// Inflates one whole stream into dst. *dstLen is the capacity on entry and the
// bytes produced on success. 0 only when the stream ended within the capacity
// and its checksum matched; nonzero for a truncated or corrupt stream or too
// small a buffer (dst may hold partial output then).
int EUncompress(void* dst, uint32_t* dstLen, const void* src, uint32_t srcLen,
                uint32_t flags);

// Standard CRC-32 (zlib's crc32 values); `start` continues an earlier result.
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
