// The maker of the mini-games manager: see minigames_hook.h.
#include "app/minigames_hook.h"

namespace {
MiniGamesManagerMaker g_MiniGamesManagerMaker = nullptr;
}

void SetMiniGamesManagerMaker(MiniGamesManagerMaker maker) { g_MiniGamesManagerMaker = maker; }

MiniGamesManagerMaker GetMiniGamesManagerMaker() { return g_MiniGamesManagerMaker; }
