// Geometry's rules: see geometry_figures.h.
#include "games/geometry/geometry_figures.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "foundation/array.h"
#include "games/common/game_frame.h"
#include "games/common/saved_counters.h"
#include "platform/math_tables.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

// A list whose every figure key is missing must not loop for ever.
constexpr int kBagTries = 50;
constexpr int kRandomPickTries = 10;

// The list, each entry held to `lowest` and up (a count or a time that is
// negative is damaged data).
std::vector<int32_t> IntList(const SIniSectionInfo* section, const char* key,
                             int32_t lowest = std::numeric_limits<int32_t>::min()) {
  std::vector<int32_t> values;
  efcArray<int32_t, int32_t> list;
  if (section != nullptr && section->GetIntList(key, &list)) {
    for (int32_t i = 0; i < list.GetSize(); ++i) values.push_back(HoldLayoutValue(section, key, list[i], lowest));
  }
  return values;
}

int32_t At(const std::vector<int32_t>& values, int32_t index, int32_t fallback) {
  return index >= 0 && index < static_cast<int32_t>(values.size()) ? values[static_cast<size_t>(index)] : fallback;
}

int32_t Saturated(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

void FigureKey(char* key, size_t size, int32_t index) { std::snprintf(key, size, "%d_fig", static_cast<int>(index)); }

// The space the figures' points are given in ("field_size"); one that is
// not positive is damaged, and the default one is used.
efcSize FigureSpace(const SIniSectionInfo* figures) {
  int32_t size[2] = {100, 100};
  if (figures != nullptr) figures->GetIntPair("field_size", size);
  if (size[0] > 0 && size[1] > 0) return efcSize{size[0], size[1]};
  RefuseLayoutValue("Geometry", figures, "field_size", "not positive; 100 100 is used");
  return efcSize{100, 100};
}

bool ReadFigure(const SIniSectionInfo* figures, int32_t index, GeometryFigure* out) {
  char key[24];
  FigureKey(key, sizeof key, index);
  // A figure the player could not redraw, and whose comparison would take
  // cubic time in its corners, is damaged data: treated as missing. Its
  // count is checked before the list is built, or a count of 99999 costs
  // 65535 points read for nothing.
  if (figures == nullptr) return false;
  const auto refuse = [figures, &key](const char* why) {
    RefuseLayoutValue("Geometry", figures, key, why);
    return false;
  };
  if (figures->GetListCount(key) > kGeometryMaxVertices) return refuse("more corners than a figure may have");
  efcArray<efcPoint, const efcPoint&> points;
  // A figure the bag names may be missing: the picker tries another.
  if (figures->GetValue(key) == nullptr) return false;
  if (!figures->GetPointList(key, &points)) return refuse("its corners do not read");
  if (points.GetSize() > kGeometryMaxVertices) return refuse("more corners than a figure may have");
  // So is one with a point outside its space: placed on the field it would
  // land anywhere, up to the ends of the number range.
  const efcSize space = FigureSpace(figures);
  for (int32_t i = 0; i < points.GetSize(); ++i) {
    const efcPoint& p = points[i];
    if (p.x < 0 || p.y < 0 || p.x > space.width || p.y > space.height) return refuse("a corner lies outside its space");
  }
  out->clear();
  for (int32_t i = 0; i < points.GetSize(); ++i) out->push_back(points[i]);
  return true;
}

void WriteBag(SIniSectionInfo* bag, const efcArray<int32_t, int32_t>& list, int32_t difficulty) {
  bag->Clear();
  bag->SetIntList("not_done_lev", list);
  bag->SetInt("dif", difficulty);
}

}  // namespace

double AngleAtVertex(efcPoint previous, efcPoint vertex, efcPoint next) {
  double angle = (std::atan2(static_cast<double>(previous.y) - vertex.y, static_cast<double>(previous.x) - vertex.x) -
                  std::atan2(static_cast<double>(next.y) - vertex.y, static_cast<double>(next.x) - vertex.x)) *
                 180.0 * 0.3183098861837907;
  if (angle < 0) angle += 360.0;
  return angle;
}

