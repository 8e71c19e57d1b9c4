// Geometry's rules: interior angles and accuracy, placement, result levels,
// the shuffle bag in the profile, the run's result and its saved keys.
#include "games/geometry/geometry_figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/games/game_fixtures.h"

using tovali::test::EditableSection;
using tovali::test::EmptyProfile;
using tovali::test::LayoutFromText;
using tovali::test::ScriptedRandom;

namespace {

// An arrow-head: one topmost vertex, angles all different.
const GeometryFigure kArrow = {{50, 10}, {90, 90}, {50, 60}, {10, 90}};
// A right triangle with angles 90, 45, 45 (topmost at (0, 0)).
const GeometryFigure kTriangle = {{0, 0}, {100, 100}, {0, 100}};

GeometryFigure Transformed(const GeometryFigure& figure, int scale, int dx, int dy, bool reversed) {
  GeometryFigure out;
  for (const efcPoint& p : figure) out.push_back(efcPoint{p.x * scale + dx, p.y * scale + dy});
  if (reversed) std::reverse(out.begin(), out.end());
  return out;
}

std::string FieldSection(const std::string& extra = "") {
  return "[geometry_game_field]\ndiff_max_time = 3 10 8 6\nquestions_count = 3 5 4 3\n"
         "max_fig_diff_miss_percent = 3 50 40 30\ntime_penalty_arr = 3 0 -1 -2\n" +
         extra +
         "[geometry_results_data]\nres_count = 3\n"
         "res_1_percents = 3 30 30 30\nres_1_points = 3 0 0 0\nres_1_name = geometry_res_poor\n"
         "res_2_percents = 3 60 60 60\nres_2_points = 3 100 150 200\nres_2_name = geometry_res_fair\n"
         "res_3_percents = 3 100 100 100\nres_3_points = 3 400 600 800\nres_3_name = geometry_res_good\n";
}

std::string Figures(int difficulty, int count, const std::vector<int>& present) {
  std::string text = "[geometry_fig_d" + std::to_string(difficulty) + "]\nitem_count = " + std::to_string(count) +
                     "\nfield_size = 100 100\n";
  for (int n : present) text += std::to_string(n) + "_fig = 3 0 0 100 100 0 100\n";
  return text;
}

struct ModelFixture {
  explicit ModelFixture(const std::string& layoutText, std::vector<int32_t> draws = {0})
      : layout(LayoutFromText(layoutText)), profile(EmptyProfile()) {
    model = std::make_unique<CGeometryModel>(
        layout.get(), [this] { return EditableSection(*profile, kGeometryBagSectionName); },
        ScriptedRandom(std::move(draws)), [](int32_t lo, int32_t) { return lo; });
    model->SetFieldSize(efcSize{400, 300});
  }
  std::vector<int32_t> Bag(int32_t* difficulty = nullptr) const {
    const SIniSectionInfo* bag = profile->FindSection(kGeometryBagSectionName);
    efcArray<int32_t, int32_t> list;
    if (bag == nullptr || !bag->GetIntList("not_done_lev", &list)) return {-99};
    if (difficulty != nullptr) *difficulty = bag->GetInt("dif", -1);
    return std::vector<int32_t>(list.begin(), list.end());
  }
  std::unique_ptr<CeIniParser> layout;
  std::unique_ptr<CeIniParser> profile;
  std::unique_ptr<CGeometryModel> model;
};

}  // namespace

TEST(GeometryAngles, InteriorAnglesWhicheverWayTheFigureIsDrawn) {
  for (bool reversed : {false, true}) {
    const SGeometryAngles angles = CalcInteriorAngles(Transformed(kTriangle, 1, 0, 0, reversed));
    int32_t sum = 0;
    for (int32_t a : angles.angles) sum += a;
    EXPECT_NEAR(sum, 18000, 3) << reversed;
    for (size_t k = 0; k < angles.points.size(); ++k) {
      // Entry k belongs to vertex k: the right angle sits at (0, 100).
      const bool rightAngle = angles.points[k].x == 0 && angles.points[k].y == 100;
      EXPECT_NEAR(angles.angles[k], rightAngle ? 9000 : 4500, 1) << reversed << " vertex " << k;
    }
  }
}

