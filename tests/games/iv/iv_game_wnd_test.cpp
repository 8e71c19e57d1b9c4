// IV's game window and its page and question windows on the shared headless
// fixture with the shipped layouts and pictures: a run to its score, the
// page clock and skip, answers by pen and by key, the browsing keys and the
// desktop's Tab beside them, layout data that cannot make a game, and the
// saved game that keeps nothing.
#include "app/application.h"
#include "games/iv/iv_game_wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/result_codes.h"
#include "gui/screens/background_painter.h"
#include "platform/input.h"
#include "tests/games/iv/iv_window_support.h"
#include "tests/games/section_fixture.h"
#include "tools/art/ebm_writer.h"

using tovali::test::EmptySection;
using tovali::test::IVGameTest;

namespace {

constexpr int32_t kTicks = 30;

// Easy with five questions out of six shown values, as in the game's
// worked example.
constexpr const char* kFiveQuestions =
    "[iv_lev_0]\nm_nPages = 2\nm_nValuesCount = 3\nm_nTimePerOneScreen = 20\nm_nTargetsCount = 5\n";

std::string Text(const CeText& text) { return CString(text.m_strText).GetMultiByte(); }

// The application's key handling alone, over the test's window tree.
class DesktopKeys : public CMyApp {
 public:
  explicit DesktopKeys(CeWnd* current) { m_pCurrentWnd = current; }
};

}  // namespace

TEST_F(IVGameTest, FiveRightAndThreeWrongScore350) {
  LoadLayouts(kFiveQuestions);
  ASSERT_NE(StartGame(0), nullptr);
  ASSERT_NE(game_->DemoField(), nullptr) << "the game opens on its first page";
  EXPECT_EQ(game_->m_nShownPos, 3);
  Skip();
  EXPECT_EQ(game_->m_nShownPos, 6);
  ASSERT_EQ(game_->HowmuchField(), nullptr);
  Skip();
  ASSERT_NE(game_->HowmuchField(), nullptr) << "skip on the last page goes to the first question";
  EXPECT_EQ(game_->m_bPageTimer, 0);
  EXPECT_FALSE(game_->TimeText().m_bShown);
  EXPECT_FALSE(game_->SkipButton().m_bShown);
  Frame(1);
  EXPECT_EQ(game_->DemoField(), nullptr);

  int32_t wrongLeft = 3;
  for (int32_t question = 0; question < 5; ++question) {
    CIV_HowmuchField* field = game_->HowmuchField();
    ASSERT_NE(field, nullptr) << question;
    // The asked value's caption is the question; its display text is on the
    // right button.
    CIV_Value asked = game_->Values().QuestionValues(question)[0];
    EXPECT_EQ(Text(field->QuestionText()), std::string(IVQuestionText(asked, game_->ReadContext()).GetMultiByte()));
    for (; wrongLeft > 0 && question == 1; --wrongLeft) {
      PickAnswer(false);
      Frame(1);
      EXPECT_EQ(game_->HowmuchField(), field) << "a wrong answer leaves the question";
    }
    PickAnswer(true);
    EXPECT_EQ(game_->HowmuchField(), field) << "the right answer ends the question on the next tick";
    Frame(1);
  }
  ASSERT_EQ(Finished(), 1);
  EXPECT_EQ(info_.PlayerScore, 350);
  EXPECT_EQ(info_.PlayerDistance, 350);
  EXPECT_EQ(info_.param[0], 5);
  EXPECT_EQ(info_.param[1], 3);
}

TEST_F(IVGameTest, PageClockCountsDownAndTurnsThePageInTheSameTick) {
  LoadLayouts();
  ASSERT_NE(StartGame(0), nullptr);
  EXPECT_EQ(Text(game_->TimeText()), "00:20");
  Tick(kTicks);
  EXPECT_EQ(Text(game_->TimeText()), "00:19");
  Tick(19 * kTicks);
  EXPECT_EQ(game_->m_nShownPos, 6) << "the second page came when the first one's time ran out";
  EXPECT_EQ(Text(game_->TimeText()), "00:20");
  Tick(20 * kTicks);
  ASSERT_NE(game_->HowmuchField(), nullptr) << "the last page's time out asks the first question";
  // A run of 40 seconds: the clock started at 1.
  for (int32_t question = 0; question < 4; ++question) {
    PickAnswer(true);
    Tick(1);
  }
  ASSERT_EQ(Finished(), 1);
  EXPECT_EQ(info_.PlayerTime, 41);
  EXPECT_EQ(info_.PlayerScore, 400);
}

