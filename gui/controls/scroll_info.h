// The scroll state of one axis that scrolling lists hand to the scroll bar and
// the slider (message CEM_SET_SCROLL_INFO). Kept apart so every control that
// takes a range reads the same record.
#pragma once

#include <cstdint>

struct SScrollInfo {
  int32_t min = 0;
  int32_t max = 0;
  int32_t page = 0;
  int32_t pos = 0;
  int32_t total = 0;
};
