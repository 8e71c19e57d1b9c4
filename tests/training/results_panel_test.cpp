// The results panel in the trainer's box: its lines and their ids, the
// conditions, tags and points, the column of points, the total and the
// reveal on the ticks; and every game's lines at the largest values a run
// reaches, drawn whole and apart in the shipped fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "app/value_units.h"
#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "games/sudoku/sudoku_score.h"
#include "gui/controls/scroll_wnd.h"
#include "gui/controls/text.h"
#include "gui/font_store.h"
#include "resources/localizer.h"
#include "tests/app/fake_shell.h"
#include "tests/app/trainer_test_support.h"
#include "tests/games/game_fixtures.h"
#include "tests/games/shipped_texts.h"
#include "training/minigame_info.h"
#include "training/results_lines.h"
#include "training/results_panel.h"

namespace tovali::test {
namespace {

// The shell's sections of the panel: lines are 30 pixels high; the
// explanation ends at x = 250.
constexpr const char* kPanelLayout = R"(
[mg_results_wnd]
rect = 0 0 100 1
items_show_delay = 0
[mg_results_title]
text_rect = 0 0 200 30
[mg_results_text]
text_rect = 0 0 250 30
[mg_results_res]
text_rect = 0 0 10 20
[mg_results_total]
text_rect = 0 0 400 30
[mg_results_splitter_img]
image_rect = 0 26 400 4
)";

class ResultsPanelTest : public TrainerTest {
 protected:
  void SetUp() override {
    TrainerTest::SetUp();
    ResetPointsUnitText();
    RegisterTrainerPanel(TP_RESULTS, &MakeResultsPanel);
    info_.PlayerScore = 57;
    info_.Difficulty = 2;
  }
  // Shows the panel for a results section given as ini text.
  CMGResultsWnd* Show(const std::string& results, const char* panelLayout = kPanelLayout) {
    // A fresh box and layout for each table row.
    trainer_.reset();
    FlushDestroyQueue();
    layout_.FreeAll();
    MakeTrainer();
    Layout(panelLayout);
    Layout(("[results]\n" + results).c_str());
    box().ClearMsg(0);
    box().SetMsgText(0, Section("results"), 0);
    box().SetMsgValues(0, reinterpret_cast<intptr_t>(&info_), 0);
    box().SetMsgNextBtn(0, 1, nullptr, L"Onward", 0, 0, ETrainerButtonRole::kForward);
    box().ShowMsg(TP_RESULTS);
    return dynamic_cast<CMGResultsWnd*>(box().GetPanelWindow());
  }
  CeWnd* Item(int32_t id) { return box().GetScroller()->FindItemById(id); }
  std::wstring Text(int32_t id) {
    CeWnd* item = Item(id);
    return item != nullptr ? item->m_strText.GetString() : L"<none>";
  }

  SMiniGameInfo info_;
};

TEST_F(ResultsPanelTest, TotalAloneShowsTheScoreWithItsUnit) {
  CMGResultsWnd* panel = Show("items_count = 0\ntotal_title = Total: %ls\n");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->m_dwId, IDW_MG_RESULTS);
  // Placed by its section, then as large as what the list holds.
  EXPECT_EQ(panel->m_rcWnd.left, 0);
  EXPECT_EQ(panel->m_rcWnd.top, 0);
  EXPECT_EQ(panel->m_rcWnd.bottom, Item(2015)->m_rcWnd.bottom);
  EXPECT_EQ(panel->GetWidth(), 400);
  EXPECT_EQ(panel->GetLineCount(), 1);
  EXPECT_EQ(Text(2015), L"Total: 57\u00A0points");
  // The panel comes with the shell's Back and Next.
  EXPECT_STREQ(box().GetRightButton()->m_strText.GetString(), L"Onward");
  // A score of 0 or less takes the other title; without it, no total line.
  info_.PlayerScore = 0;
  panel = Show("total_title = Total: %ls\ntotal_subzero_title = Nothing: %ls\n");
  EXPECT_EQ(Text(2015), L"Nothing: 0\u00A0points");
  // A run without a result (-1) shows no score the lines could not add up to.
  info_.PlayerScore = -1;
  Show("total_title = Total: %ls\ntotal_subzero_title = Nothing: %ls\n");
  EXPECT_EQ(Text(2015), L"Nothing: 0\u00A0points");
  panel = Show("total_title = Total: %ls\n");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetLineCount(), 0);
  EXPECT_EQ(Item(2015), nullptr);
}

