// What IV's window tests share: the controls' headless fixture with the
// archives the build made opened as the resource set and the shipped games
// layouts in the games layout set, optionally behind sections of a test's
// own that replace the shipped ones; a run record; a seeded random source;
// and the player's moves (skip, pick an answer).
#pragma once

#include <memory>
#include <string>

#include "app/application.h"
#include "games/iv/iv_game_wnd.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "tests/games/game_fixtures.h"
#include "tests/games/test_random.h"
#include "tests/gui/controls/controls_test_support.h"
#include "tests/resources/resource_fixtures.h"
#include "games/common/game_tuning.h"

namespace tovali::test {

// The root the game window reports to: remembers the finish.
class IVHostWnd : public CeWnd {
 public:
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override {
    if (message == MSG_MG_FINISHED) ++finished;
    return CeWnd::ProcessMessage(message, p, n);
  }
  int32_t finished = 0;
};

class IVGameTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ResetGameTuning();
    ASSERT_TRUE(AddBuiltArchives({"Games_R_480x800.erc", "Shell_R_480x800.erc", "Sound.erc"}));
    host_ = std::make_unique<IVHostWnd>();
    ASSERT_EQ(host_->Create(1, efcRect{0, 96, 480, 800}, &root(), 0), 0);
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

  // A game window of the difficulty, created and started as the shell does;
  // null when its creation fails.
  CIVGameWnd* StartGame(int32_t difficulty) {
    info_ = SMiniGameInfo{};
    info_.ID = GID_IV;
    info_.MGID = MakeMGID(GID_IV, difficulty);
    info_.MGFlags = MGF_FREE_PLAY;
    info_.Difficulty = difficulty;
    game_ = new CIVGameWnd;
    game_->SetRandom(random_.Source());
    if (game_->Create(IDW_IV_GAME, efcRect{0, 0, 480, 704}, host_.get(), CE_WF_TOPMOST_HIT) != 0) {
      game_->DeleteWnd();
      game_ = nullptr;
      return nullptr;
    }
    game_->SetGameInfo(&info_);
    return game_;
  }

  void TapWnd(CeWnd& wnd) {
    const efcRect place = wnd.GetScreenRect();
    Tap((place.left + place.right) / 2, (place.top + place.bottom) / 2);
  }
  void Skip() {
    ASSERT_TRUE(game_->SkipButton().m_bShown);
    TapWnd(game_->SkipButton());
  }
  // The button of the open question carrying the right value, or a wrong one.
  CeButton* Answer(bool right) {
    CIV_HowmuchField* field = game_->HowmuchField();
    if (field == nullptr) return nullptr;
    for (int32_t i = 0; i < field->ButtonCount(); ++i) {
      CeButton& button = field->Button(i);
      if ((static_cast<int32_t>(button.m_dwId) == field->m_nRightId) == right) return &button;
    }
    return nullptr;
  }
  void PickAnswer(bool right) {
    CeButton* button = Answer(right);
    ASSERT_NE(button, nullptr);
    TapWnd(*button);
  }

  std::unique_ptr<IVHostWnd> host_;
  CIVGameWnd* game_ = nullptr;
  SMiniGameInfo info_;
  TestRandom random_{5};
};

}  // namespace tovali::test
