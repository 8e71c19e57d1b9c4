// The table of game shells, assembled from the rows the build generates.
#include "games/game_shells.h"

class CMiniGame_BaseWnd;

#include "game_shell_rows.inc"

GameShellTable GetGameShellTable() {
  GameShellTable rows(kGameShellRows);
  // A build without games generates one empty row to keep the array legal.
  if (rows.size() == 1 && rows[0].makeShell == nullptr) return {};
  return rows;
}
