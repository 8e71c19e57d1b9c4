// What the framework's tests share: the trainer fixture with a games layout
// (the registry, a fake game's variants and messages), a profile store, a
// fake game window that records what the shell asks of it, a fake row of the
// table of shells, and the manager built under the test root.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/profiles.h"
#include "games/common/game_tuning.h"
#include "games/common/shell_template.h"
#include "resources/app_context.h"
#include "tests/app/trainer_test_support.h"
#include "tools/respack/record_image.h"
#include "training/minigames_manager.h"

namespace tovali::test {

inline constexpr uint32_t kFakeGameId = 901;
inline constexpr int32_t kFakeGameWndId = 30901;

// The playing window of the fake game: remembers its calls and can finish.
class FakeGameWnd : public CMiniGame_BaseWnd {
 public:
  static inline int32_t created = 0;
  static inline int32_t destroyed = 0;
  static inline bool failCreate = false;
  static inline int32_t loadedState = -1;
  // Whether its saved state brings back the end it shows after EndPlay.
  static inline bool restoresItsEnd = true;

  FakeGameWnd() { ++created; }
  ~FakeGameWnd() override { ++destroyed; }
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override {
    if (failCreate) return CE_E_FAIL;
    return CMiniGame_BaseWnd::Create(id, rect, parent, flags);
  }
  int32_t SaveGameState(SIniSectionInfo* section) override {
    section->SetInt("fake_level", level);
    return 1;
  }
  int32_t LoadGameState(SIniSectionInfo* section) override {
    loadedState = section->GetInt("fake_level", -1);
    return 1;
  }
  bool RestoresItsEnd() const override { return restoresItsEnd; }
  // Play ends as a game ends it: result first, then FinishGame(0).
  void Finish(int32_t score) {
    m_pGameInfo->PlayerScore = score;
    FinishGame(0);
  }
  // Play ends as a game that keeps its end on show ends it: result first,
  // then EndPlay; FinishGame comes later.
  void EndShowing(int32_t score) {
    m_pGameInfo->PlayerScore = score;
    EndPlay();
  }
  int32_t level = 7;

  static void ResetCounts() {
    created = 0;
    destroyed = 0;
    failCreate = false;
    loadedState = -1;
    restoresItsEnd = true;
  }
};

inline CMiniGame_BaseWnd* MakeFakeGameWnd() { return new FakeGameWnd; }

inline SGameShellTraits FakeShellTraits() {
  SGameShellTraits traits{};
  traits.gameId = kFakeGameId;
  traits.helpSection = "fake_help";
  traits.resultsSection = "fake_show_results";
  traits.backSection = "fake_trainer_back_img";
  traits.gameWndId = kFakeGameWndId;
  traits.makeGameWnd = &MakeFakeGameWnd;
  return traits;
}

// The shell of a test: the fake traits, changed per test before a start.
inline SGameShellTraits& TestShellTraits() {
  static SGameShellTraits traits = FakeShellTraits();
  return traits;
}
inline CMiniGame_BaseWnd* MakeFakeShell() { return new CGameShellWnd(TestShellTraits()); }

inline const SGameShellEntry kFakeShellRows[] = {{kFakeGameId, "#FAKE", &MakeFakeShell}};

// The games layout of the tests: the registry and the fake game's sections.
inline std::string GamesLayoutText(const std::string& registry = "def_opened_gmid_arr = 2 9010 1010\n") {
  return "[mini_games]\n" + registry + R"(total_games_count = 3
game = fake_easy
game = fake_medium
game = nothing_here
game = fake_bad
game = fake_hard
[fake_easy]
mg_id = 9010
ID = 901
diff = 0
name = Fake game easy
short_name = Fake
level_up_param = 5 10 2 0
bm_dif_arr = 8 1 2 3 4 5 6 7 8
logo_img = 0x2A
[fake_medium]
mg_id = 9011
ID = 901
diff = 1
name = Fake game medium
short_name = Fake
level_up_param = 5 11 2 0
[fake_hard]
mg_id = 9012
ID = 901
diff = 2
name = Fake game hard
short_name = Fake
level_up_param = 5 500 2 3
[fake_bad]
mg_id = 9013
ID = 901
diff = 4
[fake_help]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Help
[fake_show_results]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Results
[trainer_msg_ready_begin]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Ready @GAME
[trainer_msg_lose]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Lost
)";
}

