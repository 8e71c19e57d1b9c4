// Pairs' windows on the headless fixture: creation from the layout and its
// refusals, a run played by pen to its result, the keyboard cursor, the
// wrong-pair frame, the difficulty rule and a run saved and restored.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/result_codes.h"
#include "games/pairs/pairs_game_wnd.h"
#include "tests/games/common/game_window_support.h"
#include "tests/games/section_fixture.h"
#include "tests/gui/window_probe.h"

namespace tovali::test {
namespace {

constexpr uint32_t kClosed = 12101;
constexpr uint32_t kClosing = 12102;
constexpr uint32_t kOpening = 12103;
constexpr uint32_t kEmpty = 12104;
constexpr uint32_t kCursor = 12105;
constexpr uint32_t kBack = 12106;
constexpr uint32_t kFaces = 12110;   // + kind
constexpr uint32_t kSolved = 12120;  // + kind
constexpr int32_t kCell = 40;
const uint32_t kSolvedLook = art::Rgba(200, 80, 120);
// The field's top-left corner on the screen (game window at y 96).
constexpr int32_t kFieldX = 20;
constexpr int32_t kFieldY = 96 + 40;

std::string Item(int32_t kind) {
  const std::string k = std::to_string(kind);
  return "[pairs_item_" + k + "]\nClosedItemSprite = 12101\nClosingItemSprite = 12102\n"
         "ClosingItemSprite_AnimParam = 1 0 1 1\nOpeningItemSprite = 12103\nOpenedItemSprite = " +
         std::to_string(kFaces + kind) + "\nOpenedItemSprite_AnimParam = 0 0 0 0\nSolvedItemSprite = " +
         std::to_string(kSolved + kind) + "\nDisabledItemSprite = 12104\n";
}

std::string PairsLayout(const std::string& fieldKeys = "cursor_img = 12105\n", const std::string& easyRow = "****..") {
  return HelpAndResultsText("pairs") + R"([pairs_wnd]
rect = 0 96 480 704
back_img = 12106
[pairs_game_field]
rect = 20 40 240 320
m_nGameOverDelay = 2
cursor_anim = 0 1 0 0
wrong_move_time = 3
wrong_move_rect = 0 0 240 320
wrong_move_color = 255 0 0 0
wrong_move_thick = 2
)" + fieldKeys + R"(
[pairs_items]
items_count = 3
)" + Item(1) + Item(2) + Item(3) + R"(
[pairs_easy_lev]
m_nPairsClosingDelay = 4
m_nGenPairsTypeCount = 2
m_nFieldsInTraining = 2
[pairs_med_lev]
m_nGenPairsTypeCount = 3
m_nFieldsInTraining = 1
[pairs_hard_lev]
m_nFieldsInTraining = 1
[pairs_levels]
easy = 1
[pairs_lev_l0_0]
row_1 = )" + easyRow + R"(
row_2 = ****..
[pairs_lev_l0_1]
row_8 = ******
row_7 = ..**..
[pairs_lev_l1_0]
row_1 = ******
row_2 = ******
[pairs_lev_l2_0]
row_1 = ******
)";
}

class PairsWindowTest : public GameWindowTest<CPairs_GameWnd> {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    AddPicture(kClosed, kCell, kCell);
    AddPicture(kClosing, kCell, kCell, 3, true);
    AddPicture(kOpening, kCell, kCell, 3, true);
    AddPicture(kEmpty, kCell, kCell);
    // The cursor looks apart from the cards under it.
    const std::vector<uint8_t> cursor = art::MakeEbm("32_", art::RgbaImage(kCell, kCell, art::Rgba(20, 200, 20)));
    pictures_[kCursor] = std::string(cursor.begin(), cursor.end());
    AddPicture(kBack, 480, 704);
    for (int32_t kind = 1; kind <= 3; ++kind) {
      AddPicture(kFaces + kind, kCell, kCell);
      // Solved cards look apart from face-up ones on the screen.
      const std::vector<uint8_t> solved = art::MakeEbm("32_", art::RgbaImage(kCell, kCell, kSolvedLook));
      pictures_[kSolved + kind] = std::string(solved.begin(), solved.end());
    }
    OpenPictures();
  }
  int32_t Make(const std::string& layout = PairsLayout()) {
    MakeTrainer();
    GamesLayout(layout);
    return CreateGame(IDW_PAIRS_GAME_WND);
  }
  void Start(int32_t difficulty) {
    ASSERT_EQ(Make(), 0);
    info_.Difficulty = difficulty;
    ASSERT_EQ(game_->SetGameInfo(&info_), 0);
  }
  // A new game window in place of the one there, as at the next start.
  void StartAgain(int32_t difficulty) {
    game_.reset();
    trainer_.reset();
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
    Start(difficulty);
  }
  CPairsBoard& Board() { return game_->Board(); }
  void TapCard(efcPoint at) { Tap(kFieldX + at.x * kCell + kCell / 2, kFieldY + at.y * kCell + kCell / 2); }
  std::map<int32_t, std::vector<efcPoint>> ByKind() {
    std::map<int32_t, std::vector<efcPoint>> kinds;
    for (int32_t row = 0; row < kPairsRows; ++row) {
      for (int32_t column = 0; column < kPairsColumns; ++column) {
        const SPairsCard& card = Board().Card(column, row);
        if (card.state != PAIRS_EMPTY) kinds[card.kind].push_back(efcPoint{column, row});
      }
    }
    return kinds;
  }
  // The field as the screen shows it, row by row.
  std::vector<ECOLOR> FieldPixels() {
    std::vector<ECOLOR> pixels;
    for (int32_t y = kFieldY; y < kFieldY + 320; ++y) {
      for (int32_t x = kFieldX; x < kFieldX + 240; ++x) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  }
  // The keys away from the game, so the frames show the cards alone, not
  // the keyboard cursor over the last one tapped. They go to a window of
  // their own: a focus left empty settles back on the game at the next tick.
  void KeysAway() {
    if (keysElsewhere_ == nullptr) {
      keysElsewhere_ = std::make_unique<ProbeWnd>("elsewhere");
      keysElsewhere_->Open(GetRootWnd(), {0, 0, 1, 1});
    }
    SetFocus(keysElsewhere_.get());
    Frame();
  }
  void TearDown() override {
    keysElsewhere_.reset();
    GameWindowTest::TearDown();
  }
  std::unique_ptr<ProbeWnd> keysElsewhere_;
  // Frames until both cards lie face down again (at most `limit`).
  void FramesUntilClosed(efcPoint one, efcPoint other, int32_t limit = 40) {
    for (int32_t i = 0; i < limit; ++i) {
      if (Board().Card(one.x, one.y).state == PAIRS_CLOSED && Board().Card(other.x, other.y).state == PAIRS_CLOSED) {
        return;
      }
      Frame();
    }
    ADD_FAILURE() << "the cards never turned back";
  }
  void SolveByPen() {
    for (const auto& [kind, places] : ByKind()) {
      for (size_t i = 0; i + 1 < places.size(); i += 2) {
        if (Board().Card(places[i].x, places[i].y).state == PAIRS_SOLVED) continue;
        TapCard(places[i]);
        TapCard(places[i + 1]);
        Frame(6);
      }
    }
  }
};

TEST_F(PairsWindowTest, CreationRefusesLayoutsThatCannotPlay) {
  struct Case {
    const char* name;
    std::string layout;
  } cases[] = {
      {"no cursor picture", PairsLayout("")},
      {"odd template", PairsLayout("cursor_img = 12105\n", "***...")},
      {"no card kind", [] {
         std::string text = PairsLayout();
         text.replace(text.find("items_count = 3"), 15, "items_count = 0");
         return text;
       }()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Make(c.layout), CE_E_FAIL) << c.name << ": the field is not made, nor the window";
    game_.reset();
    trainer_.reset();
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
  }
  EXPECT_EQ(Make(), 0);
  EXPECT_EQ(game_->Field()->CellWidth(), kCell) << "the empty place of kind 1 gives the cell size";
}

TEST_F(PairsWindowTest, RunOfTwoFieldsWithThreeWrongPairsScoresAsTheRulesSay) {
  Start(0);
  const auto kinds = ByKind();
  const efcPoint one = kinds.begin()->second[0];
  const efcPoint other = std::next(kinds.begin())->second[0];
  for (int32_t look = 0; look < 4; ++look) {  // the first look is free
    TapCard(one);
    TapCard(other);
    Frame(8);
    EXPECT_EQ(Board().Card(one.x, one.y).state, PAIRS_CLOSED);
  }
  EXPECT_EQ(Board().m_nWrongPairsCount, 3);
  SolveByPen();
  Frame(4);
  EXPECT_EQ(Board().m_nFieldsCount, 1);
  EXPECT_EQ(Finished(), 0);
  SolveByPen();
  Frame(4);
  EXPECT_EQ(Finished(), 1);
  EXPECT_EQ(info_.PlayerScore, 5850);
  EXPECT_EQ(info_.PlayerDistance, 6000);
  EXPECT_EQ(info_.PlayerTime, 1);
  EXPECT_EQ(info_.param[0], 6000);
  EXPECT_EQ(info_.param[1], 3);
  EXPECT_EQ(info_.param[6], -50);
  Frame(4);
  EXPECT_EQ(Finished(), 1) << "the run ends once";
}

TEST_F(PairsWindowTest, WrongPairShowsTheFrameForItsTime) {
  Start(0);
  const auto kinds = ByKind();
  const efcPoint one = kinds.begin()->second[0];
  const efcPoint other = std::next(kinds.begin())->second[0];
  for (int32_t look = 0; look < 2; ++look) {
    TapCard(one);
    TapCard(other);
    Frame(look == 0 ? 8 : 3);
  }
  EXPECT_TRUE(game_->Field()->WrongFrame().IsShown());
  EXPECT_EQ(Pixel(kFieldX, kFieldY + 100), 0x0000FFu) << "the frame's left edge";
  Frame(3);
  EXPECT_FALSE(game_->Field()->WrongFrame().IsShown());
  EXPECT_NE(Pixel(kFieldX, kFieldY + 100), 0x0000FFu);
}

// A card settles on the tick its turn ends; the screen must show it settled
// then, not keep the turn's last, squeezed picture.
TEST_F(PairsWindowTest, CardsTurnedBackAfterAWrongPairLeaveTheFieldAsItWas) {
  Start(0);
  KeysAway();
  const std::vector<ECOLOR> before = FieldPixels();
  const auto kinds = ByKind();
  const efcPoint one = kinds.begin()->second[0];
  const efcPoint other = std::next(kinds.begin())->second[0];
  TapCard(one);
  TapCard(other);
  KeysAway();
  FramesUntilClosed(one, other);
  EXPECT_TRUE(FieldPixels() == before) << "a card turned back is drawn as it was dealt";

  // Closed while the two cards turn back, and brought back.
  TapCard(one);
  TapCard(other);
  for (int32_t i = 0; i < 40 && Board().Card(one.x, one.y).state != PAIRS_CLOSING; ++i) Frame();
  ASSERT_EQ(Board().Card(one.x, one.y).state, PAIRS_CLOSING);
  CeIniParser store;
  SIniSectionInfo* saved = EmptySection(store);
  ASSERT_EQ(game_->SaveGameState(saved), 1);
  StartAgain(0);
  ASSERT_EQ(game_->LoadGameState(saved), 1);
  KeysAway();
  FramesUntilClosed(one, other);
  EXPECT_TRUE(FieldPixels() == before) << "the restored cards turned back are drawn as they were dealt";
}

TEST_F(PairsWindowTest, APairFoundIsDrawnSolvedOnTheTickThatFindsIt) {
  Start(0);
  const std::vector<efcPoint> pair = ByKind().begin()->second;
  TapCard(pair[0]);
  TapCard(pair[1]);
  KeysAway();
  for (int32_t i = 0; i < 40 && Board().Card(pair[0].x, pair[0].y).state != PAIRS_SOLVED; ++i) Frame();
  ASSERT_EQ(Board().Card(pair[0].x, pair[0].y).state, PAIRS_SOLVED);
  for (const efcPoint& card : {pair[0], pair[1]}) {
    EXPECT_EQ(Pixel(kFieldX + card.x * kCell + kCell / 2, kFieldY + card.y * kCell + kCell / 2),
              ERgb(200, 80, 120));
  }
}

TEST_F(PairsWindowTest, DifficultyAboveHardPlaysMediumAndIsWrittenBack) {
  Start(7);
  EXPECT_EQ(info_.Difficulty, 1);
  EXPECT_EQ(Board().m_nGameDifficuly, 1);
  EXPECT_EQ(Board().m_nClosedItemsLeft, 12) << "the medium template";
}

TEST_F(PairsWindowTest, CursorShowsFromTheFirstFrameAndKeysTurnTheCardUnderIt) {
  Start(1);
  // The game window holds the keys from the start: its board shows where
  // they act before any arrow, so the first arrow already moves the cursor.
  Frame();
  EXPECT_EQ(Board().Cursor(), (efcPoint{3, 4}));
  EXPECT_TRUE(game_->Field()->CursorDrawn());
  EXPECT_EQ(WholeRepaintDifference(), "");
  EXPECT_EQ(game_->OnKeyDown(4), 1);
  EXPECT_EQ(Board().Cursor(), (efcPoint{4, 4}));
  game_->OnKeyDown(3);
  // The cursor shows while the game window holds the focus, and the screen
  // follows when the focus goes and comes back.
  Frame();
  for (CeWnd* focus : {static_cast<CeWnd*>(nullptr), static_cast<CeWnd*>(game_.get())}) {
    SetFocus(focus);
    Frame();
    EXPECT_EQ(WholeRepaintDifference(), "");
  }
  for (int i = 0; i < 3; ++i) game_->OnKeyDown(1);  // up to row 1
  game_->OnKeyUp(1);
  EXPECT_EQ(game_->OnKeyDown(5), 1);
  EXPECT_EQ(Board().Card(3, 1).state, PAIRS_OPENING);
  // The keys go on from the card the pen turned, not from where they were.
  TapCard(efcPoint{0, 0});
  EXPECT_EQ(Board().Cursor(), (efcPoint{0, 0}));
  EXPECT_TRUE(game_->Field()->CursorDrawn());
  // A new field starts with the cursor in the middle again.
  StartAgain(1);
  Frame();
  EXPECT_EQ(Board().Cursor(), (efcPoint{3, 4}));
}

TEST_F(PairsWindowTest, SavedRunIsRestoredAndADamagedOneLeavesTheFreshField) {
  Start(0);
  const auto kinds = ByKind();
  const efcPoint one = kinds.begin()->second[0];
  TapCard(one);
  Frame(2);
  CeIniParser store;
  SIniSectionInfo* saved = EmptySection(store);
  ASSERT_EQ(game_->SaveGameState(saved), 1);
  EXPECT_EQ(saved->GetInt("m_nDifficulty", -1), 0);
  StartAgain(0);
  ASSERT_EQ(game_->LoadGameState(saved), 1);
  EXPECT_EQ(Board().Card(one.x, one.y).state, PAIRS_OPENED);
  ASSERT_EQ(Board().OpenItems().size(), 1u);

  saved->DeleteKey("m_nGameDifficuly");
  saved->SetInt("m_nGameDifficuly", 5);
  StartAgain(0);
  EXPECT_EQ(game_->LoadGameState(saved), 0);
  EXPECT_TRUE(Board().OpenItems().empty()) << "the fresh field stays";
  EXPECT_EQ(Board().m_nClosedItemsLeft, 8);
}

}  // namespace
}  // namespace tovali::test
