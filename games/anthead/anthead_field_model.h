// AntHead's board: the creatures, the features the player must look for, the
// generation of each board to the level's quotas, the placement on the field,
// the picks and the keyboard cursor's walk, and the saved board. No window and
// no drawing: the field window owns one, hands it the sizes of its pictures
// and field, and draws what it holds.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/array.h"
#include "foundation/geometry.h"

struct SIniSectionInfo;

// One creature. The feature word packs what the bar can show:
// bits 16-31 the antenna kinds present, 8-11 shape + 1, 4-7 colour + 1,
// 0-3 texture + 1.
struct SAntHeadItem {
  int32_t antennas[4] = {-1, -1, -1, -1};  // top, right, bottom, left
  int32_t shape = -1;
  int32_t colour = -1;
  int32_t texture = -1;
  uint32_t features = 0;
  int32_t x = 0;  // centre in the field's coordinates, pixels
  int32_t y = 0;
};

// How many values each feature has: frames of the antenna, shape and texture
// pictures, colours of the layout.
struct SAntHeadCounts {
  int32_t antennas = 0;
  int32_t shapes = 0;
  int32_t colours = 0;
  int32_t textures = 0;
};

// The feature word tells at most 16 antenna kinds and 15 values of the others.
constexpr int32_t kAntHeadMaxAntennaKinds = 16;
constexpr int32_t kAntHeadMaxFeatureValues = 15;
// Bounds of the level records: generation and placement cost grows with the
// square of the creatures, and a level's boards are played one by one.
constexpr int32_t kAntHeadMaxItems = 64;
constexpr int32_t kAntHeadMaxBoards = 1000;

inline uint32_t AntHeadFeatureWord(const SAntHeadItem& item) {
  uint32_t antennas = 0;
  for (int32_t kind : item.antennas) {
    if (kind >= 0 && kind < kAntHeadMaxAntennaKinds) antennas |= 1u << kind;
  }
  return antennas << 16 | (static_cast<uint32_t>(item.shape + 1) & 15) << 8 |
         (static_cast<uint32_t>(item.colour + 1) & 15) << 4 | (static_cast<uint32_t>(item.texture + 1) & 15);
}
// Whether a feature word has every feature of the filter.
inline bool AntHeadHasFeatures(uint32_t features, uint32_t filter) { return (features & filter) == filter; }

// One cell of the bar's row of shown features, in the bar's order.
enum class EAntHeadCell { kAntenna, kShape, kColour, kTexture };
struct SAntHeadCell {
  EAntHeadCell kind = EAntHeadCell::kAntenna;
  // The picture's frame: antenna kind, shape, texture; for the colour the
  // number d of the layout's "color%d" (colour + 1).
  int32_t frame = 0;
};
// The cells a filter shows (at most four); answers how many were filled.
int32_t AntHeadShownFeatures(uint32_t filter, SAntHeadCell cells[4]);

// Result of a pick.
enum class EAntHeadPick {
  kNone,           // no such creature: nothing happened
  kWrong,          // a distractor: counted, the board stays
  kRightNextBoard, // the target: counted and the next board is up
  kRightLastBoard, // the target of the level's last board: play is over
};

class CAntHead_FieldModel {
 public:
  // Draws 0..32767, as the program's Random does.
  using RandomSource = std::function<int32_t()>;

  explicit CAntHead_FieldModel(RandomSource random);

  // Layout data, checked: a count of 0 or one the feature word cannot tell
  // apart, or a field that leaves no room for a creature (not larger than
  // twice the antenna size s), is CE_E_LAYOUT and changes nothing.
  int SetCounts(const SAntHeadCounts& counts);
  // antennaSize: the larger of the top antenna's height and the right
  // antenna's width; pixelSize: the factor between saved and shown positions.
  int SetGeometry(int32_t width, int32_t height, int32_t antennaSize, int32_t pixelSize);
  // The field's layout section with the level records (may be null: the
  // defaults stand), and whether the run is an assessment ("bm_*" records).
  void SetLevelSource(const SIniSectionInfo* section, bool assessmentRun);
  // Checks every level record of the section; 0, or CE_E_LAYOUT with the
  // offending key in *problem.
  static int ValidateLevelRecords(const SIniSectionInfo* section, const char** problem);

  // Starts a level of difficulty 0..2 (another difficulty keeps the records
  // as they are) and makes its first board. CE_E_LAYOUT without counts or
  // geometry, or with a bad record.
  int InitLevel(int32_t difficulty);

