// AntHead's board: generation, placement, picks, cursor and saved board.
#include "games/anthead/anthead_field_model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <tuple>
#include <utility>

#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "resources/ini_parser.h"

namespace {

constexpr int32_t kItemPasses = 100;
constexpr int32_t kBoardAttempts = 500;
constexpr int32_t kPlacementPasses = 500;
constexpr int32_t kPlacementTries = 100;
constexpr int32_t kFilterDraws = 100;
// Squared distances from here on do not count as "near" for the cursor.
constexpr int32_t kCursorReachSq = 100000;
// A category not shown never blocks a board's acceptance.
constexpr int32_t kUnshownQuota = 1000;
constexpr int32_t kMaxFieldSide = 16384;
constexpr int32_t kMaxAntennaSize = 2048;

const char* const kGenKeys[3] = {"easy_gen_var", "med_gen_var", "hard_gen_var"};
const char* const kAssessmentGenKeys[3] = {"bm_easy_gen_var", "bm_med_gen_var", "bm_hard_gen_var"};
const char* const kQuotaKeys[3] = {"easy_qa_gen_var", "med_qa_gen_var", "hard_qa_gen_var"};

bool GenRecordIsSound(const int32_t* record) {
  return record[2] >= 1 && record[2] <= kAntHeadMaxItems && record[3] >= 1 && record[3] <= kAntHeadMaxBoards;
}

// A restored counter may already stand at the top; it stays there.
void CountOne(int32_t& counter) {
  if (counter < std::numeric_limits<int32_t>::max()) ++counter;
}

}  // namespace

int32_t AntHeadShownFeatures(uint32_t filter, SAntHeadCell cells[4]) {
  int32_t count = 0;
  if (const uint32_t antennas = filter >> 16) {
    int32_t kind = 0;
    while (!(antennas & (1u << kind))) ++kind;
    cells[count++] = {EAntHeadCell::kAntenna, kind};
  }
  if ((filter & 0xFFFF) >= 256) cells[count++] = {EAntHeadCell::kShape, static_cast<int32_t>((filter & 0xFFFF) / 256) - 1};
  if ((filter >> 4) & 15) cells[count++] = {EAntHeadCell::kColour, static_cast<int32_t>((filter >> 4) & 15)};
  if (filter & 15) cells[count++] = {EAntHeadCell::kTexture, static_cast<int32_t>(filter & 15) - 1};
  return count;
}

CAntHead_FieldModel::CAntHead_FieldModel(RandomSource random) : random_(std::move(random)) {}

int32_t CAntHead_FieldModel::Draw(int32_t below) { return below > 0 ? random_() % below : 0; }

CAntHead_FieldModel::SDrawRange CAntHead_FieldModel::MakeDrawRange(int32_t below) {
  return {below, below > 0 ? UINT64_MAX / static_cast<uint32_t>(below) + 1 : 0};
}

inline int32_t CAntHead_FieldModel::Draw(const SDrawRange& range) {
  if (range.below <= 0) return 0;
  const int32_t value = random_();
  // A board draws some nine hundred numbers, and a division per draw was
  // the dearest part of making it. The remainder is taken directly from the
  // fraction value / below (Lemire, Kaser and Kurz, "Faster remainder by
  // direct computation"), exact for every value from 0 up; a negative value,
  // which the program's source never gives, takes the plain remainder.
  if (value < 0) return value % range.below;
  const uint64_t fraction = range.inverse * static_cast<uint32_t>(value);
  return static_cast<int32_t>((static_cast<unsigned __int128>(fraction) * static_cast<uint32_t>(range.below)) >> 64);
}

int CAntHead_FieldModel::SetCounts(const SAntHeadCounts& counts) {
  if (counts.antennas < 1 || counts.antennas > kAntHeadMaxAntennaKinds) return CE_E_LAYOUT;
  for (int32_t count : {counts.shapes, counts.colours, counts.textures}) {
    if (count < 1 || count > kAntHeadMaxFeatureValues) return CE_E_LAYOUT;
  }
  m_Counts = counts;
  antennaDraw_ = MakeDrawRange(counts.antennas);
  shapeDraw_ = MakeDrawRange(counts.shapes);
  colourDraw_ = MakeDrawRange(counts.colours);
  textureDraw_ = MakeDrawRange(counts.textures);
  FillBag(textureBag_, counts.textures);
  FillBag(shapeBag_, counts.shapes);
  FillBag(colourBag_, counts.colours);
  return 0;
}