TEST_F(IVGameTest, TheChosenCardKeepsTheKeysByPenAndBySelect) {
  LoadLayouts();
  ASSERT_NE(StartGame(0), nullptr);
  Skip();
  Skip();
  Frame(1);
  CeButton* wrong = Answer(false);
  ASSERT_NE(wrong, nullptr);
  EKeyAssignments keys;
  EInputState::GetDefaultKeys(&keys);
  SetDefaultKeyMap(keys);
  SetFocus(wrong);
  KeyPress(EKEY_RETURN);
  Frame(1);
  EXPECT_EQ(game_->Run().m_nWrong, 1);
  EXPECT_EQ(GetFocusWnd(), wrong) << "a choice by the select key keeps the focus on its button";
  PickAnswer(false);
  Frame(1);
  EXPECT_EQ(game_->Run().m_nWrong, 2);
  ASSERT_NE(GetFocusWnd(), nullptr);
  EXPECT_EQ(GetFocusWnd()->GetParent(), game_->HowmuchField()) << "a card chosen by the pen takes the keys too";
  // The frame stays "wrong_move_time" (8) ticks and one more.
  Tick(7);
  EXPECT_TRUE(game_->HowmuchField()->WrongMove().IsShown());
  Tick(1);
  EXPECT_FALSE(game_->HowmuchField()->WrongMove().IsShown());
}

// Every question, the first one too, comes with its first card focused;
// Down goes on to the second card whichever card was right before.
TEST_F(IVGameTest, DownAfterARightAnswerByKeysGoesToTheSecondCard) {
  LoadLayouts();
  ASSERT_NE(StartGame(0), nullptr);
  Skip();
  Skip();
  Frame(1);
  EKeyAssignments keys;
  EInputState::GetDefaultKeys(&keys);
  SetDefaultKeyMap(keys);
  for (int32_t question = 0; question < 3; ++question) {
    SCOPED_TRACE(question);
    CIV_HowmuchField* field = game_->HowmuchField();
    ASSERT_NE(field, nullptr);
    CeButton* right = Answer(true);
    ASSERT_NE(right, nullptr);
    ASSERT_EQ(GetFocusWnd(), field->FirstButton());
    KeyPress(EKEY_DOWN);
    EXPECT_EQ(GetFocusWnd(), &field->Button(1));
    // Walk to the right card and choose it: the arrows stop at the last card.
    for (int32_t i = 0; i < 4 && GetFocusWnd() != right; ++i) KeyPress(EKEY_DOWN);
    for (int32_t i = 0; i < 4 && GetFocusWnd() != right; ++i) KeyPress(EKEY_UP);
    ASSERT_EQ(GetFocusWnd(), right);
    KeyPress(EKEY_RETURN);
    Frame(1);
  }
}