TEST_F(ResultsPanelTest, ALowTotalWithItsAdviceKeepsItsNumberWhole) {
  // 41 letters of the 10-pixel font on a 400-pixel line.
  info_.PlayerScore = -630;
  CMGResultsWnd* panel = Show("total_subzero_title = Total: %ls. Try to answer faster!\n");
  ASSERT_NE(panel, nullptr);
  auto* total = dynamic_cast<CeText*>(Item(2015));
  ASSERT_NE(total, nullptr);
  bool number = false;
  for (int32_t row = 0; row < total->GetRowCount(); ++row) {
    EXPECT_LE(total->GetRowWidth(total->GetRow(row)), total->GetWidth()) << row;
    number = number || std::wstring(total->GetRow(row).GetString()).find(L"-630\u00A0points") != std::wstring::npos;
  }
  EXPECT_TRUE(number);
  EXPECT_EQ(panel->m_rcWnd.bottom, total->m_rcWnd.bottom) << "the panel holds every row";
}

TEST_F(ResultsPanelTest, ExplanationsAndPointsFollowTheTags) {
  info_.param[0] = 4;
  info_.param[7] = 85;
  info_.PlayerTime = 12;
  info_.PlayerDistance = 77;
  Show(R"(items_count = 7
i1_title = Found
i1_points_arr = 3 10 20 30
i1_text = @P1
i2_points_arr = 1 50
i2_text = @P8
i3_points_arr = 3 1 2 5
i3_text = @time
i4_text = @DIST
i5_text = @P9
i5_points_arr = 3 1 1 1
i6_text = Plain words
i6_points_arr = @P1
i7_text = @DIST@P1
total_title = %ls
)");
  struct Row {
    int32_t line;
    const wchar_t* text;
    const wchar_t* points;
  } rows[] = {
      {1, L"4 x 30", L"= 120\u00A0points"},
      // A list too short for the difficulty gives no points per unit.
      {2, L"85 % x 0", L"= 0\u00A0points"},
      {3, L"12 sec. x 5", L"= 60\u00A0points"},
      {4, L"", L"= 77\u00A0points"},
      {5, L"0 x 1", L"= 0\u00A0points"},
      {6, L"Plain words", L"= 0\u00A0points"},
      // Levels worth different points: their count explains the distance.
      {7, L"4", L"= 77\u00A0points"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Text(2001 + 10 * row.line), row.text) << row.line;
    EXPECT_EQ(Text(2002 + 10 * row.line), row.points) << row.line;
  }
  EXPECT_EQ(Text(2010), L"Found");
  EXPECT_EQ(Item(2020), nullptr);  // no title key, no title window
  EXPECT_NE(Item(2013), nullptr);  // every line has its splitter
  EXPECT_EQ(Text(2085), L"57\u00A0points");

  // The percentage tag with points per unit from the run, and a difficulty
  // outside the list.
  info_.param[1] = 50;
  info_.Difficulty = 5;
  Show("items_count = 2\ni1_points_arr = @P2\ni1_text = @P8\ni2_points_arr = 3 10 20 30\ni2_text = @P1\n");
  EXPECT_EQ(Text(2011), L"85 % x 50");
  EXPECT_EQ(Text(2012), L"= 42\u00A0points");
  EXPECT_EQ(Text(2021), L"4 x 0");
  EXPECT_EQ(Text(2022), L"= 0\u00A0points");
}

// Every line counted makes its windows: a damaged count makes the lines the
// section has keys of, not two billion lines of "= 0".
TEST_F(ResultsPanelTest, ACountPastTheLinesMakesOnlyTheLinesThere) {
  CMGResultsWnd* panel = Show("items_count = 2147483647\ni1_text = One\ni2_text = Two\ntotal_title = %ls\n");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetLineCount(), 3);  // two lines and the total
  EXPECT_EQ(Text(2021), L"Two");
  EXPECT_NE(Item(2035), nullptr) << "the total follows the last line there";
}

