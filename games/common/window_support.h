// Small things the games' windows share: the debug line of a problem, the
// translation of a text key, and the deletion of a child window that may be
// gone already.
#pragma once

class CeWnd;
class CString;

// Writes "Err:<where>: <problem>" to the debug output.
void ReportGameProblem(const char* where, const char* problem);
// Replaces a text key by its translation; false when there is none.
bool LookupGameText(CString& text);
// Deletes the window unless it is null or gone already.
void DeleteChildWnd(CeWnd* wnd);
