// The records of the mini-game framework: the registry entry of one game
// variant (SMiniGameDescription), the record of one run (SMiniGameInfo) that
// the manager lends to a game's shell and playing window, and the numbers
// every game, screen and saved profile shares (game ids, run, variant and
// player flags, the shell's states, the finish message).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/array.h"
#include "foundation/cstring.h"
#include "training/run_result.h"

enum EGameID : uint32_t {
  GID_ANTHEAD = 101,
  GID_CR = 102,
  GID_CC = 103,
  GID_IV = 105,
  GID_MATCHES = 106,
  GID_MS = 107,
  GID_NUMBERS = 108,
  GID_RB = 109,
  GID_SUDOKU = 110,
  GID_ZNAX = 111,
  GID_PAIRS = 112,
  GID_GEOMETRY = 114,
};

enum EDifficulty : int32_t { DIFF_EASY = 0, DIFF_MEDIUM = 1, DIFF_HARD = 2 };

// Run flags.
enum EMGFlags : uint32_t { MGF_FREE_PLAY = 1, MGF_TRAINING = 2, MGF_BRAIN_MARK = 4 };
// Variant flags.
enum EMGItemFlags : uint32_t { MGI_OPENED = 1, MGI_AVAILABLE = 2, MGI_ALL_DONE = 4 };
// Player flags a game sets in its run record.
enum EPlayerFlags : uint32_t {
  PF_NO_LEVEL_RULE = 1,
  PF_FORCE_LEVEL_UP = 2,
  PF_FORCE_LEVEL_DOWN = 4,
  PF_SECOND_TABLES = 8,
};
// The states of a game's shell.
enum EGameState : int32_t {
  GS_HELP = 0,
  GS_READY = 1,
  GS_PLAY = 2,
  GS_RESULTS = 3,
  GS_BEST_SCORES = 4,
  GS_FINISH = 5,
  GS_LOSE = 6,
};

constexpr int32_t MSG_MG_START = 66089;
constexpr int32_t MSG_MG_FINISHED = 66090;
// A shell's play ended (p = the shell): its run is recorded and saved now,
// before anything of its end shows. A playing window sends it to its shell
// (p = the window, CMiniGame_BaseWnd::EndPlay) when its result is final
// before it finishes; the shell passes it on while it plays.
constexpr int32_t MSG_MG_PLAY_ENDED = 66091;

// A variant is a game at one difficulty: MGID = game id x 10 + difficulty.
constexpr uint32_t MakeMGID(uint32_t gameId, int32_t difficulty) {
  return gameId * 10 + static_cast<uint32_t>(difficulty);
}

struct SMiniGameDescription {
  int32_t index = 0;
  uint32_t mg_id = 0;
  uint32_t ID = 0;
  CString name;
  CString short_name;
  // The variant's layout section, also its profile section and the suffix of
  // its statistics sections; kept whole.
  std::string section;
  int32_t diff = 0;
  uint32_t flags = 0;
  int32_t skill = 10;
  uint32_t pass_count = 0;
  // [0] level-down threshold, [1] level-up score, [2] progress needed for
  // the next difficulty, [3] level-up counter that opens the variant.
  int32_t level_up_param[4] = {0, 0, 0, 0};
  efcArray<int32_t, int32_t> bm_dif_arr;
  CString brief_text;
  uint32_t logo_img = 0;
  uint32_t icon_img = 0;
};

// The result fields come from SRunResult (training/run_result.h); PlayerFlags
// stays here: the manager sets some of its bits before play, a game only asks
// for a level rule through the others.
struct SMiniGameInfo : SRunResult {
  uint32_t ID = 0;
  uint32_t MGID = 0;
  uint32_t MGFlags = 0;
  uint32_t ItemFlags = 0;
  const CString* Name = nullptr;
  const CString* ShortName = nullptr;
  const char* IntGameName = nullptr;
  int32_t Difficulty = 0;
  uint32_t TotalPassCount = 0;
  uint32_t PassGameCount = 0;
  const efcArray<int32_t, int32_t>* BMDifArr = nullptr;
  const int32_t* LevelUpParam = nullptr;
  uint32_t PlayerFlags = 0;

  // A game's finished result, every result field at once: a counter the
  // game does not fill keeps 0, which is what the manager set.
  void TakeResult(const SRunResult& result) { static_cast<SRunResult&>(*this) = result; }
};