int CAntHead_FieldModel::SetGeometry(int32_t width, int32_t height, int32_t antennaSize, int32_t pixelSize) {
  // Free positions lie in s .. size - s, so the field must be larger than 2s;
  // that also leaves the grid its first cell, where the target always goes.
  // The bounds keep every squared distance of the field within 32 bits.
  if (antennaSize < 0 || antennaSize > kMaxAntennaSize || pixelSize < 1) return CE_E_LAYOUT;
  if (width > kMaxFieldSide || height > kMaxFieldSide) return CE_E_LAYOUT;
  if (width <= 2 * antennaSize || height <= 2 * antennaSize) return CE_E_LAYOUT;
  width_ = width;
  height_ = height;
  antennaSize_ = antennaSize;
  pixelSize_ = pixelSize;
  xDraw_ = MakeDrawRange(width - 2 * antennaSize);
  yDraw_ = MakeDrawRange(height - 2 * antennaSize);
  return 0;
}

void CAntHead_FieldModel::SetLevelSource(const SIniSectionInfo* section, bool assessmentRun) {
  levelSection_ = section;
  assessmentRun_ = assessmentRun;
}

int CAntHead_FieldModel::ValidateLevelRecords(const SIniSectionInfo* section, const char** problem) {
  if (!section) return 0;
  for (int d = 0; d < 3; ++d) {
    for (const char* key : {kGenKeys[d], kAssessmentGenKeys[d]}) {
      int32_t record[4] = {0, 0, 0, 0};
      if (section->GetInt4(key, record) && !GenRecordIsSound(record)) {
        if (problem) *problem = key;
        return CE_E_LAYOUT;
      }
    }
  }
  return 0;
}

int CAntHead_FieldModel::ReadLevelRecords(const SIniSectionInfo* section, int32_t difficulty) {
  if (!section || difficulty < 0 || difficulty > 2) return 0;
  int32_t gen[4] = {m_GenVar[0], m_GenVar[1], m_GenVar[2], m_GenVar[3]};
  section->GetInt4(assessmentRun_ ? kAssessmentGenKeys[difficulty] : kGenKeys[difficulty], gen);
  if (!GenRecordIsSound(gen)) return CE_E_LAYOUT;
  std::copy(gen, gen + 4, m_GenVar);
  section->GetInt4(kQuotaKeys[difficulty], m_QaGenVar);
  return 0;
}

int CAntHead_FieldModel::InitLevel(int32_t difficulty) {
  if (m_Counts.antennas < 1 || width_ <= 0) return CE_E_LAYOUT;
  if (ReadLevelRecords(levelSection_, difficulty) != 0) return CE_E_LAYOUT;
  m_nDifficulty = difficulty;
  m_nMovesRight = 0;
  m_nMovesWrong = 0;
  m_nFieldsLeft = m_GenVar[3];
  GenerateField();
  return 0;
}

// ---------------------------------------------------------------------------
// Generation

void CAntHead_FieldModel::FillBag(SBag& bag, int32_t count) {
  bag.size = std::clamp(count, 0, kAntHeadMaxFeatureValues);
  for (int32_t value = 0; value < bag.size; ++value) bag.values[value] = value;
  bag.taken = -1;
}

int32_t CAntHead_FieldModel::TakeFromBag(SBag& bag) {
  bag.taken = Draw(bag.size);
  return bag.values[bag.taken];
}

int CAntHead_FieldModel::GenerateItem(SAntHeadItem& item, uint32_t filter, bool useBags) {
  if (m_Counts.antennas < 1) return 0;
  for (int32_t pass = 0; pass < kItemPasses; ++pass) {
    item = SAntHeadItem{};
    for (int32_t& antenna : item.antennas) antenna = Draw(antennaDraw_);
    if (useBags) {
      item.shape = TakeFromBag(shapeBag_);
      item.colour = TakeFromBag(colourBag_);
      item.texture = TakeFromBag(textureBag_);
    } else {
      item.shape = Draw(shapeDraw_);
      item.colour = Draw(colourDraw_);
      item.texture = Draw(textureDraw_);
    }
    item.features = AntHeadFeatureWord(item);
    if (filter == 0 || !AntHeadHasFeatures(item.features, filter)) return 1;
  }
  return 0;
}

uint32_t CAntHead_FieldModel::MakeFeatureFilter(const SAntHeadItem& target, int32_t digits, int32_t categoriesShown) {
  if (digits == 0) digits = 1234;
  const uint32_t all[4] = {target.features >> 16, static_cast<uint32_t>(target.shape + 1),
                           static_cast<uint32_t>(target.colour + 1), static_cast<uint32_t>(target.texture + 1)};
  uint32_t values[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    int32_t digit = digits % 10;
    digits /= 10;
    if (digit >= 1 && digit <= 4) values[digit - 1] = all[digit - 1];
  }
  // A category named twice in the digits is still one category.
  int32_t selected = 0;
  for (uint32_t value : values) selected += value != 0 ? 1 : 0;
  while (selected > std::max(categoriesShown, 0)) {
    bool removed = false;
    for (int32_t draw = 0; draw < kFilterDraws && !removed; ++draw) {
      int32_t category = random_() % 4;
      if (values[category] != 0) {
        values[category] = 0;
        removed = true;
      }
    }
    // A hundred misses in a row almost never happen; dropping the first
    // shown category then keeps the count right and the loop finite.
    for (int i = 0; i < 4 && !removed; ++i) {
      if (values[i] != 0) {
        values[i] = 0;
        removed = true;
      }
    }
    --selected;
  }
  if (values[0] != 0) {
    int32_t bits[16];
    int32_t count = 0;
    for (int32_t bit = 0; bit < 16; ++bit) {
      if (values[0] & (1u << bit)) bits[count++] = bit;
    }
    values[0] = 1u << bits[Draw(count)];
  }
  return values[0] << 16 | (values[1] & 15) << 8 | (values[2] & 15) << 4 | (values[3] & 15);
}

void CAntHead_FieldModel::GenerateField() {
  --m_nFieldsLeft;
  m_nCursor = -1;
  m_bRepaint = true;
  // Every attempt writes its creatures over the last one's in the board's
  // own block, sized once for the level: most boards take several attempts,
  // and an attempt should cost its draws, not a block of its own.
  m_Items.SetSize(std::max(m_GenVar[2], 1));
  SAntHeadItem* const items = m_Items.GetData();
  int32_t count = 0;
  for (int32_t attempt = 1; attempt <= kBoardAttempts; ++attempt) {
    m_nLastAttempts = attempt;
    m_dwFeaturesFilter = 0;
    SAntHeadItem& target = items[0];
    target = SAntHeadItem{};
    GenerateItem(target, 0, true);
    m_dwFeaturesFilter = MakeFeatureFilter(target, m_GenVar[0], m_GenVar[1]);
    count = 1;
    const uint32_t filter = m_dwFeaturesFilter;
    int32_t counters[4] = {(filter >> 16) ? 0 : kUnshownQuota, (filter & 0xF00) ? 0 : kUnshownQuota,
                           (filter & 0xF0) ? 0 : kUnshownQuota, (filter & 0xF) ? 0 : kUnshownQuota};
    for (int32_t i = 1; i < m_GenVar[2]; ++i) {
      SAntHeadItem& item = items[count];
      if (!GenerateItem(item, filter, false)) continue;
      // Added rather than tested: whether a distractor shares a value is a
      // toss of the dice that no branch predictor can guess.
      counters[0] += ((item.features >> 16) & (filter >> 16)) != 0 ? 1 : 0;
      counters[1] += item.shape == target.shape ? 1 : 0;
      counters[2] += item.colour == target.colour ? 1 : 0;
      counters[3] += item.texture == target.texture ? 1 : 0;
      ++count;
    }
    bool met = true;
    for (int i = 0; i < 4; ++i) met = met && counters[i] >= m_QaGenVar[i];
    if (met) break;
  }
  m_Items.SetSize(count);
  UseUpFeatureBags();
  PlaceItems();
}

void CAntHead_FieldModel::UseUpFeatureBags() {
  const std::pair<SBag*, int32_t> bags[3] = {
      {&textureBag_, m_Counts.textures}, {&shapeBag_, m_Counts.shapes}, {&colourBag_, m_Counts.colours}};
  for (auto [bag, count] : bags) {
    if (bag->taken >= 0 && bag->taken < bag->size) {
      std::copy(bag->values + bag->taken + 1, bag->values + bag->size, bag->values + bag->taken);
      --bag->size;
    }
    if (bag->size == 0) FillBag(*bag, count);
    bag->taken = -1;
  }
}

void CAntHead_FieldModel::PlaceItems() {
  const int32_t s = antennaSize_;
  const int32_t step = 2 * (s + std::max(1, s / 20));
  const int32_t stepSq = step * step;
  const int32_t n = m_Items.GetSize();
  if (n == 0 || width_ <= 2 * s || height_ <= 2 * s) return;

  m_bUseMashKeySelectMode = false;
  for (int32_t pass = 0; pass < kPlacementPasses; ++pass) {
    bool all = true;
    for (int32_t i = 0; i < n && all; ++i) {
      bool placed = false;
      for (int32_t attempt = 0; attempt < kPlacementTries && !placed; ++attempt) {
        // Braces: x is drawn before y.
        efcPoint at{s + Draw(xDraw_), s + Draw(yDraw_)};
        placed = true;
        for (int32_t j = 0; j < i && placed; ++j) {
          placed = DistanceSq({m_Items[j].x, m_Items[j].y}, at) >= stepSq;
        }
        if (placed) {
          m_Items[i].x = at.x;
          m_Items[i].y = at.y;
        }
      }
      all = placed;
    }
    if (all) return;
  }

  // Too crowded for free positions: a grid, filled row by row in random order.
  m_bUseMashKeySelectMode = true;
  efcArray<int32_t, int32_t> unplaced;
  for (int32_t i = 0; i < n; ++i) unplaced.Add(i);
  efcArray<int32_t, int32_t> placedIndices;
  int32_t x = s;
  int32_t y = s;
  bool full = false;
  while (unplaced.GetSize() > 0 && !full) {
    int32_t k = Draw(unplaced.GetSize());
    int32_t index = unplaced[k];
    unplaced.RemoveAt(k);
    m_Items[index].x = x;
    m_Items[index].y = y;
    placedIndices.Add(index);
    x += step;
    if (x > width_ - s) {
      x = s;
      y += step;
      if (y > height_ - s) full = true;
    }
  }
  if (unplaced.GetSize() > 0) {
    efcArray<bool, bool> keep;
    keep.SetSize(n);
    for (int32_t index : placedIndices) keep[index] = true;
    if (unplaced.Find(0) >= 0) {
      // The target must stay: it takes the place of a creature on the grid.
      int32_t victim = placedIndices[Draw(placedIndices.GetSize())];
      m_Items[0].x = m_Items[victim].x;
      m_Items[0].y = m_Items[victim].y;
      keep[victim] = false;
      keep[0] = true;
    }
    for (int32_t i = n - 1; i >= 0; --i) {
      if (!keep[i]) m_Items.RemoveAt(i);
    }
  }
  int32_t maxX = 0;
  int32_t maxY = 0;
  for (const SAntHeadItem& item : m_Items) {
    maxX = std::max(maxX, item.x);
    maxY = std::max(maxY, item.y);
  }
  const int32_t shiftX = (width_ - s) / 2 - maxX / 2;
  const int32_t shiftY = (height_ - s) / 2 - maxY / 2;
  for (SAntHeadItem& item : m_Items) {
    item.x += shiftX;
    item.y += shiftY;
  }
}

// ---------------------------------------------------------------------------
// Picks and cursor

EAntHeadPick CAntHead_FieldModel::SelectItem(int32_t index) {
  if (index < 0 || index >= m_Items.GetSize()) return EAntHeadPick::kNone;
  if (index != 0) {
    CountOne(m_nMovesWrong);
    return EAntHeadPick::kWrong;
  }
  CountOne(m_nMovesRight);
  // The level's last right pick ends play before any new board is made.
  if (IsLevelOver()) return EAntHeadPick::kRightLastBoard;
  GenerateField();
  return EAntHeadPick::kRightNextBoard;
}

int32_t CAntHead_FieldModel::ItemAt(const efcPoint& point, int32_t reach) const {
  const int64_t reachSq = static_cast<int64_t>(reach) * reach;
  for (int32_t i = 0; i < m_Items.GetSize(); ++i) {
    if (DistanceSq({m_Items[i].x, m_Items[i].y}, point) < reachSq) return i;
  }
  return -1;
}

bool CAntHead_FieldModel::PlaceCursor(const efcPoint& centre) {
  int32_t best = -1;
  int32_t bestSq = kCursorReachSq;
  for (int32_t i = 0; i < m_Items.GetSize(); ++i) {
    const int32_t sq = DistanceSq({m_Items[i].x, m_Items[i].y}, centre);
    if (sq < bestSq) {
      best = i;
      bestSq = sq;
    }
  }
  m_nCursor = best;
  return best >= 0;
}

int CAntHead_FieldModel::MoveCursor(int32_t dx, int32_t dy, const efcPoint& centre) {
  const int32_t n = m_Items.GetSize();
  if ((dx == 0 && dy == 0) || n == 0) return 0;
  auto at = [this](int32_t i) { return efcPoint{m_Items[i].x, m_Items[i].y}; };
  if (m_nCursor < 0 || m_nCursor >= n) {
    PlaceCursor(centre);
    return 1;
  }
  const efcPoint c = at(m_nCursor);
  if (m_bUseMashKeySelectMode) {
    int32_t best = -1;
    int32_t bestSq = kCursorReachSq;
    for (int32_t i = 0; i < n; ++i) {
      if (i == m_nCursor) continue;
      const efcPoint p = at(i);
      bool ahead = (dx > 0 && p.x > c.x) || (dx < 0 && p.x < c.x) || (dy > 0 && p.y > c.y) || (dy < 0 && p.y < c.y);
      int32_t sq = DistanceSq(p, c);
      if (ahead && sq < bestSq) {
        best = i;
        bestSq = sq;
      }
    }
    if (best < 0) {
      // Nothing ahead: wrap to the farthest creature behind on the same row
      // or column.
      int32_t farSq = -1;
      for (int32_t i = 0; i < n; ++i) {
        if (i == m_nCursor) continue;
        const efcPoint p = at(i);
        bool behind = (p.y == c.y && ((dx > 0 && p.x < c.x) || (dx < 0 && p.x > c.x))) ||
                      (p.x == c.x && ((dy > 0 && p.y < c.y) || (dy < 0 && p.y > c.y)));
        int32_t sq = DistanceSq(p, c);
        if (behind && sq > farSq) {
          best = i;
          farSq = sq;
        }
      }
    }
    if (best >= 0) m_nCursor = best;
    return 1;
  }
  // Free board: the arrow goes where it points on the screen. With nothing
  // on its side the walk wraps, as if the board were laid again one field
  // further on, so a held arrow goes round the board instead of stopping at
  // its edge, and lands near the line it left. No reach limit: creatures on
  // a free board may stand farther apart than the first press's reach.
  const int32_t ux = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
  const int32_t uy = ux != 0 ? 0 : (dy > 0 ? 1 : -1);
  int32_t next = NearestToward(ux, uy, 0);
  if (next < 0) next = NearestToward(ux, uy, ux != 0 ? width_ : height_);
  if (next >= 0) m_nCursor = next;
  return 1;
}

