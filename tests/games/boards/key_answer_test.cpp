// The games whose answers are cards a player taps or chooses with the keys
// (CR's how-much question, IV's question), built from the shipped archives:
// a wrong answer given with Return on the focused card shows the player
// exactly what a tap on the same card shows (the wrong-move frame, the
// card's look, the focus), frame by frame while the frame lasts, and counts
// the same. The key and the pen are two ways to one answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "games/cr/cr_game_wnd.h"
#include "games/iv/iv_game_wnd.h"
#include "platform/input.h"
#include "tests/games/common/game_window_support.h"

namespace tovali::test {
namespace {

class KeyAnswerTest : public BuiltGameWindowTest<CMiniGame_BaseWnd> {
 protected:
  void SetUp() override {
    BuiltGameWindowTest::SetUp();
    LoadLayouts();
    InstallProgramKeys();
  }

  // The row's game started on a seeded source, as the shell starts it.
  template <class GameWnd>
  GameWnd* Start(uint32_t gameId, int32_t wndId, TestRandom& random) {
    info_ = SMiniGameInfo{};
    info_.ID = gameId;
    info_.MGID = MakeMGID(gameId, 0);
    info_.MGFlags = MGF_FREE_PLAY;
    auto* game = new GameWnd;
    game->SetRandom(random.Source());
    game_ = game;
    if (game->Create(wndId, efcRect{0, 0, 480, 704}, host_.get(), CE_WF_TOPMOST_HIT) != 0)
      return nullptr;
    game->SetGameInfo(&info_);
    Activate(game);
    SetFocus(game);
    return game;
  }
  void TapWnd(CeWnd& wnd) {
    const efcRect place = wnd.GetScreenRect();
    Tap((place.left + place.right) / 2, (place.top + place.bottom) / 2);
  }
  // The whole screen, to compare two ways of playing the same move.
  std::vector<ECOLOR> Capture() {
    std::vector<ECOLOR> pixels;
    pixels.reserve(static_cast<size_t>(kScreenWidth) * kScreenHeight);
    for (int32_t y = 0; y < kScreenHeight; ++y) {
      for (int32_t x = 0; x < kScreenWidth; ++x) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  }
  void EndGame() {
    if (game_ != nullptr && IsValidWnd(game_)) game_->DeleteWnd();
    game_ = nullptr;
    FlushDestroyQueue();
  }
  // Focuses the card, then chooses it by the pen or by Return.
  void Choose(CeButton& card, bool byKey) {
    SetFocus(&card);
    Frame(1);
    if (byKey) {
      KeyPress(EKEY_RETURN);
    } else {
      TapWnd(card);
    }
  }

 public:
  // Each row starts its game on the random source, brings it to its
  // question and answers it wrongly with the card focused, by the pen or by
  // Return: the wrong answers counted, -1 when no question came.
  int32_t AnswerCRWrongly(TestRandom& random, bool byKey) {
    // Easy's draws: the count, the forms, colours and state, then a
    // how-much kind.
    random.Script({1, 0, 0, 0, 0, 0, kCRFirstHowmuchKind});
    CCRGameWnd* game = Start<CCRGameWnd>(GID_CR, IDW_CR_GAME, random);
    if (game == nullptr || game->Bottom() == nullptr) return -1;
    TapWnd(game->Bottom()->SkipButton());
    Frame(1);
    CCR_HowmuchField* field = game->HowmuchField();
    for (int32_t i = 0; field != nullptr && i < field->ButtonCount(); ++i) {
      if (field->Button(i).m_dwId == field->m_nRightButtonId) continue;
      Choose(field->Button(i), byKey);
      return game->Model().m_Clock.m_nWrongAnswersCount;
    }
    return -1;
  }
  int32_t AnswerIVWrongly(TestRandom& random, bool byKey) {
    CIVGameWnd* game = Start<CIVGameWnd>(GID_IV, IDW_IV_GAME, random);
    if (game == nullptr) return -1;
    for (int32_t page = 0; page < 2 && game->SkipButton().m_bShown; ++page)
      TapWnd(game->SkipButton());
    Frame(1);
    CIV_HowmuchField* field = game->HowmuchField();
    for (int32_t i = 0; field != nullptr && i < field->ButtonCount(); ++i) {
      if (static_cast<int32_t>(field->Button(i).m_dwId) == field->m_nRightId) continue;
      Choose(field->Button(i), byKey);
      return game->Run().m_nWrong;
    }
    return -1;
  }
};

struct Answered {
  std::vector<std::vector<ECOLOR>> frames;
  int32_t wrong = 0;
};

TEST_F(KeyAnswerTest, AWrongAnswerByReturnShowsWhatATapShows) {
  struct Row {
    const char* name;
    int32_t (KeyAnswerTest::*answerWrongly)(TestRandom&, bool byKey);
  };
  const Row rows[] = {
      {"CR's how-much question", &KeyAnswerTest::AnswerCRWrongly},
      {"IV's question", &KeyAnswerTest::AnswerIVWrongly},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Answered ways[2];
    for (int32_t way = 0; way < 2; ++way) {
      TestRandom random(11);
      ways[way].wrong = (this->*row.answerWrongly)(random, way == 1);
      ASSERT_GE(ways[way].wrong, 0) << "the question with a wrong card came";
      // The frame lasts a few ticks: every one of them is compared.
      for (int32_t tick = 0; tick < 12; ++tick) {
        Frame(1);
        ways[way].frames.push_back(Capture());
      }
      EXPECT_EQ(WholeRepaintDifference(), "");
      EndGame();
    }
    EXPECT_EQ(ways[1].wrong, ways[0].wrong);
    EXPECT_EQ(ways[1].wrong, 1);
    for (size_t frame = 0; frame < ways[0].frames.size(); ++frame) {
      EXPECT_TRUE(ways[1].frames[frame] == ways[0].frames[frame])
          << "frame " << frame << " after the answer";
    }
  }
}

}  // namespace
}  // namespace tovali::test