TEST_F(ResultsPanelTest, ConditionLeavesALineOutButUsesItsIds) {
  const std::string results =
      "items_count = 3\ni1_text = One\ni2_param = 10 2 0 0\ni2_text = Two\ni3_text = Three\ntotal_title = %ls\n";
  info_.param[1] = 1;
  CMGResultsWnd* panel = Show(results);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetLineCount(), 3);  // two lines and the total
  for (int32_t id = 2020; id <= 2023; ++id) EXPECT_EQ(Item(id), nullptr) << id;
  EXPECT_EQ(Text(2031), L"Three");
  EXPECT_EQ(Text(2045), L"57\u00A0points");
  // The line left out takes no room: the third follows the first.
  EXPECT_EQ(Item(2031)->m_rcWnd.top - Item(2011)->m_rcWnd.top, 30);

  info_.param[1] = 0;
  panel = Show(results);
  EXPECT_EQ(Text(2021), L"Two");
  EXPECT_EQ(panel->GetLine(1).delay, 10);
  EXPECT_EQ(Item(2031)->m_rcWnd.top - Item(2011)->m_rcWnd.top, 60);
}

TEST_F(ResultsPanelTest, PointsColumnMovesLeftByTheLargestOverflow) {
  // The explanation ends at 250 and 380: the second line's points reach past
  // the list's 400 pixels.
  Show("items_count = 1\ni1_text = A\ntotal_title = %ls\n");
  const int32_t shortWidth = Item(2012)->GetWidth();
  ASSERT_GT(shortWidth, 0);
  const std::string wide =
      std::string(kPanelLayout).replace(std::string(kPanelLayout).find("0 0 250 30"), 10, "0 0 380 30");
  Show("items_count = 2\ni1_text = A\ni2_text = B\n", wide.c_str());
  const int32_t overflow = 380 + Item(2012)->GetWidth() - box().GetScroller()->GetWidth();
  ASSERT_GT(overflow, 0);
  for (int32_t line : {1, 2}) {
    EXPECT_EQ(Item(2002 + 10 * line)->m_rcWnd.left, 380 - overflow) << line;
    EXPECT_EQ(Item(2002 + 10 * line)->m_rcWnd.right, box().GetScroller()->GetWidth()) << line;
    // The explanations move with the column: their last letter is not
    // drawn under the "=".
    EXPECT_EQ(Item(2001 + 10 * line)->m_rcWnd.right, 380 - overflow) << line;
  }
}

TEST_F(ResultsPanelTest, AnExplanationTooWideForItsRowPutsThePointsUnderIt) {
  // 30 letters of 10 pixels where the explanation's window is 250 wide
  // and the points start at 250 in a 400-pixel list.
  CMGResultsWnd* panel = Show(
      "items_count = 2\ni1_title = One\ni1_text = Thirty letters of explanation.\n"
      "i2_title = Two\ni2_text = B\ntotal_title = %ls\n");
  ASSERT_NE(panel, nullptr);
  CeWnd* text = Item(2011);
  CeWnd* points = Item(2012);
  EXPECT_EQ(text->m_rcWnd.left, 0) << "from the margin";
  EXPECT_EQ(text->GetWidth(), 300) << "as wide as its words";
  EXPECT_EQ(points->m_rcWnd.left, Item(2022)->m_rcWnd.left) << "the points stay in their column";
  EXPECT_EQ(points->m_rcWnd.top, text->m_rcWnd.bottom) << "on the row under the explanation";
  const int32_t down = points->m_rcWnd.top - Item(2010)->m_rcWnd.top;
  EXPECT_EQ(down, text->GetHeight()) << "the row is the explanation's height";
  EXPECT_EQ(Item(2013)->m_rcWnd.top, 26 + down) << "the splitter under the points";
  EXPECT_EQ(Item(2020)->m_rcWnd.top, 30 + down) << "the next line after it";
  ASSERT_NE(Item(2035), nullptr);
  EXPECT_EQ(Item(2035)->m_rcWnd.top, 60 + down);
  EXPECT_EQ(Item(2021)->m_rcWnd.top, Item(2022)->m_rcWnd.top) << "a narrow line keeps one row";
  EXPECT_EQ(panel->m_rcWnd.bottom, Item(2035)->m_rcWnd.bottom);
}

