// CC's answer field on the headless fixture: digits typed from the pad take
// exactly the answer's length and are judged in the paint after the edit
// window showed them; a wrong answer rings the step and waits again, a right
// one slides it away; backspace, a digit while a check waits, the counter of
// answers still needed, and the pen on the field.
#include "games/cc/cc_howmuch_field.h"

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "resources/sound.h"
#include "tests/games/cc/cc_window_support.h"
#include "tests/gui/screens/screen_test_support.h"

namespace tovali::test {
namespace {

using CCFieldTest = CCWindowTest;

TEST_F(CCFieldTest, AnswerIsJudgedAfterItIsShownWrongWaitsRightSlidesOn) {
  MakeCCManager();
  StartPlay();
  const std::string step = CUtf8String(Answers().Generator().m_sBuf).GetText();
  const std::string answer = std::to_string(Answer());
  ASSERT_EQ(answer.size(), 2u);
  EXPECT_EQ(EditGlyphs(), step + "?");

  // A leading zero is a digit: "0" and the answer's first digit make a
  // complete (wrong) answer, shown before it is judged.
  TypeNumber("0");
  EXPECT_EQ(EditGlyphs(), step + "0?");
  TypeNumber(answer.substr(0, 1));
  EXPECT_EQ(EditGlyphs(), step + "0" + answer.substr(0, 1));
  EXPECT_TRUE(Answers().IsCheckPending());
  Frame();
  EXPECT_EQ(Game()->Model()->Score().m_nWrongAnswersCount, 0) << "the frame shows the answer";
  Frame();
  EXPECT_EQ(Game()->Model()->Score().m_nWrongAnswersCount, 1);
  EXPECT_EQ(EditGlyphs(), step + "?");
  EXPECT_GE(Edit()->WrongMoveCountdown(), 0);

  TypeNumber(answer);
  ShowAndJudge();
  EXPECT_EQ(Game()->Model()->Score().m_nRightAnswersCount, 1);
  EXPECT_EQ(EditGlyphs(), step + answer) << "the whole equation slides";
  EXPECT_TRUE(Edit()->IsSliding());
  const std::string next = StepText();
  EXPECT_EQ(next.substr(0, answer.size()), answer) << "the next step starts from the answer";
  SettleSlide();
  EXPECT_EQ(EditGlyphs(), next);
}

TEST_F(CCFieldTest, DigitWhileACheckWaitsJudgesOnceAndIsDropped) {
  struct Case {
    const char* what;
    bool right;
  };
  for (const Case& c : {Case{"right", true}, Case{"wrong", false}}) {
    SCOPED_TRACE(c.what);
    MakeCCManager();
    StartPlay();
    TypeNumber(c.right ? std::to_string(Answer()) : "00");
    ASSERT_TRUE(Answers().IsCheckPending());
    TypeNumber("7");
    CCC_ScoreModel& score = Game()->Model()->Score();
    EXPECT_EQ(score.m_nRightAnswersCount, c.right ? 1 : 0);
    EXPECT_EQ(score.m_nWrongAnswersCount, c.right ? 0 : 1);
    EXPECT_TRUE(Answers().m_TypedDigits.empty()) << "the digit that judged is not typed";
    ShowAndJudge();
    EXPECT_EQ(score.m_nRightAnswersCount + score.m_nWrongAnswersCount, 1) << "judged only once";
    cc_.reset();
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
    trainer_.reset();
  }
}

// Every right answer rings the good-move sound but the one that ends the
// chain: the game's end speaks for that one.
TEST_F(CCFieldTest, TheRightAnswerThatEndsTheChainPlaysNoSound) {
  constexpr uint32_t kGoodSound = 12101;
  constexpr uint32_t kWrongSound = 12102;
  ASSERT_TRUE(OpenArchive({SoundEntry(kGoodSound), SoundEntry(kWrongSound)}, "cc_sounds.erc"));
  hssSpeaker speaker;
  ASSERT_EQ(speaker.Open(22050, 16, 0, 0, 0), 0);
  SetSoundSpeaker(&speaker);
  SetSoundResources(&GetAppContext().m_Resource);
  std::string games = CCGamesLayout();
  const std::string field = "[cc_field]\n";
  games.insert(games.find(field) + field.size(), "good_move_sound = 12101\nwrong_move_sound = 12102\n");
  MakeCCManager(games);
  StartPlay();
  auto& audio = static_cast<EFakeAudioBackend&>(EGetAudioBackend());
  for (int32_t answer = 1; answer <= 3; ++answer) {
    SCOPED_TRACE(answer);
    audio.ClearCalls();
    TypeNumber(std::to_string(Answer()));
    ShowAndJudge();
    EXPECT_EQ(Game()->Model()->Score().m_nRightAnswersCount, answer);
    EXPECT_EQ(audio.CountCalls("play"), answer < 3 ? 1 : 0);
    if (answer < 3) SettleSlide();
  }
  cc_.reset();
  FlushDestroyQueue();
  SetSoundSpeaker(nullptr);
  SetSoundResources(nullptr);
  FreeSoundCaches();
  speaker.Close();
}

TEST_F(CCFieldTest, BackspaceTakesTypedDigitsButNeverTheStep) {
  MakeCCManager();
  StartPlay();
  const std::string shown = EditGlyphs();
  Command(CMD_CC_BACKSPACE);
  EXPECT_EQ(EditGlyphs(), shown);
  TypeNumber("0");
  TypeNumber("1");
  ASSERT_TRUE(Answers().IsCheckPending());
  Command(CMD_CC_BACKSPACE);
  EXPECT_FALSE(Answers().IsCheckPending()) << "the check is cancelled";
  Command(CMD_CC_BACKSPACE);
  Command(CMD_CC_BACKSPACE);
  EXPECT_EQ(EditGlyphs(), shown);
  ShowAndJudge();
  EXPECT_EQ(Game()->Model()->Score().m_nWrongAnswersCount, 0);
}

TEST_F(CCFieldTest, CounterShowsTheAnswersStillNeededOnTheNextTick) {
  MakeCCManager();
  StartPlay();
  CeText& counter = Field()->CounterText();
  EXPECT_EQ(std::wstring(counter.m_strText.GetString()), L"Left: 3");
  TypeNumber(std::to_string(Answer()));
  ShowAndJudge();
  EXPECT_EQ(std::wstring(counter.m_strText.GetString()), L"Left: 3");
  Tick();
  EXPECT_EQ(std::wstring(counter.m_strText.GetString()), L"Left: 2");
}

TEST_F(CCFieldTest, CounterFormatFromTheLayoutIsNeverTrustedWithArguments) {
  std::string games = CCGamesLayout();
  games.replace(games.find("text = Left: %d"), 15, "text = %s%n %d");
  MakeCCManager(games);
  StartPlay();
  EXPECT_EQ(std::wstring(Field()->CounterText().m_strText.GetString()), L"%s%n 3");
}

TEST_F(CCFieldTest, PenOnTheFieldGivesThePadCentreTheFocus) {
  MakeCCManager();
  StartPlay();
  CCCGameWnd* game = Game();
  const std::vector<CeButton*>& pad = Field()->Pad();
  SetFocus(pad[9]);
  Tap(20, kShellTop + 600);  // the field, away from the pad and the edit window
  EXPECT_EQ(GetFocusWnd(), pad[5]);
  EXPECT_EQ(game->m_nTabPos, game->IndexOfTabStop(pad[5]));
  EXPECT_TRUE(game->IsPenMode());
  EXPECT_TRUE(Answers().m_TypedDigits.empty());
}

}  // namespace
}  // namespace tovali::test
