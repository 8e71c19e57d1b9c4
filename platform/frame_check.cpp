// The check mode's one process-wide checker: see frame_check.h.
#include "platform/frame_check.h"

namespace {
EFrameChecker* g_checker = nullptr;
}  // namespace

void ESetFrameChecker(EFrameChecker* checker) { g_checker = checker; }
EFrameChecker* EGetFrameChecker() { return g_checker; }