TEST_F(ResultsPanelTest, LinesAppearOneAfterAnotherOnTheTicks) {
  struct Case {
    const char* name;
    const char* panelDelay;
    const char* results;
    std::vector<int32_t> ticksBeforeEach;  // ticks after the previous line
  } cases[] = {
      {"default delay 0: consecutive ticks", "items_show_delay = 0",
       "items_count = 2\ni1_text = A\ni2_text = B\ntotal_title = %ls\n", {1, 1, 1}},
      {"a line's own delay", "items_show_delay = 0",
       "items_count = 2\ni1_text = A\ni2_param = 3 0 0 0\ni2_text = B\ntotal_title = %ls\n", {1, 4, 1}},
      {"the panel's delay", "items_show_delay = 2",
       "items_count = 1\ni1_text = A\ntotal_param = 0 0 0 0\ntotal_title = %ls\n", {3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string layout = std::string(kPanelLayout).replace(std::string(kPanelLayout).find("items_show_delay = 0"),
                                                          20, c.panelDelay);
    CMGResultsWnd* panel = Show(c.results, layout.c_str());
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetLineCount(), static_cast<int32_t>(c.ticksBeforeEach.size()));
    for (int32_t line = 0; line < panel->GetLineCount(); ++line) {
      for (CeWnd* wnd : panel->GetLine(line).wnds) EXPECT_EQ(wnd->m_bShown, 0) << line;
    }
    for (int32_t line = 0; line < panel->GetLineCount(); ++line) {
      const int32_t ticks = c.ticksBeforeEach[static_cast<size_t>(line)];
      Tick(ticks - 1);
      EXPECT_EQ(panel->GetLine(line).wnds.front()->m_bShown, 0) << line;
      Tick(1);
      for (CeWnd* wnd : panel->GetLine(line).wnds) EXPECT_EQ(wnd->m_bShown, 1) << line;
      EXPECT_EQ(panel->GetLine(line).delay, -1);
    }
  }
}

TEST_F(ResultsPanelTest, LineWhoseWindowWasFreedStillAppears) {
  CMGResultsWnd* panel = Show("items_count = 1\ni1_title = T\ni1_text = A\n");
  ASSERT_NE(panel, nullptr);
  // The list may free a window of a line before the line is due.
  ::Destroy(Item(2010), 1);
  FlushDestroyQueue();
  Tick(1);
  EXPECT_EQ(Item(2011)->m_bShown, 1);
  EXPECT_EQ(panel->GetLine(0).wnds.front().Get(), nullptr);
}

TEST_F(ResultsPanelTest, WithoutItsLayoutOrRecordNothingIsShown) {
  // No "mg_results_wnd": the panel cannot be made, the box shows nothing.
  EXPECT_EQ(Show("items_count = 0\ntotal_title = %ls\n", "[mg_results_title]\ntext_rect = 0 0 10 10\n"), nullptr);
  Show("items_count = 0\ntotal_title = %ls\n");
  box().SetMsgValues(0, 0, 0);
  box().ShowMsg(TP_RESULTS);
  EXPECT_EQ(box().GetPanelWindow(), nullptr);
  // Without its own layout sections a line has only what could be made.
  CMGResultsWnd* panel = Show("items_count = 1\ni1_title = T\ni1_text = A\ntotal_title = %ls\n",
                              "[mg_results_wnd]\nitems_show_delay = 0\n[mg_results_res]\ntext_rect = 0 0 10 20\n");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetLine(0).wnds.size(), 1u);
  EXPECT_EQ(Text(2012), L"= 0\u00A0points");
  EXPECT_EQ(panel->GetLine(1).wnds.size(), 0u);
}

