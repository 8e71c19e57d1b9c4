// MS's rules of play: the first tap in either mode, taps and flags, opening
// around numbers, explosions that cost points and play on, the end of play
// and what is ignored after it, the flag stroke, the clock, the score, the
// pause and the saved run.
#include "games/ms/ms_play.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "tests/games/ms/board_text.h"
#include "tests/games/results_check.h"
#include "tests/games/section_fixture.h"
#include "tests/games/test_random.h"

namespace {

using tovali::test::EmptySection;
using tovali::test::SectionFromText;
using tovali::test::TestRandom;

// A run on a fixed 4 x 4 board (board_text.h) after its first tap.
struct PlayedBoard {
  // Declared before play because members are built in declaration order and play's initializer
  // takes random.Source(); swapping the two would hand play a source from an unconstructed
  // generator.
  TestRandom random;
  CMSPlay play;

  // Starts an easy level (the second StartLevel argument is the difficulty, 0), lays the fixed
  // rows over its field, then clears bFirstClick so the next tap is an ordinary move. Left at 1,
  // the next tap would place bombs around itself, as the first-tap test shows, and the fixed
  // layout would not hold.
  explicit PlayedBoard(std::initializer_list<const char*> rows, SMSTuning tuning = {}) : play(Tuned(tuning), random.Source()) {
    play.StartLevel(0, 0);
    tovali::test::LayBoard(play.Field(), rows);
    play.bFirstClick = 0;
  }
  // Only the easy entry (index 0) of rows and columns is forced to 4, so the laid 4 x 4 text
  // matches the field StartLevel(0, 0) builds. Every other tuning value passed in, such as
  // MS_PAUSE, is kept.
  static SMSTuning Tuned(SMSTuning tuning) {
    tuning.rows[0] = tuning.columns[0] = 4;
    return tuning;
  }
};

// For both modes and twenty seeds, a tap on the corner (0, 0) must leave that cell and its
// diagonal neighbour (1, 1) free of bombs, and it counts as a good move either way.
TEST(MSPlayFirstTap, PlacesBombsAroundTheTapInEitherMode) {
  for (int32_t flagMode : {0, 1}) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      TestRandom random(seed);
      CMSPlay play(SMSTuning{}, random.Source());
      play.StartLevel(0, 0);
      play.m_bFlagMode = flagMode;
      const SMSMove move = play.TapCell(0, 0);
      EXPECT_EQ(play.bFirstClick, 0);
      EXPECT_EQ(play.Field().m_nBombsCount, 5) << "easy asks 4 and plays 5";
      EXPECT_FALSE(play.Field().IsBomb(0, 0) || play.Field().IsBomb(1, 1));
      EXPECT_EQ(move.sound, EMSSound::kGoodMove);
      if (flagMode) {
        EXPECT_TRUE(play.Field().IsFlagged(0, 0)) << "flag mode flags the (safe) tapped cell";
        EXPECT_EQ(play.m_nRightAnswersCount, 0);
      } else {
        EXPECT_TRUE(play.Field().IsOpened(0, 0));
        // In open mode the tapped cell and every cell its flood opens each add one right move, so
        // the count is at least the cell plus its three neighbours.
        EXPECT_GE(play.m_nRightAnswersCount, 4) << "the cell and its flood count";
      }
    }
  }
}

// The three known difficulties give square boards of 7, 10 and 15 cells a side. Any value outside
// 0..2, below or above, gives a width and height of -1 and no bombs.
TEST(MSPlayLevels, SizesAndBombsByDifficulty) {
  struct Case {
    int32_t difficulty, rows, columns, bombs;
  } cases[] = {{0, 7, 7, 5}, {1, 10, 10, 8}, {2, 15, 15, 26}, {3, -1, -1, 0}, {-1, -1, -1, 0}};
  for (const Case& c : cases) {
    TestRandom random;
    CMSPlay play(SMSTuning{}, random.Source());
    play.StartLevel(0, c.difficulty);
    EXPECT_EQ(play.Field().Height(), c.rows) << c.difficulty;
    EXPECT_EQ(play.Field().Width(), c.columns) << c.difficulty;
    EXPECT_EQ(play.Field().m_nBombsCount, c.bombs) << c.difficulty;
  }
}

