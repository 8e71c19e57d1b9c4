// Where the game windows' tests hold a game window: where the shell holds
// one, below the trainer's 96-pixel bar, taking the pen before its siblings,
// handed a run record, its parent a window that records what the game
// reports (so a test counts the finishes). GameWindowTest builds it on the
// framework's fixture (trainer, games layout written by the test, profile
// store), under the recording root; BuiltGameWindowTest on the archives the
// build made and their shipped layouts, in a recording host of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "app/application.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "tests/games/common/minigame_test_support.h"
#include "tests/games/game_fixtures.h"
#include "tests/games/test_random.h"
#include "tests/resources/resource_fixtures.h"
#include "games/common/game_tuning.h"

namespace tovali::test {

// The game window's place on the screen.
inline constexpr efcRect kGameWndRect{0, 96, 480, 800};

// The help and results sections the shell shows for a game of the layout
// prefix: one line of help, no result items.
inline std::string HelpAndResultsText(const std::string& game) {
  return "[" + game + "_help]\nitem_count = 1\n1_type = 1 1 0 0 -1 40 0 0\n1_value = Help\n[" + game +
         "_show_results]\nitems_count = 0\n";
}

template <class GameWnd>
class GameWindowTest : public MiniGameTest {
 protected:
  void TearDown() override {
    game_.reset();
    FlushDestroyQueue();
    MiniGameTest::TearDown();
  }
  // The game window made from `args` and created under the root; the
  // creation's answer.
  template <class... Args>
  int32_t CreateGame(int32_t id, Args&&... args) {
    game_ = std::make_unique<GameWnd>(std::forward<Args>(args)...);
    return game_->Create(id, kGameWndRect, recRoot_.get(), CE_WF_TOPMOST_HIT);
  }
  // Back to no game and no trainer, for the next row of a table.
  void ResetGame() {
    game_.reset();
    trainer_.reset();
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
  }
  // How many times the game reported the end of its run.
  int32_t Finished() const { return recRoot_->Count(MSG_MG_FINISHED); }

  std::unique_ptr<GameWnd> game_;
  SMiniGameInfo info_;
};

template <class GameWnd>
class BuiltGameWindowTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ResetGameTuning();
    ASSERT_TRUE(AddBuiltArchives({"Games_R_480x800.erc", "Shell_R_480x800.erc", "Sound.erc"}));
    host_ = std::make_unique<OwnerWnd>();
    ASSERT_EQ(host_->Create(1, kGameWndRect, &root(), 0), 0);
  }
  void TearDown() override {
    if (game_ != nullptr && IsValidWnd(game_)) game_->DeleteWnd();
    game_ = nullptr;
    host_.reset();
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
    ControlsTest::TearDown();
  }

  // The shipped games layouts, behind `overrides` (ini text) when given.
  void LoadLayouts(const std::string& overrides = "") {
    CeIniParser& games = GetGamesIni();
    if (!overrides.empty()) {
      std::string image = RecordImage(overrides);
      ASSERT_GE(games.AddFileFromMemory(OwnedCopy(image), static_cast<int32_t>(image.size()), L"test", 255), 0);
    }
    std::string error;
    ASSERT_TRUE(AddBuiltLayouts("Games_R_480x800.erc", &games, &error)) << error;
  }

  // A game window of the game and difficulty on the seeded random source,
  // created and started as the shell does; null when its creation fails.
  GameWnd* StartGame(uint32_t gameId, int32_t wndId, int32_t difficulty, uint32_t runFlags = MGF_FREE_PLAY) {
    info_ = SMiniGameInfo{};
    info_.ID = gameId;
    info_.MGID = MakeMGID(gameId, difficulty);
    info_.MGFlags = runFlags;
    info_.Difficulty = difficulty;
    game_ = new GameWnd;
    game_->SetRandom(random_.Source());
    if (game_->Create(wndId, efcRect{0, 0, 480, 704}, host_.get(), CE_WF_TOPMOST_HIT) != 0) {
      game_->DeleteWnd();
      game_ = nullptr;
      return nullptr;
    }
    game_->SetGameInfo(&info_);
    return game_;
  }
  // How many times the game reported the end of its run.
  int32_t Finished() const { return host_->Count(MSG_MG_FINISHED); }

  std::unique_ptr<OwnerWnd> host_;
  GameWnd* game_ = nullptr;
  SMiniGameInfo info_;
  TestRandom random_{5};
};

}  // namespace tovali::test
