// The shell's error boxes: a message box in the layout of "message_box" (or
// drawn plainly when that layout is missing), child of the root window,
// closing itself when answered, with the same words on stderr. Used where a
// failure must not pass unseen: damaged files kept aside, a profile or the
// settings that cannot be written, a part of the main window that cannot be
// made.
#pragma once

#include <cstdint>

#include "foundation/cstring.h"

// The box id of the "Err:...()" boxes; IDW_ERROR_BOX instead ends the game
// when answered (the main window quits on its answer).
constexpr int32_t IDW_NOTICE_BOX = 0x2000000;

class CeMessageBox;

// Shows the box and prints "tovali: HEAD: TEXT" on stderr. The box, or null
// when it could not be made (the line is printed all the same).
CeMessageBox* ShowShellErrorBox(int32_t id, const wchar_t* head, const CString& text);
// The same box without the line on stderr, for a caller that said it there
// in its own words.
CeMessageBox* OpenShellErrorBox(int32_t id, const wchar_t* head, const CString& text);

// A save that failed (`path` the file, `error` the system's error number):
// said on stderr every time, and on screen once per kind of failure (a full
// disk, no permission, anything else) while the main window is up, so that
// no screen looks as if the progress was kept, without a box at every later
// save that fails the same way.
void ReportSaveFailure(const CString& path, int error);
// The line on stderr alone, for a failure the caller tells in a box of its
// own.
void PrintSaveFailure(const CString& path, int error);
// Reports the saves the saver finished since the last call (ESaver): each
// failure as ReportSaveFailure does, except the first save of a new player's
// profile, which the shell handles (IShell::NewProfileNotWritten). Called at
// the start of every frame and at the exit, once the saver is done.
void ReportFinishedSaves();
// Forgets which kinds were shown (a test's fresh start).
void ResetSaveFailureReports();