// The panel as the player sees it: the shipped layouts, fonts and English
// texts, in a list as wide as the trainer's box gives it.
class ShippedResultsPanelTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    std::string error;
    shell_ = BuiltLayoutSet("Shell_R_480x800.erc", &error);
    ASSERT_NE(shell_, nullptr) << error;
    games_ = BuiltGamesLayout(&error);
    ASSERT_NE(games_, nullptr) << error;
    ASSERT_TRUE(AddBuiltArchives({"Shell_R_480x800.erc"}));
    ASSERT_TRUE(LoadBuiltEnglish(GetLocalizer(0)));
    fonts_.SetResources(&GetAppContext().m_Resource);
    ASSERT_EQ(fonts_.DefineFont(kTextFont, shell_->FindSection("font_text"), 1), 0);
    GetAppContext().m_pFontStore = &fonts_;
    host_.shell = shell_.get();
    SetShell(&host_);
    ResetPointsUnitText();
    // The list's width without its scroll bar, and the height past which
    // the bar would take a strip of it.
    int32_t sizes[4] = {0, 0, 0, 0};
    ASSERT_TRUE(shell_->FindSection("trainer_msgbox")->GetInt4("min_max_scroll_size", sizes));
    listWidth_ = sizes[1];
    listMostHeight_ = sizes[3];
  }
  void TearDown() override {
    SetShell(nullptr);
    GetAppContext().m_pFontStore = nullptr;
    GuiFixture::TearDown();
  }

  // Where a text's glyphs land when drawn whole, unclipped, in list
  // coordinates; empty for a text without ink.
  efcRect Ink(CeText* text) {
    // Room for a text far wider than its window on either side, and for
    // rows beyond its height.
    constexpr int32_t kSide = 300;
    constexpr int32_t kAbove = 40;
    const efcRect& at = text->m_rcWnd;
    const int32_t width = listWidth_ + 2 * kSide;
    const int32_t height = at.bottom - at.top + 2 * kAbove;
    E2DSurface scratch;
    if (scratch.Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), E_PIXELFORMAT_XBGR) != 0) {
      ADD_FAILURE() << "no scratch surface";
      return efcRect{};
    }
    const ECOLOR paper = ERgb(1, 2, 3);
    scratch.FillRect(nullptr, paper);
    text->RenderRows(&scratch, kSide + at.left, kAbove);
    efcRect ink{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        if (scratch.GetPixel(x, y) == paper) continue;
        ink = efcRect{std::min(ink.left, x - kSide), std::min(ink.top, y - kAbove + at.top),
                      std::max(ink.right, x - kSide + 1), std::max(ink.bottom, y - kAbove + at.top + 1)};
      }
    }
    return ink.left == INT32_MAX ? efcRect{} : ink;
  }

  // Builds the panel of `results` for the run and checks what the player
  // would see: every text whole inside its window and the list, no glyphs
  // on another text's or on a splitter, and a space at least between an
  // explanation and its "=".
  void ExpectLinesFit(const char* results, const SMiniGameInfo& info) {
    SCOPED_TRACE(results);
    CeScrollWnd list;
    ASSERT_EQ(list.Create(1, efcRect{0, 0, listWidth_, listMostHeight_}, nullptr, 0), 0);
    CMGResultsWnd panel;
    ASSERT_GT(panel.CreateLines(&list, games_->FindSection(results), &info), 0);
    EXPECT_LT(panel.GetHeight(), listMostHeight_) << "a scroll bar would narrow the list under the points";
    int32_t space = 0;
    ASSERT_EQ(fonts_.GetFont(kTextFont, 1)->GetCharWidth(' ', &space), 0);

    struct Drawn {
      std::wstring what;
      efcRect ink;
    };
    std::vector<Drawn> drawn;
    for (int32_t i = 0; i < panel.GetLineCount(); ++i) {
      efcRect explanation{};
      for (CeWnd* wnd : panel.GetLine(i).wnds) {
        auto* text = dynamic_cast<CeText*>(wnd);
        const std::wstring what = text != nullptr ? L"'" + std::wstring(text->m_strText.GetString()) + L"'"
                                                  : L"splitter " + std::to_wstring(wnd->m_dwId);
        const efcRect ink = text != nullptr ? Ink(text) : wnd->m_rcWnd;
        if (ink.right <= ink.left) continue;
        EXPECT_TRUE(Inside(ink, wnd->m_rcWnd)) << what << " is cut by its window";
        EXPECT_TRUE(ink.left >= 0 && ink.right <= listWidth_) << what << " leaves the list";
        for (const Drawn& other : drawn) EXPECT_TRUE(Apart(ink, other.ink)) << what << " is drawn over " << other.what;
        drawn.push_back({what, ink});
        if (wnd->m_dwId % 10 == 1) explanation = ink;
        const bool sameRow = explanation.bottom > ink.top && ink.bottom > explanation.top;
        if (wnd->m_dwId % 10 == 2 && explanation.right > explanation.left && sameRow) {
          EXPECT_GE(ink.left - explanation.right, space) << what << " is squeezed against its explanation";
        }
      }
    }
  }

  static bool Inside(const efcRect& inner, const efcRect& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
  }
  static bool Apart(const efcRect& a, const efcRect& b) {
    return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
  }

  static constexpr uint32_t kTextFont = 3;
  std::unique_ptr<CeIniParser> shell_;
  std::unique_ptr<CeIniParser> games_;
  CeFontStore fonts_;
  FakeShell host_;
  int32_t listWidth_ = 0;
  int32_t listMostHeight_ = 0;
};

