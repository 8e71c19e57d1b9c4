// CR's demo field and object pictures on the headless fixture with pictures
// and layouts of the test's own: where the grid goes, and which ticks make
// the field repaint.
#include "games/cr/cr_windows.h"

#include <gtest/gtest.h>

#include "app/application.h"
#include "tests/gui/controls/controls_test_support.h"
#include "tests/resources/resource_fixtures.h"

namespace {

using tovali::test::ControlsTest;

constexpr uint32_t kTile = 20001;
constexpr uint32_t kAnimated = 20002;
constexpr uint32_t kStill = 20003;

class CRFieldTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    AddPicture(kTile, 64, 48);
    AddPicture(kAnimated, 64, 48, 2);
    AddPicture(kStill, 64, 48, 2);
    OpenPictures();
  }
  void TearDown() override {
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
    ControlsTest::TearDown();
  }
  void GamesLayout(const std::string& text) {
    std::string image = tovali::test::RecordImage(text);
    ASSERT_GE(GetGamesIni().AddFileFromMemory(tovali::test::OwnedCopy(image), static_cast<int32_t>(image.size()),
                                              L"games", 255),
              0);
  }
  // One form whose state 1 animates (two frames, three ticks each) and
  // whose state 2 stands still.
  std::string Figures() {
    return "[cr_figure_1]\nstate_1_col1_img = 20002\nstate_2_col1_img = 20003\n"
           "state_1_animparam = 1 3 1 0\nshow_quest = circles\n";
  }
  // A round with objects in the given cells (form 1, colour 1, state).
  void Place(CCR_Round& round, std::initializer_list<std::pair<int32_t, int32_t>> objects) {
    for (const auto& [cell, state] : objects) {
      CCR_FieldObject* object = round.PutBlank(cell);
      object->m_bWrong = 0;
      object->m_nForm = 1;
      object->m_nColor = 1;
      object->m_nState = state;
    }
  }
  // A demo field on the root showing a round of the given objects, its grid
  // laid out on a background of its own.
  struct Demo {
    CCR_FigureLibrary figures;
    CCR_Round round{nullptr, nullptr};
    CCR_GridPictures pictures;
    CeGLSurface background;
    CCR_DemoField* field = nullptr;
  };
  void MakeDemo(Demo* demo, const std::string& fieldKeys, std::initializer_list<std::pair<int32_t, int32_t>> objects) {
    GamesLayout("[cr_demo_field]\nrect = 0 0 480 600\ntile_img = 20001\n" + fieldKeys + Figures());
    demo->figures.Load(GetGamesIni());
    Place(demo->round, objects);
    ASSERT_EQ(demo->pictures.Build(demo->round, demo->figures), 0);
    demo->field = new CCR_DemoField;
    ASSERT_EQ(demo->field->CreateFromLayout(IDW_CR_DEMO, nullptr, &root(), 0), 0);
    demo->field->SetRound(&demo->round, &demo->pictures);
    ASSERT_EQ(demo->background.Create(480, 600, E_PIXELFORMAT_XBGR), 0);
    demo->field->LayoutGrid(&demo->background);
  }
};

