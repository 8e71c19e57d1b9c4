// Block management shared by the units of CString. Internal to the foundation.
#pragma once

#include <cstdint>

#include "foundation/cstring.h"

namespace foundation_detail {

CStringData* EmptyHeader();
// A block of n characters (count 1, length n, three zeros after the text);
// null when memory runs out or n does not fit.
CStringData* AllocBlock(int32_t n);
void FreeCaches(CStringData* h);
void FreeBlock(CStringData* h);
// Whether p lies inside the block's characters.
bool PointsInto(const CStringData* h, const void* p);

}  // namespace foundation_detail
