// CC's shell: the shared shell template with CC's sections and playing
// window; the table of shells reaches it through MakeCCShell
// (tovali_add_game in games/cc/CMakeLists.txt).
#include <new>

#include "games/cc/cc_game_wnd.h"
#include "games/cc/cc_howmuch_field.h"
#include "games/common/shell_template.h"
#include "training/minigame_info.h"

namespace {

CMiniGame_BaseWnd* MakeCCGameWnd() { return new (std::nothrow) CCCGameWnd; }

const SGameShellTraits kCCShell{GID_CC, "cc_help", "cc_show_results", "cc_trainer_back_img", IDW_CC_GAME,
                                &MakeCCGameWnd};

}  // namespace

class CCC_MainWnd : public CGameShellWnd {
 public:
  CCC_MainWnd() : CGameShellWnd(kCCShell) {}
};

CMiniGame_BaseWnd* MakeCCShell() { return new (std::nothrow) CCC_MainWnd; }