// Each game at the largest values a real run reaches (the bounds its saved
// run is held to), priced at its dearest difficulty; the total is what the
// lines add up to.
TEST_F(ShippedResultsPanelTest, EveryLineFitsAtTheLargestValuesARunReaches) {
  constexpr int32_t kMoves = kMostRunMoves;
  constexpr int32_t kSeconds = kMostPlaySeconds;
  struct Run {
    const char* results;
    int32_t difficulty;
    std::vector<int32_t> param;  // "@P1" first
    int32_t time = 0;
    int32_t distance = 0;
  } const runs[] = {
      // The hard level's 8 boards; wrong picks as fast as the frames.
      {"ant_head_show_results", 2, {8, kMoves}, kSeconds},
      // The hard chain's 15 steps.
      {"cc_show_results", 2, {15, kMoves}, kSeconds},
      // A run's questions share 1000 points: one right answer takes them all,
      // endless wrong ones leave none to a right one.
      {"cr_show_results", 2, {1, 0, 0, 0, 0, 0, 1000, -500}},
      {"cr_show_results", 2, {6, kMoves, 0, 0, 0, 0, 0, 0}},
      // 90 s of moves, each removing at most 60 of the 81 cells.
      {"znax_show_results", 2, {2700, 2700 * 60, 2700}},
      // The hard board lays 49 digits.
      {"numbers_show_results", 2, {49, kMoves, 49}, kSeconds},
      // Two fields of the hard price; a wrong pair costs 50.
      {"pairs_show_results", 2, {5000, kMoves, 2, 0, 0, 2500, -50}, 1},
      // Five levels, each try but the last lost on each.
      {"rb_show_results", 2, {54, 5}, kSeconds, 5 * 2000},
      {"iv_show_results", 2, {kMoves, kMoves}, kSeconds},
      // The hard board's 199 safe cells and 26 bombs.
      {"ms_show_results", 2, {199, 26}, kSeconds},
      // The dearest level's 7 matches; its tries less one wrong.
      {"matches_show_results", 2, {2, 0, 7, 0, 1}, kSeconds},
      {"matches_show_results", 0, {4, kMoves, 7, 1, 0}, kSeconds},
      // The kind that sells fills, at the most a run buys.
      {"sudoku_show_results", 2, {kSudokuMistakeLimit - 1, SudokuMostFills(2), 1, 40000}, kSeconds},
      // Five figures, all at one level.
      {"geometry_show_results", 2, {5, 5, 5, 5, 5}, kSeconds},
  };
  for (const Run& run : runs) {
    SMiniGameInfo info;
    info.Difficulty = run.difficulty;
    for (size_t i = 0; i < run.param.size(); ++i) info.param[i] = run.param[i];
    info.PlayerTime = run.time;
    info.PlayerDistance = run.distance;
    int64_t total = 0;
    for (const SResultsLine& line :
         WorkOutResultsLines(*games_->FindSection(run.results), info, run.difficulty, 0)) {
      if (line.shown) total += line.value;
    }
    info.PlayerScore = HeldScore(total);
    ExpectLinesFit(run.results, info);
  }
}

}  // namespace
}  // namespace tovali::test
