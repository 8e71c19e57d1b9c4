// What IV's window tests share: the controls' headless fixture with the
// archives the build made opened as the resource set and the shipped games
// layouts in the games layout set, optionally behind sections of a test's
// own that replace the shipped ones; a run record; a seeded random source;
// and the player's moves (skip, pick an answer).
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "app/application.h"
#include "games/iv/iv_game_wnd.h"
#include "platform/memory.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/res_file.h"
#include "tests/games/game_fixtures.h"
#include "tests/games/test_random.h"
#include "tests/gui/controls/controls_test_support.h"
#include "tests/resources/resource_fixtures.h"
#include "training/minigame_tuning.h"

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
    ResetMiniGameTuning();
    for (const char* name : {"Games_R_480x800.erc", "Shell_R_480x800.erc", "Sound.erc"}) {
      const std::string path = BuiltResDir() + name;
      ASSERT_GE(GetAppContext().m_Resource.AddArchive(std::wstring(path.begin(), path.end()).c_str(), 0), 0)
          << path;
    }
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
    CeResFile* archive = GetAppContext().m_Resource.FindArchive(20000);
    ASSERT_NE(archive, nullptr);
    CeIniParser manifest;
    ASSERT_GE(Add(archive, 20000, &manifest), 0);
    const SIniSectionInfo* main = manifest.FindSection("main");
    ASSERT_NE(main, nullptr);
    const char* key = nullptr;
    const char* value = nullptr;
    for (int offset = 0; (offset = main->EnumKeys(&key, &value, offset)) != -1;) {
      if (std::string(key) == "ino") {
        ASSERT_GE(Add(archive, static_cast<uint32_t>(std::strtoul(value, nullptr, 10)), &games), 0);
      }
    }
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

  int Add(CeResFile* archive, uint32_t id, CeIniParser* parser) {
    void* buffer = nullptr;
    uint32_t size = 0;
    if (archive == nullptr || !archive->LoadById(id, &buffer, &size)) return -100;
    int file = parser->AddFileFromMemory(static_cast<uint8_t*>(buffer), static_cast<int32_t>(size), L"mem", 3);
    if (file < 0) EMemFree(buffer);
    return file;
  }

  std::unique_ptr<IVHostWnd> host_;
  CIVGameWnd* game_ = nullptr;
  SMiniGameInfo info_;
  TestRandom random_{5};
};

}  // namespace tovali::test