SGeometryAngles CalcInteriorAngles(const GeometryFigure& points) {
  const size_t n = points.size();
  std::vector<int32_t> angles(n);
  int64_t sum = 0;
  int64_t complementSum = 0;
  for (size_t i = 0; i < n; ++i) {
    const efcPoint& previous = points[(i + n - 1) % n];
    const efcPoint& next = points[(i + 1) % n];
    angles[i] = static_cast<int32_t>(AngleAtVertex(previous, points[i], next) * 100.0);
    sum += angles[i];
    complementSum += 36000 - angles[i];
  }
  SGeometryAngles result;
  if (complementSum < sum) {
    // Drawn the other way round: the complements are the interior angles.
    result.points.assign(points.rbegin(), points.rend());
    for (size_t k = 0; k < n; ++k) result.angles.push_back(36000 - angles[n - 1 - k]);
  } else {
    result.points = points;
    result.angles = std::move(angles);
  }
  return result;
}

std::vector<int32_t> AnchorVertices(const GeometryFigure& points) {
  std::vector<int32_t> anchors;
  if (points.empty()) return anchors;
  int32_t minY = points[0].y;
  int32_t maxY = points[0].y;
  for (const efcPoint& p : points) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  int64_t bound = minY + std::llabs(static_cast<int64_t>(maxY) - minY) / 10;
  if (bound <= minY) bound = static_cast<int64_t>(minY) + 1;
  for (size_t k = 0; k < points.size(); ++k) {
    if (points[k].y >= minY && points[k].y <= bound) anchors.push_back(static_cast<int32_t>(k));
  }
  return anchors;
}

int32_t FigureAccuracy(const GeometryFigure& model, const GeometryFigure& drawing, int32_t percent) {
  if (model.size() != drawing.size() || model.empty()) return 0;
  const SGeometryAngles m = CalcInteriorAngles(model);
  const SGeometryAngles d = CalcInteriorAngles(drawing);
  const std::vector<int32_t> modelAnchors = AnchorVertices(m.points);
  const std::vector<int32_t> drawingAnchors = AnchorVertices(d.points);
  const size_t n = m.angles.size();
  int64_t least = -1;
  for (int32_t a : modelAnchors) {
    for (int32_t b : drawingAnchors) {
      int64_t difference = 0;
      for (size_t k = 0; k < n; ++k) {
        difference += std::llabs(static_cast<int64_t>(m.angles[(static_cast<size_t>(a) + k) % n]) -
                                 d.angles[(static_cast<size_t>(b) + k) % n]);
      }
      if (least < 0 || difference < least) least = difference;
    }
  }
  if (least < 0) return 0;
  int64_t sum = 0;
  for (int32_t angle : m.angles) sum += angle;
  const int64_t tolerance = sum * percent / 100;
  if (least >= tolerance) return 0;
  return static_cast<int32_t>(std::clamp<int64_t>(100 - least * 100 / tolerance, 0, 100));
}

