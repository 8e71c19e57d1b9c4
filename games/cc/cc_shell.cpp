// CC's shell: the shared shell template with CC's sections and playing
// window (cc_descriptor.cpp); the table of shells reaches it through
// MakeCCShell.
#include <new>

#include "games/cc/cc_descriptor.h"
#include "games/cc/cc_game_wnd.h"
#include "games/cc/cc_howmuch_field.h"
#include "games/common/shell_template.h"
#include "training/minigame_info.h"

class CCC_MainWnd : public CGameShellWnd {
 public:
  CCC_MainWnd() : CGameShellWnd(*games::cc::kDescriptor.shell) {}
};

CMiniGame_BaseWnd* MakeCCShell() { return new (std::nothrow) CCC_MainWnd; }
CMiniGame_BaseWnd* MakeCCGameWnd() { return new (std::nothrow) CCCGameWnd; }
