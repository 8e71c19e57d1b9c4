// Debug output: one line of text on stderr. Every line is also kept in a
// capture buffer (the last 256 KiB) so tests and the headless back end can see
// what the program reported.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// Writes the text as UTF-8 plus a newline. Unpaired surrogates print as
// U+FFFD rather than losing the line.
void EDebugPrint(const EChar16* text);
void EDebugPrintUtf8(const char* text);

// Captured lines, oldest first, without their newlines.
std::vector<std::string> EDebugCapturedLines();
// The captured lines joined with '\n' (each line followed by one).
std::string EDebugCaptured();
void EDebugClearCapture();
// Whether lines also go to stderr (on by default; tests may quiet it).
void EDebugSetEcho(bool on);

// Trace lines ("trace: <what> <details>") for scenario runs: written only
// with --trace, so a normal run pays one test of a flag. An open frame log
// (platform/frame_log.h) also gets each one, as what changed in its frame.
bool ETraceEnabled();
void ETrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