// Bombs sit at (0, 0) and (3, 3), so (0, 1) is a number and (0, 3) a zero whose flood reaches
// every other safe cell.
TEST(MSPlayTaps, CountsSoundsAndEnd) {
  PlayedBoard run({"*...", "....", "....", "...*"});
  CMSPlay& play = run.play;
  // Open mode on a number: one right move.
  SMSMove move = play.TapCell(0, 1);
  EXPECT_EQ(move.sound, EMSSound::kGoodMove);
  EXPECT_EQ(play.m_nRightAnswersCount, 1);
  // A bomb: one wrong move, play goes on.
  move = play.TapCell(0, 0);
  EXPECT_EQ(move.sound, EMSSound::kWrongMove);
  EXPECT_FALSE(move.boardDone);
  EXPECT_EQ(play.m_nWrongAnswersCount, 1);
  // An exploded bomb, by pen in either mode: nothing.
  for (int32_t flagMode : {0, 1}) {
    play.m_bFlagMode = flagMode;
    // A pen lifted with no travel acts as a tap; on an exploded cell it neither opens nor flags in
    // either mode.
    move = play.PenUp(0, 0, 0, 0);
    EXPECT_FALSE(move.changed);
    EXPECT_EQ(play.Field().m_nFlagsOnFieldCount, 0);
  }
  play.m_bFlagMode = 0;
  // The empty area: the cell and its flood, then the board is done.
  move = play.TapCell(0, 3);
  EXPECT_TRUE(move.boardDone);
  // 16 cells less 2 bombs gives 14 safe cells: 1 from the first tap plus 13 from the flood. The
  // board ends once all are open, even with one explosion.
  EXPECT_EQ(play.m_nRightAnswersCount, 14);
  EXPECT_TRUE(play.Field().IsOpened(3, 3)) << "closed bombs are uncovered at the end";
  EXPECT_FALSE(play.Field().IsExploded(3, 3));
  EXPECT_EQ(play.Result().param[0], 14);
  EXPECT_EQ(play.Result().param[1], 1);
  EXPECT_EQ(play.MinesLeft(), 0);
}

// Mines left is bombs less flags: with 2 bombs, flags on (2, 2), (1, 1) and (1, 2) step it 1, 0,
// -1. The second tap on (1, 2) removes its flag again.
TEST(MSPlayTaps, FlagModeTogglesAndOpenModeIgnoresFlags) {
  PlayedBoard run({"*...", "....", "....", "...*"});
  CMSPlay& play = run.play;
  play.m_bFlagMode = 1;
  EXPECT_EQ(play.TapCell(2, 2).sound, EMSSound::kGoodMove);
  EXPECT_EQ(play.MinesLeft(), 1);
  play.TapCell(1, 1);
  EXPECT_EQ(play.MinesLeft(), 0);
  play.TapCell(1, 2);
  EXPECT_EQ(play.MinesLeft(), -1) << "more flags than bombs left";
  play.TapCell(1, 2);
  play.m_bFlagMode = 0;
  // In open mode a tap on a flagged cell is ignored outright: no change and no sound.
  const SMSMove move = play.TapCell(2, 2);
  EXPECT_FALSE(move.changed);
  EXPECT_EQ(move.sound, EMSSound::kNone);
  EXPECT_FALSE(play.Field().IsOpened(2, 2));
}

