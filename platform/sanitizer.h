// Whether the address sanitizer is built in, and its interface when it is:
// memory the layer keeps or hands to libraries it does not instrument is
// marked through it.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define TOVALI_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVALI_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef TOVALI_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif
