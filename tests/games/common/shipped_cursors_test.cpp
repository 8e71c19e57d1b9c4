// Every board cursor stays visible on every piece it can stand on: over the
// shipped art of each game with a keyboard cursor, a good share of the
// cursor's pixels must stand clearly apart from each piece's own colours.
// A cursor of the focus amber alone vanishes on an amber tile; one with an
// ink edge keeps showing there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "gui/sprite.h"
#include "tests/games/shipped_fixture.h"

namespace tovali::test {
namespace {

// How far apart two colours must lie to be told apart at a glance (RGB
// distance; the amber focus and the orange tile lie about 67 apart).
constexpr double kApart = 80.0;
// The share of the cursor's pixels that must stand apart from a piece.
constexpr double kVisibleShare = 0.35;
// A piece's colours: those covering this share of its pixels (its fill, not
// its outline or its small marks).
constexpr double kMainShare = 0.25;

double Distance(ECOLOR a, ECOLOR b) {
  const double r = static_cast<double>(ERed(a)) - static_cast<double>(ERed(b));
  const double g = static_cast<double>(EGreen(a)) - static_cast<double>(EGreen(b));
  const double bl = static_cast<double>(EBlue(a)) - static_cast<double>(EBlue(b));
  return std::sqrt(r * r + g * g + bl * bl);
}

class ShippedCursorsTest : public ShippedGameTest {
 protected:
  // The drawn pixels of one frame of a picture: those that come out the same
  // over a black and a white ground (keyed and see-through ones differ).
  std::vector<ECOLOR> FramePixels(const CeGLSprite& sprite, int32_t frame) {
    int32_t width = 0;
    int32_t height = 0;
    sprite.GetSize(frame, &width, &height);
    std::vector<ECOLOR> grounds[2];
    const ECOLOR fills[2] = {ERgb(0, 0, 0), ERgb(255, 255, 255)};
    for (int32_t pass = 0; pass < 2; ++pass) {
      Screen()->FillRect(nullptr, fills[pass]);
      sprite.Draw(Screen(), frame, 0, 0, nullptr, EFX_COLORKEY);
      for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) grounds[pass].push_back(Pixel(x, y));
      }
    }
    std::vector<ECOLOR> drawn;
    for (size_t i = 0; i < grounds[0].size(); ++i) {
      if (grounds[0][i] == grounds[1][i]) drawn.push_back(grounds[0][i]);
    }
    return drawn;
  }
  // Every frame's drawn pixels of the picture a section's key names, one
  // list a frame; empty when it does not load.
  std::vector<std::vector<ECOLOR>> Frames(const char* section, const char* key) {
    std::vector<std::vector<ECOLOR>> frames;
    const SIniSectionInfo* s = Section(section);
    if (s == nullptr) return frames;
    CeGLSprite sprite;
    if (sprite.LoadFromResource(s->GetUInt(key, 0)) != 0) return frames;
    for (int32_t frame = 0; frame < sprite.GetFrameCount(); ++frame) frames.push_back(FramePixels(sprite, frame));
    return frames;
  }
  // The colours covering a good share of a piece's pixels (bucketed by 16
  // levels a channel, each bucket standing for its mean colour); the
  // largest always counts.
  static std::vector<ECOLOR> MainColours(const std::vector<ECOLOR>& pixels) {
    struct Sum {
      double r = 0, g = 0, b = 0;
      size_t count = 0;
    };
    std::map<uint32_t, Sum> buckets;
    for (ECOLOR c : pixels) {
      Sum& sum = buckets[(ERed(c) >> 4) | ((EGreen(c) >> 4) << 4) | ((EBlue(c) >> 4) << 8)];
      sum.r += ERed(c);
      sum.g += EGreen(c);
      sum.b += EBlue(c);
      ++sum.count;
    }
    size_t largest = 0;
    for (const auto& [bucket, sum] : buckets) largest = std::max(largest, sum.count);
    std::vector<ECOLOR> main;
    for (const auto& [bucket, sum] : buckets) {
      if (sum.count < largest && static_cast<double>(sum.count) < kMainShare * static_cast<double>(pixels.size())) {
        continue;
      }
      const double n = static_cast<double>(sum.count);
      main.push_back(ERgb(static_cast<uint32_t>(sum.r / n), static_cast<uint32_t>(sum.g / n),
                          static_cast<uint32_t>(sum.b / n)));
    }
    return main;
  }
  // The share of the cursor's pixels lying clearly apart from every one of
  // the piece's colours.
  static double ShareApart(const std::vector<ECOLOR>& cursor, const std::vector<ECOLOR>& piece) {
    if (cursor.empty()) return 0.0;
    size_t apart = 0;
    for (ECOLOR c : cursor) {
      bool far = true;
      for (ECOLOR p : piece) far = far && Distance(c, p) > kApart;
      apart += far ? 1 : 0;
    }
    return static_cast<double>(apart) / static_cast<double>(cursor.size());
  }
  // Every frame of the cursor against every frame of every piece picture.
  void ExpectVisible(const char* game, const std::vector<std::vector<ECOLOR>>& cursor,
                     const std::vector<std::vector<ECOLOR>>& pieces) {
    ASSERT_FALSE(cursor.empty()) << game << ": no cursor";
    ASSERT_FALSE(pieces.empty()) << game << ": no pieces";
    for (size_t c = 0; c < cursor.size(); ++c) {
      for (size_t p = 0; p < pieces.size(); ++p) {
        if (pieces[p].empty()) continue;
        const double share = ShareApart(cursor[c], MainColours(pieces[p]));
        EXPECT_GE(share, kVisibleShare) << game << ": cursor frame " << c << " on piece " << p;
      }
    }
  }
  static void Append(std::vector<std::vector<ECOLOR>>* to, const std::vector<std::vector<ECOLOR>>& more) {
    to->insert(to->end(), more.begin(), more.end());
  }
  // A piece of one plain colour from a section's "r g b a" key.
  std::vector<ECOLOR> PlainColour(const char* section, const char* key) {
    uint32_t colour = 0;
    const SIniSectionInfo* s = Section(section);
    if (s == nullptr || !s->GetColor(key, &colour)) return {};
    return std::vector<ECOLOR>(16, colour & 0xFFFFFFu);
  }
};