TEST(MSPlayChord, OpensAroundWhenFlagsMatch) {
  struct Case {
    const char* name;
    int32_t flagRow, flagColumn;  // -1: no flag
    int32_t right, wrong;
    EMSSound sound;
  } cases[] = {
      {"right flag opens the rest", 0, 0, 2, 0, EMSSound::kGoodMove},
      {"no flag: only the sound", -1, -1, 0, 0, EMSSound::kGoodMove},
      {"wrong flag explodes the bomb, opens the others", 1, 0, 1, 1, EMSSound::kWrongMove},
  };
  for (const Case& c : cases) {
    // (0, 1) counts 1; its other neighbours (0, 0), (0, 2), (1, 0..2).
    PlayedBoard run({"*...", "....", "....", "...*"});
    CMSPlay& play = run.play;
    // Opening (0, 1) shows a 1; the count is then reset so only what the chord itself opens is
    // measured.
    play.TapCell(0, 1);
    play.m_nRightAnswersCount = 0;
    // The three cases put the single flag on the bomb, nowhere, or on the safe (1, 0). In the last
    // case the unflagged bomb (0, 0) is opened by the chord and explodes.
    if (c.flagRow >= 0) play.Field().SetFlag(c.flagRow, c.flagColumn);
    // In flag mode too: a tap on an opened number opens around it.
    play.m_bFlagMode = 1;
    // A zero-travel pen lift on an opened number opens around it even in flag mode, where the same
    // lift on a closed cell would flag it.
    const SMSMove move = play.PenUp(0, 1, 0, 0);
    EXPECT_EQ(move.sound, c.sound) << c.name;
    EXPECT_EQ(play.m_nWrongAnswersCount, c.wrong) << c.name;
    if (c.right == 0) {
      EXPECT_EQ(play.m_nRightAnswersCount, 0) << c.name;
    } else {
      EXPECT_GT(play.m_nRightAnswersCount, 0) << c.name;
      EXPECT_TRUE(play.Field().IsOpened(1, 1)) << c.name;
    }
    // Whatever the case, the chord leaves none of the 16 cells marked; index / 4 and index % 4
    // walk them row by row.
    for (int32_t index = 0; index < 16; ++index) EXPECT_FALSE(play.Field().IsMarked(index / 4, index % 4)) << c.name;
  }
}

// With one bomb on the board, exploding it makes explosions equal the bomb count, which ends play
// just as opening every safe cell would.
TEST(MSPlayEnd, LastBombExplodingEndsAndLaterMovesAreIgnored) {
  PlayedBoard run({"*...", "....", "....", "...."});
  CMSPlay& play = run.play;
  play.m_nPlayTime = 10;
  SMSMove move = play.TapCell(0, 0);
  EXPECT_EQ(move.sound, EMSSound::kWrongMove);
  ASSERT_TRUE(move.boardDone) << "the end test runs after an explosion too";
  // Easy scores 500 per right move, -1200 per explosion and -10 per second: 0 right, 1 wrong and
  // 10 s give -1200 - 100 = -1300.
  EXPECT_EQ(play.Result().PlayerScore, -1200 - 100);
  EXPECT_EQ(play.m_cyclesToGameOver, 60);
  // The result stands: no move changes it, nor restarts the pause.
  play.m_nPlayTime = 50;
  for (int32_t flagMode : {0, 1}) {
    play.m_bFlagMode = flagMode;
    EXPECT_FALSE(play.TapCell(3, 3).changed);
    EXPECT_FALSE(play.Select(3, 3).boardDone);
    EXPECT_FALSE(play.PenUp(2, 2, 40, 0).changed);
  }
  EXPECT_FALSE(play.Field().IsOpened(3, 3));
  EXPECT_EQ(play.Result().PlayerScore, -1300);
}

// (2, 2) is a number next to the bomb at (3, 3), so a stroke read as a tap opens it. A travel of
// 10 on both axes still taps, while 11 on either axis flags, and a second such stroke clears the
// flag, silently both times.
TEST(MSPlayGesture, StrokeTogglesFlagWithoutSoundOrEnd) {
  struct Case {
    const char* name;
    int32_t dx, dy;
    bool flagged;
  } cases[] = {{"short stroke taps", 10, -10, false}, {"long across", 11, 0, true}, {"long down", 0, -11, true}};
  for (const Case& c : cases) {
    PlayedBoard run({"*...", "....", "....", "...*"});
    const SMSMove move = run.play.PenUp(2, 2, c.dx, c.dy);
    EXPECT_EQ(run.play.Field().IsFlagged(2, 2), c.flagged) << c.name;
    EXPECT_EQ(run.play.Field().IsOpened(2, 2), !c.flagged) << c.name;
    if (c.flagged) {
      EXPECT_EQ(move.sound, EMSSound::kNone) << c.name;
      EXPECT_EQ(run.play.PenUp(2, 2, c.dx, c.dy).sound, EMSSound::kNone);
      EXPECT_FALSE(run.play.Field().IsFlagged(2, 2)) << c.name;
    }
  }
}

