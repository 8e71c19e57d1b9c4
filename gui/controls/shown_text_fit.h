// The check mode's fit look at every text a frame shows: each shown CeText
// (a label, a button's caption, a list row, a box's head and body, a title)
// is held by the fit check (text_fit.h) to the room its window gives it,
// and its rows to the window it lies in, so a caption one letter too long
// for its button, or a text its panel cuts off, is named the frame it
// shows. The frame check (gui/frame_check.h) calls it through the hook the
// composition root fills; texts a screen draws itself without a text
// control are held by the shipped-text tests instead.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CeWnd;

// Appends the fit faults of every shown text under `root`, each with the
// text window it names.
void FindShownTextFitFaults(CeWnd* root, std::vector<std::pair<const CeWnd*, std::string>>* faults);

// The unit words a number's row must keep beside it (a score's "points"),
// asked for once a text needs them: they are the language's, loaded after
// the hook is installed.
void SetShownTextFitUnits(std::vector<std::wstring> (*units)());
