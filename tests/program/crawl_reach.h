// The key crawl's look for controls out of the keys' reach: the controls a
// state shows that can take the focus, and those no sequence of area keys
// and arrows reaches from the state's focus.
#pragma once

#include <string>
#include <vector>

class CeWnd;
class EHeadless;

// The visible controls that can take the focus in what is on top: the
// window the keys go to first (the active one, else the top of the modal
// stack) and the areas of its tab order, as the check mode's focus part
// counts them.
std::vector<CeWnd*> ControlsOnTop();

// In a child: the controls on top that no sequence of area keys and arrows
// reaches from the focus the state holds, described; none when a key of
// the look left `place` (what it did not reach is then not known).
std::vector<std::string> UnreachableControls(EHeadless& driver, const std::string& place);
