// The shell's error boxes: a message box in the layout of "message_box" (or
// drawn plainly when that layout is missing), child of the root window,
// closing itself when answered, with the same words on stderr. Used where a
// failure must not pass unseen: damaged files kept aside, a profile or the
// settings that cannot be written, a part of the main window that cannot be
// made.
#pragma once

#include <cstdint>

#include "foundation/cstring.h"
#include "gui/window.h"

// The box id of the "Err:...()" boxes; IDW_ERROR_BOX instead ends the game
// when answered (the main window quits on its answer).
constexpr int32_t IDW_NOTICE_BOX = 0x2000000;

class CeMessageBox;
struct SDamagedEntry;

// Shows the box and prints "tovali: HEAD: TEXT" on stderr. The box, or null
// when it could not be made (the line is printed all the same). Its text
// names files: a word too long for a row (a folder's path) is broken over
// rows instead of being cut at the box's edges. `layer` above the message
// boxes' own keeps the box above those opened after it.
CeMessageBox* ShowShellErrorBox(int32_t id, const wchar_t* head, const CString& text,
                                int32_t layer = CE_LAYER_MESSAGE_BOX);
// The same box without the line on stderr, for a caller that said it there
// in its own words.
CeMessageBox* OpenShellErrorBox(int32_t id, const wchar_t* head, const CString& text,
                                int32_t layer = CE_LAYER_MESSAGE_BOX);
// A box of the shell was answered: the shell's box under it, if one is up,
// takes the keys at its first answer once this one goes.
void FocusShellBoxBelow(CeWnd* answered);

// A save that failed (`path` the file, `error` the system's error number):
// said on stderr every time, and on screen once per kind of failure (a full
// disk, no permission, anything else) while the main window is up, so that
// no screen looks as if the progress was kept, without a box at every later
// save that fails the same way. The first of a kind not shown yet that
// comes while no box can open is kept for TakeUntoldSaveFailure.
void ReportSaveFailure(const CString& path, int error);
// The end's saves ran after the windows went: true, with the box's text,
// when one of them failed in a way the player was not shown yet (counted as
// shown from now on).
bool TakeUntoldSaveFailure(CString* text);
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

// ---- damaged game files (resources/damaged_resources.h) ----

// Opens the notice of the run's first damaged entry once one was met and
// the main window stands (the main window asks at every tick: a loader may
// meet the damage in the middle of a paint): a box saying that the game's
// files are damaged, naming the archive and the entry, asking to reinstall.
// It lies on the first-box layer, so the boxes the same damage brings
// ("Error Create CTrainerWnd()") are read after it.
void ShowDamagedFilesNotice();
// Whether the notice is up, not answered yet.
bool IsDamagedFilesNoticeUp();
// The notice's text for `entry`; readable without the text table (the
// damaged entry may be that table).
CString DamagedFilesText(const SDamagedEntry& entry);
// A part of the game could not be made after a damaged entry was met: the
// run will end on it, so from now on nothing is written (the files stay as
// a start that fails leaves them) and the exit status is 1. False, with
// nothing changed, while no damaged entry was met.
bool HoldSavesForDamagedFiles();
// The game cannot go on without what the damage took (the training screen,
// the assessment): saves are held as above and the notice's answer ends the
// program; when the notice was answered already, a short box says that the
// game cannot go on, and its answer ends it. Nothing while no damaged entry
// was met.
void EndOnDamagedFiles();
// Whether saves are held (HoldSavesForDamagedFiles).
bool AreSavesHeld();
// Forgets the notice and the held saves (a new application, a test).
void ResetDamagedFilesNotice();