TEST(GeometryAccuracy, SameAnglesAnywhereScoreFullMarks) {
  const struct {
    const char* what;
    int scale, dx, dy;
    bool reversed;
  } cases[] = {{"itself", 1, 0, 0, false},
               {"moved", 1, 37, -12, false},
               {"twice as large", 2, 0, 0, false},
               {"drawn the other way round", 1, 0, 0, true},
               {"all at once", 3, 100, 50, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(FigureAccuracy(kArrow, Transformed(kArrow, c.scale, c.dx, c.dy, c.reversed), 50), 100) << c.what;
  }
  // Turned in the field by the placement, the same figure still scores 100
  // when its topmost vertex stays topmost (a small turn).
  const GeometryFigure turned = PlaceFigure(kArrow, efcSize{100, 100}, efcSize{400, 400}, 40);
  EXPECT_GE(FigureAccuracy(kArrow, turned, 50), 98);
}

TEST(GeometryAccuracy, ToleranceAndDegenerateFigures) {
  const GeometryFigure squashed = {{50, 10}, {90, 90}, {50, 40}, {10, 90}};
  const struct {
    const char* what;
    GeometryFigure model, drawing;
    int32_t percent, expected;
  } cases[] = {
      {"different vertex counts", kArrow, kTriangle, 50, 0},
      {"a two-vertex model has no angle sum", {{0, 0}, {10, 10}}, {{0, 0}, {10, 10}}, 50, 0},
      {"a tolerance of 0 gives 0 always", kArrow, kArrow, 0, 0},
      {"empty figures", {}, {}, 50, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FigureAccuracy(c.model, c.drawing, c.percent), c.expected) << c.what;
  // A different shape scores between, and less under a stricter tolerance.
  const int32_t lenient = FigureAccuracy(kArrow, squashed, 100);
  EXPECT_GT(lenient, 0);
  EXPECT_LT(lenient, 100);
  EXPECT_GT(lenient, FigureAccuracy(kArrow, squashed, 50));
}

TEST(GeometryAccuracy, TopmostVerticesAlignTheSequence) {
  // A kite drawn turned upside down: the same angles, but its topmost vertex
  // is another one, so the sequences are compared shifted.
  const GeometryFigure kite = {{50, 0}, {80, 30}, {50, 100}, {20, 30}};
  const GeometryFigure upsideDown = {{50, 100}, {80, 70}, {50, 0}, {20, 70}};
  EXPECT_EQ(FigureAccuracy(kite, kite, 50), 100);
  EXPECT_EQ(FigureAccuracy(kite, upsideDown, 50), 52) << "top angle 90 against 46.4, twice over";
}

TEST(GeometryPlacement, CentredOnNineTenthsOfTheSmallerSide) {
  const GeometryFigure square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const GeometryFigure placed = PlaceFigure(square, efcSize{100, 100}, efcSize{400, 300}, 0);
  const GeometryFigure expected = {{65, 15}, {335, 15}, {335, 285}, {65, 285}};
  EXPECT_EQ(placed, expected);
  // A damaged coordinate space does not divide by zero.
  EXPECT_EQ(PlaceFigure(square, efcSize{0, -5}, efcSize{400, 300}, 0).size(), 4u);
}

// However a figure is turned and whatever its space, every point lands in
// the figure's square on the field, the figure keeps its shape (its angles)
// and it is not shrunk further than the turn needs.
TEST(GeometryPlacement, TurnedFiguresStayOnTheFieldInTheirShape) {
  const GeometryFigure square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const struct {
    const char* what;
    GeometryFigure figure;
    efcSize space, field;
    int32_t angle;
    bool fillsTheSquare;     // its turned extent reaches its space's larger side or beyond
    int32_t angleTolerance;  // hundredths of a degree; a thin figure's pixels turn its angles more
  } cases[] = {
      {"a square filling its space, an eighth of a turn", square, {100, 100}, {400, 300}, 512, true, 100},
      {"the same on the game's field", square, {100, 100}, {456, 504}, 512, true, 100},
      {"a tall space, turned", {{0, 0}, {10, 0}, {10, 1000}, {0, 1000}}, {10, 1000}, {456, 504}, 700, false, 1500},
      {"a wide space, a quarter turn", {{0, 0}, {1000, 0}, {1000, 10}}, {1000, 10}, {456, 504}, 1024, true, 100},
      {"a wide space, not turned", {{0, 0}, {1000, 0}, {500, 10}}, {1000, 10}, {456, 504}, 0, true, 100},
      {"an arrow, a small turn", kArrow, {100, 100}, {456, 504}, 40, false, 100},
      {"an arrow, a third of a turn", kArrow, {100, 100}, {456, 504}, 1365, false, 100},
      {"a field too small for a square", kArrow, {100, 100}, {1, 1}, 300, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const GeometryFigure placed = PlaceFigure(c.figure, c.space, c.field, c.angle);
    ASSERT_EQ(placed.size(), c.figure.size());
    int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
    for (const efcPoint& p : placed) {
      EXPECT_GE(p.x, 0);
      EXPECT_LT(p.x, c.field.width);
      EXPECT_GE(p.y, 0);
      EXPECT_LT(p.y, c.field.height);
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    // The figure is mapped onto a square of nine tenths of the field's
    // smaller side, centred: a turned figure reaching past it would only be
    // held on the field by its edge, squashed out of its shape.
    const int32_t side = std::min(c.field.width, c.field.height) * 9 / 10;
    const int32_t left = c.field.width / 2 - side / 2;
    const int32_t top = c.field.height / 2 - side / 2;
    EXPECT_GE(minX, left - 1) << "past the square's left side";
    EXPECT_LE(maxX, left + side + 1) << "past the square's right side";
    EXPECT_GE(minY, top - 1) << "past the square's top";
    EXPECT_LE(maxY, top + side + 1) << "past the square's bottom";
    if (c.fillsTheSquare) {
      EXPECT_GE(std::max(maxX - minX, maxY - minY), side - 2) << "shrunk no further than the turn needs";
    }
    // A large turn makes another vertex the topmost, which the comparison
    // aligns on; the shape shows in the small ones.
    if (c.angle < 100) {
      EXPECT_GE(FigureAccuracy(c.figure, placed, 50), 97) << "the angles are the figure's own";
    }
    // A turn keeps every vertex's angle; sorted, they compare whichever
    // vertex the turn makes the topmost.
    if (side >= 100) {
      std::vector<int32_t> own = CalcInteriorAngles(c.figure).angles;
      std::vector<int32_t> shown = CalcInteriorAngles(placed).angles;
      std::sort(own.begin(), own.end());
      std::sort(shown.begin(), shown.end());
      ASSERT_EQ(shown.size(), own.size());
      for (size_t k = 0; k < own.size(); ++k) EXPECT_NEAR(shown[k], own[k], c.angleTolerance) << "angle " << k;
    }
  }
}

TEST(GeometryResults, LevelBoundsAndNames) {
  ModelFixture f(FieldSection());
  f.model->InitLevel(1);
  const struct {
    int32_t accuracy, level, points;
  } cases[] = {{0, 1, 0}, {30, 1, 0}, {31, 2, 150}, {60, 2, 150}, {61, 3, 600}, {100, 3, 600}, {140, 3, 600}};
  for (auto c : cases) {
    CString name;
    int32_t points = -1;
    EXPECT_EQ(f.model->FindResultLevel(c.accuracy, &name, &points), c.level) << c.accuracy;
    EXPECT_EQ(points, c.points) << c.accuracy;
    EXPECT_FALSE(name.IsEmpty()) << c.accuracy;
  }
  // Without the table: no level, no name, no points.
  ModelFixture none("[geometry_game_field]\n");
  CString name = L"stale";
  int32_t points = 7;
  EXPECT_EQ(none.model->FindResultLevel(50, &name, &points), -1);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(points, 0);
  // A level whose bounds are missing is skipped but keeps its number.
  ModelFixture gap("[geometry_results_data]\nres_count = 2\nres_2_percents = 1 100\nres_2_points = 1 9\n");
  EXPECT_EQ(gap.model->FindResultLevel(10, nullptr, &points), 2);
  EXPECT_EQ(points, 9);
}

TEST(GeometryRun, ResultCountsLevelsAndTime) {
  ModelFixture f(FieldSection());
  f.model->InitLevel(2);
  EXPECT_EQ(f.model->GetRememberTicks(), 6 * 30);
  EXPECT_EQ(f.model->GetFiguresLeft(), 3);
  f.model->m_oFigureAccuracyPercentArr = {100, 45, 10};
  EXPECT_EQ(f.model->GetFiguresLeft(), 0);
  const SRunResult results = f.model->CalcResults(95 * 30 + 29);
  EXPECT_EQ(results.PlayerDistance, 800 + 200 + 0);
  EXPECT_EQ(results.PlayerTime, 95);
  EXPECT_EQ(results.PlayerScore, 1000 - 2 * 95);
  // Each figure counted at its level, so the panel shows count x price.
  const int32_t perLevel[kRunResultSlotCount] = {1, 1, 1, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(perLevel, perLevel + kRunResultSlotCount, results.param));
  EXPECT_EQ(f.model->CalcResults(10).PlayerTime, 1) << "under a second counts one";
  // Defaults when the lists are missing.
  ModelFixture bare("[geometry_game_field]\n");
  bare.model->InitLevel(0);
  EXPECT_EQ(bare.model->GetRememberTicks(), 300);
  EXPECT_EQ(bare.model->GetFiguresLeft(), 5);
  EXPECT_EQ(bare.model->GetTimePenalty(), 0);
  // A negative time from the layout is no time, not another phase.
  ModelFixture negative("[geometry_game_field]\ndiff_max_time = 1 -4\n");
  negative.model->InitLevel(0);
  EXPECT_EQ(negative.model->GetRememberTicks(), 0);
}

TEST(GeometryBag, EachFigureOnceThenRefilled) {
  // Draws: 0 takes the first entry of the bag each time.
  ModelFixture f(FieldSection() + Figures(0, 3, {0, 1, 2}), {0});
  f.model->InitLevel(0);
  const std::vector<std::vector<int32_t>> bags = {{1, 2}, {2}, {}, {1, 2}};
  const int32_t chosen[] = {0, 1, 2, 0};
  for (size_t i = 0; i < bags.size(); ++i) {
    f.model->ChooseLevel();
    int32_t difficulty = -1;
    EXPECT_EQ(f.model->FigureIndex(), chosen[i]) << i;
    EXPECT_EQ(f.Bag(&difficulty), bags[i]) << i;
    EXPECT_EQ(difficulty, 0);
    EXPECT_EQ(f.model->Model().size(), 3u);
    EXPECT_TRUE(f.model->Drawing().empty());
  }
}

TEST(GeometryBag, ABagLongerThanAnyFigureSectionStartsAfresh) {
  ModelFixture f(FieldSection() + Figures(0, 3, {0, 1, 2}), {0});
  SIniSectionInfo* bag = EditableSection(*f.profile, kGeometryBagSectionName);
  ASSERT_NE(bag, nullptr);
  bag->SetInt("dif", 0);
  std::string damaged = std::to_string(kGeometryMaxFigures + 1);
  for (int32_t i = 0; i <= kGeometryMaxFigures; ++i) damaged += " 1";
  bag->SetValue("not_done_lev", damaged.c_str());
  f.model->InitLevel(0);
  f.model->ChooseLevel();
  EXPECT_EQ(f.model->FigureIndex(), 0);
  EXPECT_EQ(f.Bag(), (std::vector<int32_t>{1, 2})) << "a new bag of the section's figures, less the one shown";
}

TEST(GeometryBag, AnotherDifficultyDiscardsTheBag) {
  ModelFixture f(FieldSection() + Figures(0, 3, {0, 1, 2}) + Figures(1, 2, {0, 1}), {32767});
  f.model->InitLevel(0);
  f.model->ChooseLevel();
  EXPECT_EQ(f.Bag(), (std::vector<int32_t>{0, 1}));
  f.model->InitLevel(1);
  f.model->ChooseLevel();
  int32_t difficulty = -1;
  EXPECT_EQ(f.Bag(&difficulty), (std::vector<int32_t>{0}));
  EXPECT_EQ(difficulty, 1);
}

TEST(GeometryBag, MissingFigureKeysFallBackToRandomPicks) {
  // The bag only names figures whose keys are missing; the random picks
  // then find figure 3 (3 x 32767 / 32767 = 3: the pick can equal N).
  ModelFixture f(FieldSection() + "[geometry_fig_d0]\nitem_count = 3\n3_fig = 3 0 0 10 10 0 10\n", {32767});
  f.model->InitLevel(0);
  f.model->ChooseLevel();
  EXPECT_EQ(f.model->FigureIndex(), 3);
  EXPECT_EQ(f.model->Model().size(), 3u);
  // Nothing at all: the model stays empty.
  ModelFixture empty(FieldSection() + "[geometry_fig_d0]\nitem_count = 0\n");
  empty.model->InitLevel(0);
  empty.model->ChooseLevel();
  EXPECT_TRUE(empty.model->Model().empty());
  EXPECT_EQ(empty.model->FigureIndex(), -1);
  // A point list of more corners than a figure can have is damaged data
  // (its comparison would take cubic time): refused like a missing one.
  std::string huge = "0_fig = 65";
  for (int i = 0; i < 65; ++i) huge += " " + std::to_string(i) + " 0";
  ModelFixture damaged(FieldSection() + "[geometry_fig_d0]\nitem_count = 1\n" + huge + "\n");
  damaged.model->InitLevel(0);
  damaged.model->ChooseLevel();
  EXPECT_TRUE(damaged.model->Model().empty());
  // So is a figure with a point outside its space: placed, it could land
  // anywhere up to the ends of the number range. Its edge still counts.
  const struct {
    const char* what;
    const char* figure;
    bool refused;
  } points[] = {{"on the space's far corner", "3 0 0 100 100 0 100", false},
                {"one past the right edge", "3 0 0 101 100 0 100", true},
                {"above the top", "3 0 -1 100 100 0 100", true},
                {"at the end of the number range", "3 0 0 2147483647 100 0 100", true}};
  for (const auto& c : points) {
    ModelFixture outside(FieldSection() + "[geometry_fig_d0]\nitem_count = 1\nfield_size = 100 100\n0_fig = " +
                         c.figure + "\n");
    outside.model->InitLevel(0);
    outside.model->ChooseLevel();
    EXPECT_EQ(outside.model->Model().empty(), c.refused) << c.what;
  }
}

TEST(GeometryBag, WithoutAProfileSectionThePickIsRandom) {
  auto layout = LayoutFromText(FieldSection() + Figures(0, 2, {0, 1}));
  CGeometryModel model(layout.get(), [] { return nullptr; }, ScriptedRandom({20000}),
                       [](int32_t lo, int32_t) { return lo; });
  model.SetFieldSize(efcSize{200, 200});
  model.InitLevel(0);
  model.ChooseLevel();
  EXPECT_EQ(model.FigureIndex(), 1);
}

TEST(GeometrySavedRun, AccuraciesRoundTripAndDamageIsRefused) {
  ModelFixture f(FieldSection());
  f.model->InitLevel(0);
  f.model->m_oFigureAccuracyPercentArr = {100, 0, 57};
  f.model->m_nCurFigureAccuracyPercent = 57;
  auto store = EmptyProfile();
  SIniSectionInfo* section = EditableSection(*store, "save_mg_manager");
  ASSERT_EQ(f.model->SaveState(section), 1);
  ModelFixture g(FieldSection());
  g.model->InitLevel(0);
  ASSERT_EQ(g.model->LoadState(section), 1);
  EXPECT_EQ(g.model->m_oFigureAccuracyPercentArr, (std::vector<int32_t>{100, 0, 57}));
  EXPECT_EQ(g.model->m_nCurFigureAccuracyPercent, 57);
  EXPECT_EQ(g.model->GetFiguresLeft(), 2);

  const char* damaged[] = {"m_oFigureAccuracyPercentArr = 2 50 101\n", "m_oFigureAccuracyPercentArr = 1 -4\n",
                           "m_nCurFigureAccuracyPercent = 300\n"};
  for (const char* text : damaged) {
    auto saved = LayoutFromText(std::string("[save_mg_manager]\n") + text);
    EXPECT_EQ(g.model->LoadState(saved->FindSection("save_mg_manager")), 0) << text;
    EXPECT_EQ(g.model->m_oFigureAccuracyPercentArr, (std::vector<int32_t>{100, 0, 57})) << "kept: " << text;
  }
  EXPECT_EQ(g.model->LoadState(nullptr), 0);
  EXPECT_EQ(g.model->SaveState(nullptr), 0);
}