// The games whose cursor is a picture over pieces that are pictures.
TEST_F(ShippedCursorsTest, PictureCursorsShowOnEveryPiece) {
  struct Piece {
    const char* section;
    const char* key;
  };
  struct Case {
    const char* game;
    Piece cursor;
    std::vector<Piece> pieces;
  };
  const Case cases[] = {
      {"Znax", {"znax_game_field", "cursor_img"}, {{"znax_game_field", "items"}}},
      {"MS", {"ms_theme_1", "selection_sprite"}, {{"ms_theme_1", "main_sprite"}}},
      {"Sudoku",
       {"sudoku_theme_1", "numSelection"},
       {{"sudoku_theme_1", "emptyCell1"}, {"sudoku_theme_1", "emptyCell2"}, {"sudoku_theme_1", "choosenCell"}}},
      {"Matches",
       {"matches_game_field", "cursor_img"},
       {{"matches_game_field", "matches_sprite"},
        {"matches_game_field", "matches_sel_sprite"},
        {"matches_game_field", "field_tile"}}},
      {"CR", {"cr_show_field", "sel_tile_img"}, {{"cr_show_field", "tile_img"}}},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<ECOLOR>> pieces;
    for (const Piece& piece : c.pieces) {
      auto frames = Frames(piece.section, piece.key);
      EXPECT_FALSE(frames.empty()) << c.game << ": " << piece.section << " " << piece.key;
      Append(&pieces, frames);
    }
    ExpectVisible(c.game, Frames(c.cursor.section, c.cursor.key), pieces);
  }
}

// Pairs' cursor stands on every kind's card: closed, open and solved.
TEST_F(ShippedCursorsTest, PairsCursorShowsOnEveryCard) {
  std::vector<std::vector<ECOLOR>> pieces;
  for (int32_t kind = 1;; ++kind) {
    const std::string section = "pairs_item_" + std::to_string(kind);
    if (Section(section.c_str()) == nullptr) break;
    for (const char* key : {"ClosedItemSprite", "OpenedItemSprite", "SolvedItemSprite"}) {
      Append(&pieces, Frames(section.c_str(), key));
    }
  }
  ExpectVisible("Pairs", Frames("pairs_game_field", "cursor_img"), pieces);
}

// CR's cursor stands on the figures' tiles of every colour and state.
TEST_F(ShippedCursorsTest, CrCursorShowsOnEveryFigure) {
  std::vector<std::vector<ECOLOR>> pieces;
  for (int32_t figure = 1;; ++figure) {
    const std::string section = "cr_figure_" + std::to_string(figure);
    if (Section(section.c_str()) == nullptr) break;
    for (int32_t state = 1; state <= 3; ++state) {
      for (int32_t colour = 1; colour <= 4; ++colour) {
        const std::string key = "state_" + std::to_string(state) + "_col" + std::to_string(colour) + "_img";
        Append(&pieces, Frames(section.c_str(), key.c_str()));
      }
    }
  }
  ExpectVisible("CR", Frames("cr_show_field", "sel_tile_img"), pieces);
}

// AntHead's creatures take the layout's colours; its halo must show on each.
TEST_F(ShippedCursorsTest, AntHeadHaloShowsOnEveryCreatureColour) {
  std::vector<std::vector<ECOLOR>> pieces;
  for (int32_t index = 1; index <= 16; ++index) {
    const std::string key = "color" + std::to_string(index);
    std::vector<ECOLOR> colour = PlainColour("ant_head_game_field", key.c_str());
    if (!colour.empty()) pieces.push_back(colour);
  }
  ExpectVisible("AntHead", Frames("ant_head_game_field", "cursor_img"), pieces);
}

// Numbers' cursor is a band of layout colours round the cells around it.
TEST_F(ShippedCursorsTest, NumbersFrameShowsOnEveryCell) {
  // Across the frame: a pixel of the edge colour, three of the band, one of
  // the edge again.
  const std::vector<ECOLOR> band = PlainColour("numbers_game_field", "border_color");
  const std::vector<ECOLOR> edge = PlainColour("numbers_game_field", "border1_color");
  ASSERT_FALSE(band.empty());
  ASSERT_FALSE(edge.empty());
  const std::vector<ECOLOR> across{edge[0], band[0], band[0], band[0], edge[0]};
  ExpectVisible("Numbers", {across}, Frames("numbers_game_field", "numbers_big"));
}

}  // namespace
}  // namespace tovali::test