// Easy worked: 44 * 500 - 60 * 10 = 21400. Medium uses the same coefficients: 3 * 500 - 2 * 1200 -
// 30 * 10 = -1200. Hard with 2147483647 right moves would pass 32 bits when multiplied, and the
// score stays at the largest int32_t instead.
TEST(MSPlayScore, ExampleAndCoefficients) {
  struct Case {
    const char* name;
    int32_t difficulty, right, wrong, seconds, score;
  } cases[] = {
      {"easy cleared in 60 s", 0, 44, 0, 60, 21400},
      {"explosions may take it below 0", 1, 3, 2, 30, 1500 - 2400 - 300},
      {"unknown difficulty scores 0", 5, 44, 0, 60, 0},
      {"held within 32 bits", 2, 2147483647, 0, 0, 2147483647},
  };
  for (const Case& c : cases) {
    TestRandom random;
    CMSPlay play(SMSTuning{}, random.Source());
    play.StartLevel(0, c.difficulty);
    play.m_nRightAnswersCount = c.right;
    play.m_nWrongAnswersCount = c.wrong;
    play.m_nPlayTime = c.seconds;
    EXPECT_EQ(play.CalcScore(), c.score) << c.name;
  }
}

TEST(MSPlayClock, SecondsAndText) {
  TestRandom random;
  CMSPlay play(SMSTuning{}, random.Source());
  // TickClock takes ticks per second: at 30, 29 calls leave the clock at 0 and the 30th adds the
  // first second.
  for (int32_t tick = 0; tick < 29; ++tick) play.TickClock(30);
  EXPECT_EQ(play.m_nPlayTime, 0);
  play.TickClock(30);
  EXPECT_EQ(play.m_nPlayTime, 1);
  play.TickClock(0);  // no ticks per second: the clock holds
  struct Case {
    int32_t seconds;
    const char* text;
  } cases[] = {{0, "00:00:00"}, {3600, "01:00:00"}, {86399, "23:59:59"}, {86400, "00:00:00"}, {90061, "01:01:01"}};
  for (const Case& c : cases) EXPECT_EQ(CMSPlay::ClockText(c.seconds), c.text) << c.seconds;
}

// A pause of n ticks finishes on the nth TickPause after the end, and any n of 1 or less finishes
// on the first. TickPause is false before the end and false again after it has finished once.
TEST(MSPlayPause, RunsOutAfterItsTicks) {
  struct Case {
    int32_t pause, ticks;
  } cases[] = {{60, 60}, {1, 1}, {0, 1}, {-5, 1}};
  for (const Case& c : cases) {
    SMSTuning tuning;
    tuning.MS_PAUSE = c.pause;
    PlayedBoard run({"*...", "....", "....", "...."}, tuning);
    EXPECT_FALSE(run.play.TickPause()) << "no pause before the end";
    // (3, 3) is a zero far from the one bomb at (0, 0), so its flood opens all 15 safe cells and
    // ends the board at once.
    ASSERT_TRUE(run.play.TapCell(3, 3).boardDone);
    int32_t ticks = 1;
    while (!run.play.TickPause() && ticks < 1000) ++ticks;
    EXPECT_EQ(ticks, c.ticks) << c.pause;
    EXPECT_FALSE(run.play.TickPause()) << "finishes once";
  }
}