int32_t CAntHead_FieldModel::NearestToward(int32_t ux, int32_t uy, int32_t wrap) const {
  // Ranked by: outside the 45 degrees, distance, distance from the arrow's
  // line, height, left to right. Equal distances go by place, never by
  // index: index 0 is the target, and a tie must not point at it.
  using Rank = std::tuple<bool, int64_t, int64_t, int32_t, int32_t>;
  const SAntHeadItem& from = m_Items[m_nCursor];
  int32_t best = -1;
  Rank bestRank;
  for (int32_t i = 0; i < m_Items.GetSize(); ++i) {
    if (i == m_nCursor) continue;
    const int64_t ox = static_cast<int64_t>(m_Items[i].x) - from.x;
    const int64_t oy = static_cast<int64_t>(m_Items[i].y) - from.y;
    int64_t along = ox * ux + oy * uy;
    const int64_t across = std::abs(ux != 0 ? oy : ox);
    if (wrap > 0) {
      if (along >= 0) continue;
      along += wrap;
    }
    if (along <= 0) continue;
    const Rank rank{across > along, along * along + across * across, across, m_Items[i].y, m_Items[i].x};
    if (best < 0 || rank < bestRank) {
      best = i;
      bestRank = rank;
    }
  }
  return best;
}

// ---------------------------------------------------------------------------
// Saved board

int CAntHead_FieldModel::SaveState(SIniSectionInfo* section) const {
  if (!section) return 0;
  // Each key is replaced, so a section written twice holds each key once.
  bool ok = section->ReplaceInt("m_nMovesRight", m_nMovesRight) == 1 &&
            section->ReplaceInt("m_nMovesWrong", m_nMovesWrong) == 1 &&
            section->ReplaceInt("m_nFieldsLeft", m_nFieldsLeft) == 1;
  ok = ok && section->ReplaceUInt("m_dwFeaturesFilter", m_dwFeaturesFilter) == 1;
  ok = ok && section->ReplaceBool("m_bUseMashKeySelectMode", m_bUseMashKeySelectMode ? 1 : 0) == 1;
  ok = ok && section->ReplaceInt("ItemsCount", m_Items.GetSize()) == 1;
  for (int32_t i = 0; i < m_Items.GetSize() && ok; ++i) {
    const SAntHeadItem& item = m_Items[i];
    char key[32];
    std::snprintf(key, sizeof key, "item%d", static_cast<int>(i + 1));
    int32_t values[8] = {item.antennas[0], item.antennas[1], item.antennas[2], item.antennas[3],
                         item.shape,       item.colour,      item.texture,     static_cast<int32_t>(item.features)};
    ok = section->ReplaceInt8(key, values) == 1;
    std::snprintf(key, sizeof key, "item%d_xy", static_cast<int>(i + 1));
    ok = ok && section->ReplacePoint(key, {item.x / pixelSize_, item.y / pixelSize_}) == 1;
  }
  return ok ? 1 : 0;
}

const char* CAntHead_FieldModel::CheckItem(const SAntHeadItem& item) const {
  for (int32_t kind : item.antennas) {
    if (kind < 0 || kind >= m_Counts.antennas) return "an antenna kind is out of range";
  }
  if (item.shape < 0 || item.shape >= m_Counts.shapes) return "a shape is out of range";
  if (item.colour < 0 || item.colour >= m_Counts.colours) return "a colour is out of range";
  if (item.texture < 0 || item.texture >= m_Counts.textures) return "a texture is out of range";
  if (item.features != AntHeadFeatureWord(item)) return "a feature word does not match its creature";
  return nullptr;
}

