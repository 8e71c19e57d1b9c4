// The fields' shared cursor keys on a fake field: what an arrow, select and
// other keys answer, the held arrow's pace at a field's own step, and a
// repeat that keeps the step of its press.
#include <gtest/gtest.h>

#include <vector>

#include "games/common/grid_cursor.h"

namespace tovali::test {
namespace {

struct SStep {
  int32_t tick, dx, dy;
  bool operator==(const SStep&) const = default;
};

// Steps and selects written down; left and right turn into up and down
// while `turned` is set, as a field with another board shape does.
class FakeCursorField : public CGridCursorField {
 public:
  explicit FakeCursorField(int32_t repeatStep) : CGridCursorField(repeatStep) {}
  void ListPenTargets(std::vector<SPenTarget>*) override {}
  void Tick() {
    ++tick;
    TickKeyRepeat();
  }
  void NewLevel() { CancelKeyRepeat(); }

  int32_t tick = 0;
  bool turned = false;
  int32_t selectAnswer = 1;
  int32_t selects = 0;
  std::vector<SStep> steps;

 protected:
  const char* SectionName() const override { return "fake_field"; }
  bool KeyDirection(int32_t code, int32_t* dx, int32_t* dy) const override {
    if (!CGridCursorField::KeyDirection(code, dx, dy)) return false;
    if (turned && *dx != 0) {
      *dy = *dx;
      *dx = 0;
    }
    return true;
  }
  void StepCursor(int32_t dx, int32_t dy) override { steps.push_back({tick, dx, dy}); }
  int32_t SelectAtCursor() override {
    ++selects;
    return selectAnswer;
  }
};

TEST(GridCursorField, KeysAnswerAsTheFieldSays) {
  FakeCursorField field(4);
  EXPECT_EQ(field.OnKeyDown(0), 0);
  EXPECT_EQ(field.OnKeyDown(6), 0);
  EXPECT_EQ(field.selects, 0);
  field.selectAnswer = 0;  // a hidden cursor leaves select to the game window
  EXPECT_EQ(field.OnKeyDown(CGridCursorField::kSelectKey), 0);
  field.selectAnswer = 1;
  EXPECT_EQ(field.OnKeyDown(CGridCursorField::kSelectKey), 1);
  EXPECT_EQ(field.selects, 2);
  // Neither select nor a stray key starts a repeat.
  for (int32_t i = 0; i < 30; ++i) field.Tick();
  EXPECT_TRUE(field.steps.empty());
  EXPECT_EQ(field.OnKeyUp(9), 1);
}

TEST(GridCursorField, HeldArrowStepsAtOnceThenAtTheFieldsPace) {
  struct {
    const char* what;
    int32_t repeatStep;
    std::vector<int32_t> stepTicks;
  } const cases[] = {
      {"the common pace: the 11th tick, then every 6th", CKeyRepeat::kNextDelay, {0, 11, 17, 23}},
      {"a card field's faster pace: then every 5th", 4, {0, 11, 16, 21}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeCursorField field(c.repeatStep);
    EXPECT_EQ(field.OnKeyDown(4), 1);
    for (int32_t i = 0; i < 23; ++i) field.Tick();
    std::vector<int32_t> ticks;
    for (const SStep& step : field.steps) {
      EXPECT_EQ(step.dx, 1);
      EXPECT_EQ(step.dy, 0);
      ticks.push_back(step.tick);
    }
    EXPECT_EQ(ticks, c.stepTicks);
    // Any key let go stops it.
    field.OnKeyUp(2);
    for (int32_t i = 0; i < 20; ++i) field.Tick();
    EXPECT_EQ(field.steps.size(), c.stepTicks.size());
  }
}

TEST(GridCursorField, RepeatKeepsThePressedStepAndANewLevelDropsIt) {
  FakeCursorField field(4);
  field.OnKeyDown(3);
  field.turned = true;  // the board changes shape under the held key
  for (int32_t i = 0; i < 11; ++i) field.Tick();
  EXPECT_EQ(field.steps, (std::vector<SStep>{{0, -1, 0}, {11, -1, 0}}));
  field.NewLevel();
  for (int32_t i = 0; i < 20; ++i) field.Tick();
  EXPECT_EQ(field.steps.size(), 2u);
  field.OnKeyDown(3);
  EXPECT_EQ(field.steps.back(), (SStep{31, 0, -1}));
}

}  // namespace
}  // namespace tovali::test