// Turns a play's saved section into key=value lines in enumeration order, so two runs can be
// compared as one string. EnumKeys returns the offset of the next key, and a value of 0 or less
// ends the walk.
std::string Saved(const CMSPlay& play) {
  CeIniParser store;
  SIniSectionInfo* section = EmptySection(store);
  EXPECT_EQ(play.SaveGameState(section), 1);
  std::string text;
  const char* key = nullptr;
  const char* value = nullptr;
  for (int offset = 0; (offset = section->EnumKeys(&key, &value, offset)) > 0;) text += std::string(key) + "=" + value + "\n";
  return text;
}

TEST(MSPlaySave, RoundTripsBeforeFirstTapMidGameAndDuringPause) {
  TestRandom random(3);
  CMSPlay play(SMSTuning{}, random.Source());
  play.StartLevel(0, 1);

  // Before the first tap: no bombs; the next tap places them.
  CeIniParser store;
  SIniSectionInfo* section = EmptySection(store);
  ASSERT_EQ(play.SaveGameState(section), 1);
  TestRandom other(9);
  // Loaded with a different seed, so the bombs its first tap places come from its own generator.
  // Only the count of 8 for medium is compared, not the layout.
  CMSPlay loaded(SMSTuning{}, other.Source());
  ASSERT_EQ(loaded.LoadGameState(section), 1);
  EXPECT_EQ(loaded.bFirstClick, 1);
  EXPECT_TRUE(loaded.Field().BombsToPlace());
  loaded.TapCell(5, 5);
  EXPECT_EQ(loaded.Field().m_nBombsCount, 8);

  // Mid-game, in flag mode, with a flag and an explosion.
  play.TapCell(5, 5);
  play.m_bFlagMode = 1;
  play.TapCell(0, 0);
  play.m_nPlayTime = 42;
  // Scans the 10 x 10 board for any bomb not flagged and opens it in open mode, stopping as soon
  // as one explosion is counted, so the saved run holds a flag and an explosion together.
  for (int32_t index = 0; index < 100 && play.m_nWrongAnswersCount == 0; ++index) {
    if (play.Field().IsBomb(index / 10, index % 10) && !play.Field().IsFlagged(index / 10, index % 10)) {
      play.m_bFlagMode = 0;
      play.TapCell(index / 10, index % 10);
      play.m_bFlagMode = 1;
    }
  }
  section->Clear();
  ASSERT_EQ(play.SaveGameState(section), 1);
  CMSPlay mid(SMSTuning{}, other.Source());
  ASSERT_EQ(mid.LoadGameState(section), 1);
  // The reloaded run, saved again, must give the same text key for key as the original.
  EXPECT_EQ(Saved(mid), Saved(play));
  EXPECT_EQ(mid.m_bFlagMode, 1);
  EXPECT_EQ(mid.MinesLeft(), play.MinesLeft());
  EXPECT_EQ(mid.CalcScore(), play.CalcScore()) << "coefficients of the saved difficulty";

  // During the pause: the rest of the pause, then the finish.
  PlayedBoard run({"*...", "....", "....", "...."});
  run.play.TapCell(3, 3);
  // Fifty of the 60 pause ticks are spent before saving, so the reloaded run finishes on its tenth
  // tick.
  for (int32_t tick = 0; tick < 50; ++tick) run.play.TickPause();
  section->Clear();
  ASSERT_EQ(run.play.SaveGameState(section), 1);
  // Built with the same forced 4 x 4 easy tuning so the saved board's size matches the level it
  // loads into.
  CMSPlay paused(PlayedBoard::Tuned({}), other.Source());  // the same 4 x 4 easy board
  ASSERT_EQ(paused.LoadGameState(section), 1);
  EXPECT_TRUE(paused.IsOver());
  EXPECT_FALSE(paused.TapCell(1, 1).changed);
  int32_t ticks = 1;
  while (!paused.TickPause() && ticks < 100) ++ticks;
  EXPECT_EQ(ticks, 10);
}

