// Sudoku's shipped windows, read from the archives the build made: every
// section and key the windows read, the theme's sheets with their 9 frames
// at the cell size, the pictures and sounds the layout names, and an
// English line for every text Sudoku shows (the cost text a format for one
// number); the board drawn from the theme's sheets as each cell's pictures
// drawn whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "foundation/narrow_string.h"
#include "games/sudoku/sudoku_puzzle.h"
#include "games/sudoku/sudoku_theme.h"
#include "gui/font.h"
#include "gui/font_store.h"
#include "gui/sprite.h"
#include "platform/surface.h"
#include "resources/localizer.h"
#include "tests/games/shipped_fixture.h"

namespace tovali::test {
namespace {

class SudokuShippedTest : public ShippedGameTest {};

TEST_F(SudokuShippedTest, EverySectionAndKeyTheWindowsReadIsThere) {
  ExpectSectionKeys({
      {"sudoku_game_wnd",
       {"rect", "back_img_rect", "g_nSudEasyLevelCost", "g_nSudEasyWrongAnswerCfx", "g_nSudEasyTimePenaltyCfx",
        "g_nSudEasyPMCheatCost", "g_nSudMedLevelCost", "g_nSudMedWrongAnswerCfx", "g_nSudMedTimePenaltyCfx",
        "g_nSudMedPMCheatCost", "g_nSudHardLevelCost", "g_nSudHardWrongAnswerCfx", "g_nSudHardTimePenaltyCfx",
        "g_nSudHardPMCheatCost"}},
      {"sudoku_game_field", {"rect", "draw_clip_rect", "good_move_sound", "wrong_move_sound", "pencilmark_sound"}},
      {"sudoku_theme_1",
       {"emptyCell1", "emptyCell2", "choosenCell", "numSelection", "numSelectionAnimSpeed", "predefinedNumbers",
        "correctNumbers", "incorrectNumbers", "pencilmarks", "cellSize", "barFirstCellCoord", "backImg"}},
      {"sudoku_field_border", {"fill_rect", "fill_color"}},
      {"sudoku_toolbar_border", {"fill_rect", "fill_color"}},
      {"sudoku_bottom_border", {"fill_rect", "fill_color"}},
      {"sudoku_wait_picture",
       {"fill_color", "fill_rect", "tile_rect", "left_tile", "top_tile", "right_tile", "bott_tile", "start_b_rect",
        "borders_count", "wait_text_rect", "wait_font_id", "wait_text"}},
      {"sud_msgbox", {"sud_msg_box_pmcost_head", "sud_msg_box_pmcost_text", "sud_msg_type"}},
      {"sudoku_gmb_bottom", {"rect"}},
      {"sudoku_gmb_eraser_btn", {"rect", "rel_ID", "pres_ID"}},
      {"sudoku_gmb_pencil_checkbox", {"rect", "rel_ID", "pres_ID", "dis_ID"}},
      {"sudoku_gmb_onetimepm_btn", {"rect", "rel_ID", "pres_ID"}},
      {"sudoku_gmb_timer_btn", {"text_rect", "text_font", "text"}},
      {"sudoku_help", {"item_count"}},
      {"sudoku_show_results", {"items_count", "total_title", "total_subzero_title"}},
      {"sudoku_trainer_back_img", {"image"}},
  });
  for (int32_t digit = 1; digit <= 9; ++digit) {
    const std::string name = "sudoku_iphone_btn" + std::to_string(digit);
    ASSERT_NE(Section(name.c_str()), nullptr) << name;
    EXPECT_EQ(std::string(Section(name.c_str())->GetValue("text")), "^" + std::to_string(digit));
  }
  // The message box the cost question uses is the shell's.
  CString type;
  ASSERT_TRUE(Section("sud_msgbox")->GetPlainString("sud_msg_type", &type));
  std::string error;
  auto shell = BuiltLayoutSet("Shell_R_480x800.erc", &error);
  ASSERT_NE(shell, nullptr) << error;
  EXPECT_NE(shell->FindSection(CUtf8String(type).GetText()), nullptr);
}

TEST_F(SudokuShippedTest, TheThemesSheetsHoldNineFramesAtTheCellSize) {
  const SIniSectionInfo* theme = Section("sudoku_theme_1");
  ASSERT_NE(theme, nullptr);
  efcPoint cell{0, 0};
  ASSERT_TRUE(theme->GetPoint("cellSize", &cell));
  EXPECT_EQ(cell.x, 48);
  EXPECT_EQ(cell.y, 48);
  for (const char* key :
       {"predefinedNumbers", "correctNumbers", "incorrectNumbers", "pencilmarks", "emptyCell1", "emptyCell2",
        "choosenCell", "numSelection"}) {
    CeGLSprite sprite;
    ASSERT_EQ(sprite.LoadFromResource(theme->GetUInt(key, 0)), 0) << key;
    const std::string name = key;
    const bool digits = name == "predefinedNumbers" || name == "correctNumbers" || name == "incorrectNumbers" ||
                        name == "pencilmarks";
    if (digits) {
      EXPECT_EQ(sprite.GetFrameCount(), 9) << key;
    }
    int32_t width = 0, height = 0;
    sprite.GetSize(0, &width, &height);
    EXPECT_EQ(width, cell.x) << key;
    EXPECT_EQ(height, cell.y) << key;
  }
  // Nine cells fit the board's window and its painted area.
  efcRect board{0, 0, 0, 0};
  ASSERT_TRUE(Section("sudoku_game_field")->GetRect("draw_clip_rect", &board));
  EXPECT_EQ(board.right - board.left, 9 * cell.x);
  EXPECT_EQ(board.bottom - board.top, 9 * cell.y);
}

// Amber outlines are the focus ring's alone: the chosen cell stays on the
// board while the keys act on the digit pad or the top bar, and in amber it
// read as a second focus. The cursor, the board's ring, is amber.
TEST_F(SudokuShippedTest, OnlyTheCursorOfTheCellPicturesWearsAmber) {
  const SIniSectionInfo* theme = Section("sudoku_theme_1");
  ASSERT_NE(theme, nullptr);
  const auto amberPixels = [this, theme](const char* key) {
    CeGLSprite sprite;
    EXPECT_EQ(sprite.LoadFromResource(theme->GetUInt(key, 0)), 0) << key;
    const ERect cell{0, 0, 48, 48};
    Screen()->SetClipRect(nullptr);
    Screen()->FillRect(&cell, ERgb(255, 255, 255));
    sprite.Draw(Screen(), 0, 0, 0, nullptr, EFX_COLORKEY);
    int32_t count = 0;
    for (int32_t y = 0; y < 48; ++y) {
      for (int32_t x = 0; x < 48; ++x) {
        const ECOLOR c = Pixel(x, y);
        const auto near = [](uint32_t value, uint32_t want) {
          return value + 24 >= want && value <= want + 24;
        };
        if (near(ERed(c), 0xE6) && near(EGreen(c), 0x9F) && near(EBlue(c), 0x00)) ++count;
      }
    }
    return count;
  };
  EXPECT_GT(amberPixels("numSelection"), 0) << "the cursor is the ring";
  EXPECT_EQ(amberPixels("choosenCell"), 0) << "the chosen cell";
}

// In the cursor's cell every pencil mark stays clear of the cursor's ring
// (each of its breathing frames) and of the chosen cell's bar along its
// foot: the marks, drawn after both, would otherwise lie on them.
TEST_F(SudokuShippedTest, PencilMarksStayClearOfTheCursorAndTheChosenBar) {
  const SIniSectionInfo* theme = Section("sudoku_theme_1");
  ASSERT_NE(theme, nullptr);
  constexpr ECOLOR kGround = ERgb(255, 255, 255);
  // The pixels a frame of a sheet covers in a cell.
  const auto covered = [this, theme](const char* key, int32_t frame) {
    CeGLSprite sprite;
    EXPECT_EQ(sprite.LoadFromResource(theme->GetUInt(key, 0)), 0) << key;
    const ERect cell{0, 0, 48, 48};
    Screen()->SetClipRect(nullptr);
    Screen()->FillRect(&cell, kGround);
    sprite.Draw(Screen(), frame, 0, 0, nullptr, EFX_COLORKEY);
    std::vector<bool> pixels;
    for (int32_t y = 0; y < 48; ++y) {
      for (int32_t x = 0; x < 48; ++x) pixels.push_back(Pixel(x, y) != kGround);
    }
    return pixels;
  };
  // The chosen cell's ground is its pale fill; its frame and bar are what
  // differs from the fill's colour at the cell's middle.
  std::vector<bool> chosenMarks;
  {
    CeGLSprite chosen;
    ASSERT_EQ(chosen.LoadFromResource(theme->GetUInt("choosenCell", 0)), 0);
    chosen.Draw(Screen(), 0, 0, 0, nullptr, EFX_COLORKEY);
    const ECOLOR fill = Pixel(24, 24);
    for (int32_t y = 0; y < 48; ++y) {
      for (int32_t x = 0; x < 48; ++x) chosenMarks.push_back(Pixel(x, y) != fill);
    }
  }
  std::vector<std::vector<bool>> rings;
  for (int32_t frame = 0; frame < 4; ++frame) rings.push_back(covered("numSelection", frame));
  for (int32_t mark = 0; mark < 9; ++mark) {
    SCOPED_TRACE("pencil mark " + std::to_string(mark + 1));
    const std::vector<bool> glyph = covered("pencilmarks", mark);
    ASSERT_GT(std::count(glyph.begin(), glyph.end(), true), 5) << "no mark drawn";
    for (size_t i = 0; i < glyph.size(); ++i) {
      if (!glyph[i]) continue;
      const int32_t x = static_cast<int32_t>(i % 48);
      const int32_t y = static_cast<int32_t>(i / 48);
      EXPECT_FALSE(chosenMarks[i]) << "on the chosen cell's frame or bar at " << x << "," << y;
      for (const std::vector<bool>& ring : rings) EXPECT_FALSE(ring[i]) << "on the cursor's ring at " << x << "," << y;
    }
  }
}

// The board draws only the part of each frame that is not the colour key,
// and an opaque cell without the key test; on the shipped sheets every kind
// of cell must still come out as each of its pictures drawn whole with the
// key, as the board drew them before, also where the clip cuts a cell.
TEST_F(SudokuShippedTest, TheBoardLooksAsItsPicturesDrawnWholeWithTheKey) {
  std::string error;
  ASSERT_TRUE(AddBuiltLayouts("Games_R_480x800.erc", &GetGamesIni(), &error)) << error;
  CSudokuTheme theme;
  ASSERT_EQ(theme.LoadTheme(1), 0);
  // Row 0 given, row 1 right and row 2 wrong entries of every digit; the
  // open cells below hold marks of ever other sets, all nine among them.
  CSudokuPuzzle puzzle;
  for (int32_t i = 0; i < 81; ++i) {
    CSudokuCell& cell = puzzle.m_CellsField.CellAt(i);
    const int32_t row = i / 9;
    if (row < 3) {
      cell.m_nValue = i % 9 + 1;
      const int32_t states[] = {SUDOKU_STATE_FIXED, SUDOKU_STATE_RIGHT, SUDOKU_STATE_WRONG};
      cell.m_nState = states[row];
      continue;
    }
    const int32_t marks = (i * 97) % 512 | (i % 5 == 0 ? 511 : 0);
    for (int32_t digit = 9; digit >= 1; --digit) {
      if (marks & (1 << (digit - 1))) cell.AddCandidate(digit);
    }
  }
  theme.m_Selection = efcPoint{4, 5};
  theme.m_bCursorShown = true;
  const int32_t format = Screen()->GetFormat();
  const auto drawnWhole = [&](E2DSurface* surface, int32_t x, int32_t y, int32_t showWrong) {
    using S = CSudokuTheme;
    for (int32_t row = 0; row < 9; ++row) {
      for (int32_t column = 0; column < 9; ++column) {
        const int32_t cx = x + column * 48;
        const int32_t cy = y + row * 48;
        const auto draw = [&](S::ESprite which, int32_t frame) {
          theme.Sprite(which)->Draw(surface, frame, cx, cy, nullptr, EFX_COLORKEY);
        };
        if (column == theme.m_Selection.x && row == theme.m_Selection.y) {
          draw(S::kChosenCell, 0);
          if (!theme.m_bChoosing) draw(S::kCursor, -1);
        } else {
          draw((row / 3 != 1) == (column / 3 != 1) ? S::kEmptyCell1 : S::kEmptyCell2, -1);
        }
        const CSudokuCell* cell = puzzle.m_CellsField.GetCell(row, column);
        if (cell->m_nValue >= 1) {
          S::ESprite sheet = S::kEnteredDigits;
          if (cell->m_nState == SUDOKU_STATE_FIXED) sheet = S::kGivenDigits;
          if (cell->m_nState == SUDOKU_STATE_WRONG && showWrong == 1) sheet = S::kWrongDigits;
          draw(sheet, cell->m_nValue - 1);
          continue;
        }
        for (int32_t k = 0; k < cell->GetCandidateCount(); ++k) draw(S::kPencilmarks, cell->GetCandidate(k) - 1);
      }
    }
  };
  // A background the key lets through, different at every pixel.
  const auto background = [format](E2DSurface* surface) {
    ASSERT_EQ(surface->Create(480, 480, format), E_SURFACE_OK);
    for (int32_t y = 0; y < 480; ++y) {
      for (int32_t x = 0; x < 480; ++x) surface->PutPixel(x, y, ERgb(x & 255, y & 255, (x + y) & 255));
    }
  };
  const auto expectSame = [&](const ERect& clip, int32_t showWrong) {
    E2DSurface board, whole;
    ASSERT_NO_FATAL_FAILURE(background(&board));
    ASSERT_NO_FATAL_FAILURE(background(&whole));
    board.SetClipRect(&clip);
    whole.SetClipRect(&clip);
    theme.PaintBoard(&board, 5, 7, puzzle, showWrong);
    drawnWhole(&whole, 5, 7, showWrong);
    int32_t differing = 0;
    for (int32_t y = 0; y < 480; ++y) {
      for (int32_t x = 0; x < 480; ++x) {
        if (board.GetPixel(x, y) == whole.GetPixel(x, y)) continue;
        if (differing++ == 0) ADD_FAILURE() << "first difference at " << x << "," << y;
      }
    }
    EXPECT_EQ(differing, 0);
  };
  const ERect whole{0, 0, 480, 480};
  for (const ERect& clip : {whole, ERect{31, 20, 300, 251}}) {
    for (int32_t showWrong : {1, 0}) {
      for (bool choosing : {false, true}) {
        SCOPED_TRACE(testing::Message() << "clip " << clip.left << "," << clip.top << " show wrong " << showWrong
                                        << (choosing ? " choosing" : ""));
        theme.m_bChoosing = choosing;
        expectSame(clip, showWrong);
      }
    }
  }
  // Every frame of the cursor's animation.
  theme.m_bChoosing = false;
  const int32_t cursorFrames = theme.Sprite(CSudokuTheme::kCursor)->GetFrameCount();
  for (int32_t frame = 1; frame < cursorFrames; ++frame) {
    while (!theme.TickCursor()) {
    }
    SCOPED_TRACE(testing::Message() << "cursor frame " << theme.Sprite(CSudokuTheme::kCursor)->GetCurrentFrame());
    expectSame(whole, 1);
  }
  GetGamesIni().FreeAll();
}

TEST_F(SudokuShippedTest, NamedPicturesAndSoundsLoad) {
  ExpectResourcesLoad({{"sudoku_theme_1", "backImg"},
                       {"sudoku_wait_picture", "left_tile"},
                       {"sudoku_wait_picture", "top_tile"},
                       {"sudoku_easy", "logo_img"},
                       {"sudoku_easy", "icon_img"},
                       {"sudoku_trainer_back_img", "image"},
                       {"sudoku_game_field", "good_move_sound"},
                       {"sudoku_game_field", "wrong_move_sound"},
                       {"sudoku_game_field", "pencilmark_sound"}});
}

TEST_F(SudokuShippedTest, ShownTextsHaveEnglishLines) {
  CeKestroLocalizer english;
  ASSERT_TRUE(LoadBuiltEnglish(&english));
  std::vector<std::string> keys;
  ASSERT_NO_FATAL_FAILURE(AddGameTextKeys(*games_, "sudoku", &keys));
  for (const char* key : {"sud_msg_box_pmcost_head", "sud_msg_box_pmcost_text"}) {
    ASSERT_NO_FATAL_FAILURE(AddTextKey(*games_, "sud_msgbox", key, &keys));
  }
  ASSERT_NO_FATAL_FAILURE(AddTextKey(*games_, "sudoku_wait_picture", "wait_text", &keys));
  ExpectEnglishLines(english, keys);
  CString cost;
  ASSERT_TRUE(english.GetTable().Find(Utf8ToCString(Section("sud_msgbox")->GetValue("sud_msg_box_pmcost_text")), &cost));
  const std::string text = CUtf8String(cost).GetText();
  EXPECT_NE(text.find("%d"), std::string::npos);
  EXPECT_EQ(text.find('%'), text.rfind('%')) << "one number only";
}

// The clock stands in the tool panel's row as the pencil button does at the
// other end: it ends as far inside the panel's right edge as the pencil
// begins inside its left one, clear of the fill button, on the panel's
// rows. Right-aligned, a clock ending on the edge reads as cut off.
TEST_F(SudokuShippedTest, TheClockEndsAsFarInsideItsPanelAsThePencilBegins) {
  const SIniSectionInfo* bar = Section("sudoku_gmb_bottom");
  const SIniSectionInfo* panel = Section("sudoku_bottom_border");
  const SIniSectionInfo* clock = Section("sudoku_gmb_timer_btn");
  const SIniSectionInfo* pencil = Section("sudoku_gmb_pencil_checkbox");
  const SIniSectionInfo* fill = Section("sudoku_gmb_onetimepm_btn");
  ASSERT_TRUE(bar && panel && clock && pencil && fill);
  efcRect barRect{}, panelRect{}, clockRect{}, pencilRect{}, fillRect{};
  ASSERT_TRUE(bar->GetRect("rect", &barRect));
  ASSERT_TRUE(panel->GetRect("fill_rect", &panelRect));
  ASSERT_TRUE(clock->GetRect("text_rect", &clockRect));
  ASSERT_TRUE(pencil->GetRect("rect", &pencilRect));
  ASSERT_TRUE(fill->GetRect("rect", &fillRect));
  // The buttons and the clock lie in the bar; the panel is drawn on the screen.
  auto onScreen = [&](efcRect r) {
    return efcRect{r.left + barRect.left, r.top + barRect.top, r.right + barRect.left, r.bottom + barRect.top};
  };
  clockRect = onScreen(clockRect);
  pencilRect = onScreen(pencilRect);
  fillRect = onScreen(fillRect);
  const int32_t pencilInset = pencilRect.left - panelRect.left;
  EXPECT_GT(pencilInset, 0);
  EXPECT_EQ(panelRect.right - clockRect.right, pencilInset) << "the clock ends " << panelRect.right - clockRect.right
                                                            << " px inside the panel";
  // Right-aligned, the clock's widest time is what reaches left.
  std::string error;
  const std::unique_ptr<CeIniParser> shell = BuiltLayoutSet("Shell_R_480x800.erc", &error);
  ASSERT_NE(shell, nullptr) << error;
  CeFontStore fonts;
  fonts.SetResources(&GetAppContext().m_Resource);
  ASSERT_EQ(fonts.DefineFont(static_cast<uint32_t>(clock->GetUInt("text_font", 0)), shell->FindSection("font_timer"), 1),
            0);
  CeGLFont* font = fonts.GetFont(clock->GetUInt("text_font", 0), 1);
  ASSERT_NE(font, nullptr);
  const int32_t widest = font->GetTextWidth(L"59:59", 5);
  EXPECT_LE(widest, clockRect.right - clockRect.left) << "the widest time is cut";
  EXPECT_GE(clockRect.right - widest, fillRect.right) << "the clock reaches under the fill button";
  EXPECT_GE(clockRect.top, panelRect.top);
  EXPECT_LE(clockRect.bottom, panelRect.bottom);
}

}  // namespace
}  // namespace tovali::test
