// The one report every focus look makes: a button's amber ring, a list row's
// light fill, a text field's frame, a board's cursor, a scale's ring. A
// window that draws one says so here, naming the window whose keyboard focus
// the look shows (the control itself, or the game window whose board shows
// its cursor for it), so the check mode can hold the screen to exactly one
// look, on the window the keys reach, and to none while the keys are
// ignored there (a control draws its look only while ShowsKeyFocus holds,
// window.h). Outside the check's repaint the call costs one test.
#pragma once

class CeWnd;

void ReportFocusLook(const CeWnd* owner);