TEST(MSPlaySave, DamagedRunStartsANewBoardOfTheDifficultyItReplaces) {
  // The 2 x 3 board holds 6 cells. emptyCells gives it its full saved field, all zeros after the
  // leading 6, while the short cases stop after four zeros.
  const std::string board = "FIELD_WIDTH=2\nFIELD_HEIGHT=3\nm_nBombsCount=5\n";
  const std::string emptyCells = "ms_saved_field=6 0 0 0 0 0 0 0 0 0 0 0 0\n";
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"no board", "m_nDifficulty=2\n"},
      {"short board saved during the pause",
       "m_nDifficulty=2\nm_nGameOverFlag=1\nm_cyclesToGameOver=5\n" + board + "ms_saved_field=6 0 0 0 0\n"},
      {"short board", "m_nDifficulty=2\nbFirstClick=1\n" + board + "ms_saved_field=6 0 0 0 0\n"},
      {"bombs never placed", "m_nDifficulty=2\nbFirstClick=0\n" + board + emptyCells},
      {"first tap still to come on an opened board",
       "m_nDifficulty=2\nbFirstClick=1\n" + board + "ms_saved_field=6 1 0 0 0 0 0 0 0 0 0 0 0\n"},
      {"odd game-over flag", "m_nDifficulty=2\nm_nGameOverFlag=7\nbFirstClick=1\n" + board + emptyCells},
      {"negative counter", "m_nDifficulty=2\nbFirstClick=1\nm_nRightAnswersCount=-3\n" + board + emptyCells},
      // Never the saved difficulty: a board of no cells could never end.
      {"a difficulty past hard", "m_nDifficulty=7\nbFirstClick=1\n" + board + emptyCells},
      {"a difficulty one past hard", "m_nDifficulty=3\nbFirstClick=1\n" + board + emptyCells},
      {"a difficulty below easy", "m_nDifficulty=-1\nbFirstClick=1\n" + board + emptyCells},
      // Counters past the board's 6 cells.
      {"more cells opened than the board has", "m_nDifficulty=2\nbFirstClick=1\nm_nRightAnswersCount=7\n" + board + emptyCells},
      {"more bombs set off than the board has", "m_nDifficulty=2\nbFirstClick=1\nm_nWrongAnswersCount=7\n" + board + emptyCells},
      // A board no level deals: with no cells it could never end.
      {"a board of no cells", "m_nDifficulty=0\nbFirstClick=1\nFIELD_WIDTH=0\nFIELD_HEIGHT=0\nms_saved_field=0\n"},
  };
  for (const Case& c : cases) {
    TestRandom random;
    CMSPlay play(SMSTuning{}, random.Source());
    play.StartLevel(0, 1);
    // Set before the load so a refused load can be seen to leave these counters alone and still
    // start a new board that is in play.
    play.m_nRightAnswersCount = 7;
    play.m_nGameOverFlag = 1;
    CeIniParser store;
    const SIniSectionInfo* section = SectionFromText(store, "[save_mg_manager]\n" + c.text, "save_mg_manager");
    ASSERT_NE(section, nullptr) << c.name;
    const char* problem = nullptr;
    // Every damaged text is refused with CE_E_FAIL and a named problem. Play keeps difficulty 1,
    // its 10-wide board and the first tap still to come.
    EXPECT_EQ(play.LoadGameState(section, &problem), CE_E_FAIL) << c.name;
    EXPECT_NE(problem, nullptr) << c.name;
    EXPECT_EQ(play.m_nDifficulty, 1) << c.name;
    EXPECT_EQ(play.Field().Width(), 10) << c.name;
    EXPECT_EQ(play.bFirstClick, 1) << c.name;
    EXPECT_FALSE(play.IsOver()) << c.name << ": the new board is in play";
    EXPECT_EQ(play.m_nRightAnswersCount, 7) << c.name << ": the counters are not loaded";
  }
  TestRandom random;
  CMSPlay play(SMSTuning{}, random.Source());
  // A null section is refused with 0, not CE_E_FAIL.
  EXPECT_EQ(play.LoadGameState(nullptr), 0);
}

