// The process entry of the program: options, locale, back end choice, the run
// and the exit status. main() only calls ERunProcess.
//
// Exit status: 0 after a normal end (quit, window closed, --frames reached);
// 1 when the start failed or a scripted screenshot could not be written;
// 2 for bad options or a malformed script (nothing started).
#pragma once

#include "platform/application.h"

using EApplicationFactory = ClassEdge* (*)();

int ERunProcessWith(int argc, char** argv, EApplicationFactory factory);

// Inline, so only the program's own entry refers to its CreateApplication:
// test programs run the entry with factories of their own.
inline int ERunProcess(int argc, char** argv) {
  return ERunProcessWith(argc, argv, &CreateApplication);
}