// The frame's second form: a thickness of 0 and four edge pictures, each
// stretched along its edge (left and right downwards, top and bottom
// sideways), each its own colour here so the test sees which lies where.
TEST_F(IVGameTest, AWrongAnswerFrameOfFourEdgePictures) {
  const uint32_t colours[4] = {tovali::art::Rgba(200, 0, 0), tovali::art::Rgba(0, 200, 0),
                               tovali::art::Rgba(0, 0, 200), tovali::art::Rgba(200, 200, 0)};
  for (uint32_t edge = 0; edge < 4; ++edge) {
    const bool sideways = edge % 2 == 1;
    const tovali::art::RgbaImage plain(sideways ? 24 : 6, sideways ? 6 : 24, colours[edge]);
    tovali::art::SliceGuides guides;
    guides.red = 0;
    guides.green = 8;
    guides.blue = 16;
    const std::vector<uint8_t> bytes = tovali::art::MakeEbm("32_", tovali::art::AddGuides(plain, sideways, guides));
    pictures_[7001 + edge] = std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  OpenPictures();
  LoadLayouts(
      "[iv_howmuch_field]\nrect = 0 0 480 600\ndraw_clip_rect = 0 0 480 600\nwrong_move_time = 8\n"
      "wrong_move_rect = 92 216 296 336\nwrong_move_thick = 0\nwrong_move_tiles = 7001 7002 7003 7004\n");
  ASSERT_NE(StartGame(0), nullptr);
  Skip();
  Skip();
  Frame(1);
  PickAnswer(false);
  Frame(1);
  ASSERT_TRUE(game_->HowmuchField()->WrongMove().IsShown());
  const efcRect field = game_->HowmuchField()->GetScreenRect();
  const int32_t left = field.left + 92;
  const int32_t top = field.top + 216;
  const int32_t right = field.left + 92 + 296;
  const int32_t bottom = field.top + 216 + 336;
  const struct {
    const char* edge;
    int32_t x, y;
    uint32_t colour;
  } samples[] = {{"left, halfway down", left + 2, (top + bottom) / 2, colours[0]},
                 {"top, halfway along", (left + right) / 2, top + 2, colours[1]},
                 {"right, halfway down", right - 3, (top + bottom) / 2, colours[2]},
                 {"bottom, halfway along", (left + right) / 2, bottom - 3, colours[3]}};
  for (const auto& sample : samples) {
    EXPECT_EQ(Pixel(sample.x, sample.y) & 0xFFFFFFu, sample.colour & 0xFFFFFFu) << sample.edge;
  }
}

// Each phase paints its borders into the background, which is decoded once:
// every question starts from the clean picture with its own borders, with
// nothing left of the pages' borders and values.
TEST_F(IVGameTest, EveryQuestionStartsFromTheCleanBackground) {
  LoadLayouts();
  ASSERT_NE(StartGame(0), nullptr);
  CeGLSurface expected;
  ASSERT_TRUE(GetGamesIni().FindSection("iv_game_wnd")->LoadSurface(&expected, "back_img"));
  for (const char* border : {"iv_howmuch_field_border", "iv_howmuch_bottom_border"}) {
    PaintBackground(&expected, GetGamesIni().FindSection(border));
  }
  auto differing = [&] {
    const CeGLSurface& shown = game_->BackSurface();
    if (shown.GetWidth() != expected.GetWidth() || shown.GetHeight() != expected.GetHeight()) return -1;
    int32_t count = 0;
    for (int32_t y = 0; y < static_cast<int32_t>(shown.GetHeight()); ++y) {
      for (int32_t x = 0; x < static_cast<int32_t>(shown.GetWidth()); ++x) {
        if (shown.GetPixel(x, y) != expected.GetPixel(x, y)) ++count;
      }
    }
    return count;
  };
  EXPECT_NE(differing(), 0) << "a page shows its own borders and values";
  Skip();
  Skip();
  Frame(1);
  ASSERT_NE(game_->HowmuchField(), nullptr);
  EXPECT_EQ(differing(), 0) << "the first question";
  PickAnswer(true);
  Frame(1);
  ASSERT_NE(game_->HowmuchField(), nullptr);
  EXPECT_EQ(differing(), 0) << "the second question";
}

TEST_F(IVGameTest, SkipCountsOnlyWhileThePagesAreShown) {
  LoadLayouts();
  ASSERT_NE(StartGame(0), nullptr);
  Skip();
  Skip();
  ASSERT_EQ(game_->m_nQuestion, 1);
  // A skip command arriving late must not pass a question unanswered.
  game_->ProcessMessage(CEM_COMMAND, &game_->SkipButton(), CMD_IV_SKIP);
  EXPECT_EQ(game_->m_nQuestion, 1);
  EXPECT_EQ(Finished(), 0);
}

TEST_F(IVGameTest, BrowsingKeysShowTheWholeLibraryUntimed) {
  LoadLayouts();
  ASSERT_NE(StartGame(0), nullptr);
  KeyPress('Z');
  const size_t library = game_->Values().m_aValues.size();
  EXPECT_EQ(game_->Values().m_aShown.size(), library);
  EXPECT_EQ(game_->m_bPageTimer, 0);
  EXPECT_FALSE(game_->TimeText().m_bShown);
  EXPECT_EQ(game_->m_nShownPos, 0);
  KeyPress('C');
  EXPECT_EQ(game_->m_nShownPos, 3);
  KeyPress('X');
  EXPECT_EQ(game_->m_nShownPos, 0);
  game_->m_nShownPos = static_cast<int32_t>(library) - 2;
  KeyPress('C');
  EXPECT_EQ(game_->m_nShownPos, static_cast<int32_t>(library) - 2) << "C on the last page changes nothing";
  // Skip shows the current page timed again and goes on from there.
  Skip();
  EXPECT_EQ(game_->m_bPageTimer, 1);
  EXPECT_TRUE(game_->TimeText().m_bShown);
}

TEST_F(IVGameTest, APageDrawsSeparatorsBetweenItsRowsOnly) {
  LoadLayouts();
  ASSERT_NE(StartGame(0), nullptr);
  CIV_DemoField* page = game_->DemoField();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->LinedRows(), (std::vector<int32_t>{0, 1}));
  // A page beyond the shown values paints nothing.
  page->FillPage(game_->Values(), game_->ReadContext(), &game_->BackSurface(), 99, 3);
  EXPECT_TRUE(page->LinedRows().empty());
}