// Every value a saved run holds, at the most a real run of the easy board
// (7 x 7, 5 bombs, a pause of 60 ticks) reaches and one past it: at the
// bound the run comes back and, played out, shows a panel that adds up;
// past it the run is refused naming the key, and a new board of the run's
// difficulty is in play.
TEST(MSPlaySave, EverySavedValueHoldsUpToWhatARunReachesAndNoFurther) {
  // kPlaying saves just after the first tap, kDone after the board has been played to its end.
  enum Base { kPlaying, kDone };
  struct Row {
    const char* key;
    Base base;
    int32_t bound;
    int32_t past;
  } rows[] = {
      // The clock wrapped to a total its lines did not add up to.
      {"m_nPlayTime", kPlaying, kMostPlaySeconds, 2147483647},
      {"m_nPlayTime", kPlaying, kMostPlaySeconds, kMostPlaySeconds + 1},
      {"m_nPlayTime", kPlaying, 0, -1},
      // A pause of 99999 ticks kept the board from ending.
      {"m_cyclesToGameOver", kDone, 60, 99999},
      {"m_cyclesToGameOver", kDone, 60, 61},
      {"m_cyclesToGameOver", kPlaying, 0, 1},
      {"m_nRightAnswersCount", kPlaying, 44, 45},
      {"m_nWrongAnswersCount", kPlaying, 5, 6},
      {"m_nDifficulty", kPlaying, 0, 3},
      {"m_nGameOverFlag", kDone, 1, 2},
      {"bFirstClick", kPlaying, 0, 2},
      {"m_enGameMode", kPlaying, 0, 1},
      {"nFlagBtnStateID", kPlaying, 3, 4},
      {"nFlagBtnStateID", kPlaying, 2, 1},
  };
  for (const Row& row : rows) {
    for (const bool past : {false, true}) {
      const int32_t value = past ? row.past : row.bound;
      SCOPED_TRACE(std::string(row.key) + " = " + std::to_string(value));
      TestRandom random(5);
      CMSPlay saved(SMSTuning{}, random.Source());
      saved.StartLevel(0, 0);
      // The centre tap places bombs with seed 5; the clock is then set to 30 s for the saved run.
      saved.TapCell(3, 3);
      saved.m_nPlayTime = 30;
      if (row.base == kDone) {
        // Tapping every cell row by row always ends the board, since explosions count and play
        // goes on.
        for (int32_t cell = 0; cell < 49 && !saved.IsOver(); ++cell) saved.TapCell(cell / 7, cell % 7);
        ASSERT_TRUE(saved.IsOver());
      }
      CeIniParser store;
      SIniSectionInfo* section = EmptySection(store);
      ASSERT_EQ(saved.SaveGameState(section), 1);
      // Only the one key under test is overwritten; every other saved value stays as the real run
      // left it.
      section->ReplaceInt(row.key, value);

      TestRandom other(8);
      CMSPlay play(SMSTuning{}, other.Source());
      play.StartLevel(0, 0);
      const char* problem = nullptr;
      if (past) {
        EXPECT_EQ(play.LoadGameState(section, &problem), CE_E_FAIL);
        EXPECT_STREQ(problem, row.key);
        // A refused load leaves the easy level that StartLevel(0, 0) dealt: 7 cells wide and in
        // play.
        EXPECT_EQ(play.m_nDifficulty, 0);
        EXPECT_EQ(play.Field().Width(), 7);
        EXPECT_FALSE(play.IsOver()) << "a new board in play";
        continue;
      }
      ASSERT_EQ(play.LoadGameState(section, &problem), 1) << (problem != nullptr ? problem : "");
      play.m_bFlagMode = 0;
      // Flagged cells are skipped because open mode ignores taps on them, so tapping them would
      // not move the board toward its end.
      for (int32_t cell = 0; cell < 49 && !play.IsOver(); ++cell) {
        if (play.Field().IsFlagged(cell / 7, cell % 7)) continue;
        play.TapCell(cell / 7, cell % 7);
      }
      ASSERT_TRUE(play.IsOver());
      // Checks that the played-out run's results panel adds up.
      tovali::test::ExpectPanelAddsUp("ms_show_results", play.Result(), 0);
    }
  }
}

}  // namespace
