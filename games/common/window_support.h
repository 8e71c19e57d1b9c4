// Small things the games' windows share: the debug line of a problem and the
// deletion of a child window that may be gone already.
#pragma once

class CeWnd;

// Writes "Err:<where>: <problem>" to the debug output.
void ReportGameProblem(const char* where, const char* problem);
// Deletes the window unless it is null or gone already.
void DeleteChildWnd(CeWnd* wnd);