  // A pick of creature index (0 is the target).
  EAntHeadPick SelectItem(int32_t index);
  // The creature a pen at point picks: the first in index order (the target
  // first) whose centre is nearer than reach; -1 for none.
  int32_t ItemAt(const efcPoint& point, int32_t reach) const;
  // Moves the keyboard cursor in a direction; the first move only puts it on
  // the creature nearest to centre (field coordinates). On a free board the
  // cursor goes to the creature the arrow points at (see NearestToward),
  // wrapping round the board at its edge. 0 when the direction or the board
  // is empty, else 1.
  int MoveCursor(int32_t dx, int32_t dy, const efcPoint& centre);
  // Puts the cursor on the creature nearest to centre (within the cursor's
  // reach); false, the cursor off the board, when none is that near.
  bool PlaceCursor(const efcPoint& centre);
  // Whether no board is left after the current one.
  bool IsLevelOver() const { return m_nFieldsLeft <= 0; }

  // Saved board: counters, filter, grid flag and the creatures (positions
  // divided by the pixel size). 1 when written, 0 without section or when a
  // record cannot be written.
  int SaveState(SIniSectionInfo* section) const;
  // Restores a saved board and its difficulty's level records. 0 without
  // section, 1 when restored, CE_E_FAIL for a damaged state (the reason in
  // *problem), which leaves the board as it was.
  int LoadState(const SIniSectionInfo* section, const char** problem = nullptr);

  // The steps of generation, open to the tests.
  int GenerateItem(SAntHeadItem& item, uint32_t filter, bool useBags);
  uint32_t MakeFeatureFilter(const SAntHeadItem& target, int32_t digits, int32_t categoriesShown);
  void GenerateField();
  void UseUpFeatureBags();
  void PlaceItems();

  // Takes the "board changed" mark (set by every new or restored board).
  bool TakeRepaint() {
    bool repaint = m_bRepaint;
    m_bRepaint = false;
    return repaint;
  }

  int32_t ItemCount() const { return m_Items.GetSize(); }
  const SAntHeadItem& Item(int32_t index) const { return m_Items[index]; }
  const SAntHeadCounts& Counts() const { return m_Counts; }

  int32_t m_nDifficulty = 0;
  int32_t m_GenVar[4] = {1234, 4, 10, 5};   // category digits, shown, creatures, boards
  int32_t m_QaGenVar[4] = {2, 2, 2, 2};     // quotas: antenna, shape, colour, texture
  int32_t m_nMovesRight = 0;
  int32_t m_nMovesWrong = 0;
  int32_t m_nFieldsLeft = 0;
  uint32_t m_dwFeaturesFilter = 0;
  bool m_bUseMashKeySelectMode = false;
  int32_t m_nCursor = -1;
  // How many attempts the last board took (1..500), for the level data's
  // feasibility check.
  int32_t m_nLastAttempts = 0;

 private:
  // The values left for the next targets: each value of a feature comes
  // once before any comes again.
  struct SBag {
    int32_t values[kAntHeadMaxFeatureValues] = {};
    int32_t size = 0;
    int32_t taken = -1;
  };
  // A range a board draws from on every creature or place, with the
  // divisor of its remainder worked out once (see Draw).
  struct SDrawRange {
    int32_t below = 0;
    uint64_t inverse = 0;  // 2^64 / below, rounded up
  };
  static SDrawRange MakeDrawRange(int32_t below);
  // A number 0..below - 1 from the source's next draw; 0, drawing nothing,
  // for an empty range.
  int32_t Draw(int32_t below);
  int32_t Draw(const SDrawRange& range);
  // The creature a free board's arrow (ux, uy: one axis, -1 or 1) reaches
  // from the cursor's creature: the nearest within 45 degrees of the arrow,
  // else the nearest on its side; -1 for none. wrap > 0 looks only behind,
  // at the board shifted by wrap pixels along the arrow.
  int32_t NearestToward(int32_t ux, int32_t uy, int32_t wrap) const;
  int32_t TakeFromBag(SBag& bag);
  void FillBag(SBag& bag, int32_t count);
  int ReadLevelRecords(const SIniSectionInfo* section, int32_t difficulty);
  const char* CheckItem(const SAntHeadItem& item) const;

  RandomSource random_;
  SAntHeadCounts m_Counts;
  SDrawRange antennaDraw_;
  SDrawRange shapeDraw_;
  SDrawRange colourDraw_;
  SDrawRange textureDraw_;
  SDrawRange xDraw_;  // free places: s .. width - s - 1, and likewise down
  SDrawRange yDraw_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t antennaSize_ = 0;
  int32_t pixelSize_ = 1;
  const SIniSectionInfo* levelSection_ = nullptr;
  bool assessmentRun_ = false;
  efcArray<SAntHeadItem, const SAntHeadItem&> m_Items;
  SBag textureBag_;
  SBag shapeBag_;
  SBag colourBag_;
  bool m_bRepaint = true;
};
