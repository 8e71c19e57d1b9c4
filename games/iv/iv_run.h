// IV's run without windows: the answers counted, the clock of whole seconds,
// the result they make at the difficulty's prices, and the saved run, which
// keeps nothing (a restored game starts afresh) but names its game. The game window owns one;
// the saved-run fuzz target plays one to its end.
#pragma once

#include <cstdint>

#include "training/run_result.h"

struct SIniSectionInfo;

// The run record's counters IV fills, by their place in `param`, and their
// names by the same place ("@P1" is place 0).
enum EIVResultSlot : int32_t { kIVRightAnswers = 0, kIVWrongAnswers = 1 };
inline constexpr const char* kIVResultSlots[] = {"right_answers", "wrong_answers"};

class CIV_Run {
 public:
  // A fresh run priced at a right and a wrong answer's points.
  void Start(int32_t rightCfx, int32_t wrongCfx);
  // One tick; true when it made a second. The clock stops at the longest
  // any run counts.
  bool Tick(int32_t ticksPerSecond);
  void CountRight();
  void CountWrong();
  SRunResult Result() const;

  // A running game keeps nothing: 1 when given a section, else 0.
  static int SaveState(SIniSectionInfo* section) { return section != nullptr ? 1 : 0; }
  // Nothing is read either, but a section is taken only as an IV run's: 1
  // when it holds no key but the manager's and the shell's `stateKey`; 0
  // without a section, or with the first other key (another game's run)
  // in *problem (when given).
  static int LoadState(const SIniSectionInfo* section, const char* stateKey = "mg_game_state",
                       const char** problem = nullptr);

  int32_t m_nTicks = 0;
  int32_t m_nSeconds = 1;  // the clock starts at one second
  int32_t m_nRight = 0;
  int32_t m_nWrong = 0;
  int32_t m_nRightCfx = 0;
  int32_t m_nWrongCfx = 0;
};
