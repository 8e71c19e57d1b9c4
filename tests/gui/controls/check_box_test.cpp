// Check boxes and radio buttons: the value behind the state, binding, and
// the pen that wanders off before it is lifted.
#include "gui/controls/check_box.h"

#include <vector>

#include "tests/gui/controls/controls_test_support.h"

namespace tovali::test {
namespace {

constexpr uint32_t kDisabledBox = 10001;
constexpr uint32_t kOff = 10002;
constexpr uint32_t kOn = 10003;

class CheckBoxTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ownerWnd_ = std::make_unique<OwnerWnd>();
    ownerWnd_->Create(50, efcRect{0, 0, kScreenWidth, kScreenHeight}, &root(), 0);
    AddPicture(kDisabledBox, 40, 40);
    AddPicture(kOff, 40, 40);
    AddPicture(kOn, 40, 40);
    OpenPictures();
  }
  void TearDown() override {
    ownerWnd_.reset();
    ControlsTest::TearDown();
  }
  // A 40 x 40 control at (x, 100).
  void Open(CeButton& control, int32_t x, int32_t id = 7) {
    const uint32_t ids[4] = {kDisabledBox, 0, kOff, kOn};
    ASSERT_EQ(control.Create(id, efcRect{x, 100, x + 40, 140}, ownerWnd_.get(), 0, ids, nullptr), 0);
  }
  std::vector<int32_t> Codes() const { return ownerWnd_->Codes(); }

  std::unique_ptr<OwnerWnd> ownerWnd_;
};

TEST_F(CheckBoxTest, TogglesOnPenUpOverTheBox) {
  CeCheckBox box;
  Open(box, 100);
  PenDown(120, 120);
  EXPECT_EQ(box.GetState(), CE_BS_NORMAL);  // not on the way down
  PenUp(120, 120);
  EXPECT_EQ(box.GetState(), CE_BS_PRESSED);
  EXPECT_EQ(box.GetCheck(), 1);
  EXPECT_EQ(Codes(), (std::vector<int32_t>{CEM_PRESSED, CEM_RELEASED, CEM_COMMAND}));
}

TEST_F(CheckBoxTest, PenThatLeavesAndLiftsOutsideDoesNotToggle) {
  CeCheckBox box;
  Open(box, 100);
  PenDown(120, 120);
  PenMove(100 + 40 + 6, 120);
  PenUp(100 + 40 + 6, 120);
  Tick();
  EXPECT_EQ(box.GetCheck(), 0);
  EXPECT_EQ(Codes(), (std::vector<int32_t>{CEM_PRESSED}));
}

TEST_F(CheckBoxTest, SelectKeyTogglesAtOnce) {
  CeCheckBox box;
  Open(box, 100);
  box.OnKeyDown(5);
  EXPECT_EQ(box.GetState(), CE_BS_PRESSED);
  EXPECT_EQ(Codes(), (std::vector<int32_t>{CEM_PRESSED}));
  box.OnKeyUp(5);
  EXPECT_EQ(Codes(), (std::vector<int32_t>{CEM_PRESSED, CEM_RELEASED, CEM_COMMAND}));
  EXPECT_EQ(box.GetCheck(), 1);
}

TEST_F(CheckBoxTest, ValuesAndTheVisualState) {
  CeCheckBox box;
  Open(box, 100);
  box.SetCheck(5);
  EXPECT_EQ(box.GetState(), CE_BS_PRESSED);
  EXPECT_EQ(box.GetCheck(), 1);  // the visual state writes 1 back
  box.Toggle();
  EXPECT_EQ(box.GetCheck(), 0);
  box.SetCheck(5);
  box.Toggle();  // any value but 0 and 1 toggles to 0
  EXPECT_EQ(box.GetState(), CE_BS_NORMAL);

  // A disabled box stores the value but keeps showing disabled.
  box.SetState(CE_BS_DISABLED, 1);
  box.SetCheck(1);
  EXPECT_EQ(box.m_nOwnValue, 1);
  EXPECT_EQ(box.GetState(), CE_BS_DISABLED);
}

TEST_F(CheckBoxTest, BindingForcesARefreshAndTheStateIsTheAuthority) {
  CeCheckBox box;
  Open(box, 100);
  box.SetCheck(0);
  ASSERT_EQ(box.GetState(), CE_BS_NORMAL);
  box.SetState(CE_BS_PRESSED, 1);  // behind the value's back

  int32_t option = 0;
  box.BindValue(&option);
  box.SetCheck(0);  // unchanged value, but the binding reset the shown value
  EXPECT_EQ(box.GetState(), CE_BS_NORMAL);

  option = 1;  // written behind the box's back: the next tick overwrites it
  Tick();
  EXPECT_EQ(option, 0);

  box.BindValue(nullptr);
  box.SetCheck(1);
  EXPECT_EQ(option, 0);
  EXPECT_EQ(box.m_nOwnValue, 1);
}

TEST_F(CheckBoxTest, RadioButtonsShareOneGroupValue) {
  int32_t group = 0;
  CeRadioButton first, second;
  Open(first, 100, 1);
  Open(second, 200, 2);
  first.BindGroupValue(&group);
  second.BindGroupValue(&group);
  first.SetRadioValue(0);
  second.SetRadioValue(1);
  Tick();
  EXPECT_EQ(first.GetState(), CE_BS_PRESSED);
  EXPECT_EQ(second.GetState(), CE_BS_NORMAL);

  Tap(220, 120);
  EXPECT_EQ(group, 1);
  EXPECT_EQ(second.GetState(), CE_BS_PRESSED);  // at once
  EXPECT_EQ(first.GetState(), CE_BS_PRESSED);   // not yet
  Tick();
  EXPECT_EQ(first.GetState(), CE_BS_NORMAL);
  EXPECT_EQ(Codes(), (std::vector<int32_t>{CEM_PRESSED, CEM_RELEASED, CEM_COMMAND}));
}

TEST_F(CheckBoxTest, SelectedRadioShowsItsValueAgainAfterACancelledPress) {
  int32_t group = 1;
  CeRadioButton radio;
  Open(radio, 100);
  radio.BindGroupValue(&group);
  radio.SetRadioValue(1);
  Tick();
  ASSERT_EQ(radio.GetState(), CE_BS_PRESSED);
  PenDown(120, 120);
  PenMove(300, 120);
  PenUp(300, 120);
  Tick();
  EXPECT_EQ(radio.GetState(), CE_BS_PRESSED);
  EXPECT_EQ(group, 1);
}

}  // namespace
}  // namespace tovali::test