int CAntHead_FieldModel::LoadState(const SIniSectionInfo* section, const char** problem) {
  if (!section) return 0;
  const char* unused = nullptr;
  const char*& why = problem ? *problem : unused;
  auto refuse = [&why](const char* reason) {
    why = reason;
    return CE_E_FAIL;
  };
  if (m_Counts.antennas < 1 || width_ <= 0) return refuse("the field has no layout to restore a board into");

  // The running level is the run's: the saved board must be of its
  // difficulty, whose score arrays the results panel prices it at.
  if (const char* bad = CheckRunDifficulty(section, m_nDifficulty, 2)) return refuse(bad);
  const int32_t difficulty = m_nDifficulty;
  const uint32_t filter = section->GetUInt("m_dwFeaturesFilter", 0);

  // The level records of the difficulty, read aside so that a refused
  // state leaves the running level's records alone.
  int32_t gen[4] = {m_GenVar[0], m_GenVar[1], m_GenVar[2], m_GenVar[3]};
  int32_t quotas[4] = {m_QaGenVar[0], m_QaGenVar[1], m_QaGenVar[2], m_QaGenVar[3]};
  if (levelSection_) {
    levelSection_->GetInt4(assessmentRun_ ? kAssessmentGenKeys[difficulty] : kGenKeys[difficulty], gen);
    levelSection_->GetInt4(kQuotaKeys[difficulty], quotas);
  }
  if (!GenRecordIsSound(gen)) return refuse("the level record of the saved difficulty is bad");
  const bool grid = section->GetBool("m_bUseMashKeySelectMode", 0) != 0;
  int32_t right = 0, wrong = 0, fieldsLeft = 0, count = 0;
  const SSavedBound table[] = {
      // The level's boards are counted down as each is made: the one on show
      // is made, so fewer are left than the level has.
      {"m_nFieldsLeft", 0, gen[3] - 1, &fieldsLeft},
      // Each right pick made the next board: one per board made before this.
      {"m_nMovesRight", 0, gen[3] - 1, &right},
      // A wrong pick changes nothing: taken as one a frame at most.
      {"m_nMovesWrong", 0, kMostRunMoves, &wrong},
      // A board holds its target and at most the level's other creatures.
      {"ItemsCount", 1, gen[2], &count},
  };
  if (LoadSavedBounds(section, table, problem) != 0) return CE_E_FAIL;
  // Counted from the boards made rather than trusted.
  if (right != gen[3] - 1 - fieldsLeft) return refuse("m_nMovesRight");

  const uint32_t antennaBits = filter >> 16;
  if (antennaBits & (antennaBits - 1)) return refuse("the filter shows more than one antenna kind");
  if (antennaBits && antennaBits >= (1u << m_Counts.antennas)) return refuse("the filter's antenna kind is out of range");
  if (((filter >> 8) & 15) > static_cast<uint32_t>(m_Counts.shapes) ||
      ((filter >> 4) & 15) > static_cast<uint32_t>(m_Counts.colours) ||
      (filter & 15) > static_cast<uint32_t>(m_Counts.textures) || (filter & 0xF000)) {
    return refuse("the filter's features are out of range");
  }

  efcArray<SAntHeadItem, const SAntHeadItem&> items;
  for (int32_t d = 1; d <= count; ++d) {
    char key[32];
    std::snprintf(key, sizeof key, "item%d", static_cast<int>(d));
    int32_t values[8];
    if (!section->GetInt8(key, values)) return refuse("a creature is missing");
    SAntHeadItem item;
    std::copy(values, values + 4, item.antennas);
    item.shape = values[4];
    item.colour = values[5];
    item.texture = values[6];
    item.features = static_cast<uint32_t>(values[7]);
    if (const char* bad = CheckItem(item)) return refuse(bad);
    std::snprintf(key, sizeof key, "item%d_xy", static_cast<int>(d));
    efcPoint saved;
    if (!section->GetPoint(key, &saved)) return refuse("a creature's position is missing");
    // Compared before multiplying, so no position can overflow.
    if (saved.x < 0 || saved.y < 0 || saved.x > width_ / pixelSize_ || saved.y > height_ / pixelSize_) {
      return refuse("a creature's position is outside the field");
    }
    item.x = saved.x * pixelSize_;
    item.y = saved.y * pixelSize_;
    // Exactly one creature may have every shown feature: the target.
    if (filter != 0 && AntHeadHasFeatures(item.features, filter) != (d == 1)) {
      return refuse(d == 1 ? "the target lacks a shown feature" : "a distractor has every shown feature");
    }
    items.Add(item);
  }

  m_nDifficulty = difficulty;
  std::copy(gen, gen + 4, m_GenVar);
  std::copy(quotas, quotas + 4, m_QaGenVar);
  m_nMovesRight = right;
  m_nMovesWrong = wrong;
  m_nFieldsLeft = fieldsLeft;
  m_dwFeaturesFilter = filter;
  m_bUseMashKeySelectMode = grid;
  m_Items.Copy(items);
  m_nCursor = -1;
  m_bRepaint = true;
  return 1;
}