TEST_F(CRFieldTest, GridPlacesObjectsFromTheTileAndOrigin) {
  struct Case {
    const char* shows;
    const char* fieldRect;
    efcPoint cell13;
  } cases[] = {
      {"origin (10, 20)", "field_rect = 10 20 384 240\n", {74, 116}},
      {"no field_rect: (5, 5)", "", {69, 101}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    GetGamesIni().FreeAll();
    Demo demo;
    MakeDemo(&demo, c.fieldRect, {{13, 1}, {0, 2}});
    EXPECT_EQ(g_CRCellSize.width, 64);
    EXPECT_EQ(g_CRCellSize.height, 48);
    EXPECT_EQ(demo.round.Cell(13)->m_nX, c.cell13.x);
    EXPECT_EQ(demo.round.Cell(13)->m_nY, c.cell13.y);
    if (demo.field != nullptr) demo.field->DeleteWnd();
  }
}

// A repaint of part of the field draws only there: drawn over pixels that
// are not repainted, the objects' soft edges darken frame after frame.
TEST_F(CRFieldTest, ARepaintDrawsNoObjectBeyondTheAreaItRepaints) {
  Demo demo;
  MakeDemo(&demo, "", {{0, 2}, {13, 2}});
  ASSERT_NE(demo.field, nullptr);
  Frame();
  // A pixel of cell 0's object that only a repaint of cell 0 may change.
  const CCR_FieldObject& first = *demo.round.Cell(0);
  const CCR_FieldObject& other = *demo.round.Cell(13);
  Screen()->PutPixel(first.m_nX + 30, first.m_nY + 20, ERgb(1, 2, 3));
  const efcRect otherCell{other.m_nX, other.m_nY, other.m_nX + 64, other.m_nY + 48};
  demo.field->Invalidate(&otherCell);
  Frame();
  EXPECT_EQ(Pixel(first.m_nX + 30, first.m_nY + 20), ERgb(1, 2, 3));
  demo.field->DeleteWnd();
}

TEST_F(CRFieldTest, OnlyAChangedFrameOfAShownObjectRepaints) {
  GamesLayout(Figures());
  CCR_FigureLibrary figures;
  figures.Load(GetGamesIni());
  CCR_Round round(nullptr, nullptr);
  Place(round, {{3, 1}, {4, 2}});
  CCR_GridPictures pictures;
  ASSERT_EQ(pictures.Build(round, figures), 0);
  int32_t changes = 0;
  for (int tick = 0; tick < 12; ++tick) {
    const int32_t before = pictures.FrameOf(3);
    const bool changed = pictures.Tick(round);
    EXPECT_EQ(changed, pictures.FrameOf(3) != before) << "tick " << tick;
    changes += changed ? 1 : 0;
  }
  EXPECT_GE(changes, 2) << "the animated object moves";

  CCR_Round still(nullptr, nullptr);
  Place(still, {{4, 2}});
  ASSERT_EQ(pictures.Build(still, figures), 0);
  for (int tick = 0; tick < 6; ++tick) EXPECT_FALSE(pictures.Tick(still)) << "no animation, no repaint";

  Place(still, {{5, 1}});
  ASSERT_EQ(pictures.Build(still, figures), 0);
  still.Cell(5)->m_bHidden = 1;
  for (int tick = 0; tick < 6; ++tick) EXPECT_FALSE(pictures.Tick(still)) << "a covered object shows nothing";
}

TEST_F(CRFieldTest, AnswerButtonsShowTheCountsAroundTheRightOne) {
  GamesLayout(
      "[cr_howmuch_field]\nrect = 0 0 480 600\n"
      "[cr_howmuch_answer_btn1]\nrect = 0 300 90 60\nrel_ID = 20001 1 0 0\n"
      "[cr_howmuch_answer_btn2]\nrect = 100 300 90 60\nrel_ID = 20001 1 0 0\n"
      "[cr_howmuch_answer_btn4]\nrect = 300 300 90 60\nrel_ID = 20001 1 0 0\n");
  auto* field = new CCR_HowmuchField;
  ASSERT_EQ(field->CreateFromLayout(IDW_CR_HOWMUCH, nullptr, &root(), 0), 0);
  ASSERT_EQ(field->ButtonCount(), 3) << "a missing section leaves fewer buttons";
  field->FillAnswerButtons(2, 2);
  CString caption;
  std::string captions;
  for (int32_t i = 0; i < 3; ++i) {
    field->Button(i).GetText(caption);
    captions += caption.GetMultiByte();
    captions += " ";
  }
  EXPECT_EQ(captions, "1 2 4 ") << "the low end stops at 1, the rest go above";
  EXPECT_EQ(field->m_nRightButtonId, CMD_CR_ANSWER_1 + 1);
  field->DeleteWnd();

  GetGamesIni().FreeAll();
  GamesLayout("[cr_howmuch_field]\nrect = 0 0 480 600\n");
  field = new CCR_HowmuchField;
  EXPECT_EQ(field->CreateFromLayout(IDW_CR_HOWMUCH, nullptr, &root(), 0), CE_E_LAYOUT)
      << "without a button no count could be chosen";
  field->DeleteWnd();
}

}  // namespace
