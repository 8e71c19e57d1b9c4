// The program's failure codes. Operations return 0 for success; no exception
// crosses a module boundary.
#pragma once

#include <cstdint>


constexpr int32_t CE_S_OK = 0;
constexpr int32_t CE_E_FAIL = static_cast<int32_t>(0xC8660001u);        // generic
constexpr int32_t CE_E_NOTFOUND = static_cast<int32_t>(0xC8660002u);    // level or section data not found
constexpr int32_t CE_E_RESOURCE = static_cast<int32_t>(0xC8661000u);    // no resource set or resource not loadable
constexpr int32_t CE_E_ANIM_END = static_cast<int32_t>(0xC8662000u);    // a play-once animation ended
constexpr int32_t CE_E_LAYOUT = static_cast<int32_t>(0xC8663000u);      // layout section or child window missing
constexpr int32_t CE_E_NO_DISPLAY = static_cast<int32_t>(0xC8664000u);  // no display to create surfaces with