TEST_F(IVGameTest, AQuestionNeedsOneRecordPerButton) {
  LoadLayouts();
  ASSERT_NE(StartGame(0), nullptr);
  auto* field = new CIV_HowmuchField;
  ASSERT_EQ(field->CreateFromLayout(IDW_IV_HOWMUCH, nullptr, game_, 0), 0);
  std::vector<CIV_Value> three = game_->Values().QuestionValues(0);
  three.pop_back();
  field->SetupQuestion(three, game_->ReadContext(), nullptr);
  EXPECT_EQ(Text(field->QuestionText()), "");
  EXPECT_EQ(field->m_nRightId, 0);
  field->DeleteWnd();
}

TEST_F(IVGameTest, LayoutDataThatCannotMakeAGameFailsCreation) {
  struct Case {
    const char* shows;
    const char* overrides;
  };
  const Case cases[] = {
      {"no values per page", "[iv_lev_1]\nm_nPages = 3\nm_nValuesCount = 0\nm_nTargetsCount = 2\n"},
      {"no questions", "[iv_lev_2]\nm_nPages = 3\nm_nValuesCount = 2\nm_nTargetsCount = 0\n"},
      {"more asked than shown", "[iv_lev_0]\nm_nPages = 1\nm_nValuesCount = 2\nm_nTargetsCount = 3\n"},
      {"a library of five values", "[iv_values_general]\nnValuesCount = 5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    GetGamesIni().FreeAll();
    LoadLayouts(c.overrides);
    EXPECT_EQ(StartGame(0), nullptr);
  }
}

TEST_F(IVGameTest, PageCountdownTexts) {
  struct Case {
    const char* seconds;
    const char* shown;
  };
  // No time would never end a page: it lasts a second. The text shows
  // minutes and seconds within the hour.
  const Case cases[] = {{"0", "00:01"}, {"-5", "00:01"}, {"90", "01:30"}, {"3600", "00:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    GetGamesIni().FreeAll();
    LoadLayouts(std::string("[iv_lev_0]\nm_nPages = 2\nm_nValuesCount = 3\nm_nTargetsCount = 1\nm_nTimePerOneScreen = ") +
                c.seconds + "\n");
    ASSERT_NE(StartGame(0), nullptr);
    EXPECT_EQ(Text(game_->TimeText()), c.shown);
    game_->DeleteWnd();
    game_ = nullptr;
  }
  GetGamesIni().FreeAll();
  LoadLayouts("[iv_lev_0]\nm_nPages = 2\nm_nValuesCount = 3\nm_nTimePerOneScreen = 0\nm_nTargetsCount = 1\n");
  ASSERT_NE(StartGame(0), nullptr);
  Tick(kTicks);
  EXPECT_EQ(game_->m_nShownPos, 6) << "the one-second page turned";
}

TEST_F(IVGameTest, ADifficultyWithoutCoefficientsScoresNothing) {
  LoadLayouts("[iv_lev_3]\nm_nPages = 1\nm_nValuesCount = 2\nm_nTimePerOneScreen = 5\nm_nTargetsCount = 1\n");
  ASSERT_NE(StartGame(3), nullptr);
  Skip();
  PickAnswer(true);
  Tick(1);
  ASSERT_EQ(Finished(), 1);
  EXPECT_EQ(info_.param[0], 1);
  EXPECT_EQ(info_.PlayerScore, 0);
}

TEST_F(IVGameTest, ASavedGameKeepsNothingAndARestoreStartsAfresh) {
  LoadLayouts();
  ASSERT_NE(StartGame(1), nullptr);
  CeIniParser profile;
  SIniSectionInfo* section = EmptySection(profile);
  EXPECT_EQ(game_->SaveGameState(section), 1);
  EXPECT_TRUE(section->IsEmpty());
  EXPECT_EQ(game_->LoadGameState(section), 1);
  EXPECT_EQ(game_->LoadGameState(nullptr), 0);
  EXPECT_EQ(game_->Values().m_aShown.size(), 12u) << "medium: three pages of four";
  EXPECT_EQ(game_->Values().m_aTests.size(), 6u);
}

// The desktop's keys as the program hands them on (its key map, the
// application's key handling): Tab and Shift+Tab only move the focus, the
// page on show, its countdown and the page count staying as they were,
// while the letter Z, which is also the handheld's next-area key, browses:
// the whole library, sorted, from its first page, untimed; C then shows
// the next page. A focusable window in the top bar's area stands for the
// trainer's bar, the area the keys move on to.
TEST_F(IVGameTest, TabOnlyMovesTheFocusWhileZBrowsesTheLibrary) {
  LoadLayouts();
  ASSERT_NE(StartGame(0), nullptr);
  InstallProgramKeys();
  CeWnd bar;
  ASSERT_EQ(bar.Create(77, efcRect{0, 0, 40, 40}, host_.get(), 0), 0);
  bar.m_bFocusable = 1;
  bar.m_nTabArea = CE_TAB_AREA_TOP_BAR;
  game_->AddTabStop(&bar);
  DesktopKeys app(&root());
  auto press = [&app, this](int32_t key) {
    app.OnKeyDown(key, nullptr);
    app.OnKeyUp(key, nullptr);
    Frame(1);
  };
  Tick(kTicks);
  Frame(1);
  ASSERT_EQ(GetFocusWnd(), &game_->SkipButton());
  ASSERT_EQ(Text(game_->TimeText()), "00:19");
  const int32_t shown = game_->m_nShownPos;
  const size_t pages = game_->Values().m_aShown.size();
  const struct {
    int32_t key;
    CeWnd* focus;
  } areaKeys[] = {{EKEY_TAB, &bar}, {EKEY_BACK_TAB, &game_->SkipButton()}, {EKEY_BACK_TAB, &bar},
                  {EKEY_TAB, &game_->SkipButton()}};
  for (const auto& step : areaKeys) {
    SCOPED_TRACE(step.key);
    press(step.key);
    EXPECT_EQ(GetFocusWnd(), step.focus);
    EXPECT_EQ(game_->m_nShownPos, shown);
    EXPECT_EQ(game_->Values().m_aShown.size(), pages) << "the game's own pages, not the library";
    EXPECT_EQ(game_->m_bPageTimer, 1);
    EXPECT_TRUE(game_->TimeText().m_bShown);
    EXPECT_EQ(Text(game_->TimeText()), "00:19");
  }

  press('Z');
  const size_t library = game_->Values().m_aValues.size();
  ASSERT_GT(library, pages);
  EXPECT_EQ(game_->Values().m_aShown.size(), library);
  EXPECT_EQ(game_->m_nShownPos, 0) << "the library's first page";
  EXPECT_EQ(game_->m_bPageTimer, 0);
  EXPECT_FALSE(game_->TimeText().m_bShown);
  EXPECT_EQ(GetFocusWnd(), &bar) << "Z is still the next-area key";
  press('C');
  EXPECT_EQ(game_->m_nShownPos, 3);
  EXPECT_EQ(game_->m_bPageTimer, 0);
  EXPECT_EQ(GetFocusWnd(), &game_->SkipButton()) << "a page shown puts the focus on Skip";
  press(EKEY_TAB);
  EXPECT_EQ(GetFocusWnd(), &bar);
  EXPECT_EQ(game_->m_nShownPos, 3) << "Tab shows no page";
  EXPECT_EQ(game_->Values().m_aShown.size(), library);
  press(EKEY_BACK_TAB);
  ASSERT_EQ(GetFocusWnd(), &game_->SkipButton());
  press(EKEY_RETURN);
  EXPECT_EQ(game_->m_nShownPos, 6) << "Skip shows the page on show timed and goes on from there";
  EXPECT_EQ(Text(game_->TimeText()), "00:20");
}