GeometryFigure PlaceFigure(const GeometryFigure& figure, efcSize space, efcSize field, int32_t angle) {
  GeometryFigure placed;
  if (figure.empty()) return placed;
  // Damaged data must not divide by zero: a space that is not positive is
  // the default one.
  const int64_t w = space.width > 0 ? space.width : 100;
  const int64_t h = space.height > 0 ? space.height : 100;
  const int64_t cx = w / 2;
  const int64_t cy = h / 2;
  static const EMathTables tables;
  const int64_t s = tables.Sin(angle) >> 8;
  const int64_t c = tables.Cos(angle) >> 8;
  std::vector<std::pair<int64_t, int64_t>> turned;
  int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
  for (const efcPoint& p : figure) {
    const int64_t dx = p.x - cx;
    const int64_t dy = p.y - cy;
    const int64_t x = cx + ((dx * c) >> 8) - ((dy * s) >> 8);
    const int64_t y = cy + ((dy * c) >> 8) + ((dx * s) >> 8);
    turned.emplace_back(x, y);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  // The turned figure keeps its shape: one scale for both axes, chosen so
  // that the larger of its space and its turned extent fills the square.
  // A figure filling its space reaches beyond it once turned, and a space
  // that is not square would otherwise stretch it; either way it stays on
  // the field.
  const int64_t extent = std::max({w, h, maxX - minX, maxY - minY, int64_t{1}});
  const int64_t side = std::min(static_cast<int64_t>(field.width) * 9 / 10, static_cast<int64_t>(field.height) * 9 / 10);
  const double sideLength = static_cast<double>(std::max<int64_t>(side, 0));
  const double extentLength = static_cast<double>(extent);
  const double mx = (static_cast<double>(minX) + static_cast<double>(maxX)) / 2;
  const double my = (static_cast<double>(minY) + static_cast<double>(maxY)) / 2;
  // Rounding may still put a point a pixel past the square; the field's
  // edge holds it.
  const auto onField = [](double offset, int32_t length) {
    const int64_t at = static_cast<int64_t>(std::floor(offset)) + length / 2;
    return static_cast<int32_t>(std::clamp<int64_t>(at, 0, std::max(length - 1, 0)));
  };
  for (const auto& [x, y] : turned) {
    placed.push_back(efcPoint{onField((static_cast<double>(x) - mx) * sideLength / extentLength, field.width),
                              onField((static_cast<double>(y) - my) * sideLength / extentLength, field.height)});
  }
  return placed;
}

// ---- result levels ----

void CGeometryResultTable::Load(const SIniSectionInfo* section) {
  levels_.clear();
  if (section == nullptr) return;
  const int32_t count = BoundedLayoutInt(section, "res_count", 0, 0, 1000);
  for (int32_t k = 1; k <= count; ++k) {
    char key[40];
    Level level;
    std::snprintf(key, sizeof key, "res_%d_percents", static_cast<int>(k));
    // A level without bounds is skipped; it keeps its place in the numbering.
    if (section->GetValue(key) != nullptr) {
      level.percents = IntList(section, key);
      if (level.percents.empty()) level.percents.push_back(0);
    }
    std::snprintf(key, sizeof key, "res_%d_points", static_cast<int>(k));
    level.points = IntList(section, key);
    std::snprintf(key, sizeof key, "res_%d_name", static_cast<int>(k));
    section->GetString(key, &level.name, 1);
    levels_.push_back(std::move(level));
  }
}

int32_t CGeometryResultTable::Find(int32_t accuracy, int32_t difficulty, CString* name, int32_t* points) const {
  if (name != nullptr) name->Empty();
  if (points != nullptr) *points = 0;
  const int32_t a = std::clamp(accuracy, 0, 100);
  for (size_t k = 0; k < levels_.size(); ++k) {
    const Level& level = levels_[k];
    if (level.percents.empty()) continue;
    if (At(level.percents, difficulty, 0) < a) continue;
    if (points != nullptr) *points = At(level.points, difficulty, 0);
    if (name != nullptr) *name = level.name;
    return static_cast<int32_t>(k) + 1;
  }
  return -1;
}

// ---- the model ----

CGeometryModel::CGeometryModel(const CeIniParser* layouts, GeometryBagSection bag, GeometryRandom random,
                               GeometryRangeRandom turn)
    : layouts_(layouts), bag_(std::move(bag)), random_(std::move(random)), turn_(std::move(turn)) {
  const SIniSectionInfo* field = layouts_ != nullptr ? layouts_->FindSection("geometry_game_field") : nullptr;
  rememberSeconds_ = IntList(field, "diff_max_time", 0);
  figuresPerRun_ = IntList(field, "questions_count", 0);
  missPercent_ = IntList(field, "max_fig_diff_miss_percent");
  timePenalty_ = IntList(field, "time_penalty_arr");
  results_.Load(layouts_ != nullptr ? layouts_->FindSection("geometry_results_data") : nullptr);
}

int32_t CGeometryModel::InitLevel(int32_t difficulty) {
  m_nCurFigureAccuracyPercent = 0;
  m_oFigureAccuracyPercentArr.clear();
  difficulty_ = difficulty;
  return 0;
}

void CGeometryModel::ClearFigures() {
  model_.clear();
  drawing_.clear();
}

int32_t CGeometryModel::PickFromBag(const SIniSectionInfo* figures, int32_t count) {
  SIniSectionInfo* bag = bag_ ? bag_() : nullptr;
  if (bag == nullptr) return -1;
  efcArray<int32_t, int32_t> list;
  // A bag longer than any figure section is damaged: read, every pick would
  // write up to 65535 entries back to the profile. A new bag starts.
  if (bag->GetListCount("not_done_lev") <= kGeometryMaxFigures) bag->GetIntList("not_done_lev", &list);
  // One bag for all difficulties: another difficulty starts a new one.
  if (bag->GetInt("dif", 0) != difficulty_) list.SetSize(0);
  int32_t index = -1;
  for (int attempt = 0; attempt < kBagTries; ++attempt) {
    if (list.GetSize() == 0) {
      for (int32_t i = 0; i < count; ++i) list.Add(i);
      WriteBag(bag, list, difficulty_);
    }
    const int32_t n = list.GetSize();
    if (n == 0) return -1;  // a section without figures
    const int64_t r = random_ ? random_() : 0;
    const int32_t k = static_cast<int32_t>(std::min<int64_t>(n * r * 100 / 3276700, n - 1));
    index = list[k];
    list.RemoveAt(k);
    WriteBag(bag, list, difficulty_);
    char key[24];
    FigureKey(key, sizeof key, index);
    if (figures->GetValue(key) != nullptr) break;
  }
  return index;
}

void CGeometryModel::ChooseLevel() {
  ClearFigures();
  figureIndex_ = -1;
  char name[32];
  std::snprintf(name, sizeof name, "geometry_fig_d%d", static_cast<int>(difficulty_));
  const SIniSectionInfo* figures = layouts_ != nullptr ? layouts_->FindSection(name) : nullptr;
  if (figures == nullptr) return;
  const int32_t count = BoundedLayoutInt(figures, "item_count", 0, 0, kGeometryMaxFigures);
  int32_t index = PickFromBag(figures, count);
  GeometryFigure figure;
  bool found = index >= 0 && ReadFigure(figures, index, &figure);
  for (int attempt = 0; !found && attempt < kRandomPickTries; ++attempt) {
    const int64_t r = random_ ? random_() : 0;
    index = static_cast<int32_t>(count * r / 32767);
    found = ReadFigure(figures, index, &figure);
  }
  if (!found) return;
  figureIndex_ = index;
  const int32_t angle = turn_ ? turn_(0, 4095) : 0;
  model_ = PlaceFigure(figure, FigureSpace(figures), field_, angle);
}

int32_t CGeometryModel::CompareFigures() {
  const int32_t accuracy = FigureAccuracy(model_, drawing_, At(missPercent_, difficulty_, 50));
  m_nCurFigureAccuracyPercent = accuracy;
  m_oFigureAccuracyPercentArr.push_back(accuracy);
  return accuracy;
}

int32_t CGeometryModel::FindResultLevel(int32_t accuracy, CString* name, int32_t* points) const {
  return results_.Find(accuracy, difficulty_, name, points);
}

int32_t CGeometryModel::GetRememberTicks() const {
  // A negative time from the layout would read as another phase.
  return Saturated(std::max<int64_t>(At(rememberSeconds_, difficulty_, 10), 0) * kGameTicksPerSecond);
}

int32_t CGeometryModel::GetFiguresLeft() const {
  return std::max<int32_t>(
      At(figuresPerRun_, difficulty_, 5) - static_cast<int32_t>(m_oFigureAccuracyPercentArr.size()), 0);
}

int32_t CGeometryModel::GetTimePenalty() const { return At(timePenalty_, difficulty_, 0); }

SRunResult CGeometryModel::CalcResults(uint32_t ticks) const {
  SRunResult results;
  int64_t distance = 0;
  for (int32_t accuracy : m_oFigureAccuracyPercentArr) {
    int32_t points = 0;
    const int32_t level = FindResultLevel(accuracy, nullptr, &points);
    if (level > 0) distance += points;
    if (level >= 1 && level <= kRunResultSlotCount) ++results.param[level - 1];
  }
  results.PlayerDistance = Saturated(distance);
  // The window's clock stops at its longest; so does a count handed in.
  results.PlayerTime = PlayerTimeFromTicks(std::min(ticks, static_cast<uint32_t>(kMostRunTicks)), kGameTicksPerSecond);
  results.PlayerScore =
      Saturated(distance + static_cast<int64_t>(results.PlayerTime) * GetTimePenalty());
  return results;
}

int32_t CGeometryModel::SaveState(SIniSectionInfo* section) const {
  if (section == nullptr) return 0;
  efcArray<int32_t, int32_t> list;
  for (int32_t accuracy : m_oFigureAccuracyPercentArr) list.Add(accuracy);
  int32_t ok = 1;
  if (section->SetIntList("m_oFigureAccuracyPercentArr", list) < 0) ok = 0;
  if (section->SetInt("m_nCurFigureAccuracyPercent", m_nCurFigureAccuracyPercent) < 0) ok = 0;
  return ok;
}

int32_t CGeometryModel::LoadState(const SIniSectionInfo* section, const char** problem) {
  const char* unused = nullptr;
  const char*& why = problem != nullptr ? *problem : unused;
  if (section == nullptr) return 0;
  // One accuracy per figure compared, and a run compares no more figures
  // than its difficulty gives; an accuracy is a percent. The list is read
  // from its text: its count is believed only when that many numbers follow.
  constexpr const char* kListKey = "m_oFigureAccuracyPercentArr";
  constexpr const char* kCurrentKey = "m_nCurFigureAccuracyPercent";
  // Every run this game saves holds both keys; a section without them is
  // another game's run, whose keys would otherwise pass as an empty one.
  if (section->GetValue(kListKey) == nullptr) return why = "m_oFigureAccuracyPercentArr is missing", 0;
  if (section->GetValue(kCurrentKey) == nullptr) return why = "m_nCurFigureAccuracyPercent is missing", 0;
  const int32_t most = std::max(At(figuresPerRun_, difficulty_, 5), 0);
  std::vector<int32_t> accuracies;
  if (const char* text = section->GetValue(kListKey)) {
    std::istringstream numbers(text);
    int64_t count = -1;
    if (!(numbers >> count) || count < 0 || count > most) return why = kListKey, 0;
    for (int64_t value = 0; numbers >> value;) {
      if (value < 0 || value > 100 || static_cast<int64_t>(accuracies.size()) >= count) return why = kListKey, 0;
      accuracies.push_back(static_cast<int32_t>(value));
    }
    if (!numbers.eof() || static_cast<int64_t>(accuracies.size()) != count) return why = kListKey, 0;
  }
  int32_t current = 0;
  const SSavedBound table[] = {{kCurrentKey, 0, 100, &current}};
  if (LoadSavedBounds(section, table, &why) != 0) return 0;
  m_oFigureAccuracyPercentArr = std::move(accuracies);
  m_nCurFigureAccuracyPercent = current;
  return 1;
}