// Parses ini text into the games layout set.
inline void LoadGamesLayout(const std::string& text) {
  respack::IniDocument document;
  std::string image, error;
  ASSERT_TRUE(respack::ParseIniText(text, nullptr, &document, &error)) << error;
  ASSERT_TRUE(respack::BuildRecordImage(document, {}, &image, &error)) << error;
  auto* copy = static_cast<uint8_t*>(EMemAlloc(static_cast<uint32_t>(image.size())));
  std::memcpy(copy, image.data(), image.size());
  ASSERT_GE(GetGamesIni().AddFileFromMemory(copy, static_cast<int32_t>(image.size()), L"games", 255), 0);
}

// The manager, writing down how each run ended.
class RecordingManager : public CMiniGames_ManagerWnd {
 public:
  RecordingManager() : CMiniGames_ManagerWnd(GameShellTable(kFakeShellRows)) {}
  void OnGameFinished(int32_t aborted) override {
    finished.push_back(aborted);
    CMiniGames_ManagerWnd::OnGameFinished(aborted);
  }
  std::vector<int32_t> finished;
};

class MiniGameTest : public TrainerTest {
 protected:
  void SetUp() override {
    TrainerTest::SetUp();
    FakeGameWnd::ResetCounts();
    TestShellTraits() = FakeShellTraits();
    ResetGameTuning();
    profileFile_ = GetAppContext().m_Profile.NewFile(1, -1);
    ResetActiveUser();
  }
  void TearDown() override {
    if (manager_) manager_.reset();
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
    GetShellIni().FreeAll();
    GetAppContext().m_Profile.FreeAll();
    TrainerTest::TearDown();
  }
  // Parses ini text into the games layout set.
  void GamesLayout(const std::string& text) { LoadGamesLayout(text); }
  // The trainer, the games layout and a manager with the fake row, registry
  // loaded for the current profile.
  void MakeManager(const std::string& games = GamesLayoutText(), bool withTrainer = true) {
    if (withTrainer) MakeTrainer();
    GamesLayout(games);
    manager_ = std::make_unique<RecordingManager>();
    ASSERT_EQ(manager_->Create(IDW_GAMES_MANAGER, efcRect{0, 96, 480, 800}, recRoot_.get(), 0), 0);
    ASSERT_EQ(manager_->LoadGames(), 0);
  }
  CGameShellWnd* Shell() { return static_cast<CGameShellWnd*>(manager_->GetGameWnd()); }
  FakeGameWnd* Game() { return Shell() ? static_cast<FakeGameWnd*>(Shell()->GetGameField()) : nullptr; }
  // The trainer's buttons as the box sends them.
  void Next() { Shell()->ProcessMessage(MSG_TRAINER_NEXT, nullptr, 0); }
  void Back() { Shell()->ProcessMessage(MSG_TRAINER_BACK, nullptr, 0); }
  // Starts a run and plays it to the end of play with a score.
  void Play(uint32_t mgid, uint32_t flags, int32_t score) {
    ASSERT_EQ(manager_->StartGame(mgid, flags), 0);
    while (Shell() != nullptr && Shell()->GetGameState() < GS_PLAY) Next();
    ASSERT_NE(Game(), nullptr);
    Game()->Finish(score);
    // Results and best three wait for the player's Next.
    while (Shell() != nullptr && manager_->IsGameRunning()) Next();
  }
  SIniSectionInfo* ProfileSection(const char* name) { return GetAppContext().m_Profile.FindSection(name); }
  SIniSectionInfo* AddProfileSection(const char* name) {
    int position = GetAppContext().m_Profile.AddSection(profileFile_, name, 512);
    return GetAppContext().m_Profile.GetSection(position);
  }

  std::unique_ptr<RecordingManager> manager_;
  int profileFile_ = -1;
};

}  // namespace tovali::test
