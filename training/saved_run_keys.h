// The keys the games manager writes into a saved run's section
// ("save_mg_manager") before the shell's state key and the game's own: a
// game that keeps nothing of its own tells its run from another game's by
// them.
#pragma once

inline constexpr const char* kManagerRunKeys[] = {
    "LevelUpCounter", "IntGameName", "MGID",        "MGFlags", "Difficulty", "PassGameCount",
    "PlayerDistance", "PlayerTime",  "PlayerScore", "PlayerFlags", "param",   "RunRecorded",
};
